#pragma once
// FontLibrary — loads font files once and hands out the face stack for a Text's font name (see
// FontConfig for the names). A missing or damaged file is logged once and skipped; the stack falls
// back to whatever font exists, and is empty only when no font file at all can be read.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/text/FontConfig.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontStack.h"

namespace engine {

class FontLibrary {
public:
    explicit FontLibrary(FontConfig config = {});

    const FontConfig& config() const { return m_config; }
    // Region of the CJK glyphs for font names that name none ("KR", "JP", "SC", "TC", "HK").
    void SetDefaultRegion(const std::string& region);
    const std::string& defaultRegion() const { return m_config.defaultRegion; }

    const FontStack& Stack(const std::string& fontName);
    // Font files may have appeared (a late file arrived): files found missing are looked for
    // again and every stack is made anew. Faces already loaded stay (and their glyphs cached).
    void Rescan();

private:
    FontFace::Bytes Bytes(const std::string& path);
    // The face of a file for a region: the one whose family name ends in the region code, else
    // the first. Null when the file is missing or no font.
    const FontFace* Face(const std::string& path, const std::string& region, bool kerning);
    const FontFace* FirstFace(const std::vector<std::string>& paths, const std::string& region, bool kerning);
    std::string PackagedFile(const std::string& fontName) const;
    // True when a file the request wanted was damaged (and said so already).
    bool AnyDamaged(const std::string& packaged, const FontConfig::Request& request) const;
    // True when a file the request wanted is a late file still on its way (not worth an error).
    bool Awaited(const std::string& packaged, const FontConfig::Request& request) const;

    FontConfig m_config;
    std::map<std::string, FontFace::Bytes> m_bytes;           // path → contents (null: unreadable)
    std::map<std::string, std::unique_ptr<FontFace>> m_faces; // path|region → face
    std::map<std::string, FontStack> m_stacks;                // name|region → stack
    std::set<std::string> m_warned;
    std::set<std::string> m_damaged; // paths whose faces failed the font check
};

} // namespace engine
