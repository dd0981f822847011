/*
 * Copies the framebuffer into memory as an opaque, top-row-first RGBA picture and writes such
 * pictures to PNG files. ReadPixels needs a current GL context on the calling thread; WritePng
 * needs none and works on any buffer of the right size. The two share only the layout: four bytes
 * a pixel, with no padding between rows.
 */
#include "engine/backend/sdl/Screenshot.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::vector<std::uint8_t> Screenshot::ReadPixels(int width, int height) {
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    // Keeps rows unpadded: with an alignment of 8, a row of 3 pixels (12 bytes) would take 16 and
    // overrun the buffer. The setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's rows start at the bottom; images start at the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (std::size_t y = 0; y < h; ++y) {
        // With h = 3, row 0 of the picture comes from GL's row 2, and row 2 from GL's row 0.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4,
                    topDown.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    }
    // The window's alpha is meaningless in a picture.
    for (std::size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;
    }
    return topDown;
}

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba) {
    // The sign is tested before the casts, which would turn a negative size into a huge one. A 2x2
    // picture must have exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Screenshot: no picture to write to " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    Log::Info("Screenshot: wrote " + path + " (" + std::to_string(width) + "x" + std::to_string(height) +
              ")");
    return true;
}

} // namespace engine
