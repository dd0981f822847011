/*
 * Checks how a StringBagStorage picks its language, loads that language's plist, and falls back
 * when the stored choice or the file is no good. The fixture writes one small plist per language;
 * a test then changes files, the device language or the stored preference, and makes the bag,
 * which loads in its constructor. So whatever a test sets up for the first load has to be in place
 * before the bag is made. Some tests reach the bag through LogicDataManager instead, which covers
 * the fallback to the localization sheet and the use of one shared bag. Preferences, device
 * language and the LanguageChanged event are global state.
 */
#include "game/data/StringBagStorage.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/KeyHash.h"
#include "game/data/LocalizationSheet.h"
#include "game/data/LogicDataManager.h"
#include "tests/game/data/DataFixture.h"

#include <functional>
#include <vector>

namespace game {
namespace {

// Kept at namespace scope so that the captureless lambdas of the stored-value cases can use it.
const std::string kPrefKey(StringBagStorage::kLanguagePrefKey);

class StringBagStorageTest : public testing::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // Every bag names its own language, so a test sees which file was loaded.
        WriteBag("kr", "한국어");
        WriteBag("en", "English");
        WriteBag("jp", "日本語");
        WriteBag("cn", "简体中文");
        WriteBag("tw", "繁體中文");
    }

    // Writes a whole bag file, in place of the one SetUp made for the same suffix. "ui.level"
    // carries {0} so that argument insertion can be checked: the "en" bag with argument 7 reads
    // "English 7". The text in more goes in as raw plist markup, so it has to be complete key and
    // value pairs.
    void WriteBag(const std::string& suffix, const std::string& name, const std::string& more = "") {
        WriteAsset("LogicData/StringBag_" + suffix + ".xml",
                   Plist("<key>name</key><string>" + name + "</string>" + "<key>ui.level</key><string>" +
                         name + " {0}</string>" + more));
    }
};

TEST_F(StringBagStorageTest, FirstStartTakesTheDeviceLanguage) {
    // The sheet has language codes of its own, which mostly differ from the bag's file suffixes:
    // kr is ko, jp is ja, cn is sc and tw is tc.
    struct Case {
        engine::SystemLanguage device;
        SupportLanguage language;
        const char* text;
        const char* sheetCode;
    };
    // Plain Chinese counts as Simplified. German and Unknown have no bag of their own and end at
    // English.
    const std::vector<Case> cases = {
        {engine::SystemLanguage::Korean, SupportLanguage::kKorean, "한국어", "ko"},
        {engine::SystemLanguage::English, SupportLanguage::kEnglish, "English", "en"},
        {engine::SystemLanguage::Japanese, SupportLanguage::kJapanese, "日本語", "ja"},
        {engine::SystemLanguage::Chinese, SupportLanguage::kChineseCn, "简体中文", "sc"},
        {engine::SystemLanguage::ChineseSimplified, SupportLanguage::kChineseCn, "简体中文", "sc"},
        {engine::SystemLanguage::ChineseTraditional, SupportLanguage::kChineseTw, "繁體中文", "tc"},
        {engine::SystemLanguage::German, SupportLanguage::kEnglish, "English", "en"},
        {engine::SystemLanguage::Unknown, SupportLanguage::kEnglish, "English", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::LanguageName(c.device));
        // Making a bag stores the language it took, so without this the first case's Korean would
        // win over every later device.
        engine::Prefs::DeleteAll();
        engine::Device::SetLanguage(c.device);
        StringBagStorage bag("LogicData/");
        EXPECT_EQ(bag.CurrentLanguage(), c.language);
        EXPECT_EQ(bag.GetString("name"), c.text);
        EXPECT_EQ(engine::Prefs::GetInt(kPrefKey), static_cast<int>(c.language));
        EXPECT_EQ(LocalizationSheet().LanguageCode(c.device), c.sheetCode);
    }
}

TEST_F(StringBagStorageTest, StoredChoiceWinsOverTheDevice) {
    engine::Device::SetLanguage(engine::SystemLanguage::Korean);
    // Device and preference differ, so the Japanese text can only come from the stored choice.
    engine::Prefs::SetInt(kPrefKey, static_cast<int>(SupportLanguage::kJapanese));
    StringBagStorage bag("LogicData/");
    EXPECT_EQ(bag.CurrentLanguage(), SupportLanguage::kJapanese);
    EXPECT_EQ(bag.GetString("name"), "日本語");
}

TEST_F(StringBagStorageTest, AStoredValueThatIsNoLanguageGivesTheDevicesAndIsLeftAsItWas) {
    // The cases store different kinds of value, so each brings its own way to write and to read
    // back.
    struct Case {
        const char* name;
        std::function<void()> store;
        std::function<bool()> unchanged;
    };
    // The ints 0, 6 and -1 name no language; the text "3" and the real 3.0 hold a number, but not
    // as an int. The default -9 is none of the stored ints, so a key that had been deleted could
    // not pass for an unchanged one.
    const std::vector<Case> cases = {
        {"zero", [] { engine::Prefs::SetInt(kPrefKey, 0); },
         [] { return engine::Prefs::GetInt(kPrefKey, -9) == 0; }},
        {"six", [] { engine::Prefs::SetInt(kPrefKey, 6); },
         [] { return engine::Prefs::GetInt(kPrefKey, -9) == 6; }},
        {"negative", [] { engine::Prefs::SetInt(kPrefKey, -1); },
         [] { return engine::Prefs::GetInt(kPrefKey, -9) == -1; }},
        {"text", [] { engine::Prefs::SetString(kPrefKey, "3"); },
         [] { return engine::Prefs::GetString(kPrefKey) == "3"; }},
        {"real", [] { engine::Prefs::SetFloat(kPrefKey, 3.0f); },
         [] { return engine::Prefs::GetFloat(kPrefKey) == 3.0f; }},
    };
    engine::Device::SetLanguage(engine::SystemLanguage::Korean);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        c.store();
        engine::LogCapture log;
        StringBagStorage bag("LogicData/");
        EXPECT_EQ(bag.CurrentLanguage(), SupportLanguage::kKorean);
        EXPECT_EQ(bag.GetString("name"), "한국어");
        EXPECT_TRUE(log.Contains("StringBagLanguage"));
        // A first start stores the device's language, but here the key is already taken, and its
        // odd value has to survive the load.
        EXPECT_TRUE(c.unchanged()) << "written back";
    }
}

TEST_F(StringBagStorageTest, AChosenLanguageWhoseBagDoesNotLoadFallsBackToEnglish) {
    // A <date/> makes the loader refuse the whole file, unlike an <integer>, which costs only its
    // own entry.
    WriteAsset("LogicData/StringBag_jp.xml", Plist("<key>name</key><date/>"));
    // The Korean bag would load, so getting English shows that the fallback does not go by way of
    // the device's language.
    engine::Device::SetLanguage(engine::SystemLanguage::Korean);
    engine::Prefs::SetInt(kPrefKey, static_cast<int>(SupportLanguage::kJapanese));
    StringBagStorage bag("LogicData/");
    EXPECT_EQ(bag.CurrentLanguage(), SupportLanguage::kEnglish);
    EXPECT_EQ(bag.GetString("name"), "English");
    // The player's choice stays for a run whose bag loads.
    EXPECT_EQ(engine::Prefs::GetInt(kPrefKey), static_cast<int>(SupportLanguage::kJapanese));
}

// With not even the English bag loading, labels used to read "String Bag Key Not Found" all over;
// the sheet has the same keys, in the bag's language or in English.
TEST_F(StringBagStorageTest, WithNoBagAtAllTheSheetsTextsAreUsed) {
    // The Japanese column is left blank, and the Korean text differs from the English one, so the
    // result tells which column was read.
    WriteAsset("Localization/Main.csv", "key,ko,en,ja\nname,시트,Sheet,\nui.level,레벨 {0},Level {0},\n");
    struct Case {
        engine::SystemLanguage device;
        const char* name; // the text of "name"
    };
    // The device's bag failing, the English one is tried (and fails too): English texts, as the
    // English font is what the labels get then.
    for (const Case& c :
         {Case{engine::SystemLanguage::English, "Sheet"}, Case{engine::SystemLanguage::Korean, "Sheet"}}) {
        SCOPED_TRACE(c.name);
        // Instance() hands out the same bag until the world is reset; the second device would
        // otherwise get the bag made for the first.
        engine::World::Reset();
        engine::Prefs::SetStore(nullptr);
        for (const char* suffix : {"kr", "en", "jp", "cn", "tw"}) {
            // The tags are never closed, so the file is not well-formed XML and the bag cannot
            // load.
            WriteAsset(std::string("LogicData/StringBag_") + suffix + ".xml", "<plist><dict>");
        }
        engine::Device::SetLanguage(c.device);
        engine::LogCapture log;
        StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
        // With no entries in the bag, the texts below can only come from the sheet.
        EXPECT_TRUE(bag.Entries().empty());
        EXPECT_EQ(bag.GetString("name"), c.name);
        // Arguments are put into the sheet's texts as well: "Level {0}" with 3 becomes "Level 3".
        EXPECT_NE(bag.GetString("ui.level", "3").find('3'), std::string::npos);
        // A key neither has is still said to be missing.
        EXPECT_EQ(bag.GetString("nowhere"), "String Bag Key Not Found");
        // Several lookups went to the sheet, but the notice is logged once and not per key.
        EXPECT_EQ(log.Count("texts come from the localization sheet"), 1);
    }
}

TEST_F(StringBagStorageTest, WithNoBagAtAllTheSheetFollowsTheChosenLanguage) {
    WriteAsset("Localization/Main.csv", "key,ko,en,ja\nname,시트,Sheet,\n");
    for (const char* suffix : {"kr", "en", "jp", "cn", "tw"}) {
        WriteAsset(std::string("LogicData/StringBag_") + suffix + ".xml", "<plist><dict>");
    }
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    // A choice whose bag does not load still sets the language (the labels' font follows it).
    EXPECT_FALSE(bag.ChangeLanguage(SupportLanguage::kKorean));
    EXPECT_EQ(bag.GetString("name"), "시트");
    // No Japanese text: the English one.
    EXPECT_FALSE(bag.ChangeLanguage(SupportLanguage::kJapanese));
    EXPECT_EQ(bag.GetString("name"), "Sheet");
}

TEST_F(StringBagStorageTest, ChangeLanguageReplacesTheBagStoresAndRaisesAfterwards) {
    engine::Device::SetLanguage(engine::SystemLanguage::English);
    StringBagStorage bag("LogicData/");
    // The listener reads the bag at the moment of the event, so each pair shows which texts were
    // loaded by then. It subscribes after the bag is made, because the first load raises the event
    // too.
    std::vector<std::pair<SupportLanguage, std::string>> seen;
    StringBagStorage::LanguageChanged.Subscribe(
        [&](SupportLanguage language) { seen.emplace_back(language, bag.GetString("name")); });

    ASSERT_TRUE(bag.ChangeLanguage(SupportLanguage::kChineseTw));
    EXPECT_EQ(bag.GetString("name"), "繁體中文");
    // The literal 5 pins the stored form: if SupportLanguage were renumbered, preferences already
    // on devices would name another language.
    EXPECT_EQ(engine::Prefs::GetInt(kPrefKey), 5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, SupportLanguage::kChineseTw);
    EXPECT_EQ(seen[0].second, "繁體中文"); // subscribers see the new bag
}

TEST_F(StringBagStorageTest, FailedChangeKeepsTheOldBagStoresNothingAndRaisesNothing) {
    WriteAsset("LogicData/StringBag_jp.xml", Plist("<key>name</key><date/>"));
    engine::Device::SetLanguage(engine::SystemLanguage::English);
    StringBagStorage bag("LogicData/");
    int raised = 0;
    StringBagStorage::LanguageChanged.Subscribe([&](SupportLanguage) { ++raised; });

    // The result converts to false on failure and carries the reason in error.
    const DataLoadResult result = bag.ChangeLanguage(SupportLanguage::kJapanese);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "Unsupported");
    EXPECT_EQ(bag.CurrentLanguage(), SupportLanguage::kJapanese); // set before the load
    // After a failed change the language and the texts disagree: the bag says Japanese and still
    // answers in English.
    EXPECT_EQ(bag.GetString("name"), "English");
    // English was stored when the bag was made; the failed change must not overwrite it.
    EXPECT_EQ(engine::Prefs::GetInt(kPrefKey), static_cast<int>(SupportLanguage::kEnglish));
    EXPECT_EQ(raised, 0);

    // A second way to fail: the file is absent instead of unreadable, and the same English texts
    // have to outlive both.
    std::filesystem::remove(std::filesystem::path(AssetsPath()) / "LogicData/StringBag_kr.xml");
    EXPECT_FALSE(bag.ChangeLanguage(SupportLanguage::kKorean)); // a missing file, too
    EXPECT_EQ(bag.GetString("name"), "English");
    EXPECT_EQ(engine::Prefs::GetInt(kPrefKey), static_cast<int>(SupportLanguage::kEnglish));
    EXPECT_EQ(raised, 0);
}

TEST_F(StringBagStorageTest, GetStringTurnsEscapesIntoCharacters) {
    struct Case {
        const char* written; // as in the file, XML-escaped
        const char* shown;
    };
    // In the file %vl stands for <, %vr for > and backslash-n for a line feed; the doubled
    // backslashes are only C++ spelling. An escape takes exactly its own characters, so "%vll%vrr"
    // gives "<", "l", ">", "r". XML entities are already decoded by the parser, and a lone %
    // stays.
    const std::vector<Case> cases = {
        {"Level%vl1%vr", "Level<1>"},
        {"one\\ntwo", "one\ntwo"},
        {"%vr%vl\\n\\n", "><\n\n"},
        {"\\%vl", "\\<"},    // a backslash before an escape stays
        {"%v\\nl", "%v\nl"}, // the line feed is made first and splits no later escape
        {"\\\\n", "\\\n"},   // backslash, then backslash-n
        {"%vll%vrr", "<l>r"},
        {"&lt;b&gt;%vl", "<b><"},
        {"100%", "100%"},
    };
    std::string body;
    // All cases share one file, under the keys k0 to k8.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        body += "<key>k" + std::to_string(i) + "</key><string>" + cases[i].written + "</string>";
    }
    WriteAsset("LogicData/StringBag_en.xml", Plist(body));
    // No language is chosen here, so the test counts on the fixture's starting state leading to
    // the English bag.
    StringBagStorage bag("LogicData/");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].written);
        EXPECT_EQ(bag.GetString("k" + std::to_string(i)), cases[i].shown);
    }
}

TEST_F(StringBagStorageTest, MissingKeyIsLoggedAndShownAsNotFound) {
    StringBagStorage bag("LogicData/");
    // Capturing starts after the load, so the log holds what the lookups say.
    engine::LogCapture log;
    EXPECT_EQ(bag.GetString("no.such.key"), "String Bag Key Not Found");
    EXPECT_TRUE(log.Contains("Key : no.such.key"));
    EXPECT_EQ(bag.GetString("ui.level", "7"), "English 7");
    // A missing key gives the same notice with an argument as without.
    EXPECT_EQ(bag.GetString("nothing", "7"), "String Bag Key Not Found");
}

TEST_F(StringBagStorageTest, HashClashIsReportedAndNeverAnswersForTheOtherKey) {
    // Two keys with the same 32-bit hash.
    ASSERT_EQ(KeyHash::Of("k32728"), KeyHash::Of("k261234"));
    // The file lists k32728 first, yet k261234 is the one kept, because '2' sorts before '3'. The
    // survivor therefore does not depend on the order in the file.
    WriteBag("en", "English",
             "<key>k32728</key><string>second</string><key>k261234</key><string>first</string>");
    engine::LogCapture log;
    StringBagStorage bag("LogicData/");
    EXPECT_TRUE(log.Contains("\"k261234\" and \"k32728\" have the same hash"));
    EXPECT_EQ(bag.GetString("name"), "English");  // the rest of the bag is fine
    EXPECT_EQ(bag.GetString("k261234"), "first"); // first in byte order is kept
    // Both keys lead to the same hash, so a lookup that compared hashes alone would answer "first"
    // here.
    EXPECT_EQ(bag.GetString("k32728"), "String Bag Key Not Found");
}

TEST_F(StringBagStorageTest, ValueThatIsNotTextIsLeftOutAndReported) {
    // An <integer> is valid in a plist, so the file loads and just this entry is dropped.
    WriteBag("en", "English", "<key>count</key><integer>3</integer>");
    engine::LogCapture log;
    StringBagStorage bag("LogicData/");
    EXPECT_TRUE(log.Contains("\"count\" is not a <string>"));
    EXPECT_EQ(bag.GetString("count"), "String Bag Key Not Found");
    EXPECT_EQ(bag.GetString("name"), "English");
}

TEST_F(StringBagStorageTest, DataManagerMakesTheBagAtStartAndHandsItOut) {
    engine::Device::SetLanguage(engine::SystemLanguage::Japanese);
    LogicDataManager* manager = LogicDataManager::Create();
    EXPECT_EQ(manager->DatabasePath(), "LogicData/");
    StringBagStorage& bag = manager->StringBag();
    // Compares addresses: the manager has to hand out one object, not equal copies.
    EXPECT_EQ(&bag, &LogicDataManager::Instance()->StringBag());
    EXPECT_EQ(bag.GetString("name"), "日本語");
    EXPECT_EQ(bag.FolderPath(), "LogicData/");
}

TEST_F(StringBagStorageTest, AListenerOfTheFirstLoadCanAlreadyReachTheManagersBag) {
    engine::Device::SetLanguage(engine::SystemLanguage::Japanese);
    std::vector<std::string> seen;
    // The listener asks the manager for its bag while that bag's first load is still raising the
    // event. If the bag were not reachable yet, the call would make a second one, whose load would
    // raise the event again and add another entry to seen.
    engine::EventToken token = StringBagStorage::LanguageChanged.Subscribe([&](SupportLanguage) {
        seen.push_back(LogicDataManager::Instance()->StringBag().GetString("name"));
    });
    LogicDataManager::Instance()->StringBag();
    // The event is static and outlives the test, while the listener refers to the local seen.
    StringBagStorage::LanguageChanged.Unsubscribe(token);
    EXPECT_EQ(seen, (std::vector<std::string>{"日本語"}))
        << "one load, no second bag made from inside the first";
}

} // namespace
} // namespace game
