/*
 * Pins down the exact text JsonWriter produces: string quoting, real-number formatting and the
 * layout of a whole dictionary. Expected values are compared as complete strings, so a change in
 * indentation, key order or escape spelling fails here even when the JSON would still parse to the
 * same data.
 */
#include "tools/petpen-data/JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace datatool {
namespace {

TEST(JsonWriterTest, QuotesEveryTextAsValidJson) {
    struct Case {
        std::string text;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"펫 ねこ 😀 \u2028", "\"펫 ねこ 😀 \u2028\""},
        {"bad \xff byte", "\"bad \\ufffd byte\""},
        {"cut \xED\x95", "\"cut \\ufffd\\ufffd\""},
        {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonWriter::Quote(c.text), c.json);
    }
}

TEST(JsonWriterTest, RealsStayRealsAndReadBack) {
    // Whole values keep their ".0" so a reader can tell them from integers.
    EXPECT_EQ(JsonWriter::Number(1.0f), "1.0");
    EXPECT_EQ(JsonWriter::Number(-2.0f), "-2.0");
    EXPECT_EQ(JsonWriter::Number(0.1f), "0.1");
    EXPECT_EQ(JsonWriter::Number(1000.5f), "1000.5");
    EXPECT_EQ(JsonWriter::Number(-0.0f), "-0.0");
    EXPECT_EQ(JsonWriter::Number(1e30f), "1e+30");
    EXPECT_EQ(JsonWriter::Number(0.1), "0.1");
    EXPECT_EQ(JsonWriter::Number(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
}

TEST(JsonWriterTest, SortsKeysAndKeepsArrayOrder) {
    // Keys go in against their sorted order, "z" before "a" and "list" before "B", so output in
    // insertion order would fail.
    game::PlistDictionary inner;
    inner.Set("z", game::PlistValue(std::int32_t{1}));
    inner.Set("a", game::PlistValue(false));
    game::PlistDictionary top;
    top.Set("list", game::PlistValue(std::vector<game::PlistValue>{
                        game::PlistValue(std::string("b")), game::PlistValue(std::move(inner)),
                        game::PlistValue(std::vector<game::PlistValue>{})}));
    top.Set("B", game::PlistValue(0.5));
    EXPECT_EQ(JsonWriter::Write(top), "{\n"
                                      "  \"B\": 0.5,\n"
                                      "  \"list\": [\n"
                                      "    \"b\",\n"
                                      "    {\n"
                                      "      \"a\": false,\n"
                                      "      \"z\": 1\n"
                                      "    },\n"
                                      "    []\n"
                                      "  ]\n"
                                      "}\n");
}

} // namespace
} // namespace datatool
