#pragma once
// DataFixture — a clean world, in-memory preferences, the device defaults and a temporary assets
// folder that the test fills with the files it needs.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/app/GameReset.h"
#include "game/data/StringBagStorage.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/fixtures/ConfigRecords.h"

#include <filesystem>
#include <string>

namespace game::testing {

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameReset::All();
        engine::Resources::SetRoot(m_assets.Path());
    }
    void TearDown() override { GameReset::All(); }

    // Writes an asset file; `path` is relative to the assets folder and has its extension.
    void WriteAsset(const std::string& path, const std::string& content) {
        const std::filesystem::path file = std::filesystem::path(m_assets.Path()) / path;
        std::filesystem::create_directories(file.parent_path());
        testutil::WriteAll(file.string(), content);
    }

    // A table file whose top-level dict holds `body`.
    static std::string Plist(const std::string& body) { return testutil::PlistText(body); }

    const std::string& AssetsPath() const { return m_assets.Path(); }

private:
    testutil::TempDir m_assets;
};

} // namespace game::testing
