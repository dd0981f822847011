/*
 * Caches rasterised glyphs in one single-channel GL texture, backed by a copy of its pixels in
 * memory. A lookup that misses rasterises the glyph, finds room on the current shelf (a row of
 * glyphs filled left to right), copies the coverage into memory and uploads just that rectangle.
 * When room runs out the square doubles, and once it may not grow further everything is dropped
 * and packing starts again. Init must run first, with a GL context current.
 */
#include "engine/backend/gl/FontAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/FontFace.h"

namespace engine {
namespace {
constexpr int kPadding = 1; // keeps bilinear sampling from bleeding into neighbours
}

FontAtlas::FontAtlas(int initialSize, int maxSize)
    : m_size(initialSize), m_maxSize(std::max(initialSize, maxSize)) {}

FontAtlas::~FontAtlas() {
    if (m_texture != 0) {
        glDeleteTextures(1, &m_texture);
    }
}

void FontAtlas::Init() {
    m_pixels.assign(static_cast<std::size_t>(m_size) * static_cast<std::size_t>(m_size), 0);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Rows are one byte per pixel and tightly packed; the default alignment of 4 would misread
    // widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_size, m_size, 0, GL_RED, GL_UNSIGNED_BYTE, m_pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A shelf is as tall as its tallest glyph, and the next one starts below that. In a 512 px atlas
// with m_shelfX at 500, a width of 20 opens a new shelf. A failed call may already have closed the
// current shelf; Get follows it with Grow or Clear, which set the shelf position anew.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (m_shelfX + w > m_size) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h > m_size || w > m_size) {
        return false;
    }
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += w;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

void FontAtlas::Grow() {
    const int old = m_size;
    m_size *= 2;
    std::vector<unsigned char> bigger(static_cast<std::size_t>(m_size) * static_cast<std::size_t>(m_size), 0);
    // Row by row, because the row stride changes. Each glyph keeps its texel position, so cached
    // entries stay valid, but coordinates divided by the atlas size must use the new size.
    for (int row = 0; row < old; ++row) {
        std::copy_n(m_pixels.begin() + static_cast<std::ptrdiff_t>(row) * old, old,
                    bigger.begin() + static_cast<std::ptrdiff_t>(row) * m_size);
    }
    m_pixels = std::move(bigger);
    // Shelves continue below the old square: the old shelves keep their width.
    m_shelfX = 0;
    // Growing from 512 to 1024 puts the next glyph at x 0, y 512, on shelves 1024 wide.
    m_shelfY = old;
    m_shelfHeight = 0;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_size, m_size, 0, GL_RED, GL_UNSIGNED_BYTE, m_pixels.data());
    Log::Info("FontAtlas: grew to " + std::to_string(m_size) + " px");
}

void FontAtlas::Clear() {
    // Must run before anything is wiped, while the texture still holds the glyphs that earlier
    // entries refer to.
    if (m_flush) {
        m_flush();
    }
    m_entries.clear();
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    ++m_resets;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_size, m_size, 0, GL_RED, GL_UNSIGNED_BYTE, m_pixels.data());
    Log::Info("FontAtlas: full; started over");
}

void FontAtlas::Upload(int x, int y, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The source is a rectangle inside the full-size copy, so its rows lie m_size bytes apart. The
    // value goes back to 0 afterwards, or later uploads elsewhere would read with this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m_size);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE,
                    m_pixels.data() + static_cast<std::ptrdiff_t>(y) * m_size + x);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// The returned pointer refers into m_entries, so a later call that ends in Clear invalidates it. A
// miss can also change the bound texture.
const FontAtlas::Entry* FontAtlas::Get(const FontFace& face, int glyph, int px) {
    const Key key{&face, glyph, px};
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        return &it->second;
    }
    const FontFace::Bitmap bitmap = face.Rasterize(glyph, face.ScaleForSize(static_cast<float>(px)));
    Entry e;
    e.left = bitmap.left;
    e.top = bitmap.top;
    // A glyph without ink, such as a space, takes no atlas room but is still cached, so it is
    // rasterised only once.
    if (bitmap.width > 0) {
        const int w = bitmap.width + kPadding, h = bitmap.height + kPadding;
        int x = 0, y = 0;
        bool placed = Place(w, h, x, y);
        // Growing comes before clearing because it keeps the cached glyphs. It may take several
        // doublings before a large glyph fits.
        while (!placed && m_size < m_maxSize) {
            Grow();
            placed = Place(w, h, x, y);
        }
        if (!placed) {
            Clear();
            placed = Place(w, h, x, y);
        }
        if (!placed) {
            return nullptr; // a glyph larger than the whole atlas
        }
        for (int row = 0; row < bitmap.height; ++row) {
            std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width,
                        bitmap.width, m_pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * m_size + x);
        }
        // The padding column and row are reserved but not written; they stay at the zero set when
        // the atlas was created, grown or cleared.
        Upload(x, y, bitmap.width, bitmap.height);
        e.x = x;
        e.y = y;
        e.width = bitmap.width;
        e.height = bitmap.height;
    }
    return &m_entries.emplace(key, e).first->second;
}

} // namespace engine
