/*
 * Packs decoded images into GL textures and reports where each one landed. Add checks the image,
 * finds room through Place or opens a texture with NewPage, builds a framed copy of the pixels and
 * uploads it in one call. The textures live until the destructor deletes them, so it needs the GL
 * context current as Add does, and an entry's page name is of use only while the atlas exists.
 */
#include "engine/backend/gl/SpriteAtlas.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kEdge = 1; // pixels of copied edge on each side of a sprite
}

// The floor of 16 makes a sprite at the half-page limit fit an empty page: 16 / 2 = 8 pixels plus
// two edges is 10.
SpriteAtlas::SpriteAtlas(int pageSize) : m_pageSize(std::max(pageSize, 16)) {}

SpriteAtlas::~SpriteAtlas() {
    for (const Page& page : m_pages) {
        glDeleteTextures(1, &page.texture);
    }
}

std::size_t SpriteAtlas::bytes() const {
    std::size_t total = 0;
    for (const Page& page : m_pages) {
        total += static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4;
    }
    return total;
}

SpriteAtlas::Page* SpriteAtlas::NewPage(int width, int height, bool shared) {
    Page page;
    page.width = width;
    page.height = height;
    page.shared = shared;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // Left undefined: only placed sprites and their edges are ever sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter reads mipmaps, and a page has only level 0, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_pages.push_back(page);
    Log::Info("SpriteAtlas: page " + std::to_string(m_pages.size()) + " of " + std::to_string(width) + "x" +
              std::to_string(height) + " px (" + std::to_string(bytes() / 1024) + " KB of sprite pages)");
    // Points into m_pages, so it holds only until another page is added.
    return &m_pages.back();
}

// Puts the sprite at the cursor of the open shelf, or starts a new shelf past the tallest sprite
// of this one when the width runs out. The old shelf is closed even if the sprite then fails to
// fit, and x and y are left alone on false.
bool SpriteAtlas::Place(Page& page, int w, int h, int& x, int& y) {
    if (page.shelfX + w > page.width) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + h > page.height || w > page.width) {
        return false;
    }
    x = page.shelfX;
    y = page.shelfY;
    page.shelfX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    return true;
}

SpriteAtlas::Entry SpriteAtlas::Add(const ImageFile::Pixels& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return {};
    }
    if (m_maxSize == 0) {
        GLint max = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
        m_maxSize = max > 0 ? max : 2048; // the least a GLES 3.0 device offers
    }
    const int w = image.width + 2 * kEdge, h = image.height + 2 * kEdge;
    if (w > m_maxSize || h > m_maxSize) {
        return {};
    }
    Page* page = nullptr;
    int x = 0, y = 0;
    // Tested without the edges. With 512 pixel pages a 256 pixel sprite is still shared and takes
    // 258, while one of 257 gets its own page, where x and y stay 0.
    if (image.width > m_pageSize / 2 || image.height > m_pageSize / 2) {
        page = NewPage(w, h, false);
    } else {
        for (Page& candidate : m_pages) {
            if (candidate.shared && Place(candidate, w, h, x, y)) {
                page = &candidate;
                break;
            }
        }
        if (page == nullptr) {
            page = NewPage(m_pageSize, m_pageSize, true);
            Place(*page, w, h, x, y);
        }
    }

    // The picture with its edge rows and columns repeated once around it.
    std::vector<std::uint8_t> framed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Clamping repeats the first and last rows: a 3 x 2 image gives a 5 x 4 frame whose source
    // rows are 0, 0, 1, 1.
    const auto source = [&image](int sx, int sy) {
        sx = std::clamp(sx, 0, image.width - 1);
        sy = std::clamp(sy, 0, image.height - 1);
        return image.rgba.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(sx)) *
                                       4;
    };
    for (int row = 0; row < h; ++row) {
        std::uint8_t* out = framed.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4;
        std::copy_n(source(0, row - kEdge), static_cast<std::size_t>(image.width) * 4, out + 4 * kEdge);
        for (int e = 0; e < kEdge; ++e) {
            std::copy_n(source(0, row - kEdge), 4, out + 4 * e);
            std::copy_n(source(image.width - 1, row - kEdge), 4, out + 4 * (kEdge + image.width + e));
        }
    }
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, framed.data());

    Entry e;
    e.page = page->texture;
    e.x = x + kEdge;
    e.y = y + kEdge;
    e.width = image.width;
    e.height = image.height;
    return e;
}

} // namespace engine
