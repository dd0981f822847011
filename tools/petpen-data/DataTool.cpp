/*
 * Runs the petpen-data command line: the first argument picks a command, which reads its input,
 * writes its result to one stream and its complaints mostly to the other, and returns the process
 * exit code. Two commands turn a plist file or a folder of localization sheets into JSON, and the
 * third prints the report DataCheck gathers on an assets folder. Exit code 0 means the command
 * succeeded, 1 that its input could not be used or has problems, and 2 that the arguments fit no
 * command. The commands share no state except the console log level, which is process-wide.
 */
#include "tools/petpen-data/DataTool.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/LocalizationSheet.h"
#include "game/data/PlistReader.h"
#include "game/data/SheetParser.h"
#include "tools/petpen-data/DataCheck.h"
#include "tools/petpen-data/JsonWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace datatool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: petpen-data plist FILE\n"
                               "       petpen-data sheet DIR\n"
                               "       petpen-data check [ASSETS_DIR]\n";

// Nothing for what is not a readable regular file (a folder opens as a stream on Linux, and
// reading it throws).
std::optional<std::string> ReadFile(const fs::path& file) {
    // With the error code overload a missing or unreachable path gives false instead of throwing,
    // so it ends as nullopt. An empty file is different: it gives an empty string.
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return std::nullopt;
        }
        return bytes;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

} // namespace

int DataTool::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Problems are reported by the commands themselves; the engine's warnings would repeat them.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Only the first argument is tested, so "plist --help" takes --help as a file name.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "plist") {
        return Plist(args[1], out, err);
    }
    if (args.size() == 2 && args[0] == "sheet") {
        return Sheet(args[1], out, err);
    }
    // The size test comes first, so args[0] is never read from an empty list; without a folder,
    // the engine's resource root is checked.
    if ((args.size() == 1 || args.size() == 2) && args[0] == "check") {
        return Check(args.size() == 2 ? args[1] : engine::Resources::Root(), out, err);
    }
    err << kUsage;
    return 2;
}

int DataTool::Plist(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        err << "error: cannot read " << file << "\n";
        return 1;
    }
    const game::PlistReader::Result parsed = game::PlistReader::Read(std::string_view(*bytes));
    if (!parsed) {
        err << "error: " << parsed.error << " (" << file << ", " << parsed.where << ")\n";
        return 1;
    }
    out << JsonWriter::Write(*parsed.dictionary);
    return 0;
}

// Merges every sheet of the folder into one table and writes it only at the end, so an unreadable
// file leaves no partial JSON on out. Faults inside a sheet are just warnings and keep the exit
// code at 0.
int DataTool::Sheet(const std::string& folder, std::ostream& out, std::ostream& err) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
            files.push_back(entry.path());
        }
    }
    // When the folder cannot be opened, the iterator equals the end and the loop body never runs,
    // so the error is tested here.
    if (error) {
        err << "error: cannot read folder " << folder << "\n";
        return 1;
    }
    std::sort(files.begin(), files.end()); // the order the game reads them in
    game::LocalizationSheet::Texts texts;
    for (const fs::path& file : files) {
        const std::optional<std::string> text = ReadFile(file);
        if (!text) {
            err << "error: cannot read " << file.string() << "\n";
            return 1;
        }
        for (const game::SheetProblem& problem : game::LocalizationSheet::Merge(
                 texts, game::SheetParser::Parse(file.filename().string(), *text))) {
            err << "warning: " << problem.ToString() << "\n";
        }
    }
    out << JsonWriter::Write(texts);
    return 0;
}

int DataTool::Check(const std::string& assetsRoot, std::ostream& out, std::ostream& err) {
    if (assetsRoot.empty() || !fs::is_directory(assetsRoot)) {
        err << "error: no assets folder" << (assetsRoot.empty() ? "" : " " + assetsRoot) << "\n";
        return 1;
    }
    // Every line the game would log while reading the data is a problem of the report: printed
    // there, once, and not again by the log.
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    const DataCheck::Report report = DataCheck::Run(assetsRoot);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (const std::string& note : report.notes) {
        out << note << "\n";
    }
    // Warnings leave the exit code alone: a report with two warnings and no problems still ends
    // with "ok" and 0.
    for (const std::string& warning : report.warnings) {
        err << "warning: " << warning << "\n";
    }
    const std::vector<std::string>& problems = report.problems;
    for (const std::string& problem : problems) {
        out << problem << "\n";
    }
    if (!problems.empty()) {
        err << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << " in " << assetsRoot
            << "\n";
        return 1;
    }
    out << "ok: " << assetsRoot << "\n";
    return 0;
}

} // namespace datatool
