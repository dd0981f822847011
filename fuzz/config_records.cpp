// The three configuration records built from arbitrary table text.
#include "fuzz/FuzzQuiet.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Builds the three records from one text and queries two of them with keys inside and outside the
// usual range. The lookups run without looking at the error, so FromText has to return a usable
// record for refused text too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = game::ConstValueObject::FromText(text, "Config/ConstValues", &error);
    const auto levels = game::LevelDataObject::FromText(text, "Config/LevelDataObject", &error);
    const auto pets = game::AnimalListObject::FromText(text, "Config/AnimalListObject", &error);
    // What the game asks of them at once.
    for (int level : {-1, 0, 1, 2, 1000, 2147483647}) {
        (void)levels.RecordForLevel(level);
    }
    // Asks one step past both ends: with KindCount() at 3, kind runs from -1 to 4.
    for (int kind = -1; kind <= pets.KindCount() + 1; ++kind) {
        (void)pets.Kind(kind);
    }
    (void)values;
    return 0;
}
