/*
 * Keeps one process-wide table of late resources, keyed by path without extension, and moves each
 * entry from Absent through Fetching to Here or Failed. SetSource fills the table, Need queues a
 * callback and starts the fetch, and Tick polls the source and then runs the queued callbacks. A
 * resource that is not in the table counts as Here, so callers need no special case for packaged
 * files.
 */
#include "engine/resources/LateFiles.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Only the last extension goes: "Font/NotoSansCJKjp-Black.otf" gives "Font/NotoSansCJKjp-Black".
// Forward slashes keep the keys in the form callers look up.
std::string WithoutExtension(const std::string& file) {
    const std::filesystem::path p(file);
    return (p.parent_path() / p.stem()).generic_string();
}

} // namespace

LateFiles::Registry& LateFiles::Get() {
    static Registry registry;
    return registry;
}

void LateFiles::SetSource(std::unique_ptr<Source> source) {
    Registry& r = Get();
    // Callbacks still waiting are destroyed uncalled; they do not get done(false).
    r.entries.clear();
    r.source = std::move(source);
    if (!r.source) {
        return;
    }
    for (const std::string& file : r.source->Files()) {
        // Written under the assets root: a name that could leave it is no late file.
        const std::filesystem::path p(file);
        bool safe = !file.empty() && p.is_relative() && !p.has_root_name();
        for (const auto& part : p) {
            safe = safe && part != "..";
        }
        if (!safe) {
            Log::Warning("LateFiles: \"" + file + "\" is not a path inside the assets");
            continue;
        }
        r.entries[WithoutExtension(file)] = Entry{file, State::Absent, {}};
    }
}

std::string LateFiles::Listed(const std::string& path) {
    const Registry& r = Get();
    const auto it = r.entries.find(path);
    return it == r.entries.end() ? std::string() : it->second.file;
}

bool LateFiles::Awaited(const std::string& absoluteFile) {
    const Registry& r = Get();
    if (r.entries.empty() || Resources::Root().empty()) {
        return false;
    }
    const std::filesystem::path root(Resources::Root());
    for (const auto& [path, entry] : r.entries) {
        // Failed counts as awaited too, since a later Need can still bring the file.
        if (entry.state != State::Here &&
            (root / entry.file).generic_string() == std::filesystem::path(absoluteFile).generic_string()) {
            return true;
        }
    }
    return false;
}

LateFiles::State LateFiles::StateOf(const std::string& path) {
    const Registry& r = Get();
    const auto it = r.entries.find(path);
    return it == r.entries.end() ? State::Here : it->second.state;
}

void LateFiles::Need(const std::string& path, std::function<void(bool)> done) {
    Registry& r = Get();
    const auto it = r.entries.find(path);
    if (it == r.entries.end() || it->second.state == State::Here) {
        if (done) {
            done(true);
        }
        return;
    }
    Entry& entry = it->second;
    if (done) {
        entry.waiting.push_back(std::move(done));
    }
    // Absent and Failed both start a fetch; during Fetching a request only joins the queue, so
    // several callers share one fetch. The source is set here, because entries exist only when
    // SetSource was given one.
    if (entry.state != State::Fetching) {
        entry.state = State::Fetching;
        r.source->Fetch(entry.file);
    }
}

bool LateFiles::Tick() {
    Registry& r = Get();
    bool arrived = false;
    for (auto& [path, entry] : r.entries) {
        if (entry.state != State::Fetching) {
            continue;
        }
        const State now = r.source->Poll(entry.file);
        if (now == State::Fetching) {
            continue;
        }
        // Any other answer, Absent included, ends the wait as Failed. The state changes before the
        // handlers run, so they see the result, and a Need from a handler told of a failure starts
        // a new fetch.
        entry.state = now == State::Here ? State::Here : State::Failed;
        const bool ok = entry.state == State::Here;
        if (ok) {
            Log::Info("LateFiles: \"" + entry.file + "\" arrived");
            arrived = true;
        } else {
            Log::Warning("LateFiles: \"" + entry.file + "\" could not be fetched");
        }
        // A handler may ask for this file again (a retry): take the list first.
        std::vector<std::function<void(bool)>> waiting = std::move(entry.waiting);
        entry.waiting.clear();
        const std::string name = path;
        if (ok) {
            r.arrived.Raise(name);
        }
        for (auto& done : waiting) {
            done(ok);
        }
    }
    return arrived;
}

Event<const std::string&>& LateFiles::Arrived() {
    return Get().arrived;
}

} // namespace engine
