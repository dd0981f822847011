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
    // Renders each score to OUT_DIR/<name>.wav and prints its level figures. 0 on success.
    static int RenderAll(const std::string& scoreDir, const std::string& outDir, std::ostream& out,
                         std::ostream& err);
    // Renders in memory and compares byte for byte with the WAVs in wavDir. 0 if all match, 1
    // otherwise, ending with "<dir> is out of date: run <fixCommand>" when a clip is stale or missing.
    static int CheckAll(const std::string& scoreDir, const std::string& wavDir, std::ostream& out,
                        std::ostream& err, const std::string& fixCommand = "");
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace synth
