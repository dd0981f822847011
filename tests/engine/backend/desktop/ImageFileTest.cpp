#include "engine/backend/desktop/ImageFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Resources.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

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

std::vector<std::uint8_t> Png(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     128);
    std::vector<std::uint8_t> file;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &file, width, height, 4, pixels.data(), width * 4);
    return file;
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
