/*
 * Measures the length, peak and RMS level of a clip in one pass over its samples.
 */
#include "tools/synth/ClipStats.h"

#include "tools/synth/DspMath.h"

#include <cmath>

namespace synth {

ClipStats ClipStats::Measure(const std::vector<std::int16_t>& samples, int sampleRate) {
    ClipStats stats;
    // Returns the defaults, 0 seconds and -200 dB, and so avoids dividing by zero below.
    if (samples.empty() || sampleRate <= 0) {
        return stats;
    }
    stats.seconds = static_cast<double>(samples.size()) / static_cast<double>(sampleRate);
    double peak = 0.0;
    double sum = 0.0;
    for (std::int16_t s : samples) {
        // A sample of -32768 gives exactly full scale, 0 dB; 16384 gives 0.5, about -6 dB.
        const double v = static_cast<double>(s) / 32768.0;
        peak = std::fmax(peak, std::fabs(v));
        sum += v * v;
    }
    stats.peakDb = dsp::GainToDb(peak);
    stats.rmsDb = dsp::GainToDb(std::sqrt(sum / static_cast<double>(samples.size())));
    return stats;
}

} // namespace synth
