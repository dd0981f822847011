/*
 * Checks that a profile survives the trip from one device's preferences to another's, as a typed
 * code or as a file, and that bad input is refused with the right reason. ProfileTransfer reads
 * and replaces the current preference store, while TransferCode turns entries into text and back.
 * The tests use real SQLite stores in folders of their own, and since the preferences go to
 * whichever store is current, a folder has to be opened before it is filled, exported or imported
 * into. Decoding changes no preferences; the import happens in Apply.
 */
#include "game/profile/TransferCode.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/profile/ProfileTransfer.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Entries = TransferCode::Entries;
using Refusal = TransferCode::Refusal;

// Profiles as the game leaves them in the store.
struct ProfileCase {
    const char* what;
    Entries entries;
};

// Other tests take profiles by position, 2 for mid-game and 3 for after resets, so a new one
// belongs at the end.
std::vector<ProfileCase> Profiles() {
    // The last profile holds texts that look like numbers or lists of them but must come back
    // character for character: ",03,4" read as numbers would return as ",3,4", and the twenty
    // nines do not fit into 64 bits.
    return {
        {"new device, nothing stored", {}},
        {"first start",
         {{"level", 1},
          {"maxpetid", 3},
          {"lastplaytime", std::string("638712345678901234")},
          {"nextadanimalenabletime", std::string("638712345678901234")},
          {"StringBagLanguage", 1}}},
        {"mid-game",
         {{"level", 23},
          {"resetcount", 0},
          {"currentpetid", 7},
          {"maxpetid", 14},
          {"lastenabledpetid", 12},
          {"purchaseanimalcooltime", 13},
          {"purchaseanimalcount", 4},
          {"petids", std::string(",3,3,4,7,7,7,12,1,2")},
          {"lastratingpopupshowntime", std::string("638712000000000000")},
          {"nextadanimalenabletime", std::string("638712345600000000")},
          {"lastplaytime", std::string("638712345678901234")},
          {"ratingpopup", 1},
          {"playerhint", 2},
          {"tutorial_purchasepet", 1},
          {"tutorial_purchasepets", 1},
          {"firstrewardedvideo", 1},
          {"bgmvolume", 0.7f},
          {"bgmmute", std::string("False")},
          {"sfxmute", std::string("True")},
          {"vibrate", std::string("False")},
          {"push", 0},
          {"StringBagLanguage", 3}}},
        {"after resets",
         {{"level", 140},
          {"resetcount", 6},
          {"currentpetid", 1},
          {"maxpetid", 3},
          {"lastenabledpetid", 1},
          {"purchaseanimalcooltime", 0},
          {"petids", std::string("")}}},
        {"at the last kind",
         {{"level", 2147483647},
          {"resetcount", 99},
          {"currentpetid", 60},
          {"maxpetid", 60},
          {"lastenabledpetid", 60},
          {"purchaseanimalcount", -3},
          {"envvolume", 0.0f},
          {"sfxvolume", -0.0f}}},
        {"texts that are no numbers, and keys of a later build",
         {{"petids", std::string(",03,4")},
          {"lastplaytime", std::string("0638712345678901234")},
          {"note", std::string("\xed\x95\x9c <b>\n\t,")},
          {"futurekey", 5},
          {"numbers", std::string("99999999999999999999")},
          {"comma", std::string(",")},
          {"commas", std::string(",1,,2")}}},
    };
}

class TransferCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test runs that share the temporary folder apart.
        m_root = std::filesystem::temp_directory_path() /
                 ("petpen-transfer-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override {
        // The store goes first, since an open database file cannot be deleted on every platform.
        engine::Prefs::SetStore(nullptr);
        // With an error code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // A store in a data folder of its own, made the current one.
    void OpenFolder(const std::string& name) {
        // SQLite creates a missing database file but not the folder it lies in.
        std::filesystem::create_directories(m_root / name);
        engine::Prefs::SetStore(std::make_unique<engine::SqlitePrefsStore>(
            (m_root / name / engine::SqlitePrefsStore::kFileName).string()));
    }

    // Works on the current store, so OpenFolder has to come first. It leaves exactly the given
    // entries, with nothing from an earlier round of the loop.
    void Fill(const Entries& entries) {
        engine::Prefs::DeleteAll();
        engine::Prefs::ReplaceAll(entries);
    }

    std::filesystem::path m_root;
};

TEST_F(TransferCodeTest, ProfilesReachAFreshFolderWithEveryKeyAndKind) {
    for (const ProfileCase& profile : Profiles()) {
        SCOPED_TRACE(profile.what);
        OpenFolder("from");
        Fill(profile.entries);
        // The export reads the current store, so it has to happen before the other folder is
        // opened.
        const std::string code = ProfileTransfer::ExportCode();
        // Makes sure that the source really holds the profile; otherwise the comparison at the end
        // would prove nothing.
        ASSERT_EQ(ProfileTransfer::Current(), profile.entries);

        std::error_code ignored;
        // The previous round's target is removed while the source is the current store, so each
        // profile meets a fresh folder.
        std::filesystem::remove_all(m_root / "to", ignored);
        OpenFolder("to");
        engine::Prefs::SetInt("level", 5); // the new device had started a game of its own
        engine::Prefs::SetString("other", "gone after the import");
        const TransferCode::Decoded decoded = TransferCode::Decode(code);
        ASSERT_TRUE(decoded.ok()) << TransferCode::Describe(decoded.refusal);
        ProfileTransfer::Apply(decoded.entries);
        // Read back from disk, as the next start would.
        engine::Prefs::SetStore(std::make_unique<engine::SqlitePrefsStore>(
            (m_root / "to" / engine::SqlitePrefsStore::kFileName).string()));
        // Compares the whole set of entries, so a leftover "other", a missing key or an int that
        // came back as a float would fail.
        EXPECT_EQ(ProfileTransfer::Current(), profile.entries);
        std::filesystem::remove_all(m_root / "from", ignored);
    }
}

TEST_F(TransferCodeTest, FilesCarryTheSameProfile) {
    for (const ProfileCase& profile : Profiles()) {
        SCOPED_TRACE(profile.what);
        OpenFolder("from");
        Fill(profile.entries);
        const std::string file = (m_root / ProfileTransfer::kFileName).string();
        std::string error;
        ASSERT_TRUE(ProfileTransfer::WriteFile(file, error)) << error;
        OpenFolder("to");
        // The target holds a level of its own, which the import has to replace or, for the empty
        // profile, remove.
        Fill({{"level", 9}});
        const ProfileTransfer::FileResult read = ProfileTransfer::ReadFile(file);
        ASSERT_TRUE(read.decoded.ok()) << read.error << TransferCode::Describe(read.decoded.refusal);
        ProfileTransfer::Apply(read.decoded.entries);
        EXPECT_EQ(ProfileTransfer::Current(), profile.entries);
        // A finished write must leave no partial file beside the real one.
        EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    }
}

TEST_F(TransferCodeTest, AMidGameCodeIsShortAndReadable) {
    const Entries midGame = Profiles()[2].entries;
    const std::string code = TransferCode::Encode(midGame);
    // Short enough for a chat message.
    EXPECT_LT(code.size(), 200u) << code;
    std::printf("mid-game code, %zu characters: %s\n", code.size(), code.c_str());
    EXPECT_EQ(code.rfind("PETPEN-", 0), 0u);
    // Skips the seven characters of the prefix. The 32 characters allowed after it leave out I, L,
    // O and U, so each can stand for five bits.
    for (char c : code.substr(7)) {
        EXPECT_TRUE(c == '-' ||
                    std::string_view("0123456789ABCDEFGHJKMNPQRSTVWXYZ").find(c) != std::string_view::npos)
            << c;
    }
}

TEST_F(TransferCodeTest, CodesAsPlayersRetypeThemStillRead) {
    const Entries midGame = Profiles()[2].entries;
    const std::string code = TransferCode::Encode(midGame);
    std::string lower, spaced, noDashes, lookalikes;
    for (char c : code) {
        // The cast is needed because tolower is undefined for a negative char.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        spaced += c == '-' ? ' ' : c;
        if (c != '-') {
            noDashes += c;
        }
        // Neither O nor L is in the code's alphabet, so a typed O can only mean 0 and an l can
        // only mean 1.
        lookalikes += c == '0' ? 'O' : c == '1' ? 'l' : c;
    }
    for (const std::string& text : {lower, spaced, noDashes, "\n  " + code + "\r\n", lookalikes}) {
        const TransferCode::Decoded decoded = TransferCode::Decode(text);
        EXPECT_TRUE(decoded.ok()) << text;
        EXPECT_EQ(decoded.entries, midGame) << text;
    }
}

TEST_F(TransferCodeTest, RefusedCodesChangeNothing) {
    const Entries midGame = Profiles()[2].entries;
    const std::string code = TransferCode::Encode(midGame);
    // Takes off what surrounds the payload, one byte in front and four behind, so that Seal can
    // wrap the same payload again under another version.
    std::vector<std::uint8_t> payload = TransferCode::Bytes(midGame);
    payload.erase(payload.begin());
    payload.resize(payload.size() - 4);
    // Changes one character in the middle, stepping past a dash because dashes do not count when a
    // code is read. An 'A' becomes 'B' and anything else 'A', so the text does change.
    const std::string digitFlipped = [&] {
        std::string text = code;
        const std::size_t at = text.size() / 2 + (text[text.size() / 2] == '-' ? 1 : 0);
        text[at] = text[at] == 'A' ? 'B' : 'A';
        return text;
    }();
    // Looks for two neighbours that differ and are no dashes, starting behind the prefix. Swapping
    // equal characters would leave the code valid.
    const std::string swapped = [&] {
        std::string text = code;
        std::size_t at = 9;
        while (text[at] == text[at + 1] || text[at] == '-' || text[at + 1] == '-') {
            ++at;
        }
        std::swap(text[at], text[at + 1]);
        return text;
    }();
    struct RefusedCase {
        const char* what;
        std::string text;
        Refusal refusal;
    };
    // The start of the text decides between NotOurs and Damaged: the web address contains the
    // prefix, but not at its beginning. Codes made with Seal are intact on the outside, so their
    // refusal comes from the version or from the entries inside. In the newer-version case the
    // payload itself is good, and the version alone leads to Newer. The last case is too long by
    // the length of the prefix.
    const RefusedCase cases[] = {
        {"one character mistyped", digitFlipped, Refusal::Damaged},
        {"two characters swapped", swapped, Refusal::Damaged},
        {"the last group cut off", code.substr(0, code.rfind('-')), Refusal::Damaged},
        {"one character cut off", code.substr(0, code.size() - 1), Refusal::Damaged},
        {"only the prefix", "PETPEN-", Refusal::Damaged},
        {"a letter outside the alphabet", code.substr(0, 12) + "U" + code.substr(13), Refusal::Damaged},
        {"another game's code", "FARMX-8Z2KQ-00AA1-7TTR9", Refusal::NotOurs},
        {"a web address", "https://example.com/PETPEN-", Refusal::NotOurs},
        {"nothing", " \n ", Refusal::Empty},
        {"a newer version", TransferCode::Text(TransferCode::Seal(TransferCode::kVersion + 1, payload)),
         Refusal::Newer},
        {"version zero", TransferCode::Text(TransferCode::Seal(0, payload)), Refusal::Damaged},
        {"entries that run past their count",
         TransferCode::Text(TransferCode::Seal(1, {0x01, 0x08, 0x02, 0x08, 0x02})), Refusal::Damaged},
        {"a key twice", TransferCode::Text(TransferCode::Seal(1, {0x02, 0x08, 0x02, 0x08, 0x04})),
         Refusal::Damaged},
        {"an unknown kind", TransferCode::Text(TransferCode::Seal(1, {0x01, 0x0F, 0x02})), Refusal::Damaged},
        {"a key number past the known keys",
         TransferCode::Text(TransferCode::Seal(1, {0x01, 0xD0, 0x01, 0x02})), Refusal::Damaged},
        {"a key with a control character",
         TransferCode::Text(TransferCode::Seal(1, {0x01, 0x00, 0x02, 'a', 0x07, 0x02})), Refusal::Damaged},
        {"an int past 32 bits",
         TransferCode::Text(TransferCode::Seal(1, {0x01, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})),
         Refusal::Damaged},
        {"a NaN float", TransferCode::Text(TransferCode::Seal(1, {0x01, 0x89, 0x01, 0x00, 0x00, 0xC0, 0x7F})),
         Refusal::Damaged},
        {"a string longer than its bytes",
         TransferCode::Text(TransferCode::Seal(1, {0x01, 0x02, 0x01, 'k', 0x40, 'x'})), Refusal::Damaged},
        {"far too long", "PETPEN-" + std::string(TransferCode::kMaxTextLength, 'A'), Refusal::Damaged},
    };
    // The same bytes done right read, so each case above fails for its own fault.
    EXPECT_EQ(TransferCode::Decode(TransferCode::Text(TransferCode::Seal(1, {0x02, 0x08, 0x02, 0x10, 0x04})))
                  .entries,
              (Entries{{"level", 1}, {"resetcount", 2}}));
    // Here the key is not one of the game's known ones, so its name is spelled out in the bytes.
    EXPECT_EQ(
        TransferCode::Decode(TransferCode::Text(TransferCode::Seal(1, {0x01, 0x02, 0x01, 'k', 0x01, 'x'})))
            .entries,
        (Entries{{"k", std::string("x")}}));
    // The store holds a different profile from the one in the codes, so a change to it would show.
    OpenFolder("here");
    const Entries here = Profiles()[3].entries;
    Fill(here);
    for (const RefusedCase& refused : cases) {
        SCOPED_TRACE(refused.what);
        const TransferCode::Decoded decoded = TransferCode::Decode(refused.text);
        EXPECT_EQ(decoded.refusal, refused.refusal) << refused.text;
        // A refusal hands back no entries, not even those read before the fault, so half a profile
        // cannot be applied.
        EXPECT_TRUE(decoded.entries.empty());
        EXPECT_EQ(ProfileTransfer::Current(), here);
    }
}

TEST_F(TransferCodeTest, SummaryShowsLevelKindsAndResets) {
    // An empty profile counts as level 1 with one kind and no resets.
    EXPECT_EQ(ProfileTransfer::Summarise({}), (ProfileTransfer::Summary{1, 1, 0}));
    EXPECT_EQ(ProfileTransfer::Summarise(Profiles()[2].entries), (ProfileTransfer::Summary{23, 14, 0}));
    EXPECT_EQ(ProfileTransfer::Summarise(Profiles()[3].entries), (ProfileTransfer::Summary{140, 3, 6}));
    // The number of kinds is the larger of maxpetid and lastenabledpetid: 3 and 5 give 5 here,
    // while 14 and 12 gave 14 for the mid-game profile.
    EXPECT_EQ(ProfileTransfer::Summarise({{"maxpetid", 3}, {"lastenabledpetid", 5}}),
              (ProfileTransfer::Summary{1, 5, 0}));
    // A value of the wrong kind counts as missing, as the profile reads it.
    EXPECT_EQ(ProfileTransfer::Summarise({{"level", std::string("9")}}), (ProfileTransfer::Summary{1, 1, 0}));
}

TEST_F(TransferCodeTest, UnreadableFilesAreRefused) {
    // A missing file fails with an error text, so the reader can tell the player more than that
    // the code was bad.
    const ProfileTransfer::FileResult missing = ProfileTransfer::ReadFile((m_root / "absent.txt").string());
    EXPECT_FALSE(missing.decoded.ok());
    EXPECT_FALSE(missing.error.empty());
    // A folder exists under its path but has no text to read, so an existence check alone would
    // not be enough.
    const ProfileTransfer::FileResult folder = ProfileTransfer::ReadFile(m_root.string());
    EXPECT_FALSE(folder.decoded.ok());
    std::string error;
    // WriteFile does not create missing folders; it fails and says why through error.
    EXPECT_FALSE(ProfileTransfer::WriteFile((m_root / "no-such-folder" / "x.txt").string(), error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace game
