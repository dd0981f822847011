// The three configuration records: the shipped files, the load-once accessor, the shipped values
// (compiled in) for missing fields and for missing or broken files, and what cannot be played.
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/profile/UserManager.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace game {
namespace {

// Each test puts plist files into a temporary Config folder, or points the resource root at the
// shipped assets, and reads the records through Instance(), often comparing them with Shipped().
// The loaded records are static and outlive a test, so SetUp and TearDown unload them, and a test
// that changes a file or the root after a load must unload before it reads again. Messages come
// out while a record loads, so a LogCapture has to exist before the first Instance() call it is
// meant to observe. Plist supplies the wrapper around the keys, and WriteRecord puts the result
// where the loaders look.
std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n" +
           body + "</dict></plist>\n";
}

// After this the next Instance() call on a record reads its file from whatever root is set at that
// moment. The tests take their references from Instance() again afterwards instead of using the
// ones from before.
void UnloadAll() {
    ConstValueObject::Unload();
    LevelDataObject::Unload();
    AnimalListObject::Unload();
}

// GoogleTest builds a new fixture for each test, so no test sees files another one wrote. The
// folder is a member, so it exists before SetUp runs and is still there during TearDown.
class ConfigRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WriteRecord does not create the folder, so it is made here, before a test writes its
        // first file.
        std::filesystem::create_directories(std::filesystem::path(m_assets.Path()) / "Config");
        engine::Resources::SetRoot(m_assets.Path());
        // A record that an earlier test in the same process left loaded would otherwise be
        // returned, and the files of this test would never be read.
        UnloadAll();
    }
    void TearDown() override {
        // The root is process-wide, and the temporary folder lasts no longer than the fixture, so
        // the root is taken off it here.
        engine::Resources::SetRoot("");
        UnloadAll();
    }
    // The name has neither folder nor extension: "ConstValues" becomes Config/ConstValues.xml.
    // Writing does not unload anything, so a record that is already loaded keeps its old values
    // until Unload.
    void WriteRecord(const std::string& name, const std::string& text) {
        testutil::WriteAll(m_assets.File("Config/" + name + ".xml"), text);
    }
    // The assets path is a macro set by the build. Call this before the first Instance() of a
    // test; it unloads as well, so a record read from the temporary folder is not kept.
    static void UseShippedAssets() {
        engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
        UnloadAll();
    }

private:
    testutil::TempDir m_assets;
};

// The values of a record that got neither a readable file nor a base to start from. Several differ
// from the shipped ones, for instance 0 instead of 60 for MaximumAnimalCount and 5 instead of 20
// for goldfishSummonCooltime, which is how a test can tell the two fallbacks apart.
void ExpectClassDefaults(const ConstValueObject& c) {
    EXPECT_EQ(c.cameraSizeStart, 10);
    EXPECT_FLOAT_EQ(c.adjustCameraSizeValue, 0.1f);
    EXPECT_FLOAT_EQ(c.maximumCameraSizeValue, 0.1f);
    EXPECT_EQ(c.petUpgradeValue, 10);
    EXPECT_EQ(c.MaximumAnimalCount, 0);
    EXPECT_EQ(c.MaximumPurchaseAnimalCount, 0);
    EXPECT_FLOAT_EQ(c.AnimalCooltime, 0.0f);
    EXPECT_FLOAT_EQ(c.adButtonCondition, 2.0f);
    EXPECT_EQ(c.ratingPopupEnabledPetID, 2);
    EXPECT_EQ(c.goldfishSummonCooltime, 5);
}

// The comparison goes field by field, so a field added to the record has to be added here too, or
// a difference in it goes unnoticed. The float fields use EXPECT_FLOAT_EQ, which allows a few
// units of rounding.
void ExpectSameValues(const ConstValueObject& a, const ConstValueObject& b) {
    EXPECT_EQ(a.cameraSizeStart, b.cameraSizeStart);
    EXPECT_FLOAT_EQ(a.adjustCameraSizeValue, b.adjustCameraSizeValue);
    EXPECT_FLOAT_EQ(a.maximumCameraSizeValue, b.maximumCameraSizeValue);
    EXPECT_EQ(a.petUpgradeValue, b.petUpgradeValue);
    EXPECT_EQ(a.MaximumAnimalCount, b.MaximumAnimalCount);
    EXPECT_EQ(a.MaximumPurchaseAnimalCount, b.MaximumPurchaseAnimalCount);
    EXPECT_FLOAT_EQ(a.AnimalCooltime, b.AnimalCooltime);
    EXPECT_FLOAT_EQ(a.adButtonCondition, b.adButtonCondition);
    EXPECT_EQ(a.ratingPopupEnabledPetID, b.ratingPopupEnabledPetID);
    EXPECT_EQ(a.goldfishSummonCooltime, b.goldfishSummonCooltime);
}

// The values compiled in are the shipped files', and they can be played.
TEST_F(ConfigRecordsTest, CompiledInValuesAreTheShippedFiles) {
    // In the fixture's own empty folder Instance() would fall back to the shipped values, and
    // comparing them with Shipped() would pass without a file having been read.
    UseShippedAssets();
    engine::LogCapture log;
    ExpectSameValues(ConstValueObject::Shipped(), ConstValueObject::Instance());
    const LevelDataObject& levels = LevelDataObject::Instance();
    const LevelDataObject& shippedLevels = LevelDataObject::Shipped();
    EXPECT_EQ(shippedLevels.basicAnimal, levels.basicAnimal);
    EXPECT_EQ(shippedLevels.baseHint, levels.baseHint);
    EXPECT_EQ(shippedLevels.ADHint, levels.ADHint);
    EXPECT_FLOAT_EQ(shippedLevels.continueTime, levels.continueTime);
    EXPECT_EQ(shippedLevels.Datas, levels.Datas);
    EXPECT_EQ(AnimalListObject::Shipped().animalObjects, AnimalListObject::Instance().animalObjects);
    EXPECT_EQ(AnimalListObject::Shipped().goldfish, AnimalListObject::Instance().goldfish);
    // A fallback or a refused field would leave a line here, so an empty log shows that the equal
    // values above came from the files. The streamed front() is evaluated only when the check
    // fails, that is, when there is a line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(ConstValueObject::Shipped().Problems(), std::vector<std::string>{});
    EXPECT_EQ(shippedLevels.Problems(), std::vector<std::string>{});
    EXPECT_EQ(AnimalListObject::Shipped().Problems(), std::vector<std::string>{});
    // The class defaults themselves cannot be played: that is why the shipped values are kept.
    EXPECT_FALSE(ConstValueObject().Problems().empty());
    // The text is broken, so no field can be read from it, and the record stays as it was before
    // reading began. The second argument is the name under which messages would report the text.
    ExpectClassDefaults(ConstValueObject::FromText("<plist>", "x")); // without a base: the class's
    // Other fields of an empty record may have problems of their own, so only the last entry is
    // compared. The pet list below has exactly one problem, so there the whole list is compared.
    EXPECT_EQ(LevelDataObject().Problems().back(), "no stages");
    EXPECT_EQ(AnimalListObject().Problems(), std::vector<std::string>{"no pet kinds"});
}

TEST_F(ConfigRecordsTest, ShippedTuningValues) {
    UseShippedAssets();
    engine::LogCapture log;
    const ConstValueObject& c = ConstValueObject::Instance();
    // The fallback would give the same numbers as the file, so the values alone do not prove that
    // the file was read; the empty error and the empty log do.
    EXPECT_EQ(ConstValueObject::LoadError(), "");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(c.cameraSizeStart, 10);
    EXPECT_EQ(c.MaximumAnimalCount, 60);
    EXPECT_EQ(c.MaximumPurchaseAnimalCount, 10);
    EXPECT_FLOAT_EQ(c.AnimalCooltime, 10.0f);
    EXPECT_EQ(c.goldfishSummonCooltime, 20);
    // The view widens, and its bound stays above the base size of tall phone screens (about 26
    // for a pen laid out at size 20 on 750 x 1334, shown on a 9 x 21 screen).
    EXPECT_GT(c.adjustCameraSizeValue, 0.0f);
    // The figure of 26 comes from keeping the pen's width on the narrower screen: 20 x 750 / 1334
    // is about 11.2, and 11.2 x 21 / 9 is about 26.2. A bound of 30 leaves some room above that.
    EXPECT_GE(c.maximumCameraSizeValue, 30.0f);
    EXPECT_GE(c.ratingPopupEnabledPetID, 2);
    EXPECT_GT(c.petUpgradeValue, 0);
}

TEST_F(ConfigRecordsTest, ShippedStageListStartsEasyAndGrows) {
    UseShippedAssets();
    engine::LogCapture log;
    const LevelDataObject& levels = LevelDataObject::Instance();
    // The number of kinds in the pet list goes into the unlock calculation below, so this test
    // reads two records and fails if their files do not fit together.
    const int kinds = AnimalListObject::Instance().KindCount();
    EXPECT_EQ(LevelDataObject::LoadError(), "");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(levels.basicAnimal, 3);
    EXPECT_EQ(levels.baseHint, 3);
    EXPECT_EQ(levels.ADHint, 3);
    EXPECT_FLOAT_EQ(levels.continueTime, 30.0f);
    // ASSERT stops the test here, because front() and the indexing below need a list that is not
    // empty.
    ASSERT_EQ(levels.Datas.size(), 10u);
    EXPECT_EQ(levels.Datas.front().animalcount, 3);
    EXPECT_GE(levels.Datas.front().stagetime, 60);
    EXPECT_LE(levels.Datas.front().stagetime, 90);
    for (std::size_t i = 0; i < levels.Datas.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        const LevelData& record = levels.Datas[i];
        EXPECT_GE(record.addanimal, 1);
        EXPECT_LE(record.addanimal, 2);
        EXPECT_LE(record.animalcount, 8);
        // Neither the number of kinds nor the time may drop from one stage to the next, though
        // both may stay equal. The first stage has no predecessor to compare with.
        if (i > 0) {
            EXPECT_GE(record.animalcount, levels.Datas[i - 1].animalcount);
            EXPECT_GE(record.stagetime, levels.Datas[i - 1].stagetime);
        }
        // Each stage has as many kinds unlocked as it asks for.
        const int level = static_cast<int>(i) + 1;
        // Levels count from 1 and the list from 0, so record i is checked as level i + 1. A stage
        // that asked for more kinds than are unlocked at its level would fail here.
        EXPECT_LE(record.animalcount, UserManager::ComputeMaxPetID(level, levels, kinds));
    }
}

TEST_F(ConfigRecordsTest, ShippedPetListHasThirtyKindsInOrderAndASeparateGoldfish) {
    UseShippedAssets();
    engine::LogCapture log;
    const AnimalListObject& list = AnimalListObject::Instance();
    EXPECT_EQ(AnimalListObject::LoadError(), "");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // The order matters: a kind's number is its place in the list, counted from 1, so "chick" is
    // kind 1 and "unicorn" is kind 30. Moving an entry in the file changes which pet a number
    // means.
    const char* names[] = {"chick", "rabbit",  "cat",      "dog",     "hamster", "pig",    "frog", "duck",
                           "sheep", "penguin", "bear",     "fox",     "panda",   "koala",  "cow",  "monkey",
                           "owl",   "turtle",  "hedgehog", "raccoon", "seal",    "mouse",  "deer", "squirrel",
                           "lion",  "tiger",   "elephant", "giraffe", "horse",   "unicorn"};
    ASSERT_EQ(list.KindCount(), 30);
    const std::optional<std::string> bag = engine::Resources::LoadText("LogicData/StringBag_en");
    // The bag is dereferenced in the loop, so the test ends here if the text file could not be
    // loaded.
    ASSERT_TRUE(bag);
    for (int kind = 1; kind <= 30; ++kind) {
        std::string name = names[kind - 1];
        SCOPED_TRACE(name);
        std::string templateName = name;
        // "chick" becomes "Chick", and so the template "Models/Chick". The cast to unsigned char
        // is needed because std::toupper has undefined behaviour for negative values other than
        // EOF.
        templateName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(templateName[0])));
        const AnimalObject* entry = list.Kind(kind);
        ASSERT_NE(entry, nullptr);
        // Kind() returns a pointer into the list's own storage, not to a copy, so it is valid only
        // as long as the list is.
        EXPECT_EQ(entry, &list.animalObjects[static_cast<std::size_t>(kind - 1)]);
        EXPECT_EQ(entry->model, "Models/" + templateName);
        EXPECT_EQ(entry->modelOnUI, "Models/" + templateName);
        // The template name, lower-cased, is the kind's text key.
        EXPECT_NE(bag->find("<key>pet." + name + "</key>"), std::string::npos);
    }
    EXPECT_EQ(list.goldfish.model, "Models/Goldfish");
    EXPECT_EQ(list.goldfish.modelOnUI, "Models/Goldfish");
    // The goldfish has a field of its own and must not be one of the numbered kinds as well.
    for (const AnimalObject& entry : list.animalObjects) {
        EXPECT_NE(entry, list.goldfish);
    }
    // Valid kinds run from 1 to KindCount(). The numbers just outside, 0 and 31, give a null
    // pointer, which callers have to check before they use it.
    EXPECT_EQ(list.Kind(0), nullptr);
    EXPECT_EQ(list.Kind(31), nullptr);
}

TEST_F(ConfigRecordsTest, InstanceReadsTheFileOnceAndKeepsTheRecord) {
    WriteRecord("ConstValues", Plist("<key>MaximumAnimalCount</key><integer>42</integer>"));
    // The count runs on over the whole process and Unload does not reset it, so the test compares
    // differences and not absolute numbers.
    const int loadsBefore = ConstValueObject::LoadCount();
    const ConstValueObject& first = ConstValueObject::Instance();
    // The file now says 7, but the record is already loaded, so the second call must return the
    // same object, still holding 42.
    WriteRecord("ConstValues", Plist("<key>MaximumAnimalCount</key><integer>7</integer>"));
    const ConstValueObject& second = ConstValueObject::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.MaximumAnimalCount, 42);
    EXPECT_EQ(ConstValueObject::LoadCount(), loadsBefore + 1);
    // After an explicit unload the file is read again.
    ConstValueObject::Unload();
    EXPECT_EQ(ConstValueObject::Instance().MaximumAnimalCount, 7);
    EXPECT_EQ(ConstValueObject::LoadCount(), loadsBefore + 2);
}

TEST_F(ConfigRecordsTest, MissingOrBrokenFileIsAnErrorNamingItAndGivesTheShippedValues) {
    // The same text goes into all three files. It need not suit the record, because each of these
    // texts fails as a whole before single fields matter.
    const struct {
        const char* what;
        const char* text; // nullptr: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<plist><dict><key>x</key>"},
        {"empty", ""},
        {"unsupported element", "<plist><dict><key>cameraSizeStart</key><date>2020</date></dict></plist>"},
        {"no dict", "<plist version=\"1.0\"></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty folder, so files from another case cannot remain,
        // whatever the order of the table.
        std::filesystem::remove_all(std::filesystem::path(engine::Resources::Root()) / "Config");
        std::filesystem::create_directories(std::filesystem::path(engine::Resources::Root()) / "Config");
        if (c.text != nullptr) {
            WriteRecord("ConstValues", c.text);
            WriteRecord("LevelDataObject", c.text);
            WriteRecord("AnimalListObject", c.text);
        }
        // The previous round left its records loaded. They are dropped before the new capture
        // starts, so the three loads of this round, with their messages, fall inside it.
        UnloadAll();
        engine::LogCapture log;
        const ConstValueObject& values = ConstValueObject::Instance();
        ExpectSameValues(values, ConstValueObject::Shipped());
        EXPECT_EQ(values.MaximumAnimalCount, 60);
        const LevelDataObject& levels = LevelDataObject::Instance();
        EXPECT_EQ(levels.basicAnimal, 3);
        EXPECT_EQ(levels.Datas, LevelDataObject::Shipped().Datas);
        EXPECT_EQ(levels.Datas.size(), 10u);
        const AnimalListObject& animals = AnimalListObject::Instance();
        EXPECT_EQ(animals.KindCount(), 30);
        EXPECT_EQ(animals.goldfish.model, "Models/Goldfish");
        // Said as it is: the shipped values, not the class defaults, are what the game plays with.
        EXPECT_EQ(log.Count("using the values the game ships with"), 3);
        EXPECT_FALSE(log.Contains("class default"));

        // The message gives the path below the assets root, in quotes and without extension, for
        // example "Config/ConstValues". For this record the file name differs from the class name.
        for (const char* name : {"ConstValues", "LevelDataObject", "AnimalListObject"}) {
            EXPECT_TRUE(log.Contains(std::string("\"Config/") + name + "\"")) << name;
        }
        EXPECT_TRUE(log.Contains("ConstValueObject >>> "));
        EXPECT_NE(ConstValueObject::LoadError(), "");
        EXPECT_NE(LevelDataObject::LoadError(), "");
        EXPECT_NE(AnimalListObject::LoadError(), "");
    }
    // The table above shows that such a file is an error; this part shows that the reason given by
    // the plist reader reaches LoadError(). Only this one record is rewritten, so only this one is
    // unloaded.
    WriteRecord("ConstValues", Plist("<key>cameraSizeStart</key><date>2020</date>"));
    ConstValueObject::Unload();
    engine::LogCapture log;
    // The returned record is not needed: the call is made because it loads the file and sets the
    // error that is read next.
    ConstValueObject::Instance();
    EXPECT_NE(ConstValueObject::LoadError().find("Unsupported"), std::string::npos);
}

TEST_F(ConfigRecordsTest, FieldsTheFileLacksOrMistypesKeepTheShippedValue) {
    // Three fields are good, three have an element of the wrong type, and the last key is misspelt
    // with a small c in "cooltime". The remaining fields are absent. Each of these groups takes a
    // different path through the reader.
    WriteRecord("ConstValues", Plist("<key>MaximumAnimalCount</key><integer>60</integer>\n"
                                     "<key>AnimalCooltime</key><integer>12</integer>\n"
                                     "<key>adjustCameraSizeValue</key><double>0.25</double>\n"
                                     "<key>cameraSizeStart</key><string>twelve</string>\n"
                                     "<key>petUpgradeValue</key><real>4.5</real>\n"
                                     "<key>maximumCameraSizeValue</key><string>big</string>\n"
                                     "<key>goldfishSummoncooltime</key><integer>99</integer>\n"));
    engine::LogCapture log;
    const ConstValueObject& c = ConstValueObject::Instance();
    // Wrong single fields are logged but do not make the load fail; LoadError() is for files that
    // cannot be read as a whole.
    EXPECT_EQ(ConstValueObject::LoadError(), "");
    EXPECT_EQ(c.MaximumAnimalCount, 60);
    EXPECT_FLOAT_EQ(c.AnimalCooltime, 12.0f); // an integer is fine for a float field
    // The reader takes <double> for a float field as well as <real>.
    EXPECT_FLOAT_EQ(c.adjustCameraSizeValue, 0.25f);
    const ConstValueObject& shipped = ConstValueObject::Shipped();
    EXPECT_EQ(c.cameraSizeStart, shipped.cameraSizeStart);
    // The 4.5 in the file is refused because the field is an integer; it is not cut down to 4.
    EXPECT_EQ(c.petUpgradeValue, shipped.petUpgradeValue);
    EXPECT_FLOAT_EQ(c.maximumCameraSizeValue, 40.0f);
    // Keys are matched with their exact case, so the 99 under the misspelt key does not get here.
    EXPECT_EQ(c.goldfishSummonCooltime, 20);
    EXPECT_EQ(c.MaximumPurchaseAnimalCount, 10);
    EXPECT_TRUE(log.Contains("\"cameraSizeStart\" must be an <integer>; the shipped value is kept"));
    EXPECT_TRUE(log.Contains("\"petUpgradeValue\""));
    EXPECT_TRUE(log.Contains("\"maximumCameraSizeValue\""));
    EXPECT_TRUE(log.Contains("unknown field \"goldfishSummoncooltime\""));
    // Three fields of the wrong type and one unknown key make four lines. The fields the file
    // lacks add none, so a short file loads quietly.
    EXPECT_EQ(log.Count("Config/ConstValues >>> "), 4);
}

// A value the game cannot be played with is logged with the file and the key, and the field keeps
// its shipped value; the values next to it are still read.
TEST_F(ConfigRecordsTest, UnplayableValuesAreLoggedAndGetTheShippedValue) {
    // One bad value at a time, so that a failure points to the rule for that field. A field may
    // appear twice, as MaximumAnimalCount does with 0 and with 1, where its limit needs more than
    // one value to show.
    struct Case {
        const char* field;
        const char* element;
        const char* shown; // how the value appears in the log line
    };
    const Case tuning[] = {
        {"MaximumAnimalCount", "<integer>0</integer>", "0"},
        {"MaximumPurchaseAnimalCount", "<integer>-3</integer>", "-3"},
        {"AnimalCooltime", "<real>0</real>", "0"},
        {"goldfishSummonCooltime", "<integer>0</integer>", "0"},
        {"maximumCameraSizeValue", "<real>-1</real>", "-1"},
        // Below the pen camera's own size on a tall phone the pen would zoom in as it fills.
        {"maximumCameraSizeValue", "<real>20</real>", "20"},
        {"MaximumAnimalCount", "<integer>1</integer>", "1"},
        {"adjustCameraSizeValue", "<real>1e6</real>", "1e+06"},
        {"cameraSizeStart", "<integer>-1</integer>", "-1"},
        {"ratingPopupEnabledPetID", "<integer>0</integer>", "0"},
    };
    for (const Case& c : tuning) {
        SCOPED_TRACE(c.field);
        UnloadAll();
        // The good petUpgradeValue comes after the bad field, and 7 is not its shipped value, so
        // it can be 7 only if reading went on past the refused one.
        WriteRecord("ConstValues", Plist(std::string("<key>") + c.field + "</key>" + c.element +
                                         "<key>petUpgradeValue</key><integer>7</integer>"));
        engine::LogCapture log;
        const ConstValueObject& values = ConstValueObject::Instance();
        EXPECT_EQ(values.petUpgradeValue, 7);
        // The expected record is a copy of the shipped one with the single good value put in. The
        // comparisons below name the fields that occur in the table; a row for a new field needs a
        // comparison of its own.
        ConstValueObject defaults = ConstValueObject::Shipped();
        defaults.petUpgradeValue = 7;
        EXPECT_EQ(values.MaximumAnimalCount, defaults.MaximumAnimalCount);
        EXPECT_EQ(values.MaximumPurchaseAnimalCount, defaults.MaximumPurchaseAnimalCount);
        EXPECT_FLOAT_EQ(values.AnimalCooltime, defaults.AnimalCooltime);
        EXPECT_EQ(values.goldfishSummonCooltime, defaults.goldfishSummonCooltime);
        EXPECT_FLOAT_EQ(values.maximumCameraSizeValue, defaults.maximumCameraSizeValue);
        EXPECT_FLOAT_EQ(values.adjustCameraSizeValue, defaults.adjustCameraSizeValue);
        EXPECT_EQ(values.cameraSizeStart, defaults.cameraSizeStart);
        EXPECT_EQ(values.ratingPopupEnabledPetID, defaults.ratingPopupEnabledPetID);
        // For the first row the line reads: Config/ConstValues >>> field "MaximumAnimalCount" is
        // 0, which leaves the game unplayable. Numbers appear as a stream prints them, so 1e6 in
        // the file is 1e+06 here.
        EXPECT_TRUE(log.Contains(std::string("Config/ConstValues >>> field \"") + c.field + "\" is " +
                                 c.shown + ", which leaves the game unplayable"))
            << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_TRUE(log.Contains("the shipped value"));
        EXPECT_FALSE(log.Contains("the class default"));
    }

    UnloadAll();
    // Two top-level fields are refused while baseHint is good, and each stage has exactly one bad
    // field: the time in the first, the number of kinds in the second.
    WriteRecord(
        "LevelDataObject",
        Plist("<key>basicAnimal</key><integer>0</integer><key>continueTime</key><real>0</real>"
              "<key>baseHint</key><integer>3</integer><key>Datas</key><array>"
              "<dict><key>stagetime</key><integer>0</integer><key>animalcount</key><integer>3</integer>"
              "<key>addanimal</key><integer>1</integer></dict>"
              "<dict><key>stagetime</key><integer>60</integer><key>animalcount</key><integer>0</integer>"
              "<key>addanimal</key><integer>1</integer></dict></array>"));
    engine::LogCapture log;
    const LevelDataObject& levels = LevelDataObject::Instance();
    EXPECT_EQ(levels.basicAnimal, 3);
    EXPECT_FLOAT_EQ(levels.continueTime, 30.0f);
    EXPECT_EQ(levels.baseHint, 3);
    // A refused field of a stage keeps the same stage's shipped value.
    ASSERT_EQ(levels.Datas.size(), 2u);
    // The file gives 0, 3, 1 for this stage. Only the 0 is replaced, by the time of the first
    // shipped stage; the 3 and the 1 stay. The list keeps the file's two stages and is not filled
    // up to the shipped ten.
    EXPECT_EQ(levels.Datas[0], (LevelData{LevelDataObject::Shipped().Datas[0].stagetime, 3, 1}));
    EXPECT_EQ(levels.Datas[1], (LevelData{60, LevelDataObject::Shipped().Datas[1].animalcount, 1}));
    // Once the refused values are replaced, the record passes the same check that the shipped one
    // passes.
    EXPECT_EQ(levels.Problems(), std::vector<std::string>{});
    // Stages are named by their index from 0, so Datas[0] is the stage of level 1.
    for (const char* line : {"Config/LevelDataObject >>> field \"basicAnimal\" is 0",
                             "Config/LevelDataObject >>> field \"continueTime\" is 0",
                             "Config/LevelDataObject >>> Datas[0] >>> field \"stagetime\" is 0",
                             "Config/LevelDataObject >>> Datas[1] >>> field \"animalcount\" is 0"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST_F(ConfigRecordsTest, EmptyListsAreErrorsAndMissingFieldsCanBeListed) {
    WriteRecord("LevelDataObject", Plist("<key>Datas</key><array/>"));
    WriteRecord("AnimalListObject", Plist("<key>animalObjects</key><array/>"));
    engine::LogCapture log;
    // An empty list can be read without error, but it leaves nothing to play, so it is replaced as
    // a whole instead of entry by entry.
    EXPECT_EQ(LevelDataObject::Instance().Datas, LevelDataObject::Shipped().Datas);
    EXPECT_EQ(AnimalListObject::Instance().KindCount(), 30);
    EXPECT_TRUE(log.Contains(
        "Config/LevelDataObject >>> field \"Datas\" has no stages; the shipped stage list is used"));
    EXPECT_TRUE(log.Contains("Config/AnimalListObject >>> field \"animalObjects\" has no pet kinds; the "
                             "shipped pet list is used"));
    // Read without the shipped values (as from another tool), an empty list is what is left.
    EXPECT_TRUE(LevelDataObject::FromText(Plist("<key>Datas</key><array/>"), "x").Datas.empty());
    EXPECT_EQ(LevelDataObject::FromText(Plist("<key>Datas</key><array/>"), "x").Problems().back(),
              "no stages");

    // The data check asks which fields a file lacks; the game does not.
    std::vector<std::string> missing;
    // The null third argument means no base record, and the fourth collects the fields the text
    // lacks. Here basicAnimal and the stage's stagetime are given, so neither may turn up in the
    // list.
    const LevelDataObject levels = LevelDataObject::FromText(
        Plist("<key>basicAnimal</key><integer>2</integer><key>Datas</key><array><dict>"
              "<key>stagetime</key><integer>60</integer></dict></array>"),
        "Config/LevelDataObject", nullptr, &missing);
    EXPECT_EQ(levels.basicAnimal, 2);
    const std::vector<std::string> expected = {
        "Config/LevelDataObject >>> field \"baseHint\" is missing",
        "Config/LevelDataObject >>> field \"ADHint\" is missing",
        "Config/LevelDataObject >>> field \"continueTime\" is missing",
        "Config/LevelDataObject >>> Datas[0] >>> field \"animalcount\" is missing",
        "Config/LevelDataObject >>> Datas[0] >>> field \"addanimal\" is missing",
    };
    // The order is part of the comparison: first the record's own fields, then those of the stage,
    // with its index in the path.
    EXPECT_EQ(missing, expected);
}

TEST_F(ConfigRecordsTest, StageRecordsFollowTheLevelRule) {
    // Stage i gets the time 60 + i and asks for i kinds, so no two records are equal and a wrong
    // one cannot pass for the right one. The third, for example, is 63, 3, 1.
    std::string records;
    for (int i = 1; i <= 5; ++i) {
        records += "<dict><key>stagetime</key><integer>" + std::to_string(60 + i) +
                   "</integer><key>animalcount</key><integer>" + std::to_string(i) +
                   "</integer><key>addanimal</key><integer>1</integer></dict>";
    }
    WriteRecord("LevelDataObject", Plist("<key>basicAnimal</key><integer>4</integer><key>continueTime</key>"
                                         "<real>7.5</real><key>Datas</key><array>" +
                                         records + "</array>"));
    const LevelDataObject& levels = LevelDataObject::Instance();
    EXPECT_EQ(levels.basicAnimal, 4);
    EXPECT_FLOAT_EQ(levels.continueTime, 7.5f);
    EXPECT_EQ(levels.baseHint, LevelDataObject::Shipped().baseHint);
    ASSERT_EQ(levels.Datas.size(), 5u);
    EXPECT_EQ(levels.Datas[2], (LevelData{63, 3, 1}));
    // Past the end the list starts over: with five records, level 7 gives (7 - 1) % 5 + 1 = 2, and
    // level 10 gives 9 % 5 + 1 = 5. Levels below 1 get the first record.
    const struct {
        int level;
        int record;
    } cases[] = {{1, 1}, {5, 5}, {6, 1}, {7, 2}, {10, 5}, {12, 2}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(levels.RecordForLevel(c.level), levels.Datas[static_cast<std::size_t>(c.record - 1)])
            << "level " << c.level;
    }
    // With no records there is nothing to wrap around, so the result is a default LevelData
    // instead of an access outside the list.
    EXPECT_EQ(LevelDataObject().RecordForLevel(3), LevelData{});
}

TEST_F(ConfigRecordsTest, BrokenListEntriesKeepTheirPlace) {
    // The first stage lacks animalcount and has a negative addanimal, the second entry is no dict
    // at all, and the third lacks addanimal.
    WriteRecord(
        "LevelDataObject",
        Plist(
            "<key>Datas</key><array>"
            "<dict><key>stagetime</key><integer>60</integer><key>addanimal</key><integer>-2</integer></dict>"
            "<string>oops</string>"
            "<dict><key>stagetime</key><integer>90</integer><key>animalcount</key><integer>4</integer></dict>"
            "</array>"));
    WriteRecord("AnimalListObject", Plist("<key>animalObjects</key><array>"
                                          "<dict><key>model</key><string>Models/Chick</string>"
                                          "<key>modelOnUI</key><string>Models/Chick</string></dict>"
                                          "<integer>3</integer>"
                                          "<dict><key>model</key><string>Models/Cat</string>"
                                          "<key>modelOnUI</key><string>Models/Cat</string></dict>"
                                          "</array><key>goldfish</key><dict><key>model</key>"
                                          "<string>Models/Goldfish</string><key>modelOnUI</key>"
                                          "<string>Models/Goldfish</string></dict>"));
    engine::LogCapture log;
    const LevelDataObject& levels = LevelDataObject::Instance();
    // What an entry lacks or gets wrong comes from the same shipped entry.
    const std::vector<LevelData>& shipped = LevelDataObject::Shipped().Datas;
    // The broken entry still counts. If it were dropped, the third stage would move to level 2 and
    // take its missing field from the wrong shipped stage.
    ASSERT_EQ(levels.Datas.size(), 3u);
    EXPECT_EQ(levels.Datas[0], (LevelData{60, shipped[0].animalcount, shipped[0].addanimal}));
    EXPECT_EQ(levels.Datas[1], shipped[1]);
    EXPECT_EQ(levels.Datas[2], (LevelData{90, 4, shipped[2].addanimal}));
    EXPECT_TRUE(log.Contains("Datas[0] >>> field \"addanimal\" is -2"));
    EXPECT_TRUE(log.Contains("Datas[1] is not a <dict>"));

    const AnimalListObject& animals = AnimalListObject::Instance();
    // The same holds for the pets: the broken entry keeps number 2, so the cat stays kind 3.
    // ASSERT is used because the pointers from Kind() are dereferenced below.
    ASSERT_EQ(animals.KindCount(), 3);
    EXPECT_EQ(animals.Kind(1)->model, "Models/Chick");
    EXPECT_EQ(animals.Kind(2)->model, "");
    EXPECT_EQ(animals.Kind(3)->model, "Models/Cat");
    EXPECT_EQ(animals.goldfish.model, "Models/Goldfish");
    EXPECT_TRUE(log.Contains("animalObjects[1] is not a <dict>"));
}

// Past the end of the shipped list an entry has no shipped values to fall back to: a stage that
// cannot start there makes the whole shipped list be used, so no level stops the game.
TEST_F(ConfigRecordsTest, AStageThatCannotStartPastTheShippedListBringsBackTheShippedList) {
    // Twelve stages against ten shipped ones, so the entries at index 10 and 11 have no shipped
    // counterpart. The first eleven are complete and playable; the last has a time of 0 and lacks
    // its other fields.
    std::string records;
    for (int i = 0; i < 12; ++i) {
        records += i == 11 ? "<dict><key>stagetime</key><integer>0</integer></dict>"
                           : "<dict><key>stagetime</key><integer>70</integer><key>animalcount</key>"
                             "<integer>3</integer><key>addanimal</key><integer>1</integer></dict>";
    }
    WriteRecord("LevelDataObject", Plist("<key>Datas</key><array>" + records + "</array>"));
    engine::LogCapture log;
    // One such stage discards the whole list of the file, including its eleven good stages.
    EXPECT_EQ(LevelDataObject::Instance().Datas, LevelDataObject::Shipped().Datas);
    // Both steps are logged, first the field that was refused and then the decision about the
    // list, so the cause can be found from the log.
    EXPECT_TRUE(log.Contains("Datas[11] >>> field \"stagetime\" is 0"));
    EXPECT_TRUE(log.Contains("has a stage that cannot be played; the shipped stage list is used"));
}

} // namespace
} // namespace game
