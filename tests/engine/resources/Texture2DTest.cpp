/*
 * Checks that a texture is created only for sizes in range, and that loading an encoded picture
 * fills its pixels in the texture's own size and format. The logo serves as the picture; its plain
 * decode, or an RGBA32 texture of the same size, is the reference for the comparisons. A load that
 * fails must keep the old pixels.
 */
#include "engine/resources/Texture2D.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/ImageFile.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Gives an empty buffer when the logo cannot be read, so a test fails at its ASSERT on decoding or
// loading instead of dereferencing an empty optional.
std::vector<std::uint8_t> Logo() {
    const auto bytes = Resources::LoadBytes("Sprites/logo");
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

TEST(Texture2DTest, RefusesSizesNoTextureCanHave) {
    struct Case {
        int width, height;
    };
    // The last case guards the size arithmetic: 2^30 times 2^30 is 2^60, which a 32-bit product
    // would wrap to 0.
    for (const Case c : {Case{0, 10}, Case{10, 0}, Case{-1, 10}, Case{Texture2D::kMaxSide + 1, 1},
                         Case{1, Texture2D::kMaxSide + 1}, Case{1 << 30, 1 << 30}}) {
        EXPECT_FALSE(Texture2D::Create(c.width, c.height, TextureFormat::RGBA32))
            << c.width << " x " << c.height;
    }
    // The limit itself is allowed; at one byte per pixel the row needs exactly kMaxSide bytes.
    const auto edge = Texture2D::Create(Texture2D::kMaxSide, 1, TextureFormat::Alpha8);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->pixels().size(), static_cast<std::size_t>(Texture2D::kMaxSide));
}

TEST(Texture2DTest, TheLogoAtItsOwnSizeKeepsTheDecodedPixels) {
    const std::vector<std::uint8_t> bytes = Logo();
    const auto decoded = ImageFile::Decode(bytes);
    ASSERT_TRUE(decoded);
    auto texture = Texture2D::Create(decoded->width, decoded->height, TextureFormat::RGBA32);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->LoadImage(bytes));
    EXPECT_EQ(texture->pixels(), decoded->rgba);
}

TEST(Texture2DTest, EachFormatKeepsItsChannelsOfTheStretchedPicture) {
    const std::vector<std::uint8_t> bytes = Logo();
    auto rgba = Texture2D::Create(64, 32, TextureFormat::RGBA32);
    auto rgb = Texture2D::Create(64, 32, TextureFormat::RGB24);
    auto alpha = Texture2D::Create(64, 32, TextureFormat::Alpha8);
    ASSERT_TRUE(rgba && rgb && alpha);
    ASSERT_TRUE(rgba->LoadImage(bytes) && rgb->LoadImage(bytes) && alpha->LoadImage(bytes));
    ASSERT_EQ(rgb->pixels().size(), 64u * 32u * 3u);
    ASSERT_EQ(alpha->pixels().size(), 64u * 32u);
    // For pixel 10, RGB bytes 30 to 32 must equal RGBA bytes 40 to 42, and alpha byte 10 must
    // equal RGBA byte 43.
    for (std::size_t p = 0; p < 64u * 32u; ++p) {
        for (std::size_t c = 0; c < 3; ++c) {
            ASSERT_EQ(rgb->pixels()[p * 3 + c], rgba->pixels()[p * 4 + c]) << "pixel " << p;
        }
        ASSERT_EQ(alpha->pixels()[p], rgba->pixels()[p * 4 + 3]) << "pixel " << p;
    }
    // The whole picture is squeezed in: transparent corners, the opaque paw in the middle.
    EXPECT_EQ(alpha->pixels()[0], 0);
    EXPECT_EQ(alpha->pixels()[64u * 32u - 1], 0);
    // Index 1056 is row 16, column 32: the centre of 64 x 32.
    EXPECT_EQ(alpha->pixels()[16u * 64u + 32u], 255);
}

TEST(Texture2DTest, BytesThatAreNoImageLeaveThePixelsAlone) {
    auto texture = Texture2D::Create(4, 4, TextureFormat::RGBA32);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->LoadImage(Logo()));
    const std::vector<std::uint8_t> before = texture->pixels();
    const std::string text = "plain text, no picture";
    EXPECT_FALSE(texture->LoadImage(std::vector<std::uint8_t>(text.begin(), text.end())));
    EXPECT_EQ(texture->pixels(), before);
}

} // namespace
} // namespace engine
