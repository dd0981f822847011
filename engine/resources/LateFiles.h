#pragma once
// LateFiles — resources left out of the package and fetched when the game needs them (the
// browser's fonts of languages other than the one being played). Resources::Resolve already
// finds a listed file before it is here, so a font chosen for a text keeps its name once the
// file arrives; until then readers see it as missing. Without a source (desktop, tests) no file
// is late. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class LateFiles {
public:
    enum class State { Here, Absent, Fetching, Failed };

    // Where late files come from (the page's fetch in the browser).
    class Source {
    public:
        virtual ~Source() = default;
        // The late files, relative to the assets root, with extension ("Font/NotoSansCJKjp-Black.otf").
        virtual std::vector<std::string> Files() const = 0;
        // Starts fetching a listed file to its place under the assets root.
        virtual void Fetch(const std::string& file) = 0;
        // Fetching, Here (written in place) or Failed.
        virtual State Poll(const std::string& file) = 0;
    };

    // Null: no file is late. Pending requests are dropped.
    static void SetSource(std::unique_ptr<Source> source);

    // The listed file of a resource path without extension ("Font/NotoSansCJKjp-Black"), or ""
    // when that resource is not late.
    static std::string Listed(const std::string& path);
    // Whether an absolute file path is a late file that has not arrived yet.
    static bool Awaited(const std::string& absoluteFile);
    // Here for every resource that is not late.
    static State StateOf(const std::string& path);

    // Makes sure a resource is here: done(true) once it is (at once when it already is or is not
    // late), done(false) when it cannot be fetched now. A failed file is fetched again when asked
    // again.
    static void Need(const std::string& path, std::function<void(bool)> done = {});

    // Once a frame: finishes the fetches that ended. True when a file arrived.
    static bool Tick();
    // A file arrived (its resource path without extension).
    static Event<const std::string&>& Arrived();

private:
    struct Entry {
        std::string file;
        State state = State::Absent;
        std::vector<std::function<void(bool)>> waiting;
    };
    struct Registry {
        std::unique_ptr<Source> source;
        std::map<std::string, Entry> entries; // resource path without extension → entry
        Event<const std::string&> arrived;
    };
    static Registry& Get();
};

} // namespace engine
