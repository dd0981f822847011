// The deployment's settings files: the ads settings and the options settings.
#include "fuzz/FuzzQuiet.h"
#include "game/services/AdSettings.h"
#include "game/ui/options/OptionSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Runs the same text through both settings parsers with one shared list of problems. The results
// are not compared with anything, so a run fails by crashing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    (void)game::AdSettings::Parse(text, &problems);
    (void)game::OptionSettings::Parse(text, &problems);
    return 0;
}
