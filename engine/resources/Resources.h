#pragma once
// Resources — the packaged, read-only resources under the assets folder, addressed by path
// without extension ("LogicData/StringBag_en", "Config/ConstValues", "Localization").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One resource of a folder listing.
struct ResourceEntry {
    std::string path; // path without extension, relative to the assets root ("Localization/Main")
    std::string file; // absolute file path on disk
};

class Resources {
public:
    // The assets root. Found (first match): SetRoot(), $PETPEN_ASSETS, "assets" next to the
    // executable, "../share/petpen/assets" next to it, the source tree's assets folder.
    // SetRoot("") forgets the override and looks the root up again.
    // Paths that could leave the root (absolute, or with a ".." part) are refused with a warning.
    static void SetRoot(const std::string& root);
    static const std::string& Root();

    // Absolute file of a resource path, or nothing when no file of that stem exists.
    // When several files share the stem, the first in byte order of their names wins. A late
    // file (LateFiles) resolves to its place before it has arrived.
    static std::optional<std::string> Resolve(const std::string& path);

    // A missing resource logs a warning naming the path and returns nothing.
    static std::optional<std::string> LoadText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);

    // Every file directly inside a folder, sorted by byte order of the file name. Hidden files
    // (".name") are not resources. A missing folder logs a warning and gives an empty list.
    static std::vector<ResourceEntry> LoadAll(const std::string& folder);
};

} // namespace engine
