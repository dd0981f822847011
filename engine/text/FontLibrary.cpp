/*
 * Turns a font name into an ordered list of faces and remembers every step, so a readable font
 * file is read once however many names use it. Stack asks FirstFace and Face for faces, Face
 * builds them from what Bytes has read, and both lower caches also store null for a failure, which
 * keeps a missing file from being opened again until Rescan. The stacks hold plain pointers to
 * faces owned by m_faces, so an entry holding a face must not be erased or replaced while a stack
 * uses it.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/resources/LateFiles.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a tail longer
// than s.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        out += (out.empty() ? "" : ", ") + s;
    }
    return out;
}

} // namespace

FontLibrary::FontLibrary(FontConfig config) : m_config(std::move(config)) {}

void FontLibrary::SetDefaultRegion(const std::string& region) {
    if (region == m_config.defaultRegion) {
        return;
    }
    m_config.defaultRegion = region;
    m_stacks.clear(); // faces stay loaded; only the choice changes
}

// Drops only the null entries, so files that failed are tried again while pointers to loaded faces
// stay good.
void FontLibrary::Rescan() {
    for (auto it = m_bytes.begin(); it != m_bytes.end();) {
        it = it->second ? std::next(it) : m_bytes.erase(it);
    }
    for (auto it = m_faces.begin(); it != m_faces.end();) {
        it = it->second ? std::next(it) : m_faces.erase(it);
    }
    m_stacks.clear();
}

FontFace::Bytes FontLibrary::Bytes(const std::string& path) {
    if (auto it = m_bytes.find(path); it != m_bytes.end()) {
        return it->second;
    }
    FontFace::Bytes bytes;
    if (auto data = FontFile::Open(path)) {
        // A file with no face in it leaves bytes null and is treated from here on like a missing
        // one.
        if (FontFace::FaceCount(*data) > 0) {
            bytes = std::move(data);
        } else {
            Log::Error("FontLibrary: '" + path + "' is not a font file");
        }
    } else {
        // A missing file is an ordinary miss of the stack; one that is there and gives nothing is
        // a fault worth a line (an empty file used to be skipped in silence).
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            const bool empty = std::filesystem::file_size(path, error) == 0 && !error;
            Log::Error("FontLibrary: '" + path + "' " + (empty ? "is empty" : "cannot be read") +
                       "; using the next font");
        }
    }
    m_bytes[path] = bytes;
    return bytes;
}

const FontFace* FontLibrary::Face(const std::string& path, const std::string& region, bool kerning) {
    const std::string key = path + "|" + region;
    if (auto it = m_faces.find(key); it != m_faces.end()) {
        return it->second.get();
    }
    std::unique_ptr<FontFace> chosen;
    if (FontFace::Bytes bytes = Bytes(path)) {
        const int count = FontFace::FaceCount(*bytes);
        std::string damage;
        // An empty region skips this search and takes face 0 below.
        for (int i = 0; i < count && !region.empty() && !chosen; ++i) {
            auto face = FontFace::Load(bytes, i, path + "#" + std::to_string(i), &damage);
            // The added space makes the code match as a whole word: for KR, a family called Sans
            // KR matches and SansKR does not.
            if (face && EndsWith(face->familyName(), " " + region)) {
                chosen = std::move(face);
            }
        }
        if (!chosen) {
            chosen = FontFace::Load(bytes, 0, path + "#0", &damage);
            if (chosen && count > 1 && !region.empty()) {
                Log::Warning("FontLibrary: '" + path + "' has no " + region + " face; using '" +
                             chosen->familyName() + "'");
            }
        }
        if (chosen) {
            chosen->SetKerning(kerning);
        } else if (m_warned.insert("damaged|" + path).second) {
            // Damaged is handled as missing: the next font of the stack is used.
            m_damaged.insert(path);
            // The insert above succeeds only the first time, so a file that fails under several
            // regions is logged once.
            Log::Error("FontLibrary: '" + path + "' is damaged (" + damage + "); using the next font");
        }
    }
    // Taken before the move below empties chosen; the face itself stays at the same address.
    const FontFace* result = chosen.get();
    m_faces[key] = std::move(chosen);
    return result;
}

const FontFace* FontLibrary::FirstFace(const std::vector<std::string>& paths, const std::string& region,
                                       bool kerning) {
    for (const std::string& path : paths) {
        if (const FontFace* face = Face(path, region, kerning)) {
            return face;
        }
    }
    return nullptr;
}

// Relies on Face having filled m_damaged, so Stack calls it only after both FirstFace searches.
bool FontLibrary::AnyDamaged(const std::string& packaged, const FontConfig::Request& request) const {
    const auto& paths = request.family == FontConfig::Family::Latin
                            ? (request.bold ? m_config.latinBold : m_config.latinRegular)
                            : (request.bold ? m_config.cjkBold : m_config.cjkRegular);
    return m_damaged.count(packaged) != 0 ||
           std::any_of(paths.begin(), paths.end(),
                       [this](const std::string& p) { return m_damaged.count(p) != 0; });
}

bool FontLibrary::Awaited(const std::string& packaged, const FontConfig::Request& request) const {
    const auto& paths = request.family == FontConfig::Family::Latin
                            ? (request.bold ? m_config.latinBold : m_config.latinRegular)
                            : (request.bold ? m_config.cjkBold : m_config.cjkRegular);
    return LateFiles::Awaited(packaged) || std::any_of(paths.begin(), paths.end(), [](const std::string& p) {
               return LateFiles::Awaited(p);
           });
}

std::string FontLibrary::PackagedFile(const std::string& fontName) const {
    if (fontName.empty()) {
        return {};
    }
    const std::optional<std::string> file = Resources::Resolve(fontName);
    if (!file) {
        return {};
    }
    std::string ext = std::filesystem::path(*file).extension().string();
    // tolower needs a value in the unsigned char range, as a negative char would be undefined
    // behaviour; lowering lets .TTF pass too.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" ? *file : std::string();
}

// Adding further stacks leaves the returned reference valid, because std::map does not move its
// entries. Rescan and a change of the default region end it.
const FontStack& FontLibrary::Stack(const std::string& fontName) {
    const std::string key = fontName + "|" + m_config.defaultRegion;
    if (auto it = m_stacks.find(key); it != m_stacks.end()) {
        return it->second;
    }
    const FontConfig::Request request = m_config.Parse(fontName);
    const std::string region = request.region.empty() ? m_config.defaultRegion : request.region;
    const auto& latinPaths = request.bold ? m_config.latinBold : m_config.latinRegular;
    const auto& cjkPaths = request.bold ? m_config.cjkBold : m_config.cjkRegular;

    std::vector<const FontFace*> faces;
    // A file listed twice yields the same cached pointer for the same region, so comparing
    // pointers is enough to keep it from being searched twice.
    const auto add = [&faces](const FontFace* face) {
        if (face != nullptr && std::find(faces.begin(), faces.end(), face) == faces.end()) {
            faces.push_back(face);
        }
    };
    const std::string packaged = PackagedFile(fontName);
    if (!packaged.empty()) {
        add(Face(packaged, region, request.family == FontConfig::Family::Latin));
    }
    const FontFace* latin = FirstFace(latinPaths, "", true);
    const FontFace* cjk = FirstFace(cjkPaths, region, false);
    // Must be worked out before the adds below, while an empty faces still means that no packaged
    // file was usable. A Latin request with no packaged or Latin face but a CJK one gives true,
    // and the message further down names that CJK face.
    const bool wantedMissing = faces.empty() && (request.family == FontConfig::Family::Latin ? !latin : !cjk);
    if (request.family == FontConfig::Family::Latin) {
        add(latin);
        add(cjk);
    } else {
        add(cjk);
        add(latin);
    }
    // Other weights before any unrelated font, so at least the script's glyph forms stay right.
    add(FirstFace(request.bold ? m_config.cjkRegular : m_config.cjkBold, region, false));
    add(FirstFace(m_config.anyFont, "", true));

    const std::string shown = fontName.empty() ? "(default)" : fontName;
    // The awaited test comes before the insert into m_warned, so a file still on its way does not
    // use up its one message and a stack built later can report it.
    if (faces.empty()) {
        // The fixed key limits this to one message for the library's lifetime, whatever names are
        // asked for.
        if (m_warned.insert("none").second) {
            Log::Error("FontLibrary: no font file can be read (tried " + Join(latinPaths) + ", " +
                       Join(cjkPaths) + ", " + Join(m_config.anyFont) + "); text is not drawn");
        }
    } else if (wantedMissing && !AnyDamaged(packaged, request) && !Awaited(packaged, request) &&
               m_warned.insert(shown).second) {
        Log::Error("FontLibrary: no font file for '" + shown + "' (tried " +
                   Join(request.family == FontConfig::Family::Latin ? latinPaths : cjkPaths) + "); using '" +
                   faces.front()->label() + "' instead");
    }
    return m_stacks.emplace(key, FontStack(std::move(faces))).first->second;
}

} // namespace engine
