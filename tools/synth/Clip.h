#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// A rendered, normalised clip: mono 16-bit PCM.
struct Clip {
    std::string name;
    int sampleRate = 44100;
    bool looped = false;
    double gainDb = 0.0;      // normalisation gain that was applied
    bool limited = false;     // the peak limiter had to act
    bool underTarget = false; // the crest factor kept it below the loudness target
    std::vector<std::int16_t> samples;
};

} // namespace synth
