/*
 * Downloads resource files on demand and writes them into Emscripten's in-memory file system,
 * where ordinary file code can read them. Files lists the names the page offers, Fetch starts one
 * download and returns at once, and Poll reports how it went. The two sides meet in
 * Module.lateStates, which holds 0, 1 or -1 for each requested name.
 */
#include "engine/backend/web/BrowserLateFiles.h"

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/resources/Resources.h"

namespace engine {
namespace {

// clang-format off
EM_JS(char*, petpen_late_list, (), {
    const text = Object.keys(Module.lateFiles || {}).join("\n");
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// The state is 0 before the download begins and becomes 1 only after the file is written, so Here
// means it can be opened. An error on the way, an HTTP error status included, gives -1.
EM_JS(void, petpen_late_fetch, (const char* name, const char* target), {
    const file = UTF8ToString(name);
    const path = UTF8ToString(target);
    const states = Module.lateStates || (Module.lateStates = {});
    states[file] = 0;
    const url = (Module.lateFiles || {})[file];
    const bytes = typeof Module.lateFetch === "function" ? Module.lateFetch(file)
        : fetch(url).then((r) => {
            if (!r.ok) throw new Error("HTTP " + r.status);
            return r.arrayBuffer();
        });
    Promise.resolve(bytes).then((buffer) => {
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
        FS.writeFile(path, new Uint8Array(buffer));
        states[file] = 1;
    }).catch((e) => {
        console.warn("page: " + file + " could not be fetched: " + e);
        states[file] = -1;
    });
});
// A name that was never requested also gives -1, so Fetch has to come before Poll.
EM_JS(int, petpen_late_poll, (const char* name), {
    const state = (Module.lateStates || {})[UTF8ToString(name)];
    return state === undefined ? -1 : state;
});
// clang-format on

} // namespace

std::vector<std::string> BrowserLateFiles::Files() const {
    char* raw = petpen_late_list();
    // The stream makes its own copy of the text, so the buffer can be freed before the lines are
    // read.
    std::istringstream lines(raw);
    std::free(raw);
    std::vector<std::string> files;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            files.push_back(line);
        }
    }
    return files;
}

void BrowserLateFiles::Fetch(const std::string& file) {
    // file must be relative, as joining an absolute path would replace the root. Subfolders are
    // kept, and the page code creates them.
    const std::string target = (std::filesystem::path(Resources::Root()) / file).string();
    // Both strings are converted before the download starts, so they need to live only for this
    // call.
    petpen_late_fetch(file.c_str(), target.c_str());
}

LateFiles::State BrowserLateFiles::Poll(const std::string& file) {
    switch (petpen_late_poll(file.c_str())) {
    case 0:
        return LateFiles::State::Fetching;
    case 1:
        return LateFiles::State::Here;
    default:
        return LateFiles::State::Failed;
    }
}

} // namespace engine
