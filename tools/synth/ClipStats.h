#pragma once

#include <cstdint>
#include <vector>

namespace synth {

// Level figures of 16-bit samples, relative to full scale (32768).
struct ClipStats {
    double seconds = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;

    static ClipStats Measure(const std::vector<std::int16_t>& samples, int sampleRate);
};

} // namespace synth
