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
    // Renders in memory and compares with the WAVs in wavDir. 0 if all match, 1 otherwise.
    static int CheckAll(const std::string& scoreDir, const std::string& wavDir, std::ostream& out,
                        std::ostream& err);
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace synth
