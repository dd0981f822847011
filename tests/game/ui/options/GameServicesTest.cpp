// Achievements: which ones the player's level reports and in what order, sign-in, and the local
// game services that keep them in the preference store and show them in the game's own screen.
#include "OptionsTestSupport.h"

#include "engine/core/Log.h"

namespace game::testing {
namespace {

// Records every call; the report callbacks are kept so the test decides when they arrive.
class RecordingGameServices : public IGameServices {
public:
    // False by default, so a test that leaves it alone goes through Activate and Authenticate,
    // while one that sets it true skips both. Authenticate overwrites it with signInSucceeds.
    bool signedIn = false;
    bool signInSucceeds = true;
    std::vector<std::string> calls;
    std::vector<ReportCallback> pending;

    bool IsAuthenticated() const override { return signedIn; }
    void Activate() override { calls.push_back("Activate"); }
    void Authenticate(AuthenticateCallback done) override {
        calls.push_back("Authenticate");
        signedIn = signInSucceeds;
        // The result arrives inside the call, so whatever the caller does after sign-in is already
        // recorded when Authenticate returns. The callback is called without a null check and must
        // not be empty here.
        done(signInSucceeds, signInSucceeds ? "" : "no account");
    }
    void ReportProgress(const std::string& id, double percent, ReportCallback done) override {
        // Drops the first 16 characters of the identifier, so AAAAAAAAAAAAAAAA05 is logged as
        // "Report 05 100". An identifier shorter than 16 characters makes substr throw. The
        // callback is tested here, before it is moved away below.
        calls.push_back("Report " + id.substr(16) + (done ? " +callback" : "") + " " +
                        std::to_string(static_cast<int>(percent)));
        if (done) {
            pending.push_back(std::move(done));
        }
    }
    void ShowAchievementsUI() override { calls.push_back("Show"); }
};

class GameServicesTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        MakeOptionsScreen();
    }
    // Gives the options popup a fresh recorder and keeps only a reference to it. The popup owns
    // the object, so a second call replaces it and the earlier reference must not be used any
    // more.
    RecordingGameServices& UseRecording() {
        auto services = std::make_unique<RecordingGameServices>();
        RecordingGameServices& ref = *services;
        options->gameServices = std::move(services);
        return ref;
    }
};

TEST_F(GameServicesTest, TheLevelDecidesTheReportsAndOnlyTheLastWaitsForItsResult) {
    struct Case {
        int level;
        std::vector<std::string> reports; // before the last one's result arrives
    };
    // Thresholds are 1, 5, 10, 30 and 50, reported in rising order for each one the level has
    // reached. Level 12 passes 1, 5 and 10, so only the report of 10 carries a callback; 49 gives
    // the same list as 30. Level 0 has nothing to report and shows the screen at once.
    const Case cases[] = {
        {0, {"Show"}},
        {1, {"Report 01 +callback 100"}},
        {4, {"Report 01 +callback 100"}},
        {5, {"Report 01 100", "Report 05 +callback 100"}},
        {12, {"Report 01 100", "Report 05 100", "Report 10 +callback 100"}},
        {30, {"Report 01 100", "Report 05 100", "Report 10 100", "Report 30 +callback 100"}},
        {49, {"Report 01 100", "Report 05 100", "Report 10 100", "Report 30 +callback 100"}},
        {77, {"Report 01 100", "Report 05 100", "Report 10 100", "Report 30 100", "Report 50 +callback 100"}},
    };
    for (const Case& c : cases) {
        RecordingGameServices& services = UseRecording();
        // Already signed in, so the expected lists hold neither Activate nor Authenticate.
        services.signedIn = true;
        profile->SetLevel(c.level);
        options->ShowAchievementsUI();
        EXPECT_EQ(services.calls, c.reports) << "level " << c.level;
        // At level 0 nothing is pending and front() would be undefined; its "Show" is already
        // covered by the comparison above.
        if (c.level >= 1) {
            ASSERT_EQ(services.pending.size(), 1u);
            // The screen opens whatever the report's result.
            services.pending.front()(false);
            EXPECT_EQ(services.calls.back(), "Show") << "level " << c.level;
        }
    }
}

TEST_F(GameServicesTest, SignsInFirstAndStopsWhenSignInFails) {
    profile->SetLevel(1);
    RecordingGameServices& services = UseRecording();
    options->ShowAchievementsUI();
    // The report follows sign-in within the same call. "Show" is missing because the test has not
    // run the pending callback yet.
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"Activate", "Authenticate", "Report 01 +callback 100"}));

    // From here on the first recorder is replaced. The level is still 1, so a report would be due,
    // and only the failed sign-in can hold it back.
    RecordingGameServices& failing = UseRecording();
    failing.signInSucceeds = false;
    options->ShowAchievementsUI();
    EXPECT_EQ(failing.calls, (std::vector<std::string>{"Activate", "Authenticate"}));
    EXPECT_TRUE(failing.pending.empty());
}

// No recorder is installed here, so the taps run through the services that OptionsBuilder set up,
// down to the preference store and the popup's rows.
TEST_F(GameServicesTest, LocalServicesKeepAchievementsAndShowThemInTheGame) {
    profile->SetLevel(12);
    ui->SetMenu();
    OpenOptions();
    Tap("Button Gamecenter");
    Tap("Button Achievements");
    ASSERT_TRUE(parts.achievements->IsOpen());
    for (const char* id : {"AAAAAAAAAAAAAAAA01", "AAAAAAAAAAAAAAAA05", "AAAAAAAAAAAAAAAA10"}) {
        // The default of -1 tells a key that was never written from a stored progress of 0.
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(std::string(LocalGameServices::kKeyPrefix) + id, -1.0f),
                        100.0f)
            << id;
    }
    EXPECT_FALSE(engine::Prefs::HasKey(std::string(LocalGameServices::kKeyPrefix) + "AAAAAAAAAAAAAAAA30"));
    const auto& rows = parts.achievements->rows;
    // One row for each configured achievement, in level order: index 2 is level 10, the last one
    // reached at level 12, and index 3 is level 30, still locked.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].title->text(), "Level 10");
    EXPECT_EQ(rows[2].progress->text(), "100%");
    EXPECT_EQ(rows[3].progress->text(), "0%");
    EXPECT_EQ(rows[2].star->color(), parts.achievements->colorUnlocked);
    EXPECT_EQ(rows[3].star->color(), parts.achievements->colorLocked);
    Tap("Button Achievements Close");
    EXPECT_FALSE(parts.achievements->IsOpen());

    // Another run (a new client over the same store) sees them; a lower level takes none back.
    LocalGameServices later({{"AAAAAAAAAAAAAAAA05", 5, 0.0}, {"AAAAAAAAAAAAAAAA30", 30, 0.0}}, nullptr);
    // Activate has to come first: the next test shows that a sign-in without it is refused.
    later.Activate();
    later.Authenticate(nullptr);
    bool reported = false;
    // The lower value is accepted as a successful report, yet the stored 100 stands against the
    // new 40, so the first entry is still unlocked below.
    later.ReportProgress("AAAAAAAAAAAAAAAA05", 40.0, [&](bool ok) { reported = ok; });
    EXPECT_TRUE(reported);
    const auto list = later.Achievements();
    // The list follows the two achievements given to this client, not the three keys in the store.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].Unlocked());
    EXPECT_FALSE(list[1].Unlocked());
}

TEST_F(GameServicesTest, LocalServicesRefuseWhatTheyCannotDo) {
    int shown = 0;
    LocalGameServices services({{"AAAAAAAAAAAAAAAA01", 1, 0.0}},
                               [&](const std::vector<LocalGameServices::Achievement>&) { ++shown; });
    // Collects the refusals in order: a report before sign-in, a sign-in before Activate, a
    // sign-in with an injected error and a report of an unknown identifier.
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };
    // Before sign-in, and a sign-in before the client is the active platform.
    services.ReportProgress("AAAAAAAAAAAAAAAA01", 100.0, record);
    std::string error;
    services.Authenticate([&](bool ok, const std::string& e) {
        results.push_back(ok);
        error = e;
    });
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_FALSE(error.empty());
    services.Activate();
    services.SetSignInError("network down");
    services.Authenticate([&](bool ok, const std::string& e) {
        results.push_back(ok);
        error = e;
    });
    EXPECT_EQ(error, "network down");
    services.SetSignInError("");
    // Passing no callback keeps this success out of results, which is why four refusals are
    // expected below and nothing else.
    services.Authenticate(nullptr);
    ASSERT_TRUE(services.IsAuthenticated());
    // An identifier it does not know.
    services.ReportProgress("BBBBBBBBBBBBBBBB01", 100.0, record);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
    // A refused report must leave no trace in the store, neither for the known identifier reported
    // too early nor for the unknown one.
    EXPECT_FALSE(engine::Prefs::HasKey(std::string(LocalGameServices::kKeyPrefix) + "AAAAAAAAAAAAAAAA01"));
    EXPECT_FALSE(engine::Prefs::HasKey(std::string(LocalGameServices::kKeyPrefix) + "BBBBBBBBBBBBBBBB01"));
    // Once signed in, showing hands the list to the callback given to the constructor, once for
    // each call.
    services.ShowAchievementsUI();
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace game::testing
