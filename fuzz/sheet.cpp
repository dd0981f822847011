// Localization sheets: one sheet parsed and merged twice (the second time every key is a repeat).
#include "fuzz/FuzzQuiet.h"
#include "game/data/LocalizationSheet.h"
#include "game/data/SheetParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::LocalizationSheet::Texts texts;
    game::LocalizationSheet::Merge(texts, game::SheetParser::Parse("Localization/Fuzz", text));
    game::LocalizationSheet::Merge(texts, game::SheetParser::Parse("Localization/Fuzz2", text));
    return 0;
}
