#pragma once
// Screenshot — reads the frame just drawn and saves it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // RGBA pixels of the current framebuffer, top row first.
    static std::vector<std::uint8_t> ReadPixels(int width, int height);
    // Writes top-row-first RGBA pixels; false (and a logged error) when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba);
};

} // namespace engine
