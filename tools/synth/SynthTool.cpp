/*
 * Renders a folder of scores to Ogg clips, or checks existing clips against fresh renders. Both
 * modes take the scores in sorted order and handle them one by one, so a faulty score is reported
 * and the others are still processed. The check compares decoded samples within tolerances instead
 * of file bytes, because Vorbis is lossy and the encoded bytes may vary between encoder builds.
 * RenderAll prints the same comparison for information only.
 */
#include "tools/synth/SynthTool.h"

#include "tools/synth/ClipStats.h"
#include "tools/synth/OggFile.h"
#include "tools/synth/Renderer.h"
#include "tools/synth/ScoreError.h"
#include "tools/synth/ScoreParser.h"
#include "tools/synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace synth {
namespace {

namespace fs = std::filesystem;

std::string Figures(const Clip& clip) {
    const ClipStats stats = ClipStats::Measure(clip.samples, clip.sampleRate);
    char text[160];
    // snprintf cuts a line that would not fit, so a very long clip name costs the end of the line
    // and does not overrun the buffer.
    std::snprintf(text, sizeof text, "%-10s %7.3f s  %5d Hz  peak %6.2f dBFS  rms %6.2f dBFS%s%s%s",
                  clip.name.c_str(), stats.seconds, clip.sampleRate, stats.peakDb, stats.rmsDb,
                  clip.looped ? "  loop" : "", clip.limited ? "  limited" : "",
                  clip.underTarget ? "  (below loudness target: too peaky)" : "");
    return text;
}

// Music is long and soft; effects are short and carry their attacks.
float Quality(const Clip& clip) {
    // The loop flag stands in for music here, since a Clip does not carry the score's category.
    return clip.looped ? 0.3f : 0.4f;
}

// The coding error against the rendered samples, dB relative to the signal (very negative is
// close); +200 when the lengths differ.
double ErrorDb(const std::vector<std::int16_t>& rendered, const std::vector<std::int16_t>& decoded) {
    if (rendered.size() != decoded.size()) {
        return 200.0;
    }
    double signal = 0.0;
    double error = 0.0;
    // Sums the squares of the signal and of the difference; their ratio becomes decibels. An error
    // at a hundredth of the signal's amplitude has a ten-thousandth of its energy, which gives -40
    // dB.
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const double a = rendered[i];
        const double d = a - decoded[i];
        signal += a * a;
        error += d * d;
    }
    // The floor of 1e-9 keeps the logarithm finite when the clips are identical. A silent render
    // has no signal to divide by, so it gives -200 if the decoded clip is silent too and +200 if
    // not.
    return signal > 0.0 ? 10.0 * std::log10(std::max(error, 1e-9) / signal) : (error > 0.0 ? 200.0 : -200.0);
}

// How the compressed clip compares: its own figures, the change in loudness and the error.
std::string Compared(const Clip& clip, int rate, const std::vector<std::int16_t>& decoded,
                     std::size_t bytes) {
    const ClipStats before = ClipStats::Measure(clip.samples, clip.sampleRate);
    const ClipStats after = ClipStats::Measure(decoded, rate);
    char text[200];
    // The peak and rms figures are compressed minus rendered, so a positive value means the
    // compressed clip is louder.
    std::snprintf(text, sizeof text,
                  "%-10s ogg %7.3f s  %6zu bytes  peak %+5.2f dB  rms %+5.2f dB  error %6.1f dB",
                  clip.name.c_str(), after.seconds, bytes, after.peakDb - before.peakDb,
                  after.rmsDb - before.rmsDb, ErrorDb(clip.samples, decoded));
    return text;
}

// A compressed clip stands for its score when it has every sample at the same rate, the same
// loudness within a fraction of a dB, and a coding error well under the signal (a changed note
// is an error as loud as the signal itself).
bool SameClip(const Clip& clip, int rate, const std::vector<std::int16_t>& decoded) {
    const ClipStats before = ClipStats::Measure(clip.samples, clip.sampleRate);
    const ClipStats after = ClipStats::Measure(decoded, rate);
    // Loudness and peak may drift either way, hence std::abs; the error has only an upper bound,
    // as lower is better.
    return rate == clip.sampleRate && decoded.size() == clip.samples.size() &&
           std::abs(after.rmsDb - before.rmsDb) <= SynthTool::kMaxLoudnessChangeDb &&
           std::abs(after.peakDb - before.peakDb) <= SynthTool::kMaxPeakChangeDb &&
           ErrorDb(clip.samples, decoded) <= SynthTool::kMaxErrorDb;
}

} // namespace

std::vector<std::string> SynthTool::ListScores(const std::string& dir) {
    std::vector<std::string> files;
    // With an error code the directory calls do not throw: a folder that cannot be opened gives an
    // empty list, which both callers report as a failure.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Subfolders are not searched, and the extension must match in exactly this case.
        if (it->is_regular_file(ec) && it->path().extension() == ".score") {
            files.push_back(it->path().string());
        }
    }
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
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
    // The error code is not tested here; a folder that could not be made shows up as a failed
    // write below.
    fs::create_directories(outDir, ec);
    int status = 0;
    for (const auto& path : scores) {
        try {
            const Clip clip = Renderer::Render(ScoreParser::ParseFile(path));
            const std::string target = (fs::path(outDir) / (clip.name + ".ogg")).string();
            const std::vector<std::uint8_t> bytes =
                OggFile::Encode(clip.sampleRate, clip.samples, Quality(clip));
            // A failed write skips the rest of the pass, so the older .wav is removed only after
            // its replacement has been written.
            if (!WavFile::WriteBytes(target, bytes)) {
                err << "cannot write " << target << "\n";
                status = 1;
                continue;
            }
            // One file answers for a clip: an older PCM copy would shadow or double it.
            fs::remove(fs::path(outDir) / (clip.name + ".wav"), ec);
            int rate = 0;
            std::vector<std::int16_t> decoded;
            // Decodes the bytes just encoded, without reading the file back. The resulting figures
            // are printed and do not affect the status.
            OggFile::Decode(bytes, rate, decoded);
            out << Figures(clip) << "\n" << Compared(clip, rate, decoded, bytes.size()) << "\n";
        } catch (const ScoreError& e) {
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
    int status = 0;
    // Kept apart from status because a score that fails to parse also sets status to 1, yet
    // rendering again would not mend it. The advice at the end is printed only for missing or
    // differing clips.
    bool outOfDate = false;
    for (const auto& path : scores) {
        try {
            const Clip clip = Renderer::Render(ScoreParser::ParseFile(path));
            const std::string file = (fs::path(wavDir) / (clip.name + ".ogg")).string();
            const auto committed = WavFile::ReadBytes(file);
            int rate = 0;
            std::vector<std::int16_t> decoded;
            if (!committed) {
                err << clip.name << ": missing " << file << "\n";
                status = 1;
                outOfDate = true;
            } else if (!OggFile::Decode(*committed, rate, decoded) || !SameClip(clip, rate, decoded)) {
                // When decoding failed, the vector is still empty and there is nothing to compare,
                // so the figures are left out.
                err << clip.name << ": " << file << " differs from what its score renders"
                    << (decoded.empty() ? "" : " (" + Compared(clip, rate, decoded, committed->size()) + ")")
                    << "\n";
                status = 1;
                outOfDate = true;
            } else {
                out << Compared(clip, rate, decoded, committed->size()) << "  current\n";
            }
        } catch (const ScoreError& e) {
            err << path << ": " << e.what() << "\n";
            status = 1;
        }
    }
    if (outOfDate) {
        // Name the folder as the repository does ("assets/Audio"), whatever path we were given.
        const fs::path dir = fs::path(wavDir).lexically_normal();
        // Keeps the last two parts: "/work/game/assets/Audio" is shown as "assets/Audio". A bare
        // "Audio", or a folder directly under the root, is shown as it is.
        const fs::path shown = dir.has_parent_path() && !dir.parent_path().filename().empty()
                                   ? dir.parent_path().filename() / dir.filename()
                                   : dir;
        // The default command repeats the paths as they were given, not the shortened name, so it
        // works from the same working directory.
        err << shown.string() << " is out of date: run "
            << (fixCommand.empty() ? "petpen-synth " + scoreDir + " " + wavDir : fixCommand) << "\n";
    }
    return status;
}

int SynthTool::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Excluding "--check" makes a check with one folder missing end in the usage text instead of
    // rendering from a folder of that name.
    if (args.size() == 2 && args[0] != "--check") {
        return RenderAll(args[0], args[1], out, err);
    }
    if (args.size() == 3 && args[0] == "--check") {
        return CheckAll(args[1], args[2], out, err);
    }
    // The command after --fix is only quoted in the advice; nothing here runs it.
    if (args.size() == 5 && args[0] == "--check" && args[3] == "--fix") {
        return CheckAll(args[1], args[2], out, err, args[4]);
    }
    err << "usage: petpen-synth SCORE_DIR OUT_DIR\n"
           "       petpen-synth --check SCORE_DIR WAV_DIR [--fix COMMAND]\n";
    return 2;
}

} // namespace synth
