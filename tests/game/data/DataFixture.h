#pragma once
// DataFixture — a clean world, in-memory preferences, the device defaults and a temporary assets
// folder that the test fills with the files it needs.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/data/StringBagStorage.h"
#include "tests/engine/prefs/TempDir.h"

#include <filesystem>
#include <string>

namespace game::testing {

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Prefs::SetStore(nullptr);
        engine::Device::Reset();
        StringBagStorage::LanguageChanged.Clear();
        engine::Resources::SetRoot(m_assets.Path());
    }
    void TearDown() override {
        StringBagStorage::LanguageChanged.Clear();
        engine::Resources::SetRoot("");
        engine::Device::Reset();
        engine::Prefs::SetStore(nullptr);
        engine::World::Reset();
    }

    // Writes an asset file; `path` is relative to the assets folder and has its extension.
    void WriteAsset(const std::string& path, const std::string& content) {
        const std::filesystem::path file = std::filesystem::path(m_assets.Path()) / path;
        std::filesystem::create_directories(file.parent_path());
        testutil::WriteAll(file.string(), content);
    }

    // A table file whose top-level dict holds `body`.
    static std::string Plist(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
               "</dict>\n</plist>\n";
    }

    const std::string& AssetsPath() const { return m_assets.Path(); }

private:
    testutil::TempDir m_assets;
};

} // namespace game::testing
