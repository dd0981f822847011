#pragma once
// Shared set-up of the profile tests: an in-memory preference store, a fixed clock, and the three
// configuration records written to a temporary assets folder with the values a test asks for.
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/FixedClock.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/app/GameReset.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/profile/UserManager.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/fixtures/ConfigRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// The defaults are the numbers behind many expected values: level 3 gives a highest pet of 3 + 2 +
// 3 = 8, and a stock holds 5 charges of 30 s each.
struct TestConfig {
    int basicAnimal = 3;
    std::vector<int> addanimal{2, 3};
    // Also the highest valid pet id, so 31 is out of range by default.
    int kinds = 30;
    int maximumPurchaseAnimalCount = 5;
    float animalCooltime = 30.0f;
    int maximumAnimalCount = 60;
};

// Records every value an event is raised with, while alive.
template <typename T> class EventLog {
public:
    explicit EventLog(engine::Event<T>& event) : m_event(event) {
        m_token = event.Subscribe([this](T value) { values.push_back(value); });
    }
    // The event is held by reference and must outlive the log.
    ~EventLog() { m_event.Unsubscribe(m_token); }
    // The handler holds this object's address. A copy would record nothing itself and would
    // unsubscribe the same token a second time.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    std::vector<T> values;

private:
    engine::Event<T>& m_event;
    engine::EventToken m_token = 0;
};

class ProfileTest : public ::testing::Test {
protected:
    // Noon of a fixed day, so that "now" never moves unless a test moves it.
    static engine::DateTime Noon() { return engine::DateTime::FromParts(2026, 12, 23, 12, 0, 0); }

    void SetUp() override {
        GameReset::All();
        auto clock = std::make_unique<engine::FixedClock>(Noon());
        m_clock = clock.get();
        engine::Device::SetClock(std::move(clock));
        std::filesystem::create_directories(std::filesystem::path(m_assets.Path()) / "Config");
        engine::Resources::SetRoot(m_assets.Path());
        WriteConfig(TestConfig{});
    }

    void TearDown() override { GameReset::All(); }

    void WriteConfig(const TestConfig& config) {
        m_config = config;
        testutil::ConfigRecords records;
        records.basicAnimal = config.basicAnimal;
        records.levels.clear();
        for (int add : config.addanimal) {
            records.levels.push_back({60, 3, add});
        }
        records.kinds = config.kinds;
        records.goldfishModel.reset();
        records.maximumPurchaseAnimalCount = config.maximumPurchaseAnimalCount;
        records.animalCooltime = config.animalCooltime;
        records.maximumAnimalCount = config.maximumAnimalCount;
        records.WriteTo(m_assets.Path());
    }

    // A new run of the game: the old profile object is gone, a new one loads from the store.
    UserManager* Restart() {
        // Store and clock stay as they are, so the new profile sees just what the old one saved.
        // Pointers to the old profile are dead afterwards; callers must take the returned one.
        engine::World::Reset();
        return UserManager::Create();
    }

    static engine::MemoryPrefsStore& Store() {
        // Throws std::bad_cast if a test has installed another kind of store.
        return dynamic_cast<engine::MemoryPrefsStore&>(engine::Prefs::Store());
    }

    engine::FixedClock& Clock() { return *m_clock; }
    const TestConfig& Config() const { return m_config; }

private:
    testutil::TempDir m_assets;
    engine::FixedClock* m_clock = nullptr;
    TestConfig m_config;
};

} // namespace game::testing
