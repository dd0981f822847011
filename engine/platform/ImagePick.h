#pragma once
// ImagePick — how one pick of an image ended.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImagePick {
    enum class Outcome {
        Picked,      // bytes hold the file, and they decode as an image
        Canceled,    // the player closed the chooser without a choice
        NotAnImage,  // the chosen file could not be read or does not decode
        Unavailable, // no chooser on this machine, or it broke
    };

    Outcome outcome = Outcome::Unavailable;
    std::vector<std::uint8_t> bytes; // the file's bytes (Picked)
    std::string name;                // the chosen file, for the log (Picked, NotAnImage)
    std::string detail;              // why (NotAnImage, Unavailable)
};

} // namespace engine
