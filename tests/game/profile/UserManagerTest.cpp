/*
 * Exercises the player profile against the preference store in both directions: what loading makes
 * of stored values, and what setters write back. Most tests either seed raw Prefs keys or call
 * setters, then create or restart the manager and compare getters with stored keys. Memory and
 * store are checked separately because they differ on purpose, for unsaved pets, a running
 * cooltime and load fallbacks. The profile events are static members of UserManager, so a listener
 * has to be detached by the test that added it. Seeding Prefs has an effect only if it happens
 * before Create or Restart, since the loading is done there.
 */
#include "game/profile/UserManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/profile/AnalyticsEventSink.h"
#include "game/profile/TickText.h"
#include "tests/game/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace game {
namespace {

using engine::Prefs;
using testing::EventLog;
using testing::ProfileTest;
using testing::TestConfig;

using UserManagerTest = ProfileTest;

// Loading supplies defaults for absent keys without writing them back. The highest pet id is the
// exception, because it is computed and stored at each start.
TEST_F(UserManagerTest, FreshInstallStartsFromTheDefaultsAndStoresOnlyMaxPetId) {
    UserManager* user = UserManager::Create();
    EXPECT_EQ(user->Level(), 1);
    EXPECT_EQ(user->ResetCount(), 0);
    EXPECT_EQ(user->CurrentPetId(), 1);
    EXPECT_EQ(user->LastEnabledPetId(), 1);
    EXPECT_EQ(user->MaxPetID(), Config().basicAnimal);
    EXPECT_EQ(user->PurchaseAnimalCooltime(), 0.0f);
    EXPECT_EQ(user->PurchaseAnimalCount(), 0);
    // The default lies a full day before the test clock, while the ad animal time below defaults
    // to the clock's own time.
    EXPECT_EQ(user->LastRatingPopupShownTime(), Noon().AddDays(-1));
    EXPECT_EQ(user->NextADAnimalEnableTime(), Noon());
    EXPECT_TRUE(user->PetIDs().empty());
    EXPECT_FALSE(user->AutoSaveLastPlayedTime());
    EXPECT_EQ(user->RemainingSaveLastPlayedTimeDelay(), UserManager::autoSaveLastPlayedTimeDelay);

    // One entry in the whole store proves that none of the defaults above was saved as a side
    // effect of loading.
    ASSERT_EQ(Store().Values().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("maxpetid", -1), Config().basicAnimal);
}

// Full round trip: setters write, Restart loads a manager from the store, and the getters must
// agree, apart from the two values that change on the way, the cooltime and the unsaved pet.
TEST_F(UserManagerTest, SavedProgressComesBackAfterARestart) {
    UserManager* user = UserManager::Create();
    user->SetLevel(3);
    user->SetResetCount(2);
    user->SetCurrentPetId(4);
    user->SetLastEnabledPetId(7);
    user->SetPurchaseAnimalCount(3);
    user->SetPurchaseAnimalCooltime(12.3f);
    // SetPurchaseAnimalCooltime changes memory only, so without this call the restart would find
    // no cooltime. It stores whole seconds, which is why 12.3 comes back as 13.
    user->SavePurchaseAnimalCooltime();
    user->SetLastRatingPopupShownTime(Noon().AddHours(-5));
    user->SetNextADAnimalEnableTime(Noon().AddMinutes(30));
    user->AddPet(3, true);
    user->AddPet(3, true);
    // The second argument decides whether the pet enters the saved text; with false it lives in
    // the list of this run and is gone after the restart.
    user->AddPet(9, false);
    user->AddPet(4, true);

    // The pointer is taken anew because Restart hands back the manager that loaded from the store;
    // the getters below must read that one.
    user = Restart();
    EXPECT_EQ(user->Level(), 3);
    EXPECT_EQ(user->ResetCount(), 2);
    EXPECT_EQ(user->CurrentPetId(), 4);
    EXPECT_EQ(user->LastEnabledPetId(), 7);
    EXPECT_EQ(user->PurchaseAnimalCount(), 3);
    EXPECT_EQ(user->PurchaseAnimalCooltime(), 13.0f);
    EXPECT_EQ(user->LastRatingPopupShownTime(), Noon().AddHours(-5));
    EXPECT_EQ(user->NextADAnimalEnableTime(), Noon().AddMinutes(30));
    // Level 3 with additions 2 and 3.
    EXPECT_EQ(user->MaxPetID(), Config().basicAnimal + 5);
    // The unsaved summon is not part of the saved pen.
    EXPECT_EQ(user->PetIDs(), (std::vector<int>{3, 3, 4}));
}

TEST_F(UserManagerTest, MaxPetIdIsRecomputedFromTheLevelAndStoredAtEveryStart) {
    Prefs::SetInt("level", 3);
    // A wrong value on purpose: loading must ignore it and overwrite it. Level 3 gives basicAnimal
    // 3 plus the additions 2 and 3, so 8.
    Prefs::SetInt("maxpetid", 99);
    UserManager* user = UserManager::Create();
    EXPECT_EQ(user->MaxPetID(), 8);
    EXPECT_EQ(Prefs::GetInt("maxpetid"), 8);
}

// One row for ComputeMaxPetID. A level above 1 takes level - 1 additions from addanimal, starting
// again at the front when the list runs out, and kinds limits the sum once an addition is made.
struct MaxPetCase {
    int level;
    int basicAnimal;
    std::vector<int> addanimal;
    int kinds;
    int expected;
};

// Calls the static computation directly, with no fixture or store, so odd level data can be tried
// without writing a config.
TEST(UserManagerMaxPetId, SumsTheStageAdditionsUpToTheNumberOfKinds) {
    // Paired with lists of zeros this guards the running time: adding stage by stage up to this
    // level would take about two billion steps, so the computation must notice when nothing can
    // change any more.
    const int huge = std::numeric_limits<int>::max();
    const std::vector<MaxPetCase> cases{
        {1, 3, {2, 3}, 30, 3},     // level 1: no addition
        {3, 3, {2, 3}, 30, 8},     // basicAnimal + 2 + 3
        {4, 3, {2, 3}, 30, 10},    // the list cycles: + 2 + 3 + 2
        {7, 3, {2, 3}, 10, 10},    // capped at the number of kinds
        {6, 3, {2, 3}, 13, 13},    // 3 + 2 + 3 + 2 + 3 = 13 reaches the cap exactly
        {1, 40, {2, 3}, 30, 40},   // level 1 leaves basicAnimal uncapped
        {2, 40, {2, 3}, 30, 30},   // the first addition applies the cap
        {5, 3, {}, 30, 3},         // an empty stage list adds nothing
        {huge, 3, {0, 0}, 30, 3},  // a huge level with nothing to add ends at once
        {huge, 3, {1, 0}, 30, 30}, // and with something to add reaches the cap
        {huge, 3, {0, 0, 1}, 30, 30},
        {0, 3, {2, 3}, 30, 3}, // a level below 1 adds nothing
    };
    for (const MaxPetCase& c : cases) {
        LevelDataObject levels;
        levels.basicAnimal = c.basicAnimal;
        for (int add : c.addanimal) {
            // Just the last field differs between rows; the first two are the same for every stage
            // and do not enter the expected results.
            levels.Datas.push_back({60, 3, add});
        }
        EXPECT_EQ(UserManager::ComputeMaxPetID(c.level, levels, c.kinds), c.expected)
            << "level " << c.level << ", basicAnimal " << c.basicAnimal << ", kinds " << c.kinds;
    }
}

// One stored value is corrupt; it gets its fallback and every other saved value stays as it was.
struct CorruptCase {
    const char* key;
    // The type is part of the test: the text "7" under a key that holds an int counts as corrupt,
    // although it would parse as a number.
    engine::PrefsValue stored;
    // Everything is read as a 64-bit integer so that levels, tick counts and pet lists fit one
    // table; ticks would overflow an int.
    std::function<std::int64_t(const UserManager&)> read;
    std::int64_t expected;
};

// Each row starts from a complete good save, damages one key, restarts, and then checks the
// fallback, the log line, the other getters and the whole store.
TEST_F(UserManagerTest, CorruptStoredValueFallsBackAndNothingElseIsLost) {
    const engine::DateTime rated = Noon().AddHours(-3);
    const engine::DateTime adTime = Noon().AddHours(2);
    const auto level = [](const UserManager& u) -> std::int64_t { return u.Level(); };
    const auto resets = [](const UserManager& u) -> std::int64_t { return u.ResetCount(); };
    const auto current = [](const UserManager& u) -> std::int64_t { return u.CurrentPetId(); };
    const auto lastEnabled = [](const UserManager& u) -> std::int64_t { return u.LastEnabledPetId(); };
    const auto cooltime = [](const UserManager& u) -> std::int64_t {
        return static_cast<std::int64_t>(u.PurchaseAnimalCooltime());
    };
    const auto count = [](const UserManager& u) -> std::int64_t { return u.PurchaseAnimalCount(); };
    const auto ratedAt = [](const UserManager& u) { return u.LastRatingPopupShownTime().Ticks(); };
    const auto adAt = [](const UserManager& u) { return u.NextADAnimalEnableTime().Ticks(); };
    const auto pets = [](const UserManager& u) -> std::int64_t {
        std::int64_t digits = 0; // the kinds as decimal digits: [3, 4] -> 34
        for (int id : u.PetIDs()) {
            // Each kind takes two decimal digits, so the list [3, 4] gives 3 * 100 + 4 = 304.
            // Order matters as well, since [4, 3] would give 403, and an empty list gives 0.
            digits = digits * 100 + id;
        }
        return digits;
    };
    // Same value as on a fresh install, so a damaged rating time behaves like one that was never
    // stored.
    const std::int64_t dayAgo = Noon().AddDays(-1).Ticks();
    // Wrong type and out of range are both covered. Most rows fall back to a default, but a
    // purchase count above the maximum is trimmed, and a pet list loses just its bad entries:
    // ",3,x,4,,0,31,-1,2.5" keeps 3 and 4.
    const std::vector<CorruptCase> cases{
        {"level", std::string("abc"), level, 1},
        {"level", 0, level, 1},
        {"level", -5, level, 1},
        {"level", 2.5f, level, 1},
        {"resetcount", -1, resets, 0},
        {"resetcount", std::string("7"), resets, 0},
        {"currentpetid", 0, current, 1},
        {"currentpetid", 31, current, 1},
        // Not back to 1, which announced every kind the player had as new again: what level 2
        // has unlocked, or the last kind for one past the list.
        {"lastenabledpetid", 99, lastEnabled, Config().kinds},
        {"lastenabledpetid", -2, lastEnabled, Config().basicAnimal + 2},
        {"lastenabledpetid", std::string("6"), lastEnabled, Config().basicAnimal + 2},
        {"purchaseanimalcooltime", -3, cooltime, 0},
        {"purchaseanimalcooltime", 4.5f, cooltime, 0},
        {"purchaseanimalcount", -2, count, 0},
        {"purchaseanimalcount", 50, count, 5}, // above the maximum: trimmed to it
        {"lastratingpopupshowntime", std::string("12ab"), ratedAt, dayAgo},
        {"lastratingpopupshowntime", std::string(""), ratedAt, dayAgo},
        {"lastratingpopupshowntime", std::string("-5"), ratedAt, dayAgo},
        {"lastratingpopupshowntime", std::string("99999999999999999999"), ratedAt, dayAgo},
        {"lastratingpopupshowntime", std::string("3155378976000000000"), ratedAt, dayAgo}, // past 9999-12-31
        {"lastratingpopupshowntime", 5, ratedAt, dayAgo},
        {"nextadanimalenabletime", std::string("soon"), adAt, Noon().Ticks()},
        {"petids", std::string(",3,x,4,,0,31,-1,2.5"), pets, 304},
        {"petids", 12, pets, 0},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears the previous row's damaged value and the maxpetid its load wrote, so that rows do
        // not depend on their order.
        Prefs::DeleteAll();
        // These good values all differ from the fresh install defaults; a key wrongly reset along
        // with the damaged one would therefore show up below.
        Prefs::SetInt("level", 2);
        Prefs::SetInt("resetcount", 1);
        Prefs::SetInt("currentpetid", 2);
        Prefs::SetInt("lastenabledpetid", 6);
        Prefs::SetInt("purchaseanimalcooltime", 9);
        Prefs::SetInt("purchaseanimalcount", 4);
        Prefs::SetString("lastratingpopupshowntime", TickText::Format(rated));
        Prefs::SetString("nextadanimalenabletime", TickText::Format(adTime));
        // No getter is checked for this key; the comparison of the whole store at the end covers
        // it.
        Prefs::SetString("lastplaytime", TickText::Format(Noon().AddHours(-1)));
        Prefs::SetString("petids", ",5,6");
        // Writes the damaged value with the setter of its own type, because the store remembers
        // the type and a mismatch is what several rows are about.
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                // V has const and the reference stripped. Compared with the raw decltype, no
                // alternative would match and each value would go to the string branch.
                if constexpr (std::is_same_v<V, std::int32_t>) {
                    Prefs::SetInt(c.key, value);
                } else if constexpr (std::is_same_v<V, float>) {
                    Prefs::SetFloat(c.key, value);
                } else {
                    Prefs::SetString(c.key, value);
                }
            },
            c.stored);
        // Copied before the restart, with the damaged value already in place, as the reference for
        // what loading may touch.
        auto before = Store().Values();

        // Must exist before Restart, because the fallback is logged while loading.
        engine::LogCapture log;
        UserManager* user = Restart();
        EXPECT_EQ(c.read(*user), c.expected);
        // An empty rating time is the single row for which no log line is demanded; its fallback
        // value is still checked above.
        if (!(c.key == std::string("lastratingpopupshowntime") && std::get_if<std::string>(&c.stored) &&
              std::get<std::string>(c.stored).empty())) {
            EXPECT_TRUE(log.Contains(c.key)) << "the fallback is logged";
        }

        // Every other value loads as stored.
        const std::string key = c.key;
        // The highest pet id is checked along with the level because it derives from it: level 2
        // adds the first stage's 2, while a damaged level falls back to 1 and adds nothing.
        if (key != "level") {
            EXPECT_EQ(user->Level(), 2);
            EXPECT_EQ(user->MaxPetID(), Config().basicAnimal + 2);
        }
        if (key != "resetcount") {
            EXPECT_EQ(user->ResetCount(), 1);
        }
        if (key != "currentpetid") {
            EXPECT_EQ(user->CurrentPetId(), 2);
        }
        if (key != "lastenabledpetid") {
            EXPECT_EQ(user->LastEnabledPetId(), 6);
        }
        if (key != "purchaseanimalcooltime") {
            EXPECT_EQ(user->PurchaseAnimalCooltime(), 9.0f);
        }
        if (key != "purchaseanimalcount") {
            EXPECT_EQ(user->PurchaseAnimalCount(), 4);
        }
        if (key != "lastratingpopupshowntime") {
            EXPECT_EQ(user->LastRatingPopupShownTime(), rated);
        }
        if (key != "nextadanimalenabletime") {
            EXPECT_EQ(user->NextADAnimalEnableTime(), adTime);
        }
        if (key != "petids") {
            EXPECT_EQ(user->PetIDs(), (std::vector<int>{5, 6}));
        }
        // Loading rewrites nothing but the recomputed maxpetid.
        before["maxpetid"] = std::int32_t{user->MaxPetID()};
        // The damaged value is still in the store at this point. A fallback lives in memory until
        // a setter next writes that key.
        EXPECT_EQ(Store().Values(), before);
    }
}

// Compares memory, store and events after each setter, including that one setter does not raise
// another's event.
TEST_F(UserManagerTest, SettersStoreAtOnceAndRaiseTheirEventOncePerSet) {
    UserManager* user = UserManager::Create();
    // The logs are attached after Create, so they record just the values raised by the calls
    // below.
    EventLog<int> counts(UserManager::PurchaseAnimalCountChanged);
    EventLog<float> cooltimes(UserManager::PurchaseAnimalCooltimeChanged);
    EventLog<int> levels(UserManager::LevelChanged);

    user->SetPurchaseAnimalCount(3);
    EXPECT_EQ(Prefs::GetInt("purchaseanimalcount", -1), 3);
    EXPECT_EQ(counts.values, (std::vector<int>{3}));
    // Setting an unchanged value still raises the event; listeners cannot take an event as proof
    // that the value differs.
    user->SetPurchaseAnimalCount(3);
    EXPECT_EQ(counts.values, (std::vector<int>{3, 3}));

    // The progress setter keeps the value in memory only.
    user->SetPurchaseAnimalCooltime(4.5f);
    EXPECT_EQ(cooltimes.values, (std::vector<float>{4.5f}));
    // Progress may be set often, so saving is a separate step. Afterwards 4.5 is stored as 4 + 1 =
    // 5.
    EXPECT_FALSE(Prefs::HasKey("purchaseanimalcooltime"));
    user->SavePurchaseAnimalCooltime();
    EXPECT_EQ(Prefs::GetInt("purchaseanimalcooltime", -1), 5);

    user->SetLevel(4);
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    EXPECT_EQ(levels.values, (std::vector<int>{4}));

    user->SetResetCount(2);
    user->SetCurrentPetId(5);
    // Stores the given number as it is; the next start replaces it with the one computed from the
    // level.
    user->SetMaxPetID(12);
    user->SetLastEnabledPetId(6);
    EXPECT_EQ(Prefs::GetInt("resetcount"), 2);
    EXPECT_EQ(Prefs::GetInt("currentpetid"), 5);
    EXPECT_EQ(Prefs::GetInt("maxpetid"), 12);
    EXPECT_EQ(Prefs::GetInt("lastenabledpetid"), 6);

    const engine::DateTime shown = engine::DateTime::FromParts(2026, 12, 22, 10, 0, 0);
    user->SetLastRatingPopupShownTime(shown);
    user->SetNextADAnimalEnableTime(shown.AddMinutes(5));
    // Dates are kept as the decimal text of their ticks, since a tick count does not fit the
    // store's 32-bit integers.
    EXPECT_EQ(Prefs::GetString("lastratingpopupshowntime"), std::to_string(shown.Ticks()));
    EXPECT_EQ(Prefs::GetString("nextadanimalenabletime"), std::to_string(shown.AddMinutes(5).Ticks()));
    // No other event fired along the way.
    EXPECT_EQ(counts.values.size(), 2u);
    EXPECT_EQ(cooltimes.values.size(), 1u);
    EXPECT_EQ(levels.values.size(), 1u);
}

// A positive progress is floored and then raised by one, so 12.3 gives 13 and exactly 30.0 gives
// 31. Zero, negative and NaN give 0 without the extra second, and 1e20 is held at the largest int,
// as converting it directly would be undefined.
TEST(UserManagerCooltime, StoredAsWholeSecondsRoundedDownPlusOne) {
    const struct {
        float progress;
        int stored;
    } cases[] = {
        {0.0f, 0},    {-1.0f, 0},  {0.1f, 1},          {12.3f, 13},
        {29.99f, 30}, {30.0f, 31}, {std::nanf(""), 0}, {1e20f, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserManager::StoredCooltime(c.progress), c.stored) << c.progress;
    }
}

// Follows two lists that run in parallel: the pets of this run and the saved text, which holds the
// autosaved ones alone. Adding and removing must keep both in step.
TEST_F(UserManagerTest, PetListFollowsThePenAndMirrorsTheSavedText) {
    UserManager* user = UserManager::Create();
    user->AddPet(3, true);
    user->AddPet(3, true);
    // Each id is written with a comma in front, so the text starts with one and the loader has to
    // accept an empty first entry.
    EXPECT_EQ(Prefs::GetString("petids"), ",3,3");
    user->AddPet(4, true);
    EXPECT_EQ(Prefs::GetString("petids"), ",3,3,4");
    user->AddPet(2, false);
    EXPECT_EQ(Prefs::GetString("petids"), ",3,3,4");
    EXPECT_EQ(user->PetIDs(), (std::vector<int>{3, 3, 4, 2}));

    // A merge takes one pet of the kind out, the latest one.
    EXPECT_TRUE(user->RemovePet(3));
    // One pet of kind 3 remains in both lists, which shows that removal takes a single entry and
    // not the whole kind.
    EXPECT_EQ(user->PetIDs(), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(Prefs::GetString("petids"), ",3,4");
    // Removing an unsaved pet leaves the text alone; an unknown kind changes nothing.
    EXPECT_TRUE(user->RemovePet(2));
    EXPECT_FALSE(user->RemovePet(8));
    EXPECT_EQ(user->PetIDs(), (std::vector<int>{3, 4}));
    EXPECT_EQ(Prefs::GetString("petids"), ",3,4");

    user = Restart();
    EXPECT_EQ(user->PetIDs(), (std::vector<int>{3, 4}));
    // Adding after a restart has to extend the loaded text; starting from an empty one would store
    // ",5" and lose the earlier pets.
    user->AddPet(5, true);
    EXPECT_EQ(Prefs::GetString("petids"), ",3,4,5");
    user->ClearPets();
    EXPECT_TRUE(user->PetIDs().empty());
    // The default "absent" separates a key stored as empty text from a deleted key: ClearPets
    // leaves the key in place.
    EXPECT_EQ(Prefs::GetString("petids", "absent"), "");
}

TEST_F(UserManagerTest, WithoutAutoSaveOnlyTheRunListChanges) {
    UserManager* user = UserManager::Create();
    user->AddPet(3, false);
    user->AddPet(3, false);
    EXPECT_EQ(user->PetIDs(), (std::vector<int>{3, 3}));
    // The key is never created, so a run without autosave cannot be told from one without pets
    // after a restart.
    EXPECT_FALSE(Prefs::HasKey("petids"));
}

// A reset puts pet ids and the pet list back to the start and raises the reset count, in memory
// and in the store alike, while the level stays.
TEST_F(UserManagerTest, PlayResetRestartsThePetProgressButKeepsTheLevel) {
    Prefs::SetInt("level", 4);
    Prefs::SetInt("resetcount", 1);
    Prefs::SetInt("currentpetid", 6);
    Prefs::SetInt("lastenabledpetid", 9);
    UserManager* user = UserManager::Create();
    user->AddPet(6, true);
    int clearRequests = 0;
    // The handler runs inside PlayReset, so its check sees the state at the moment of the request:
    // the count has already gone from 1 to 2.
    const engine::EventToken token = UserManager::PenClearRequested.Subscribe([&] {
        ++clearRequests;
        // The profile part is done before the pen is asked to empty.
        EXPECT_EQ(UserManager::Instance()->ResetCount(), 2);
    });

    user->PlayReset();
    // The event is static and the handler refers to a local counter, so it must be detached before
    // this test returns.
    UserManager::PenClearRequested.Unsubscribe(token);

    EXPECT_EQ(clearRequests, 1);
    EXPECT_EQ(user->Level(), 4);
    EXPECT_EQ(user->MaxPetID(), Config().basicAnimal);
    EXPECT_EQ(user->CurrentPetId(), 1);
    EXPECT_EQ(user->LastEnabledPetId(), 1);
    EXPECT_EQ(user->ResetCount(), 2);
    EXPECT_TRUE(user->PetIDs().empty());
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    EXPECT_EQ(Prefs::GetInt("maxpetid"), Config().basicAnimal);
    EXPECT_EQ(Prefs::GetInt("currentpetid"), 1);
    EXPECT_EQ(Prefs::GetInt("lastenabledpetid"), 1);
    EXPECT_EQ(Prefs::GetInt("resetcount"), 2);
    EXPECT_EQ(Prefs::GetString("petids", "absent"), "");
}

// Keeps what the manager sends. It is a Component as well as a sink so that it can be attached to
// a game object like a real controller.
class RecordingSink : public engine::Component, public AnalyticsEventSink {
public:
    struct Sent {
        std::string name;
        std::string itemId;
        int level;
    };
    void LogEvent(const std::string& name, const std::string& itemId, int level) override {
        sent.push_back({name, itemId, level});
    }
    std::vector<Sent> sent;
};

TEST_F(UserManagerTest, AnalyticsEventsGoToTheSinkWithInstallIdAndLevel) {
    testutil::TempDir data;
    const std::string previousDataDir = engine::Application::DataDir();
    // The data directory is shared by the whole process, so the old path is kept above and put
    // back at the end of the test.
    ASSERT_TRUE(engine::Application::SetDataDir(data.Path()));
    UserManager* user = UserManager::Create();
    user->SetLevel(5);

    {
        // With no sink around, the event is dropped with a log line and the call still returns
        // normally.
        engine::LogCapture log;
        user->LogAnalyticsEvent("LEVEL5");
        EXPECT_TRUE(log.Contains("not sent: LEVEL5"));
    }

    // The manager is never told about this sink; it has to find it by itself when the next event
    // is logged.
    auto* sink = engine::GameObject::Create("AnalyticsController")->AddComponent<RecordingSink>();
    user->LogAnalyticsEvent("Animal4");
    // Exactly one entry: the earlier LEVEL5 was not queued for late delivery.
    ASSERT_EQ(sink->sent.size(), 1u);
    EXPECT_EQ(sink->sent[0].name, "Animal4");
    EXPECT_EQ(sink->sent[0].itemId, engine::Device::UniqueIdentifier());
    EXPECT_EQ(sink->sent[0].itemId.size(), 32u);
    EXPECT_EQ(sink->sent[0].level, 5);
    engine::Application::SetDataDir(previousDataDir);
}

} // namespace
} // namespace game

namespace game {
namespace {

using engine::Prefs;

// A tampered or long-lived save holds counters at the top of their range: the next clear or reset
// must neither wrap (signed overflow) nor send the player back to the start.
TEST_F(UserManagerTest, CountersAtTheTopOfTheirRangeStayThere) {
    // Largest int; one more increment would be signed overflow, which is undefined behavior.
    constexpr int kTop = std::numeric_limits<int>::max();
    Prefs::SetInt("level", kTop);
    Prefs::SetInt("resetcount", kTop);
    UserManager* user = UserManager::Create();
    EXPECT_EQ(user->Level(), kTop);
    user->AdvanceLevel();
    EXPECT_EQ(user->Level(), kTop);
    EXPECT_EQ(Prefs::GetInt("level"), kTop);
    // The reset count is held at the top in the same way as the level.
    user->PlayReset();
    EXPECT_EQ(user->ResetCount(), kTop);
    EXPECT_EQ(Prefs::GetInt("resetcount"), kTop);

    user = Restart();
    EXPECT_EQ(user->Level(), kTop);
    EXPECT_EQ(user->ResetCount(), kTop);
    // One below the top still advances, so the limit takes effect at the maximum itself and not
    // earlier. The restart is needed because the manager reads this key when it loads.
    Prefs::SetInt("level", kTop - 1);
    user = Restart();
    user->AdvanceLevel();
    EXPECT_EQ(user->Level(), kTop);
}

// The loader limits the list to the pen's capacity from the config, so an oversized save cannot
// fill memory with pets or spawn them all.
TEST_F(UserManagerTest, SavedPetsBeyondThePensCapacityAreDroppedAndLogged) {
    TestConfig config;
    config.maximumAnimalCount = 60;
    // Written before Create, as the limit has to be known when the saved pets are loaded.
    WriteConfig(config);
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        // Kinds run 1, 2, 3, 4, 5 and repeat, so all entries are valid and just the limit can drop
        // them. Index 5 starts the second round with kind 1.
        text += "," + std::to_string(1 + i % 5);
    }
    Prefs::SetString("petids", text);
    engine::LogCapture log;
    UserManager* user = UserManager::Create();
    ASSERT_EQ(user->PetIDs().size(), 60u);
    EXPECT_EQ(user->PetIDs()[5], 1);
    // 200000 - 60 = 199940, reported in one line and not once per pet.
    EXPECT_EQ(log.Count("199940 pets beyond the pen's limit of 60"), 1);
    // The next save keeps only what the pen holds.
    user->AddPet(2, true);
    // AddPet does not apply the limit itself, so the list grows to 61 here; the next load trims it
    // to 60 again.
    EXPECT_EQ(user->PetIDs().size(), 61u);
    user = Restart();
    EXPECT_EQ(user->PetIDs().size(), 60u);
}

} // namespace
} // namespace game
