#pragma once
// ServicesTest — fixture of the services tests: a fresh world, in-memory preferences, a
// temporary data folder, a fixed clock and a running app.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/FixedClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/app/GameReset.h"

namespace game::test {

class ServicesTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        GameReset::All();
        std::string pattern = (std::filesystem::temp_directory_path() / "petpen-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dataDir = pattern;
        ASSERT_TRUE(engine::Application::SetDataDir(m_dataDir));
        auto clock =
            std::make_unique<engine::FixedClock>(engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0));
        m_clock = clock.get();
        engine::Device::SetClock(std::move(clock));
    }

    void TearDown() override {
        GameReset::All();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(kDt);
        }
    }
    // Steps until the predicate holds; returns the frames stepped, or -1 after maxFrames.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // The predicate is tested before each step, so a condition that already holds returns 0,
        // and once more after the last step.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return i;
            }
            Step();
        }
        return done() ? maxFrames : -1;
    }

    std::vector<std::string> ReadLines(const std::string& path) const {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::string m_dataDir;
    engine::FixedClock* m_clock = nullptr;
};

} // namespace game::test
