#pragma once
// SheetParser — reads one localization sheet (comma-separated, first line the header of
// language codes, then one key per line) without touching files or the log.
//
// Cells follow the usual CSV quoting: a double quote opens and closes a quoted part, two
// double quotes inside it are one, and separators and line breaks inside it do not split.
// On top of that come the sheet's own rules: "[Newline]" anywhere is a line break; two double
// quotes outside a quoted part are one double quote (so a cell of "" alone is '"'); every cell
// is trimmed; then "[comma]", "[newline]" and "[quotes]" become ',', a line feed and '"'. Empty
// lines and lines whose key is empty are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SheetProblem {
    std::string sheet;
    int line = 0; // 1-based line of the file
    std::string message;

    // "Localization/Main:12: message"
    std::string ToString() const;
};

struct SheetRow {
    int line = 0;
    std::string key;
    // One per language of the header, in header order; nothing where the line has no cell.
    std::vector<std::optional<std::string>> texts;
};

struct ParsedSheet {
    std::string name;
    std::vector<std::string> languages; // header codes, in order, each once
    std::vector<SheetRow> rows;
    // Lines with fewer or more cells than the header, repeated codes, open quotes.
    std::vector<SheetProblem> problems;
};

class SheetParser {
public:
    static ParsedSheet Parse(std::string_view sheetName, std::string_view text);
    // Surrounding white space as Unicode defines it (ASCII space and controls, no-break space,
    // ideographic space, …).
    static std::string_view Trim(std::string_view text);
};

} // namespace game
