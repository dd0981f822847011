// "Move progress" on the headless main screen: the code copied and shown, codes entered (good
// ones compared and confirmed, refused ones changing nothing), the file, the import's restart
// and event; and the options popup where reminders cannot arrive.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "OptionsTestSupport.h"

#include "engine/platform/Clipboard.h"
#include "engine/platform/FileExchange.h"
#include "engine/platform/TextPrompt.h"
#include "game/core/ObjectNames.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/ProfileTransfer.h"
#include "game/profile/UserManager.h"
#include "game/services/LocalNotification.h"
#include "game/services/LocalNotificationPlatform.h"
#include "game/ui/options/UIMoveProgressPopup.h"
#include "tests/fixtures/ConfigRecords.h"

namespace game::testing {
namespace {

using Page = UIMoveProgressPopup::Page;

// A prompt that answers what the test typed, or cancels.
class TypedPrompt : public engine::TextPromptBackend {
public:
    // No value means the player cancelled; an empty string is an answer like any other.
    explicit TypedPrompt(std::optional<std::string> answer) : m_answer(std::move(answer)) {}
    // Calls back before returning, so the answer needs no extra frames, and gives the same one
    // however often it is asked.
    void Ask(const std::string&, std::function<void(std::optional<std::string>)> done) override {
        done(m_answer);
    }

private:
    std::optional<std::string> m_answer;
};

// Starts each test with the move popup open over the options, on a profile of level 4 with one
// reset. Codes reach the popup through the prompt, the clipboard or a file, and the tests compare
// snapshots of the whole settings store to tell whether anything was replaced.
class UIMoveProgressPopupTest : public OptionsTest {
protected:
    // The texts and the stored profile are written before the screen is built, so the screen comes
    // up with them already in place.
    void SetUp() override {
        OptionsTest::SetUp();
        std::string bag;
        for (const char* key :
             {"ui.move.level", "ui.move.kinds", "ui.move.resets", "ui.move.saved", "error.move.damaged",
              "error.move.notours", "error.move.newer", "error.move.empty", "error.move.file"}) {
            // Each text names its key, so a message shows which one it is.
            bag += std::string("<key>") + key + "</key><string>" + key + " {0}</string>\n";
        }
        WriteAsset("LogicData/StringBag_en.xml", testutil::PlistText(bag));
        engine::Prefs::SetInt("level", 4);
        engine::Prefs::SetInt("resetcount", 1);
        engine::Prefs::SetInt("maxpetid", 5);
        MakeOptionsScreen();
        ui->SetMenu();
        Step(30);
        OpenOptions();
        move = options->movePopup.Get();
        ASSERT_NE(move, nullptr);
        Tap(game::ObjectNames::kMoveProgressButton);
        ASSERT_TRUE(move->IsOpen());
    }
    // The backends are set for the whole process. Removing them keeps one test's typed answer from
    // reaching the next test.
    void TearDown() override {
        engine::TextPrompt::SetBackend(nullptr);
        engine::FileExchange::SetBackend(nullptr);
        OptionsTest::TearDown();
    }

    // Looks the text up as the popup would, so the expected messages do not repeat the bag's
    // wording.
    static std::string Bag(const char* key) {
        return LogicDataManager::Instance()->StringBag().GetString(key);
    }

    // What another device would hand over: a later level, more kinds and resets.
    static const TransferCode::Entries& Theirs() {
        // Mixes whole numbers, texts and a fraction so that each kind of value makes the trip.
        // Level and resets differ from the 4 and 1 stored in SetUp, which makes an import visible.
        static const TransferCode::Entries entries = {{"level", 31},
                                                      {"resetcount", 3},
                                                      {"maxpetid", 12},
                                                      {"lastenabledpetid", 9},
                                                      {"petids", std::string(",9,9")},
                                                      {"vibrate", std::string("False")},
                                                      {"bgmvolume", 0.25f}};
        return entries;
    }

    // Every value of the code is in the store, but maxpetid, which each start works out from
    // the level; what else is there a start writes (sound settings, the language).
    static void ExpectImported() {
        const TransferCode::Entries now = engine::Prefs::Snapshot();
        for (const auto& [key, value] : Theirs()) {
            if (key != "maxpetid") {
                // The key is looked for first, so a missing one fails the check by name instead of
                // throwing from at().
                EXPECT_TRUE(now.contains(key) && now.at(key) == value) << key;
            }
        }
        // The code's value of 12 is not expected to last; the stored value must match what the
        // running profile worked out.
        EXPECT_EQ(now.at("maxpetid"), engine::PrefsValue(UserManager::Instance()->MaxPetID()));
    }

    // Gives an empty string when no log has been written, so a search for an event then finds
    // nothing.
    std::string AnalyticsLog() const {
        std::ifstream in(std::filesystem::path(engine::Application::DataDir()) / "analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    UIMoveProgressPopup* move = nullptr;
};

TEST_F(UIMoveProgressPopupTest, CopyPutsTheWholeProfileOnTheClipboardAndShowsIt) {
    Tap(game::ObjectNames::kCopyCodeButton);
    EXPECT_EQ(move->CurrentPage(), Page::Code);
    const std::string copied = engine::Clipboard::GetText();
    EXPECT_EQ(move->textCode->text(), copied);
    const TransferCode::Decoded decoded = TransferCode::Decode(copied);
    ASSERT_TRUE(decoded.ok());
    // Compared with the full store and not with a few chosen keys, so a setting left out of the
    // code fails here.
    EXPECT_EQ(decoded.entries, engine::Prefs::Snapshot());
    EXPECT_EQ(ProfileTransfer::Summarise(decoded.entries).level, 4);
    // Back goes to the menu page, the back key then closes the popup but not the options.
    Tap("Button Code Back");
    EXPECT_EQ(move->CurrentPage(), Page::Menu);
    // The key is queued and takes effect in the next step. One press may close one popup only, the
    // topmost.
    engine::Input::QueueBackKey();
    Step();
    EXPECT_FALSE(move->IsOpen());
    EXPECT_TRUE(options->IsOpen());
}

TEST_F(UIMoveProgressPopupTest, RefusedCodesSayWhyAndChangeNothing) {
    // A valid code to damage: the first case cuts its last three characters, so nothing but the
    // cut can be the cause of the refusal.
    const std::string good = TransferCode::Encode(Theirs());
    struct Case {
        const char* what;
        std::optional<std::string> entered; // nothing: the prompt was cancelled
        const char* messageKey;
    };
    // The newer code is sealed properly with a version one above the current, so it is the version
    // that gets it refused. An empty answer gets a message, while a cancelled prompt leaves the
    // message blank.
    const Case cases[] = {
        {"cut", good.substr(0, good.size() - 3), "error.move.damaged"},
        {"another game's", std::string("FARMX-12345-ABCDE"), "error.move.notours"},
        {"newer", TransferCode::Text(TransferCode::Seal(TransferCode::kVersion + 1, {0x00})),
         "error.move.newer"},
        {"empty clipboard", std::string(""), "error.move.empty"},
        {"cancelled", std::nullopt, nullptr},
    };
    const TransferCode::Entries before = engine::Prefs::Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::TextPrompt::SetBackend(std::make_unique<TypedPrompt>(c.entered));
        // Clears the previous case's message. Otherwise the cancelled case would find an old text,
        // and a repeated message could pass unnoticed.
        move->textMessage->SetText("");
        Tap(game::ObjectNames::kEnterCodeButton);
        EXPECT_EQ(move->CurrentPage(), Page::Menu);
        EXPECT_EQ(move->textMessage->text(), c.messageKey != nullptr ? Bag(c.messageKey) : "");
        EXPECT_EQ(engine::Prefs::Snapshot(), before);
        EXPECT_EQ(UserManager::Instance()->Level(), 4);
    }
    // Each refusal has a message of its own.
    EXPECT_NE(UIMoveProgressPopup::MessageKey(TransferCode::Refusal::Damaged),
              UIMoveProgressPopup::MessageKey(TransferCode::Refusal::Newer));
    // Refused codes must not be logged as imports either.
    EXPECT_FALSE(AnalyticsLog().find(ProfileTransfer::kImportEvent) != std::string::npos);
}

// The code is pasted with spaces before it and a line break after it, which must not get it
// refused. It is entered twice, once to be turned down and once to be accepted.
TEST_F(UIMoveProgressPopupTest, AGoodCodeIsComparedAndReplacesOnlyWhenConfirmed) {
    // Without a prompt of its own the desktop pastes the clipboard.
    engine::Clipboard::SetText("  " + TransferCode::Encode(Theirs()) + "\n");
    // Compared twice below, once with the compare page open and once after Keep.
    const TransferCode::Entries before = engine::Prefs::Snapshot();
    Tap(game::ObjectNames::kEnterCodeButton);
    ASSERT_EQ(move->CurrentPage(), Page::Compare);
    // Looks for the two levels, 4 on this device and 31 in the code, without fixing the rest of
    // the wording.
    EXPECT_NE(move->textHere->text().find("4"), std::string::npos) << move->textHere->text();
    EXPECT_NE(move->textThere->text().find("31"), std::string::npos) << move->textThere->text();
    EXPECT_NE(move->textHere->text(), move->textThere->text());
    // Nothing is replaced by looking.
    EXPECT_EQ(engine::Prefs::Snapshot(), before);
    Tap("Button Keep");
    EXPECT_EQ(move->CurrentPage(), Page::Menu);
    EXPECT_EQ(engine::Prefs::Snapshot(), before);

    Tap(game::ObjectNames::kEnterCodeButton);
    ASSERT_EQ(move->CurrentPage(), Page::Compare);
    Tap("Button Replace");
    EXPECT_FALSE(move->IsOpen());
    ExpectImported();
    // The profile and the sound settings are read again, as at a fresh start.
    EXPECT_EQ(UserManager::Instance()->Level(), 31);
    EXPECT_EQ(UserManager::Instance()->ResetCount(), 3);
    EXPECT_FALSE(SoundManager::Instance()->Vibrate());
    // The import event must be there by name, and the level logged is the imported 31, not the old
    // 4.
    const std::string log = AnalyticsLog();
    EXPECT_NE(log.find(std::string("\"name\":\"") + ProfileTransfer::kImportEvent + "\""), std::string::npos)
        << log;
    EXPECT_NE(log.find("\"level\":31"), std::string::npos) << log;
}

// Saves, loads and then fails to load through the same file. The documents folder is pointed into
// the test's data directory, so the player's own folder is not touched.
TEST_F(UIMoveProgressPopupTest, TheFileCarriesTheCodeBothWays) {
    const std::filesystem::path documents =
        std::filesystem::path(engine::Application::DataDir()) / "documents";
    std::filesystem::create_directories(documents);
    ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    Tap("Button Save File");
    const std::filesystem::path file = documents / ProfileTransfer::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(move->textMessage->text().find(file.string()), std::string::npos) << move->textMessage->text();
    // Read back apart from the popup, to check what the button wrote before the file is reused.
    const ProfileTransfer::FileResult saved = ProfileTransfer::ReadFile(file.string());
    ASSERT_TRUE(saved.decoded.ok());
    EXPECT_EQ(saved.decoded.entries, engine::Prefs::Snapshot());

    std::string error;
    // Replaces the saved profile with the other one; loading the file as saved would change
    // nothing and prove little.
    ASSERT_TRUE(ProfileTransfer::WriteFileText(file.string(), TransferCode::Encode(Theirs()), error))
        << error;
    Tap("Button Load File");
    ASSERT_EQ(move->CurrentPage(), Page::Compare);
    Tap("Button Replace");
    ExpectImported();

    // With the file gone, loading must end in a message. The import closed the move popup, so it
    // is reached through the options again.
    std::filesystem::remove(file);
    OpenOptions();
    Tap(game::ObjectNames::kMoveProgressButton);
    Tap("Button Load File");
    EXPECT_EQ(move->textMessage->text(), Bag("error.move.file"));
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

// Checks the options popup in both states. It is closed before reminders are turned off and opened
// again afterwards, so the second look is at a popup opened in the new state.
TEST_F(UIMoveProgressPopupTest, WithoutRemindersTheToggleMakesWayForANote) {
    Tap("Button Move Close");
    EXPECT_TRUE(Active("Button Push"));
    EXPECT_FALSE(Active("ui.options.push.unavailable"));
    Tap("Button Options Close");
    // The platform keeps its file in the test's data directory, and its list of scheduled
    // reminders can be read back below.
    LocalNotification::Instance()->SetPlatform(std::make_unique<LocalNotificationPlatform>(
        (std::filesystem::path(engine::Application::DataDir()) / LocalNotificationPlatform::kFileName)
            .string()));
    LocalNotification::Instance()->SetRemindersAvailable(false);
    OpenOptions();
    EXPECT_FALSE(Active("Button Push"));
    EXPECT_TRUE(options->pushUnavailableNote->activeInHierarchy());
    // A reminder an hour ahead is asked for while none can arrive; it must be dropped and not kept
    // in the list.
    LocalNotification::SendNotification(1, 3600, "title", "message", "");
    ASSERT_NE(LocalNotification::Instance()->LocalPlatform(), nullptr);
    EXPECT_TRUE(LocalNotification::Instance()->LocalPlatform()->Scheduled().empty());
}

} // namespace
} // namespace game::testing
