/*
 * Runs the command line: it either renders a folder of scores to WAV files or checks that existing
 * WAV files still match their scores. Both actions list the scores, then parse, render and encode
 * them one at a time, so that a bad score is reported and the rest still run. Results go to out
 * and problems to err, and the returned number is meant as the exit status: 0 for success, 1 for a
 * failed score or file, 2 for wrong arguments.
 */
#include "tools/synth/SynthTool.h"

#include "tools/synth/ClipStats.h"
#include "tools/synth/Renderer.h"
#include "tools/synth/ScoreError.h"
#include "tools/synth/ScoreParser.h"
#include "tools/synth/WavFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace synth {
namespace {

namespace fs = std::filesystem;

// Builds one report line, measured from the rendered samples. The name is padded to 10 characters
// so the columns line up, and snprintf cuts the line off if a long name would overrun the buffer.
std::string Figures(const Clip& clip) {
    const ClipStats stats = ClipStats::Measure(clip.samples, clip.sampleRate);
    char text[160];
    std::snprintf(text, sizeof text, "%-10s %7.3f s  %5d Hz  peak %6.2f dBFS  rms %6.2f dBFS%s%s%s",
                  clip.name.c_str(), stats.seconds, clip.sampleRate, stats.peakDb, stats.rmsDb,
                  clip.looped ? "  loop" : "", clip.limited ? "  limited" : "",
                  clip.underTarget ? "  (below loudness target: too peaky)" : "");
    return text;
}

} // namespace

std::vector<std::string> SynthTool::ListScores(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error_code overloads, a folder that is missing or can't be read gives an empty list
    // instead of an exception, and the callers report that as having no scores. Subfolders aren't
    // entered.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".score") {
            files.push_back(it->path().string());
        }
    }
    // Directory order is unspecified, so sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

int SynthTool::RenderAll(const std::string& scoreDir, const std::string& outDir, std::ostream& out,
                         std::ostream& err) {
    const auto scores = ListScores(scoreDir);
    if (scores.empty()) {
        err << "no .score files in " << scoreDir << "\n";
        return 1;
    }
    std::error_code ec;
    // The error code isn't looked at, because a folder that couldn't be made shows up below as a
    // failed write that names its target.
    fs::create_directories(outDir, ec);
    int status = 0;
    for (const auto& path : scores) {
        try {
            const Clip clip = Renderer::Render(ScoreParser::ParseFile(path));
            const std::string target = (fs::path(outDir) / (clip.name + ".wav")).string();
            if (!WavFile::WriteBytes(target, WavFile::Encode(clip.sampleRate, clip.samples))) {
                err << "cannot write " << target << "\n";
                status = 1;
                continue;
            }
            out << Figures(clip) << "\n";
        } catch (const ScoreError& e) {
            // Caught inside the loop so that the remaining scores are still rendered. Exceptions
            // of other types aren't handled here and end the run.
            err << path << ": " << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}

int SynthTool::CheckAll(const std::string& scoreDir, const std::string& wavDir, std::ostream& out,
                        std::ostream& err, const std::string& fixCommand) {
    const auto scores = ListScores(scoreDir);
    if (scores.empty()) {
        err << "no .score files in " << scoreDir << "\n";
        return 1;
    }
    // Two separate results: status covers any failure, while outOfDate is set just for files that
    // rendering again would bring up to date.
    int status = 0;
    bool outOfDate = false;
    for (const auto& path : scores) {
        try {
            const Clip clip = Renderer::Render(ScoreParser::ParseFile(path));
            const std::string wav = (fs::path(wavDir) / (clip.name + ".wav")).string();
            const auto committed = WavFile::ReadBytes(wav);
            if (!committed) {
                err << clip.name << ": missing " << wav << "\n";
                status = 1;
                outOfDate = true;
            } else if (*committed != WavFile::Encode(clip.sampleRate, clip.samples)) {
                err << clip.name << ": " << wav << " differs from what its score renders\n";
                status = 1;
                outOfDate = true;
            } else {
                out << Figures(clip) << "  current\n";
            }
        } catch (const ScoreError& e) {
            err << path << ": " << e.what() << "\n";
            // Leaves outOfDate alone, since running the render command wouldn't cure an error in
            // the score.
            status = 1;
        }
    }
    if (outOfDate) {
        // Name the folder as the repository does ("assets/Audio"), whatever path we were given.
        const fs::path dir = fs::path(wavDir).lexically_normal();
        // Keeps the last two parts of the path: "/work/assets/Audio" is shown as "assets/Audio". A
        // bare "Audio", or a folder directly under the root, is shown as it is.
        const fs::path shown = dir.has_parent_path() && !dir.parent_path().filename().empty()
                                   ? dir.parent_path().filename() / dir.filename()
                                   : dir;
        err << shown.string() << " is out of date: run "
            << (fixCommand.empty() ? "petpen-synth " + scoreDir + " " + wavDir : fixCommand) << "\n";
    }
    return status;
}

// Expects the arguments without the program name and tells the forms apart by their count. Ruling
// out "--check" in the first form keeps "--check DIR" from rendering a folder called "--check"; it
// gets the usage text instead.
int SynthTool::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] != "--check") {
        return RenderAll(args[0], args[1], out, err);
    }
    if (args.size() == 3 && args[0] == "--check") {
        return CheckAll(args[1], args[2], out, err);
    }
    if (args.size() == 5 && args[0] == "--check" && args[3] == "--fix") {
        return CheckAll(args[1], args[2], out, err, args[4]);
    }
    err << "usage: petpen-synth SCORE_DIR OUT_DIR\n"
           "       petpen-synth --check SCORE_DIR WAV_DIR [--fix COMMAND]\n";
    return 2;
}

} // namespace synth
