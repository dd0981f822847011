// Behaviour every PrefsStore shares, run on the memory store and on the SQLite store.
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// One way to build a store. make gets the test's own temp folder, which the memory store ignores.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<engine::PrefsStore>(const std::string& dir)> make;
};

// Every test runs once per StoreKind on a new store. dir is declared before store, so the store is
// destroyed first and closes its database while the folder still exists.
class PrefsStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir.Path()); }

    testutil::TempDir dir;
    std::unique_ptr<engine::PrefsStore> store;
};

TEST_P(PrefsStoreTest, IntsRoundTrip) {
    // All values go to the same key, so each round after the first also checks that a write
    // replaces the old value. The two limits catch a store that narrows the range.
    const std::int32_t values[] = {
        0, 1, -1, 42, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t value : values) {
        store->SetInt("int", value);
        EXPECT_EQ(store->GetInt("int"), value);
    }
}

TEST_P(PrefsStoreTest, FloatsRoundTripBitForBit) {
    const float values[] = {0.f,
                            -0.f,
                            0.1f,
                            -123.456f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        store->SetFloat("float", value);
        const std::optional<float> read = store->GetFloat("float");
        // Asserted rather than expected, because the lines below dereference the optional.
        ASSERT_TRUE(read.has_value()) << value;
        // -0.f == 0.f is true, so the comparison of values alone would miss a lost sign on zero.
        EXPECT_EQ(std::signbit(*read), std::signbit(value)) << value;
        EXPECT_EQ(*read, value);
    }
}

TEST_P(PrefsStoreTest, StringsRoundTrip) {
    // The long number must stay text and not come back as a number. "a\0b" needs its explicit
    // length 3, since a string built from the bare literal would stop at the zero byte and hold
    // only "a". The quotes and ";--" would upset a store that pasted values into its SQL text.
    const std::string values[] = {"",
                                  "True",
                                  "638500000000000000",
                                  "한국어 日本語 繁體",
                                  std::string("a\0b", 3),
                                  "quote ' and \" and ;--",
                                  std::string(100000, 'x')};
    for (const std::string& value : values) {
        store->SetString("string", value);
        EXPECT_EQ(store->GetString("string"), value);
    }
}

// Reads never convert: the text "7" is not an int, and the int 5 is not a float. A value of
// another kind looks just like an absent key, so a caller cannot tell the two apart by reading.
TEST_P(PrefsStoreTest, ReadingAnotherKindGivesNothing) {
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    EXPECT_FALSE(store->GetFloat("i").has_value());
    EXPECT_FALSE(store->GetString("i").has_value());
    EXPECT_FALSE(store->GetInt("f").has_value());
    EXPECT_FALSE(store->GetString("f").has_value());
    EXPECT_FALSE(store->GetInt("s").has_value());
    EXPECT_FALSE(store->GetFloat("s").has_value());
    EXPECT_FALSE(store->GetInt("absent").has_value());
}

// A key holds one value of one kind. Writing "three" over the int 3 must remove the int, not leave
// it beside the text, and writing 3.f then removes the text in turn.
TEST_P(PrefsStoreTest, SettingAnotherKindReplacesTheValue) {
    store->SetInt("k", 3);
    store->SetString("k", "three");
    EXPECT_FALSE(store->GetInt("k").has_value());
    EXPECT_EQ(store->GetString("k"), "three");
    store->SetFloat("k", 3.f);
    EXPECT_FALSE(store->GetString("k").has_value());
    EXPECT_EQ(store->GetFloat("k"), 3.f);
}

TEST_P(PrefsStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.f);
    store->SetString("c", "3");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("z"));

    store->DeleteKey("a");
    // Deleting a key that was never set is allowed and leaves the others alone, as the check on
    // "b" shows.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->GetInt("a").has_value());
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("a", 9); // usable after DeleteAll
    EXPECT_EQ(store->GetInt("a"), 9);
}

TEST_P(PrefsStoreTest, NanIsRefusedAndKeepsThePreviousValue) {
    engine::LogCapture log;
    store->SetFloat("volume", 0.5f);
    // NaN compares unequal even to itself, so the test checks that the earlier 0.5 is still there
    // instead of reading a NaN back.
    store->SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_TRUE(log.Contains("ignores NaN"));
    EXPECT_FALSE(log.Contains("failed")); // not mistaken for a failing disk
}

// Runs the whole suite once per store. The last argument turns the kind's name into the test's
// suffix, so names must be unique and made of characters gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsStoreTest,
    ::testing::Values(
        StoreKind{"Memory", [](const std::string&) { return std::make_unique<engine::MemoryPrefsStore>(); }},
        StoreKind{"Sqlite",
                  [](const std::string& dir) {
                      // The file lies in the test's own folder, so no values carry over from one
                      // test to the next.
                      return std::make_unique<engine::SqlitePrefsStore>(dir + "/prefs.sqlite3");
                  }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

} // namespace
