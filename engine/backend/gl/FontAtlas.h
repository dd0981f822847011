#pragma once
// FontAtlas — one GL texture (single channel) of rasterised glyphs, filled on demand. Glyphs are
// packed on shelves; when it is full it doubles (up to maxSize), keeping every glyph at its
// pixel, then starts over empty. Before starting over it calls the flush hook, so quads already
// batched with the old contents are drawn first. Entries hold atlas pixels, and so should the
// quads' UVs (the size may change under them). It starts at 512 px (the menu and a stage fit in
// every language at 450 x 800) and grows when a screen needs more.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

namespace engine {

class FontFace;

class FontAtlas {
public:
    struct Entry {
        int x = 0, y = 0, width = 0, height = 0; // atlas pixels (0 size: nothing to draw, e.g. a space)
        int left = 0, top = 0;                   // bitmap offset from pen and baseline, raster pixels
    };

    explicit FontAtlas(int initialSize = 512, int maxSize = 4096);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Needs a current GL context.
    void Init();
    // The glyph at `px` pixels per em; rasterises it on first use. Null when it cannot fit.
    const Entry* Get(const FontFace& face, int glyph, int px);
    void SetFlushHook(std::function<void()> hook) { m_flush = std::move(hook); }

    GLuint texture() const { return m_texture; }
    int size() const { return m_size; }
    // Bumped whenever the atlas starts over (entries fetched before are stale).
    int resets() const { return m_resets; }
    int glyphCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Key {
        const FontFace* face;
        int glyph;
        int px;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            // Mixed in 64 bits: a 32-bit size_t (the browser build) cannot take the shift.
            const std::uint64_t mixed = (static_cast<std::uint64_t>(k.glyph) * 0x9E3779B97F4A7C15ull) ^
                                        (static_cast<std::uint64_t>(k.px) << 40);
            return std::hash<const void*>()(k.face) ^ static_cast<std::size_t>(mixed ^ (mixed >> 32));
        }
    };

    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Clear();
    void Upload(int x, int y, int w, int h);

    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::vector<unsigned char> m_pixels; // CPU copy, so the texture can grow
    std::function<void()> m_flush;
    GLuint m_texture = 0;
    int m_size;
    int m_maxSize;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    int m_resets = 0;
};

} // namespace engine
