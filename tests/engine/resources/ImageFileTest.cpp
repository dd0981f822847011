#include "engine/resources/ImageFile.h"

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
    // Fill bytes before the start of the image do not hide the file from the check.
    jpeg.insert(jpeg.begin(), {0xFF, 0xFF, 0xFF});
    EXPECT_FALSE(ImageFile::Decode(jpeg));

    // The file the fuzzer found is refused; a sound JPEG still decodes.
    const std::string fuzz = std::string(PETPEN_ASSETS_DIR) + "/../fuzz/";
    for (const char* file : {"jpeg-huffman-overflow.jpg", "jpeg-huffman-header-past-the-end.jpg",
                             "jpeg-huffman-after-fill-bytes.jpg"}) {
        EXPECT_FALSE(ImageFile::Decode(ReadFile(fuzz + "regressions/image/" + file))) << file;
    }
    const auto image = ImageFile::Decode(ReadFile(fuzz + "seeds/image/gradient.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 12);
}

} // namespace
} // namespace engine
