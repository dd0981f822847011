/*
 * Checks PlistReader, which turns plist XML into a PlistDictionary or into an error with the place
 * it occurred. ReadBody wraps key and value pairs in a complete file, and ReadOne goes further and
 * returns the single value of key "v". Tables of cases cover the accepted and refused elements,
 * and separate tests cover nesting depth, key handling, order, type definitions and raw bytes. The
 * number format passed to Read matters for double elements, while real keeps its own fixed format.
 */
#include "game/data/PlistReader.h"

#include <gtest/gtest.h>

#include "tests/engine/prefs/TempDir.h"

#include <string>
#include <vector>

namespace game {
namespace {

// The format for cases where the device does not matter: "." starts the decimals and "," separates
// groups, so "1,234.5" is 1234.5.
const NumberFormat kInvariant = NumberFormat::Invariant();
// A device that writes "1.234,5".
const NumberFormat kGerman{',', '.'};

// The body must hold key and value elements in turn, because it becomes the content of the
// top-level dict.
PlistReader::Result ReadBody(const std::string& body, const NumberFormat& doubleFormat = kInvariant) {
    return PlistReader::Read(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>", doubleFormat);
}

// The value of key "v" of a one-pair file.
PlistValue ReadOne(const std::string& element, const NumberFormat& doubleFormat = kInvariant) {
    // The value sits under the fixed key "v", so a case only has to spell out the element itself.
    PlistReader::Result result = ReadBody("<key>v</key>" + element, doubleFormat);
    EXPECT_TRUE(result) << element << ": " << result.error << " " << result.where;
    // EXPECT_TRUE does not stop the function, so this return keeps a failed read from being
    // dereferenced below. The caller still gets a value to compare.
    if (!result) {
        return PlistValue(std::string("<failed>"));
    }
    const PlistValue* value = result.dictionary->Find("v");
    EXPECT_NE(value, nullptr);
    // Returns a copy, because the pointer leads into the dictionary of the local result, which is
    // gone after the return.
    return value == nullptr ? PlistValue() : *value;
}

struct ConversionCase {
    const char* element;
    PlistValue expected;
    // Cases that leave this out use the invariant format; only those that test the device format
    // name another.
    NumberFormat doubleFormat = kInvariant;
};

// The element name decides the type: 0.1 is a float in <float> and a double in <double>. Empty
// numbers give 0, and the content of <true> and <false> is ignored, so <true>no</true> is true. A
// real may mark a negative with parentheses or a trailing minus: "(2)" is -2 and "5-" is -5.
// Strings keep their spaces, but a carriage return and line feed become one line feed.
TEST(PlistReaderTest, ConvertsEveryValueElement) {
    const std::vector<ConversionCase> cases = {
        {"<string>hello</string>", PlistValue(std::string("hello"))},
        {"<string/>", PlistValue(std::string())},
        {"<string></string>", PlistValue(std::string())},
        {"<string>  two  spaces </string>", PlistValue(std::string("  two  spaces "))},
        {"<string>&lt;a&gt; &amp; &quot;b&quot; &#x41;&#66;</string>",
         PlistValue(std::string("<a> & \"b\" AB"))},
        {"<string>x<![CDATA[<raw>]]>y</string>", PlistValue(std::string("x<raw>y"))},
        {"<string>line\r\nbreak</string>", PlistValue(std::string("line\nbreak"))},
        {"<integer>42</integer>", PlistValue(std::int32_t{42})},
        {"<integer> -7 </integer>", PlistValue(std::int32_t{-7})},
        {"<integer>+7</integer>", PlistValue(std::int32_t{7})},
        {"<integer></integer>", PlistValue(std::int32_t{0})},
        {"<integer/>", PlistValue(std::int32_t{0})},
        {"<integer>2147483647</integer>", PlistValue(std::int32_t{2147483647})},
        {"<integer>-2147483648</integer>", PlistValue(std::int32_t{-2147483647 - 1})},
        {"<int>12</int>", PlistValue(std::int32_t{12})},
        {"<real>1.5</real>", PlistValue(1.5f)},
        {"<real>1,000.5</real>", PlistValue(1000.5f)},
        {"<real>1,000.5</real>", PlistValue(1000.5f), kGerman}, // whatever the device says
        {"<real>(2)</real>", PlistValue(-2.0f)},
        {"<real> -3e2 </real>", PlistValue(-300.0f)},
        {"<real>5-</real>", PlistValue(-5.0f)},
        {"<real>+.25</real>", PlistValue(0.25f)},
        {"<real>7.</real>", PlistValue(7.0f)},
        {"<real>2.5E-1</real>", PlistValue(0.25f)},
        {"<real></real>", PlistValue(0.0f)},
        {"<float>0.1</float>", PlistValue(0.1f)},
        {"<float>1,234,567</float>", PlistValue(1234567.0f)},
        {"<double>2.25</double>", PlistValue(2.25)},
        {"<double>1,234.5</double>", PlistValue(1234.5)},
        {"<double>1.234,5</double>", PlistValue(1234.5), kGerman},
        {"<double> -1,5e3 </double>", PlistValue(-1500.0), kGerman},
        {"<double>0.1</double>", PlistValue(0.1)},
        {"<double></double>", PlistValue(0.0)},
        {"<true/>", PlistValue(true)},
        {"<true>no</true>", PlistValue(true)},
        {"<false/>", PlistValue(false)},
        {"<false>yes</false>", PlistValue(false)},
        {"<array/>", PlistValue(std::vector<PlistValue>{})},
        {"<array><integer>1</integer><string>b</string><true/></array>",
         PlistValue(std::vector<PlistValue>{PlistValue(std::int32_t{1}), PlistValue(std::string("b")),
                                            PlistValue(true)})},
        {"<dict/>", PlistValue(PlistDictionary())},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.element);
        const PlistValue value = ReadOne(c.element, c.doubleFormat);
        // Compared apart from the value, so that a right number of the wrong type, such as an
        // integer where a float is due, shows up as a type mismatch.
        EXPECT_EQ(value.Type(), c.expected.Type());
        EXPECT_TRUE(value == c.expected);
    }
}

// One bad element refuses the whole file, even when it lies inside a dict within an array. The
// numbers sit just past what is allowed: 2147483648 is one more than a 32-bit integer holds, and
// 1e39 exceeds the float range of about 3.4e38. A blank integer is refused although an empty one
// is 0, and "5-" and "(2)", valid for real, are refused for double.
TEST(PlistReaderTest, RefusesBadFilesAndNumbers) {
    struct Case {
        const char* text;  // a whole file
        const char* error; // a fragment of the error
    };
    const std::vector<Case> cases = {
        {"<plist><dict><key>v</key><date>2024-01-01T00:00:00Z</date></dict></plist>", "Unsupported"},
        {"<plist><dict><key>v</key><data>AAAA</data></dict></plist>", "Unsupported"},
        {"<plist><dict><key>a</key><array><dict><key>d</key><date/></dict></array></dict></plist>",
         "Unsupported"},
        {"<plist><dict><key>v</key><integer>12abc</integer></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><integer>2147483648</integer></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><integer>1.5</integer></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><integer>  </integer></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><real>1.2.3</real></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><real>(-2)</real></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><real>1e</real></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><real>1e39</real></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><double>5-</double></dict></plist>", "bad number"},
        {"<plist><dict><key>v</key><double>(2)</double></dict></plist>", "bad number"},
        {"<plist><dict><key>a</key></dict></plist>", "pairs"},
        {"<plist><dict><key>a</key><string/><key>b</key></dict></plist>", "pairs"},
        {"<root><dict/></root>", "plist"},
        {"<plist><array/></plist>", "dict"},
        {"", "well-formed"},
        {"<plist><dict><key>a</key><string>x</strin></dict></plist>", "not well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlistReader::Result result = PlistReader::Read(std::string_view(c.text), kInvariant);
        EXPECT_FALSE(result);
        // Looks for a fragment only, so the rest of a message can be reworded without breaking
        // this test.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

// Wraps inner in depth elements of the same name and puts lead after each opening tag. Nested("b",
// 2, "x") gives <b><b>x</b></b>. Nested dicts need a key as lead, since each level must hold a
// pair: depth 2 gives <dict><key>k</key><dict><key>k</key> before the inner value.
std::string Nested(const std::string& name, int depth, const std::string& inner,
                   const std::string& lead = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<" + name + ">" + lead;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += "</" + name + ">";
    }
    return text;
}

// Depth is tested along each path that descends: the text of a string, a key, an integer and a
// real, and the nesting of arrays and dicts. Here 300 levels are already refused, while the next
// test accepts 200, so a change to the limit has to stay between these two or adjust the tests.
TEST(PlistReaderTest, DeepNestingIsRefusedNotFollowedDownTheStack) {
    // 60 000 levels used to overflow the stack while gathering an element's text.
    struct Case {
        std::string body;
        std::string where;
    };
    const std::vector<Case> cases = {
        {"<key>v</key><string>" + Nested("b", 60000, "x") + "</string>", "<b>"},
        {"<key>" + Nested("b", 60000, "k") + "</key><string/>", "<b>"},
        {"<key>v</key><integer>" + Nested("b", 60000, "1") + "</integer>", "<b>"},
        {"<key>v</key><real>" + Nested("i", 300, "1") + "</real>", "<i>"},
        {"<key>v</key>" + Nested("array", 60000, ""), "<array>"},
        {"<key>v</key>" + Nested("dict", 300, "<string/>", "<key>k</key>"), "<dict>"},
    };
    for (const Case& c : cases) {
        // A body with 60000 levels of <b> is over 420000 characters long, so the trace shows only
        // its start.
        SCOPED_TRACE(c.body.substr(0, 40));
        const PlistReader::Result result = ReadBody(c.body);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error, "nesting too deep");
        // The message itself is the same for all cases; the place is what tells which element went
        // too deep.
        EXPECT_NE(result.where.find(c.where), std::string::npos) << result.where;
    }
}

// Text is gathered in document order through child elements, whatever their names: a, c, d and e
// give "acde". Numbers are parsed after joining, so 1 and a nested 2 make 12, not 3.
TEST(PlistReaderTest, TextOfNestedElementsIsJoinedInOrderWithinTheLimit) {
    EXPECT_EQ(ReadOne("<string>a<b>c<i>d</i></b>e</string>"), PlistValue(std::string("acde")));
    EXPECT_EQ(ReadOne("<integer>1<b>2</b></integer>"), PlistValue(std::int32_t{12}));
    EXPECT_EQ(ReadOne("<string>" + Nested("b", 200, "deep") + "</string>"), PlistValue(std::string("deep")));
}

// The valid pair before the date does not rescue the file. The element's name goes into where, so
// that error stays the bare word, which the table loading tests also compare exactly.
TEST(PlistReaderTest, UnsupportedElementIsTheWholeErrorText) {
    const PlistReader::Result result = ReadBody("<key>a</key><string>ok</string><key>b</key><date/>");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error, "Unsupported");
    EXPECT_NE(result.where.find("<date>"), std::string::npos);
}

// Keys and values are told apart by position, so <name>b</name> works as a key. Three pairs leave
// two entries, because the second "a" replaces the first even though its type differs.
TEST(PlistReaderTest, LaterPairReplacesEarlierAndAnyElementGivesTheKey) {
    const PlistReader::Result result =
        ReadBody("<key>a</key><string>1</string><key>a</key><integer>2</integer><name>b</name><true/>");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.dictionary->Size(), 2u);
    EXPECT_TRUE(*result.dictionary->Find("a") == PlistValue(std::int32_t{2}));
    EXPECT_TRUE(*result.dictionary->Find("b") == PlistValue(true));
}

TEST(PlistReaderTest, NestedArrayOfDictionariesKeepsFileOrder) {
    const PlistReader::Result result = ReadBody("<key>list</key><array>"
                                                "<dict><key>n</key><integer>3</integer></dict>"
                                                "<dict><key>n</key><integer>1</integer></dict>"
                                                "<dict><key>n</key><integer>2</integer></dict>"
                                                "</array>");
    ASSERT_TRUE(result) << result.error;
    const auto* list = result.dictionary->Find("list")->AsArray();
    // AsArray gives a null pointer for a value of another type, so this must stop the test before
    // the loop dereferences it.
    ASSERT_NE(list, nullptr);
    std::vector<int> order;
    for (const PlistValue& item : *list) {
        ASSERT_NE(item.AsDictionary(), nullptr);
        order.push_back(*item.AsDictionary()->Find("n")->AsInteger());
    }
    // The numbers are deliberately unsorted; a reader that sorted or reversed the items would not
    // give 3, 1, 2.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

// The string before the dict is passed over. The second dict holds a date, which would make the
// read fail with "Unsupported" if it were converted at all.
TEST(PlistReaderTest, OnlyTheFirstDictOfThePlistIsRead) {
    const PlistReader::Result result =
        PlistReader::Read(std::string_view("<plist><string>x</string><dict><key>a</key><true/></dict>"
                                           "<dict><key>b</key><date/></dict></plist>"),
                          kInvariant);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.dictionary->SortedKeys(), std::vector<std::string>{"a"});
}

// Three entities try three routes: one names a local file, one is declared inline, and one is
// declared in a separate definition file. The read must succeed without expanding them.
TEST(PlistReaderTest, DocumentTypeIsSkippedAndNothingIsFetched) {
    testutil::TempDir dir;
    const std::string secretFile = dir.File("secret.txt");
    // This marker exists only in the file on disk, so finding it in a value would prove that the
    // file was opened.
    testutil::WriteAll(secretFile, "TOP-SECRET");
    // The entity "external" is declared here alone, so it can be known only to a reader that loads
    // the definition file.
    testutil::WriteAll(dir.File("evil.dtd"), "<!ENTITY external SYSTEM \"file://" + secretFile + "\">");
    const std::string text = "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE plist SYSTEM \"file://" +
                             dir.File("evil.dtd") +
                             "\" [\n"
                             "  <!ENTITY inner \"expanded\">\n"
                             "  <!ENTITY secret SYSTEM \"file://" +
                             secretFile +
                             "\">\n"
                             "]>\n"
                             "<plist version=\"1.0\"><dict>"
                             "<key>a</key><string>&secret;</string>"
                             "<key>b</key><string>&inner;</string>"
                             "<key>c</key><string>&external;</string>"
                             "</dict></plist>";
    const PlistReader::Result result = PlistReader::Read(std::string_view(text), kInvariant);
    ASSERT_TRUE(result) << result.error;
    for (const char* key : {"a", "b", "c"}) {
        const std::string& value = *result.dictionary->Find(key)->AsString();
        EXPECT_EQ(value.find("TOP-SECRET"), std::string::npos) << key;
        EXPECT_EQ(value.find("expanded"), std::string::npos) << key;
    }
    // Declarations of the skipped type definition are not known: the reference stays as written.
    EXPECT_EQ(*result.dictionary->Find("a")->AsString(), "&secret;");
}

// Uses the overload that takes bytes. The three bytes of the UTF-8 byte order mark must be skipped
// before parsing, and the Korean syllable must come through with its bytes unchanged.
TEST(PlistReaderTest, ReadsBytesWithByteOrderMark) {
    const std::string text =
        "\xEF\xBB\xBF<plist><dict><key>k</key><string>\xED\x95\x9C</string></dict></plist>";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const PlistReader::Result result = PlistReader::Read(bytes, kInvariant);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.dictionary->Find("k")->AsString(), "\xED\x95\x9C");
}

} // namespace
} // namespace game
