// Property-list tables: the reader alone, with both number formats of <double>.
#include "fuzz/FuzzQuiet.h"
#include "game/data/PlistReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::span<const std::uint8_t> bytes(data, size);
    const game::PlistReader::Result invariant =
        game::PlistReader::Read(bytes, game::NumberFormat::Invariant());
    const game::PlistReader::Result german = game::PlistReader::Read(bytes, game::NumberFormat{',', '.'});
    if (invariant && invariant.dictionary->SortedKeys().empty() != invariant.dictionary->Empty()) {
        __builtin_trap(); // the two views of one table must agree
    }
    (void)german;
    return 0;
}
