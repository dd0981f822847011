/*
 * Decodes the shipped logo and checks its size and two alpha samples, then expects a false result
 * for bytes that hold no image.
 */
#include "engine/resources/ImageFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Resources.h"

namespace engine {
namespace {

TEST(ImageFileTest, DecodesTheShippedLogoToRgbaRows) {
    const auto bytes = Resources::LoadBytes("Sprites/logo");
    ASSERT_TRUE(bytes);
    const auto image = ImageFile::Decode(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 512);
    EXPECT_EQ(image->height, 512);
    ASSERT_EQ(image->rgba.size(), 512u * 512u * 4u);
    EXPECT_EQ(image->rgba[3], 0) << "the corner outside the rounded square is transparent";
    // Rows are 512 pixels of 4 bytes, so row 256, column 256 starts at byte 525312, with its alpha
    // 3 bytes further on.
    const std::size_t centre = (256u * 512u + 256u) * 4u;
    EXPECT_EQ(image->rgba[centre + 3], 255) << "the paw in the middle is opaque";
}

TEST(ImageFileTest, RefusesWhatIsNotAnImage) {
    const std::string text = "not an image at all";
    EXPECT_FALSE(ImageFile::Decode(std::vector<std::uint8_t>(text.begin(), text.end())));
    // Empty input must give the same false result, not a crash.
    EXPECT_FALSE(ImageFile::Decode({}));
    // A PNG signature with nothing after it.
    EXPECT_FALSE(ImageFile::Decode({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
}

} // namespace
} // namespace engine
