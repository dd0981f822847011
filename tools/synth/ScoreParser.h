#pragma once

#include "tools/synth/Score.h"

#include <string>
#include <string_view>

namespace synth {

// Reads the text score format described in README.md. Throws ScoreError with a line number.
class ScoreParser {
public:
    static Score Parse(std::string_view text, const std::string& name);
    static Score ParseFile(const std::string& path);
    // MIDI note number of a name such as "C5", "F#4" or "Bb3"; -1 if it is not one.
    static int PitchToMidi(std::string_view pitch);
};

} // namespace synth
