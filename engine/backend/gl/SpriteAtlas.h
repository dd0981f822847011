#pragma once
// SpriteAtlas — the interface's PNG sprites packed into RGBA pages, so that sprites drawn among
// shapes and glyphs stay in one batch. Small sprites share pages of `pageSize` pixels, packed on
// shelves (a full page is left as it is and a new one opened); a sprite over half a page on a side
// gets a page of its own, exactly its size, so one large picture costs what its own texture did.
// Every sprite keeps a copy of its edge pixels around it, so bilinear sampling at its rim reads
// what a lone clamped texture would. Pages are never cleared: a sprite stays where it was put,
// and the decoded pixels are not kept once uploaded.
#include <cstddef>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/resources/ImageFile.h"

namespace engine {

class SpriteAtlas {
public:
    struct Entry {
        GLuint page = 0;                         // 0: not placed
        int x = 0, y = 0, width = 0, height = 0; // the picture in page pixels, edge copy left out
    };

    explicit SpriteAtlas(int pageSize = 512);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Needs a current GL context; leaves the page bound to the active texture unit. An entry
    // without a page when the picture is larger than the GL's textures may be.
    Entry Add(const ImageFile::Pixels& image);

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Texture memory of every page.
    std::size_t bytes() const;

private:
    struct Page {
        GLuint texture = 0;
        int width = 0, height = 0;
        bool shared = false;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    Page* NewPage(int width, int height, bool shared);
    static bool Place(Page& page, int w, int h, int& x, int& y);

    std::vector<Page> m_pages;
    int m_pageSize;
    int m_maxSize = 0; // GL_MAX_TEXTURE_SIZE, asked once
};

} // namespace engine
