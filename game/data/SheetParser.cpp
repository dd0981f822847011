#include "game/data/SheetParser.h"

#include <array>

namespace game {
namespace {

// Matched with its capital N; a lower-case "[newline]" does not split the line and waits for
// CellText.
constexpr std::string_view kNewlineMarker = "[Newline]";

struct RawCell {
    std::string text;     // quotes resolved; line breaks of quoted parts written as "[newline]"
    std::string_view raw; // the cell as written in the file
};

struct RawLine {
    // File line on which this line starts; a quoted part may run on over later ones.
    int line = 0;
    bool empty = true; // nothing at all between the line breaks
    std::vector<RawCell> cells;
};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text, so a replacement is not searched again. An empty
        // from would match at every position and the loop would not end.
        pos += to.size();
    }
}

// Length of the UTF-8 white-space character at the start (or end) of text, or 0.
std::size_t SpaceAtFront(std::string_view t) {
    if (t.empty()) {
        return 0;
    }
    const auto c0 = static_cast<unsigned char>(t[0]);
    if (c0 == ' ' || (c0 >= 0x09 && c0 <= 0x0D)) {
        return 1;
    }
    if (t.size() >= 2 && c0 == 0xC2) {
        const auto c1 = static_cast<unsigned char>(t[1]);
        return (c1 == 0x85 || c1 == 0xA0) ? 2 : 0;
    }
    if (t.size() >= 3) {
        const auto c1 = static_cast<unsigned char>(t[1]);
        const auto c2 = static_cast<unsigned char>(t[2]);
        // Joins 4 + 6 + 6 bits: E3 80 80 gives 0x3000, the ideographic space. The lead and
        // continuation bits are checked below before the value counts.
        const unsigned cp = ((c0 & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
        if ((c0 & 0xF0) == 0xE0 && (c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
            if (cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
                cp == 0x202F || cp == 0x205F || cp == 0x3000) {
                return 3;
            }
        }
    }
    return 0;
}

std::size_t SpaceAtBack(std::string_view t) {
    for (std::size_t n = 1; n <= 3 && n <= t.size(); ++n) {
        const std::string_view tail = t.substr(t.size() - n);
        // The character must fill the whole tail: "à" is C3 A0, and neither A0 alone nor C3 A0 is
        // a space, so the letter stays.
        if (SpaceAtFront(tail) == n) {
            return n;
        }
    }
    return 0;
}

// Position of the closing quote of a quoted part opened at `open`, or npos.
std::size_t ClosingQuote(std::string_view text, std::size_t open) {
    std::size_t j = open + 1;
    while (j < text.size()) {
        if (text[j] == '"') {
            // A doubled quote is content and is stepped over: for "a""b" opened at 0, the pair at
            // 2 and 3 is skipped and 5 is returned.
            if (j + 1 < text.size() && text[j + 1] == '"') {
                j += 2;
                continue;
            }
            return j;
        }
        ++j;
    }
    return std::string_view::npos;
}

// The raw views point into text, which must outlive the returned lines. Even empty text gives one
// line, and each line has at least one cell; a final line feed leaves an empty last line for
// IsBlank to filter out.
std::vector<RawLine> SplitLines(std::string_view name, std::string_view text,
                                std::vector<SheetProblem>& problems) {
    std::vector<RawLine> lines;
    RawLine current;
    int physicalLine = 1;
    current.line = 1;
    std::size_t cellStart = 0;
    RawCell cell;
    auto endCell = [&](std::size_t end) {
        cell.raw = text.substr(cellStart, end - cellStart);
        current.cells.push_back(std::move(cell));
        cell = RawCell{};
    };
    auto endLine = [&](std::size_t end) {
        endCell(end);
        lines.push_back(std::move(current));
        current = RawLine{};
        current.line = physicalLine;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            // Counted before endLine, which gives the new number to the line that follows; the
            // finished one keeps the number it started with.
            ++physicalLine;
            endLine(i);
            cellStart = ++i;
        } else if (text.substr(i, kNewlineMarker.size()) == kNewlineMarker) {
            // The marker ends the line without moving physicalLine, since no line of the file has
            // passed; both halves carry the same number.
            endLine(i);
            i += kNewlineMarker.size();
            cellStart = i;
        } else if (c == ',') {
            current.empty = false;
            endCell(i);
            cellStart = ++i;
        } else if (c == '"' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (i + 2 >= text.size() || text[i + 2] != '"')) {
            // Two double quotes outside a quoted part are one double quote: the sheet's rule for
            // a cell of "" alone. A CSV writer never puts them there except as an empty cell.
            current.empty = false;
            cell.text += "[quotes]";
            i += 2;
        } else if (c == '"') {
            current.empty = false;
            const std::size_t close = ClosingQuote(text, i);
            if (close == std::string_view::npos) {
                // Scanning resumes right behind the lone quote, so later commas and line breaks
                // split as usual.
                problems.push_back(
                    {std::string(name), physicalLine, "a double quote is never closed; read as a character"});
                cell.text.push_back('"');
                ++i;
                continue;
            }
            for (std::size_t j = i + 1; j < close; ++j) {
                if (text[j] == '"') {
                    cell.text.push_back('"'); // the first of a doubled pair
                    ++j;
                } else if (text[j] == '\n') {
                    ++physicalLine;
                    // Written as a marker, not a line feed, so that the trim in CellText does not
                    // strip a break at the edge of the cell.
                    cell.text += "[newline]";
                } else if (text.substr(j, kNewlineMarker.size()) == kNewlineMarker) {
                    cell.text += "[newline]";
                    // The loop's own ++j adds the marker's last character.
                    j += kNewlineMarker.size() - 1;
                } else {
                    cell.text.push_back(text[j]);
                }
            }
            i = close + 1;
        } else {
            current.empty = false;
            cell.text.push_back(c);
            ++i;
        }
    }
    endLine(text.size());
    return lines;
}

bool IsBlank(const RawLine& line) {
    if (line.empty) {
        return true;
    }
    for (const RawCell& cell : line.cells) {
        // Looks at raw, so a quoted blank cell still counts as content. The carriage return of an
        // otherwise empty CRLF line trims away here.
        if (!SheetParser::Trim(cell.raw).empty()) {
            return false;
        }
    }
    return line.cells.size() == 1; // "  ,  " is a line of empty cells, not a blank line
}

std::string CellText(const RawCell& cell) {
    // Trimming comes before the markers are resolved, so "[newline]Hi " keeps its leading line
    // feed and loses only the space.
    std::string text(SheetParser::Trim(cell.text));
    ReplaceAll(text, "[comma]", ",");
    ReplaceAll(text, "[newline]", "\n");
    ReplaceAll(text, "[quotes]", "\"");
    return text;
}

} // namespace

std::string SheetProblem::ToString() const {
    return sheet + ":" + std::to_string(line) + ": " + message;
}

std::string_view SheetParser::Trim(std::string_view text) {
    while (std::size_t n = SpaceAtFront(text)) {
        text.remove_prefix(n);
    }
    while (std::size_t n = SpaceAtBack(text)) {
        text.remove_suffix(n);
    }
    return text;
}

ParsedSheet SheetParser::Parse(std::string_view sheetName, std::string_view text) {
    // A byte-order mark that editors put first is no text of the sheet: left there (before a
    // blank line, say) it made the mark's line the header, and every text was lost.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    ParsedSheet sheet;
    sheet.name = std::string(sheetName);
    std::vector<RawLine> lines = SplitLines(sheetName, text, sheet.problems);

    bool haveHeader = false;
    std::vector<std::size_t> columns; // cell index of each language
    for (const RawLine& line : lines) {
        if (IsBlank(line)) {
            continue;
        }
        if (!haveHeader) {
            haveHeader = true;
            for (std::size_t j = 1; j < line.cells.size(); ++j) {
                std::string code(Trim(line.cells[j].text));
                if (code.empty()) {
                    continue;
                }
                bool repeated = false;
                for (const std::string& known : sheet.languages) {
                    repeated = repeated || known == code;
                }
                if (repeated) {
                    sheet.problems.push_back(
                        {sheet.name, line.line,
                         "language \"" + code + "\" has two columns; the later one is ignored"});
                    continue;
                }
                sheet.languages.push_back(std::move(code));
                columns.push_back(j);
            }
            continue;
        }
        SheetRow row;
        row.line = line.line;
        row.key = CellText(line.cells[0]);
        if (row.key.empty()) {
            continue;
        }
        const std::size_t needed = columns.empty() ? 1 : columns.back() + 1;
        if (line.cells.size() < needed) {
            sheet.problems.push_back({sheet.name, line.line,
                                      "key \"" + row.key + "\" has " + std::to_string(line.cells.size()) +
                                          " cells, the header has " + std::to_string(needed)});
        } else if (line.cells.size() > needed) {
            // Usually a comma that should have been quoted: the texts after it are shifted.
            sheet.problems.push_back({sheet.name, line.line,
                                      "key \"" + row.key + "\" has " + std::to_string(line.cells.size()) +
                                          " cells, the header has " + std::to_string(needed)});
        }
        for (std::size_t column : columns) {
            if (column < line.cells.size()) {
                row.texts.push_back(CellText(line.cells[column]));
            } else {
                row.texts.push_back(std::nullopt);
            }
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace game
