#include "engine/backend/desktop/ImageFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {
namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << path;
    return bytes;
}

TEST(ImageFileTest, DecodesTheShippedLogoToRgbaRows) {
    const auto bytes = Resources::LoadBytes("Sprites/logo");
    ASSERT_TRUE(bytes);
    const auto image = ImageFile::Decode(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 512);
    EXPECT_EQ(image->height, 512);
    ASSERT_EQ(image->rgba.size(), 512u * 512u * 4u);
    EXPECT_EQ(image->rgba[3], 0) << "the corner outside the rounded square is transparent";
    const std::size_t centre = (256u * 512u + 256u) * 4u;
    EXPECT_EQ(image->rgba[centre + 3], 255) << "the paw in the middle is opaque";
}

TEST(ImageFileTest, RefusesWhatIsNotAnImage) {
    const std::string text = "not an image at all";
    EXPECT_FALSE(ImageFile::Decode(std::vector<std::uint8_t>(text.begin(), text.end())));
    EXPECT_FALSE(ImageFile::Decode({}));
    // A PNG signature with nothing after it.
    EXPECT_FALSE(ImageFile::Decode({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
}

// A grey RGBA PNG of one stored (uncompressed) zlib block; the decoder checks no checksums.
std::vector<std::uint8_t> Png(int width, int height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto u32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    };
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        u32(static_cast<std::uint32_t>(data.size()));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        u32(0); // CRC
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    const std::size_t raw = static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 4);
    EXPECT_LE(raw, 0xFFFFu) << "one stored block only";
    std::vector<std::uint8_t> zlib = {0x78,
                                      0x01,
                                      0x01,
                                      static_cast<std::uint8_t>(raw),
                                      static_cast<std::uint8_t>(raw >> 8),
                                      static_cast<std::uint8_t>(~raw),
                                      static_cast<std::uint8_t>(~raw >> 8)};
    for (int y = 0; y < height; ++y) {
        zlib.push_back(0); // no filter
        zlib.insert(zlib.end(), static_cast<std::size_t>(width) * 4, 128);
    }
    zlib.insert(zlib.end(), {0, 0, 0, 0}); // Adler-32
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return out;
}

// A Huffman table with more than 256 symbols used to be copied past the decoder's arrays.
TEST(ImageFileTest, RefusesJpegHuffmanTablesWithTooManySymbols) {
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    jpeg.insert(jpeg.end(), 16, 0x20); // 16 × 32 = 512 symbols
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    EXPECT_FALSE(ImageFile::Decode(jpeg));

    // The same table with 256 symbols is a table like any other (the file is still no image).
    std::vector<std::uint8_t> full = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x13, 0x00};
    full.insert(full.end(), 16, 0x10);
    full.insert(full.end(), 256, 0x00);
    full.insert(full.end(), {0xFF, 0xD9});
    EXPECT_FALSE(ImageFile::Decode(full));

    // A table header cut by the end of the file is read on as zeros by the decoder: a header
    // of which only the first counts are there still counts.
    EXPECT_FALSE(ImageFile::Decode({0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x40, 0x00, 0xFF, 0xFF, 0x10}));

    // The file the fuzzer found is refused; a sound JPEG still decodes.
    const std::string fuzz = std::string(PETPEN_ASSETS_DIR) + "/../fuzz/";
    for (const char* file : {"jpeg-huffman-overflow.jpg", "jpeg-huffman-header-past-the-end.jpg"}) {
        EXPECT_FALSE(ImageFile::Decode(ReadFile(fuzz + "regressions/image/" + file))) << file;
    }
    const auto image = ImageFile::Decode(ReadFile(fuzz + "seeds/image/gradient.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 12);
}

// A small file can describe a huge image; its size is checked before anything is decoded.
TEST(ImageFileTest, RefusesImagesPastTheSizeLimits) {
    const auto wide = ImageFile::Decode(Png(ImageFile::kMaxSide, 1));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, ImageFile::kMaxSide);
    EXPECT_FALSE(ImageFile::Decode(Png(ImageFile::kMaxSide + 1, 1)));
    EXPECT_FALSE(ImageFile::Decode(Png(1, ImageFile::kMaxSide + 1)));
}

} // namespace
} // namespace engine
