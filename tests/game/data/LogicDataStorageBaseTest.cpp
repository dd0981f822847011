/*
 * Checks how LogicDataStorageBase loads a table by resource path, and that a failed load changes
 * nothing. CounterTable stands in for a real table: the base finds and parses the file, then hands
 * the dictionary to the protected Load override, which records the value and the call. The last
 * test covers ResourcesTextLoader on its own.
 */
#include "game/data/LogicDataStorageBase.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/ResourcesTextLoader.h"
#include "tests/game/data/DataFixture.h"

namespace game {
namespace {

// A table that keeps the integer under "n" and counts how often it was built.
class CounterTable : public LogicDataStorageBase {
public:
    using LogicDataStorageBase::Load;
    // Also the result when "n" is absent or not an integer, so -1 means that no usable number was
    // seen.
    int value = -1;
    int builds = 0;

protected:
    // Declaring this overload hides the base's Load that takes a path; the using declaration above
    // brings it back for the tests.
    DataLoadResult Load(const PlistDictionary& dictionary) override {
        ++builds;
        const PlistValue* n = dictionary.Find("n");
        value = n != nullptr && n->AsInteger() != nullptr ? *n->AsInteger() : -1;
        return DataLoadResult::Success();
    }
};

class LogicDataStorageBaseTest : public testing::DataFixture {};

TEST_F(LogicDataStorageBaseTest, LoadsThePackagedTable) {
    WriteAsset("LogicData/Counter.xml", Plist("<key>n</key><integer>5</integer>"));
    CounterTable table;
    const DataLoadResult result = table.Load("LogicData/Counter");
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(table.value, 5);
    EXPECT_EQ(table.builds, 1);
}

// The good file sets value 5 and builds 1 first. Date, Odd and Root hold a 9, so a table filled
// from a partly read file would show it, and builds staying at 1 proves that the override was not
// called.
TEST_F(LogicDataStorageBaseTest, FailedLoadLeavesTheTableAsItWasAndReportsTheError) {
    WriteAsset("LogicData/Good.xml", Plist("<key>n</key><integer>5</integer>"));
    WriteAsset("LogicData/Date.xml", Plist("<key>n</key><integer>9</integer><key>d</key><date/>"));
    WriteAsset("LogicData/Odd.xml", Plist("<key>n</key><integer>9</integer><key>x</key>"));
    WriteAsset("LogicData/Number.xml", Plist("<key>n</key><integer>nine</integer>"));
    WriteAsset("LogicData/Root.xml", "<dict><key>n</key><integer>9</integer></dict>");
    CounterTable table;
    ASSERT_TRUE(table.Load("LogicData/Good"));

    struct Case {
        const char* path;
        const char* error;
    };
    for (const Case& c : {Case{"LogicData/Date", "Unsupported"}, Case{"LogicData/Odd", "pairs"},
                          Case{"LogicData/Number", "bad number"}, Case{"LogicData/Root", "plist"},
                          Case{"LogicData/Missing", "LogicData/Missing"}}) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        const DataLoadResult result = table.Load(c.path);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_TRUE(log.Contains(c.path)); // the log names the file
        EXPECT_EQ(table.value, 5);
        EXPECT_EQ(table.builds, 1);
    }
    // The loop accepts a fragment of the message; here the error must be this word and nothing
    // more.
    EXPECT_EQ(table.Load("LogicData/Date").error, "Unsupported");
}

// The same loader first succeeds and then fails, so the empty result shows that the old "abc" was
// dropped and cannot be taken for the missing file's content.
TEST_F(LogicDataStorageBaseTest, TextLoaderKeepsNothingForAMissingResource) {
    WriteAsset("LogicData/Here.txt", "abc");
    ResourcesTextLoader loader;
    ASSERT_TRUE(loader.LoadTextAsset("LogicData/Here"));
    ASSERT_TRUE(loader.TextAsset().has_value());
    EXPECT_EQ(std::string(loader.TextAsset()->begin(), loader.TextAsset()->end()), "abc");

    engine::LogCapture log;
    EXPECT_FALSE(loader.LoadTextAsset("LogicData/Gone"));
    EXPECT_FALSE(loader.TextAsset().has_value());
    EXPECT_TRUE(log.Contains("LogicData/Gone"));
}

} // namespace
} // namespace game
