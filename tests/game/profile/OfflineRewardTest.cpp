/*
 * Checks how time spent away turns into purchase charges and cooldown progress, and when the last
 * play time is written. A test puts values into the preferences, makes a UserManager that loads
 * them, and calls CheckOfflineReward, which compares the stored time with the fixed clock. That
 * call also starts the periodic saving. Until it has run, neither passing frames nor quitting may
 * overwrite the previous run's time, because the time away is still to be worked out from it.
 */
#include "game/profile/UserManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/data/ConstValueObject.h"
#include "game/profile/TickText.h"
#include "tests/game/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Prefs;
using testing::EventLog;
using testing::ProfileTest;
using testing::TestConfig;

using OfflineRewardTest = ProfileTest;

// The rule behind the numbers: stored progress plus whole seconds away, divided by the cooltime,
// gives the new charges, and the remainder is the new progress. With 5 s stored, 50 s away and a
// cooltime of 30, 55 s make one charge and 25 s of progress.
struct OfflineCase {
    const char* what;
    double awaySeconds; // now − stored last play time; negative: the clock went back
    int progress;       // stored cooldown progress, whole seconds
    float animalCooltime;
    int charges; // stored charges
    int maximum;
    int expectedCharges;
    float expectedProgress;
};

TEST_F(OfflineRewardTest, TimeAwayBecomesChargesAndProgress) {
    // That is 315,576,000 s, more than a float can hold to the second.
    const double tenYears = 10 * 365.25 * 86400;
    // At full stock the remainder is dropped: 10 + 95 = 105 s are three charges, 2 + 3 reaches the
    // maximum of 5, and the 15 s left over become 0. A clock set back counts as no time away, but
    // stored progress still counts: 35 s at a cooltime of 30 give one charge and 5 s.
    const OfflineCase cases[] = {
        {"one charge and the rest as progress", 50, 5, 30, 0, 5, 1, 25},
        {"enough for the full stock", 95, 10, 30, 2, 5, 5, 0},
        {"not yet a charge", 29, 0, 30, 0, 5, 0, 29},
        {"fractions of a second are dropped", 12.75, 0, 10, 1, 5, 2, 2},
        {"restored charges are added to", 50, 5, 30, 2, 5, 3, 25},
        {"years away fill the stock", tenYears, 0, 10, 0, 10, 10, 0},
        {"clock an hour back keeps everything", -3600, 10, 30, 2, 5, 2, 10},
        {"clock back with progress above a charge", -100, 35, 30, 0, 5, 1, 5},
        {"no time away at all", 0, 12, 30, 1, 5, 1, 12},
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestConfig config;
        config.animalCooltime = c.animalCooltime;
        config.maximumPurchaseAnimalCount = c.maximum;
        WriteConfig(config);
        Prefs::DeleteAll();
        // A negative awaySeconds puts the stored time after noon, which is how the clock going
        // back is staged.
        Prefs::SetString("lastplaytime", TickText::Format(Noon().AddSeconds(-c.awaySeconds)));
        Prefs::SetInt("purchaseanimalcooltime", c.progress);
        Prefs::SetInt("purchaseanimalcount", c.charges);
        UserManager* user = Restart();
        // The logs subscribe after Restart, so they hold only what the offline step raises.
        EventLog<int> counts(UserManager::PurchaseAnimalCountChanged);
        EventLog<float> cooltimes(UserManager::PurchaseAnimalCooltimeChanged);

        user->CheckOfflineReward(false);

        EXPECT_EQ(user->PurchaseAnimalCount(), c.expectedCharges);
        EXPECT_EQ(user->PurchaseAnimalCooltime(), c.expectedProgress);
        // Exactly one event of each sort is expected, even in the cases where the value stays as
        // it was.
        EXPECT_EQ(counts.values, (std::vector<int>{c.expectedCharges}));
        EXPECT_EQ(cooltimes.values, (std::vector<float>{c.expectedProgress}));
        EXPECT_EQ(Prefs::GetInt("purchaseanimalcount"), c.expectedCharges);
        // The progress is not stored here; the purchase button saves it.
        EXPECT_EQ(Prefs::GetInt("purchaseanimalcooltime"), c.progress);
        EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(Noon()));
        EXPECT_TRUE(user->AutoSaveLastPlayedTime());
    }
}

TEST_F(OfflineRewardTest, FullStockOrUnreadableLastPlayTimeOnlyStartsTheAutoSave) {
    const struct {
        const char* what;
        engine::PrefsValue lastPlayTime; // an int 0 stands for "not stored"
        int charges;
    } cases[] = {
        {"first run", 0, 0},
        {"garbage", std::string("yesterday"), 0},
        {"empty", std::string(""), 0},
        {"stock already full", TickText::Format(Noon().AddHours(-2)), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        // Only a string is stored; for the int the key stays absent, as on a first run.
        if (const auto* text = std::get_if<std::string>(&c.lastPlayTime)) {
            Prefs::SetString("lastplaytime", *text);
        }
        Prefs::SetInt("purchaseanimalcount", c.charges);
        // An arbitrary progress that has to come through untouched, which shows that no
        // computation took place.
        Prefs::SetInt("purchaseanimalcooltime", 7);
        UserManager* user = Restart();
        EventLog<int> counts(UserManager::PurchaseAnimalCountChanged);
        EventLog<float> cooltimes(UserManager::PurchaseAnimalCooltimeChanged);

        user->CheckOfflineReward(false);

        EXPECT_EQ(user->PurchaseAnimalCount(), c.charges);
        EXPECT_EQ(user->PurchaseAnimalCooltime(), 7.0f);
        // Unlike a computed reward, this path raises no event.
        EXPECT_TRUE(counts.values.empty());
        EXPECT_TRUE(cooltimes.values.empty());
        EXPECT_TRUE(user->AutoSaveLastPlayedTime());
        // Even an unreadable time is replaced by the present one, so the next run has something to
        // count from.
        EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(Noon()));
    }
}

// A zero cooltime in the file would divide by zero; it is refused, and the shipped cooltime counts.
TEST_F(OfflineRewardTest, ZeroCooltimeInTheFileCountsAsTheShippedOne) {
    TestConfig config;
    config.animalCooltime = 0.0f;
    WriteConfig(config);
    const float shipped = ConstValueObject::Shipped().AnimalCooltime;
    // The one second away below must stay less than a whole charge, which needs a shipped cooltime
    // above 1 s.
    ASSERT_GT(shipped, 1.0f);
    Prefs::SetString("lastplaytime", TickText::Format(Noon().AddSeconds(-1)));
    UserManager* user = UserManager::Create();
    user->CheckOfflineReward(false);
    EXPECT_EQ(user->PurchaseAnimalCount(), 0);
    EXPECT_EQ(user->PurchaseAnimalCooltime(), 1.0f);
}

TEST_F(OfflineRewardTest, LastPlayTimeIsSavedEveryTenSecondsOnceTheOfflineStepRan) {
    UserManager* user = UserManager::Create();
    // Both have to move together: the clock supplies the time that is saved, and the world's step
    // counts down the delay until the next save.
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Clock().Advance(engine::TimeSpan::FromSeconds(0.5));
            engine::World::Get().Step(0.5f);
        }
    };
    // Before the offline computation nothing overwrites the previous run's last play time.
    step(40);
    // The 40 frames are 20 s, twice the delay, and still nothing is written.
    EXPECT_FALSE(Prefs::HasKey("lastplaytime"));

    const engine::DateTime start = Clock().Now();
    user->CheckOfflineReward(false);
    EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(start));
    // The delay counts down through 10 s; the frame after it is used up saves.
    step(20);
    EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(start));
    step(1);
    EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(start.AddSeconds(10.5)));
    // The delay starts again in full; the half second of overrun is not carried over, so the next
    // save also comes after 21 frames.
    EXPECT_EQ(user->RemainingSaveLastPlayedTimeDelay(), UserManager::autoSaveLastPlayedTimeDelay);
    step(21);
    EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(start.AddSeconds(21)));
}

TEST_F(OfflineRewardTest, GoingToTheBackgroundSavesTheLastPlayTime) {
    // The offline step is not run here: going to the background saves without it, unlike quitting.
    UserManager::Create();
    Clock().Advance(engine::TimeSpan::FromMinutes(3));
    engine::World::Get().SetApplicationPaused(true);
    EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(Noon().AddMinutes(3)));
    Clock().Advance(engine::TimeSpan::FromMinutes(3));
    // Coming back must not save, so the time stays that of the pause, three minutes past noon.
    engine::World::Get().SetApplicationPaused(false);
    EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(Noon().AddMinutes(3)));
}

TEST_F(OfflineRewardTest, QuittingSavesTheLastPlayTimeOnceTheOfflineStepRan) {
    UserManager* user = UserManager::Create();
    Clock().Advance(engine::TimeSpan::FromMinutes(3));
    // Closed during the logo: the previous run's time stays, so the time away is still owed.
    engine::Application::Quit();
    EXPECT_FALSE(Prefs::HasKey("lastplaytime"));
    engine::Application::ClearQuit();

    user->CheckOfflineReward(false);
    // Seven seconds are less than the delay, and no frame is stepped, so the new time can only
    // come from quitting.
    Clock().Advance(engine::TimeSpan::FromSeconds(7));
    engine::Application::Quit();
    EXPECT_EQ(Prefs::GetString("lastplaytime"), TickText::Format(Noon().AddMinutes(3).AddSeconds(7)));
    engine::Application::ClearQuit();
}

TEST_F(OfflineRewardTest, ChargesSurviveARestartAndTheOfflineTimeAddsToThem) {
    // The stored time equals the clock, so the first offline step adds nothing.
    Prefs::SetString("lastplaytime", TickText::Format(Noon()));
    UserManager* user = UserManager::Create();
    user->CheckOfflineReward(false);
    user->SetPurchaseAnimalCount(2);
    user->SetPurchaseAnimalCooltime(20.0f);
    user->SavePurchaseAnimalCooltime(); // stored as 21
    engine::World::Get().SetApplicationPaused(true);

    Clock().Advance(engine::TimeSpan::FromSeconds(40)); // 21 + 40 = 61: two charges, 1 s over
    user = Restart();
    // Loading alone brings back the stored charges; the time away is added by the offline step.
    EXPECT_EQ(user->PurchaseAnimalCount(), 2);
    user->CheckOfflineReward(false);
    // The two restored charges and two new ones stay below the default maximum of 5, so the
    // remaining second is kept as progress.
    EXPECT_EQ(user->PurchaseAnimalCount(), 4);
    EXPECT_EQ(user->PurchaseAnimalCooltime(), 1.0f);
}

} // namespace
} // namespace game
