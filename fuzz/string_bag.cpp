// A string bag built from an arbitrary table.
#include "fuzz/FuzzQuiet.h"
#include "game/data/PlistReader.h"
#include "game/data/StringBagStorage.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Reads the input as a property list in the invariant number format and builds a bag from it. The
// bag needs a successful read, because the dictionary is dereferenced there.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const game::PlistReader::Result parsed =
        game::PlistReader::Read(std::span<const std::uint8_t>(data, size), game::NumberFormat::Invariant());
    if (parsed) {
        const game::StringBagStorage::BuiltBag built = game::StringBagStorage::BuildBag(*parsed.dictionary);
        (void)built;
    }
    return 0;
}
