/*
 * Whole sheets are passed to SheetParser::Parse as text, and the tests check the three parts of
 * the result: the languages from the header, the rows with their keys and line numbers, and the
 * problems found. The first line that is not blank is the header, and a row's texts follow the
 * order of its languages. A cell that is absent is std::nullopt, while one that is present but
 * empty is an empty string. Problems do not stop the parse, so rows and problems are checked side
 * by side. The last larger test writes random cells and reads them back.
 */
#include "game/data/SheetParser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

using Texts = std::vector<std::optional<std::string>>;

// The texts of the one key line under a header "key,en,ko".
struct LineCase {
    // The line may contain line breaks inside a quoted cell, so it can span more than one line of
    // the file.
    const char* line;
    const char* key;
    Texts texts;
};

TEST(SheetParserTest, ReadsCellsOfOneLine) {
    // Besides doubled quotes, as in "x ""y""" for x "y", the sheet has rules of its own. A cell of
    // two quotes alone means one quote character and not an empty text. [comma], [quotes] and
    // [newline] stand for those characters, with [Newline] accepted too. White space around a text
    // is trimmed even inside quotes, but a line break made from a placeholder or standing between
    // other characters stays.
    const std::vector<LineCase> cases = {
        {"k,plain,text", "k", {"plain", "text"}},
        {"k,\"a, b\",\"x \"\"y\"\"\"", "k", {"a, b", "x \"y\""}},
        {"k,\",\",\",\"", "k", {",", ","}},
        {"k,\"a\",\",\"", "k", {"a", ","}},
        {"k,\"\",x", "k", {"\"", "x"}},
        {"k,\"\",\"\"", "k", {"\"", "\""}},
        {"k,\"\"\"\",x", "k", {"\"", "x"}},
        {"k,\"\"\"quoted\"\"\",x", "k", {"\"quoted\"", "x"}},
        {"k,a\"\"b,x", "k", {"a\"b", "x"}},
        {"k,\"line[Newline]two\",x", "k", {"line\ntwo", "x"}},
        {"k,\"multi\nline\",x", "k", {"multi\nline", "x"}},
        {"k,\"a,\nb\",\"c\"", "k", {"a,\nb", "c"}},
        {"k,  spaced out  ,\t\"quoted\" ", "k", {"spaced out", "quoted"}},
        {"k,\" inside \",x", "k", {"inside", "x"}},
        {"k,one[comma]two[quotes][newline]end,x", "k", {"one,two\"\nend", "x"}},
        {"k,\"[comma]\",x", "k", {",", "x"}},
        {"k,,x", "k", {"", "x"}},
        {"k,x,", "k", {"x", ""}},
        {"  key  ,a,b", "key", {"a", "b"}},
        {"\"k,1\",a,b", "k,1", {"a", "b"}},
        {"k,a,b\r", "k", {"a", "b"}},
        {"k,\u3000全角\u3000,b", "k", {"全角", "b"}},
        {"k,{0}점,b", "k", {"{0}점", "b"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case gets the same two-language header, so a line that is split at the wrong comma
        // shows up as a cell-count problem or as a wrong text.
        const ParsedSheet sheet = SheetParser::Parse("Test", std::string("key,en,ko\n") + c.line + "\n");
        EXPECT_EQ(sheet.languages, (std::vector<std::string>{"en", "ko"}));
        EXPECT_TRUE(sheet.problems.empty()) << sheet.problems.front().ToString();
        // The checks below index the first row, so the case must stop here if there is none.
        ASSERT_EQ(sheet.rows.size(), 1u);
        EXPECT_EQ(sheet.rows[0].key, c.key);
        EXPECT_EQ(sheet.rows[0].texts, c.texts);
    }
}

TEST(SheetParserTest, CommaCellDoesNotChangeOtherQuotedCells) {
    // A cell that is exactly "," written quoted is the text `","`, which also sits at every
    // boundary between two quoted cells.
    const ParsedSheet sheet = SheetParser::Parse("Test", "key,en,ko,ja\n"
                                                         "comma,\",\",\"x\",\",\"\n"
                                                         "pair,\"a\",\"b\",\"c, d\"\n");
    EXPECT_TRUE(sheet.problems.empty());
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0].texts, (Texts{",", "x", ","}));
    // A comma inside quotes stays in its cell also when cells of a lone comma occur elsewhere in
    // the same sheet.
    EXPECT_EQ(sheet.rows[1].texts, (Texts{"a", "b", "c, d"}));
}

TEST(SheetParserTest, SkipsEmptyLinesAndEmptyKeysAndCountsFileLines) {
    const ParsedSheet sheet = SheetParser::Parse("Test", "\n"
                                                         "key , en , ko \r\n"
                                                         "\n"
                                                         "a,1,2\n"
                                                         "   ,skipped,skipped\n"
                                                         ",skipped,skipped\n"
                                                         "\"  \",skipped,skipped\n"
                                                         "   \n"
                                                         "b,\"two\nlines\",3\n"
                                                         "c,4,5");
    EXPECT_EQ(sheet.languages, (std::vector<std::string>{"en", "ko"}));
    // Lines without a key are dropped silently; they are not reported as problems.
    EXPECT_TRUE(sheet.problems.empty());
    ASSERT_EQ(sheet.rows.size(), 3u);
    EXPECT_EQ(sheet.rows[0].key, "a");
    EXPECT_EQ(sheet.rows[0].line, 4);
    EXPECT_EQ(sheet.rows[1].key, "b");
    EXPECT_EQ(sheet.rows[1].line, 9);
    EXPECT_EQ(sheet.rows[2].key, "c");
    EXPECT_EQ(sheet.rows[2].line, 11); // after the line break inside the quoted cell
    EXPECT_EQ(sheet.rows[2].texts, (Texts{"4", "5"}));
}

// Editors may start a file with a byte-order mark; it is not part of the first line. Before a
// blank line it used to become the header, and every text was lost.
TEST(SheetParserTest, AByteOrderMarkAtTheStartIsNoText) {
    // The mark comes before an empty line, directly before the header, and before a line of white
    // space. In all three the header has to be "key,en".
    for (const char* text :
         {"\xEF\xBB\xBF\nkey,en\na,A\n", "\xEF\xBB\xBFkey,en\na,A\n", "\xEF\xBB\xBF \r\n\nkey,en\na,A"}) {
        SCOPED_TRACE(text);
        const ParsedSheet sheet = SheetParser::Parse("Test", text);
        EXPECT_EQ(sheet.languages, std::vector<std::string>{"en"});
        ASSERT_EQ(sheet.rows.size(), 1u);
        EXPECT_EQ(sheet.rows[0].key, "a");
        EXPECT_EQ(sheet.rows[0].texts, Texts{"A"});
        EXPECT_TRUE(sheet.problems.empty());
    }
    // Only at the very start: further on, U+FEFF is a character of the text it stands in.
    const ParsedSheet later = SheetParser::Parse("Test", "key,en\na,\xEF\xBB\xBF"
                                                         "A\n");
    ASSERT_EQ(later.rows.size(), 1u);
    // The literal is split because a hex escape takes in all the hex digits that follow, and A is
    // one of them.
    EXPECT_EQ(later.rows[0].texts, Texts{"\xEF\xBB\xBF"
                                         "A"});
}

TEST(SheetParserTest, ReportsLinesOfTheWrongLengthAndKeepsTheirCells) {
    // The sheet's name goes into the messages. The cell counts there include the key, so a
    // complete line under this header has four cells.
    const ParsedSheet sheet = SheetParser::Parse("Short", "key,en,ko,ja\n"
                                                          "a,1,2,3\n"
                                                          "b,1\n"
                                                          "c,1,2,3,4\n"
                                                          "d,\"open\n");
    ASSERT_EQ(sheet.rows.size(), 4u);
    // Missing cells are std::nullopt, which keeps "no cell" apart from "empty cell".
    EXPECT_EQ(sheet.rows[1].texts, (Texts{"1", std::nullopt, std::nullopt}));
    // The cell beyond the header has no language to belong to, so the 4 is left out of the texts
    // and survives only in the reported count.
    EXPECT_EQ(sheet.rows[2].texts, (Texts{"1", "2", "3"}));
    ASSERT_EQ(sheet.problems.size(), 4u);
    // The open quote is on the last line but comes first in the list, ahead of the cell counts.
    // The same line is reported a second time below because it is also too short.
    EXPECT_EQ(sheet.problems[0].line, 5);
    EXPECT_NE(sheet.problems[0].message.find("never closed"), std::string::npos);
    EXPECT_EQ(sheet.problems[1].ToString(), "Short:3: key \"b\" has 2 cells, the header has 4");
    EXPECT_EQ(sheet.problems[2].ToString(), "Short:4: key \"c\" has 5 cells, the header has 4");
    EXPECT_EQ(sheet.problems[3].ToString(), "Short:5: key \"d\" has 2 cells, the header has 4");
    // A quote that is never closed stays in the text as an ordinary character.
    EXPECT_EQ(sheet.rows[3].texts, (Texts{"\"open", std::nullopt, std::nullopt}));
}

TEST(SheetParserTest, RepeatedLanguageColumnIsReportedAndIgnored) {
    // The second "en" column is dropped together with its cells, so the 2 disappears and the 3
    // still belongs to "ko". Dropping only the header name would shift the texts by one language.
    const ParsedSheet sheet = SheetParser::Parse("Twice", "key,en,en,ko\na,1,2,3\n");
    EXPECT_EQ(sheet.languages, (std::vector<std::string>{"en", "ko"}));
    ASSERT_EQ(sheet.problems.size(), 1u);
    EXPECT_EQ(sheet.problems[0].line, 1);
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_EQ(sheet.rows[0].texts, (Texts{"1", "3"}));
}

// A cell as a standard CSV writer writes it: quoted when it holds a separator, a quote or a line
// break (or always), inner quotes doubled.
std::string WriteCell(const std::string& text, bool quoteAll) {
    // Without quoteAll, only texts that need quotes get them, so both styles can be tested with
    // the same cells.
    if (!quoteAll && text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

TEST(SheetParserTest, ReadsBackWhatAStandardCsvWriterWrote) {
    // The pieces are picked to collide with the syntax: separators, quotes, line breaks,
    // characters of several bytes, and a comma with a quote that looks like the edge of a cell.
    // None contains a square bracket, because a placeholder such as [comma] would not read back as
    // written.
    const std::vector<std::string> pieces = {"a",   "Z", "9",  ",",    "\"",   "\n", " ",
                                             "{0}", "é", "펫", "ねこ", "\"\"", ",\""};
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20240611u);
    auto piece = [&] {
        return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    };
    for (bool quoteAll : {false, true}) {
        for (int round = 0; round < 50; ++round) {
            SCOPED_TRACE("round " + std::to_string(round) + (quoteAll ? " quote all" : ""));
            std::vector<std::vector<std::string>> rows;
            std::string text = WriteCell("key", quoteAll) + "," + WriteCell("en", quoteAll) + "," +
                               WriteCell("ko", quoteAll) + "\n";
            for (int r = 0; r < 8; ++r) {
                // The keys are plain and never empty, because a row with an empty key would be
                // skipped and the row counts would no longer match.
                std::vector<std::string> cells{"key" + std::to_string(r)};
                for (int c = 0; c < 2; ++c) {
                    std::string cell;
                    const int length = std::uniform_int_distribution<int>(0, 6)(random);
                    for (int i = 0; i < length; ++i) {
                        cell += piece();
                    }
                    // Surrounding white space is trimmed and a cell of quotes alone is the
                    // sheet's shorthand; neither reads back as written.
                    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\n')) {
                        cell.erase(0, 1);
                    }
                    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\n')) {
                        cell.pop_back();
                    }
                    // This has to come after the trimming, which can turn a blank followed by a
                    // quote into a cell of quotes alone. The letter in front makes it an ordinary
                    // text.
                    if (!cell.empty() && cell.find_first_not_of('"') == std::string::npos) {
                        cell = "q" + cell;
                    }
                    cells.push_back(cell);
                }
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    // An empty cell is left unquoted even when all others are quoted: written as
                    // two quotes it would be read as one quote character.
                    text += (c == 0 ? "" : ",") + WriteCell(cells[c], quoteAll && !cells[c].empty());
                }
                text += "\n";
                rows.push_back(cells);
            }
            const ParsedSheet sheet = SheetParser::Parse("Generated", text);
            EXPECT_TRUE(sheet.problems.empty()) << text;
            // The row count is checked before the loop, which indexes both lists with the same
            // number.
            ASSERT_EQ(sheet.rows.size(), rows.size()) << text;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                EXPECT_EQ(sheet.rows[r].key, rows[r][0]);
                EXPECT_EQ(sheet.rows[r].texts, (Texts{rows[r][1], rows[r][2]})) << text;
            }
        }
    }
}

TEST(SheetParserTest, TrimsUnicodeWhiteSpaceOnly) {
    // The no-break space and the ideographic space count as white space at the ends, while the
    // blank between the letters stays.
    EXPECT_EQ(SheetParser::Trim(" \t\u00A0a b\u3000\r"), "a b");
    EXPECT_EQ(SheetParser::Trim("\u2003"), "");
    // A character of several bytes must come through whole, so trimming may not look at single
    // bytes.
    EXPECT_EQ(SheetParser::Trim("한"), "한");
}

} // namespace
} // namespace game
