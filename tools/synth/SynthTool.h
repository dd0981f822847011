#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace synth {

// The command-line actions, kept apart from main() so tests can drive them.
class SynthTool {
public:
    // Every *.score file in `dir`, sorted by name.
    static std::vector<std::string> ListScores(const std::string& dir);
    // What a committed clip may differ by from its score's rendering (Vorbis is lossy; its
    // encoder differs from one libvorbis to the next, so bytes are not compared).
    static constexpr double kMaxLoudnessChangeDb = 0.25;
    static constexpr double kMaxPeakChangeDb = 1.5;
    static constexpr double kMaxErrorDb = -12.0;

    // Renders each score to OUT_DIR/<name>.ogg (Ogg Vorbis; a <name>.wav there is removed) and
    // prints its level figures, before and after compression. 0 on success.
    static int RenderAll(const std::string& scoreDir, const std::string& outDir, std::ostream& out,
                         std::ostream& err);
    // Renders in memory and compares with the decoded clips in wavDir (length, rate, loudness,
    // coding error). 0 if all match, 1 otherwise, ending with "<dir> is out of date: run
    // <fixCommand>" when a clip is stale or missing.
    static int CheckAll(const std::string& scoreDir, const std::string& wavDir, std::ostream& out,
                        std::ostream& err, const std::string& fixCommand = "");
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace synth
