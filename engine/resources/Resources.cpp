/*
 * Turns resource paths without extension into files under one assets root and reads them whole.
 * Root finds the folder on first use and caches it in a shared static state, which SetRoot
 * replaces. LoadText and LoadBytes go through Resolve, which refuses unsafe paths, searches the
 * one folder the path names, then asks LateFiles; LoadAll lists a folder directly. A missing file
 * or folder comes back as an empty result, not an exception.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "engine/resources/LateFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

struct ResourcesState {
    std::string overrideRoot;
    std::string root;
    // True once a root is set or a lookup has run, even one that found nothing, so a failed search
    // is neither repeated nor logged again until SetRoot("").
    bool found = false;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Relies on Linux's /proc; where the link cannot be read the result is empty and FindRoot skips
// both candidates near the executable.
std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string FindRoot() {
    // The variable's value is returned as written, while the candidates are normalised; a value
    // that is no folder only warns and the search goes on.
    if (const char* env = std::getenv("PETPEN_ASSETS"); env != nullptr && *env != '\0') {
        if (IsDirectory(env)) {
            return env;
        }
        Log::Warning(std::string("Resources: PETPEN_ASSETS is not a folder: ") + env);
    }
    std::vector<fs::path> candidates;
    if (const std::string exeDir = ExecutableDir(); !exeDir.empty()) {
        candidates.push_back(fs::path(exeDir) / "assets");
        // For /opt/x/bin/game this is /opt/x/share/petpen/assets once normalised.
        candidates.push_back(fs::path(exeDir) / ".." / "share" / "petpen" / "assets");
    }
#ifdef PETPEN_SOURCE_ASSETS_DIR
    candidates.emplace_back(PETPEN_SOURCE_ASSETS_DIR);
#endif
    for (const fs::path& candidate : candidates) {
        if (IsDirectory(candidate)) {
            // Said once: an installed or moved tree shows which assets it runs on.
            Log::Info("Resources: assets in " + candidate.lexically_normal().string());
            return candidate.lexically_normal().string();
        }
    }
    Log::Error("Resources: no assets folder found (set PETPEN_ASSETS)");
    return {};
}

// A resource path must stay inside the root: relative, without "..", without NUL.
bool IsSafe(const std::string& path) {
    // A NUL would end the name early in system calls, so the file opened could differ from the
    // path checked here.
    if (path.find('\0') != std::string::npos || (!path.empty() && path.front() == '/')) {
        return false;
    }
    const fs::path p(path);
    // Whole parts are compared: "a/../b" is refused, "a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

bool CheckSafe(const std::string& path) {
    if (IsSafe(path)) {
        return true;
    }
    Log::Warning("Resources: refused resource path outside the assets folder: \"" + path + "\"");
    return false;
}

// Regular files directly inside dir, sorted by the bytes of their names. Hidden files are not resources.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error_code forms, a folder that is missing or cannot be opened gives an empty list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() != '.' && it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting makes Resolve pick the same file on each run when
    // stems collide, such as Main.json before Main.txt.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return files;
}

template <typename Container>
std::optional<Container> ReadFile(const std::string& path, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Resources: cannot open resource \"" + path + "\" (" + file + ")");
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Warning("Resources: cannot read resource \"" + path + "\" (" + file + ")");
        return std::nullopt;
    }
    return data;
}

} // namespace

void Resources::SetRoot(const std::string& root) {
    ResourcesState& s = State();
    s.overrideRoot = root;
    s.root = root;
    s.found = !root.empty();
}

const std::string& Resources::Root() {
    ResourcesState& s = State();
    if (!s.found) {
        s.root = FindRoot();
        s.found = true;
    }
    return s.root;
}

std::optional<std::string> Resources::Resolve(const std::string& path) {
    if (!CheckSafe(path) || path.empty() || Root().empty()) {
        return std::nullopt;
    }
    const fs::path relative(path);
    const std::string stem = relative.filename().string();
    if (stem.empty()) {
        return std::nullopt;
    }
    for (const fs::path& file : FilesIn(fs::path(Root()) / relative.parent_path())) {
        // The path's last part is compared whole against the stem: "Main.en" finds Main.en.txt,
        // but "Main.txt" does not find Main.txt.
        if (file.stem().string() == stem) {
            return file.string();
        }
    }
    // A file fetched when needed resolves before it arrives, so a choice made on it holds.
    if (const std::string late = LateFiles::Listed(relative.generic_string()); !late.empty()) {
        return (fs::path(Root()) / late).string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const std::optional<std::string> file = Resolve(path);
    if (!file) {
        // Resolve has already warned about an unsafe path; this avoids a second warning.
        if (IsSafe(path)) {
            Log::Warning("Resources: missing resource \"" + path + "\"");
        }
        return std::nullopt;
    }
    return ReadFile<std::string>(path, *file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& path) {
    const std::optional<std::string> file = Resolve(path);
    if (!file) {
        if (IsSafe(path)) {
            Log::Warning("Resources: missing resource \"" + path + "\"");
        }
        return std::nullopt;
    }
    return ReadFile<std::vector<std::uint8_t>>(path, *file);
}

std::vector<ResourceEntry> Resources::LoadAll(const std::string& folder) {
    if (!CheckSafe(folder) || Root().empty()) {
        return {};
    }
    const fs::path dir = fs::path(Root()) / folder;
    if (!IsDirectory(dir)) {
        Log::Warning("Resources: missing resource folder \"" + folder + "\"");
        return {};
    }
    // Trailing slashes are trimmed so that "Localization/" and "Localization" both give
    // "Localization/Main"; an empty folder name lists the root with no prefix.
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    if (!prefix.empty()) {
        prefix += '/';
    }
    std::vector<ResourceEntry> entries;
    for (const fs::path& file : FilesIn(dir)) {
        entries.push_back({prefix + file.stem().string(), file.string()});
    }
    return entries;
}

} // namespace engine
