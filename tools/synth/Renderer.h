#pragma once

#include "tools/synth/Clip.h"
#include "tools/synth/Score.h"

#include <vector>

namespace synth {

// Turns a score into a normalised clip. Pure function of the score: same score, same bits.
class Renderer {
public:
    static constexpr double kMusicRmsDb = -20.0;
    static constexpr double kEffectRmsDb = -20.0;
    static constexpr double kPeakLimitDb = -1.0;

    static Clip Render(const Score& score);
    // The mix before normalisation, with loops already wrapped onto themselves.
    static std::vector<double> Mix(const Score& score);
    // Scales to the category's RMS target and keeps every peak below the limit.
    static void Normalise(std::vector<double>& mix, ClipCategory category, Clip& info);
};

} // namespace synth
