#include "engine/resources/ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/Resources.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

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

// A grey JPEG (one component, 8 x 8 blocks, one row of blocks per 8 rows) of a smooth picture.
std::vector<std::uint8_t> GreyJpeg(int width, int height) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grey[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x * 3 + y * 2) & 0xff);
        }
    }
    std::vector<std::uint8_t> jpeg;
    const auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(to)->insert(
            static_cast<std::vector<std::uint8_t>*>(to)->end(), bytes, bytes + size);
    };
    EXPECT_NE(stbi_write_jpg_to_func(append, &jpeg, width, height, 1, grey.data(), 95), 0);
    return jpeg;
}

// A marker inside the entropy-coded data ends it: the decoder used to hand out bits it did not
// have there, its bit count went negative and its next refill shifted by 33 (the sanitizer build
// stops on it). What came before the marker still decodes, the rest reads as zero bits.
TEST(ImageFileTest, AMarkerInsideTheScanEndsItsData) {
    const std::string fuzz = std::string(PETPEN_ASSETS_DIR) + "/../fuzz/";
    EXPECT_FALSE(ImageFile::Decode(ReadFile(fuzz + "regressions/image/jpeg-bits-past-a-marker.jpg")))
        << "the fuzzer's file runs out of data inside a block";

    const int width = 64;
    const int height = 64;
    const auto jpeg = GreyJpeg(width, height);
    const auto whole = ImageFile::Decode(jpeg);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->rgba.size(), static_cast<std::size_t>(width) * height * 4);
    // The scan's data starts after the start-of-scan segment and ends at the end-of-image marker.
    std::size_t sos = 0;
    while (sos + 3 < jpeg.size() && !(jpeg[sos] == 0xFF && jpeg[sos + 1] == 0xDA)) {
        ++sos;
    }
    ASSERT_LT(sos + 3, jpeg.size());
    const std::size_t begin = sos + 2 + ((static_cast<std::size_t>(jpeg[sos + 2]) << 8) | jpeg[sos + 3]);
    const std::size_t end = jpeg.size() - 2;
    ASSERT_LT(begin, end);
    const std::size_t firstRowBytes = static_cast<std::size_t>(width) * 8 * 4;
    // Every cut from half the data on, ended by the end of the image, by a comment segment and
    // by fill bytes before the end.
    const std::vector<std::vector<std::uint8_t>> endings = {
        {0xFF, 0xD9}, {0xFF, 0xFE, 0x00, 0x02, 0xFF, 0xD9}, {0xFF, 0xFF, 0xFF, 0xD9}};
    for (std::size_t cut = begin + (end - begin) / 2; cut < end; ++cut) {
        for (const auto& ending : endings) {
            std::vector<std::uint8_t> cutShort(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
            if (cutShort.back() == 0xFF) {
                cutShort.pop_back(); // a stuffed 0xFF cut from its 0x00 would be a marker of its own
            }
            cutShort.insert(cutShort.end(), ending.begin(), ending.end());
            const auto image = ImageFile::Decode(cutShort);
            ASSERT_TRUE(image) << "cut at " << cut - begin << " of " << end - begin;
            ASSERT_EQ(image->width, width);
            ASSERT_EQ(image->height, height);
            EXPECT_TRUE(std::equal(whole->rgba.begin(),
                                   whole->rgba.begin() + static_cast<std::ptrdiff_t>(firstRowBytes),
                                   image->rgba.begin()))
                << "the first row of blocks comes before the cut " << cut - begin;
        }
    }
}

// A grey JPEG of 8 x 8 blocks made by hand: quantizers of 255, a DC table with one code ("0",
// difference category 15) and an AC table with one code ("0", end of block). Each block's
// difference is the next of diffs (15 bits: 0x7fff is +32767, 0 is -32767). The scan and the
// frame name the tables given (0: the ones defined).
std::vector<std::uint8_t> HandMadeJpeg(int blocksWide, int blocksHigh,
                                       const std::vector<std::uint16_t>& diffs,
                                       std::uint8_t scanTables = 0x00, std::uint8_t quantTable = 0) {
    const int width = blocksWide * 8;
    const int height = blocksHigh * 8;
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    jpeg.insert(jpeg.end(), 64, 255);
    jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, static_cast<std::uint8_t>(height >> 8),
                             static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                             static_cast<std::uint8_t>(width), 0x01, 0x01, 0x11, quantTable});
    for (const std::uint8_t tableClass : {std::uint8_t{0x00}, std::uint8_t{0x10}}) {
        jpeg.insert(jpeg.end(), {0xFF, 0xC4, 0x00, 0x14, tableClass, 0x01});
        jpeg.insert(jpeg.end(), 15, 0x00);
        jpeg.push_back(tableClass == 0 ? 15 : 0x00); // the one symbol
    }
    jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, scanTables, 0x00, 0x3F, 0x00});
    std::uint32_t bits = 0;
    int count = 0;
    const auto put = [&](std::uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            bits = (bits << 1) | ((value >> i) & 1);
            if (++count == 8) {
                jpeg.push_back(static_cast<std::uint8_t>(bits));
                if ((bits & 0xFF) == 0xFF) {
                    jpeg.push_back(0x00);
                }
                bits = 0;
                count = 0;
            }
        }
    };
    for (int block = 0; block < blocksWide * blocksHigh; ++block) {
        put(0, 1);                                     // DC: category 15
        put(diffs[block % diffs.size()] & 0x7fff, 15); // its difference
        put(0, 1);                                     // AC: end of block
    }
    while (count != 0) {
        put(1, 1); // padded with ones
    }
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// The DC value is a running sum of differences: damaged data could push it past what an int
// holds times its quantizer (undefined behaviour; the fuzzer's build stops on it). Sound data
// stays far inside a short; a sum that leaves it is refused.
TEST(ImageFileTest, ADcValueThatRunsAwayIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> diffs;
        bool decodes;
    };
    const Case cases[] = {
        {"up and down to the largest value", {0x7fff, 0x0000}, true},
        {"up by the most a block can say, block after block", {0x7fff}, false},
        {"down by the most, block after block", {0x0000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 272 blocks: 257 of them would take the sum past an int times 255.
        const auto image = ImageFile::Decode(HandMadeJpeg(16, 17, c.diffs));
        ASSERT_EQ(image.has_value(), c.decodes);
        if (image) {
            EXPECT_EQ(image->width, 128);
            EXPECT_EQ(image->height, 136);
        }
    }
}

// A scan may name tables that no segment defined: the decoder used to read whatever the heap held
// there (an index far outside a table, an overflowing product), so the same file gave different
// pictures. They read as zeros now: every block is the same flat grey, whatever came before.
TEST(ImageFileTest, TablesNoSegmentDefinedReadAsZeros) {
    const auto undefined = HandMadeJpeg(4, 4, {0x1234}, 0x11, 1);
    std::optional<ImageFile::Pixels> first;
    for (const std::uint8_t garbage : {std::uint8_t{0xFF}, std::uint8_t{0xA5}, std::uint8_t{0x00}}) {
        {
            // Leave the heap holding garbage where the decoder's state may go next.
            std::vector<std::vector<std::uint8_t>> blocks;
            for (std::size_t size = 1024; size <= 64 * 1024; size *= 2) {
                blocks.emplace_back(size, garbage);
            }
        }
        const auto image = ImageFile::Decode(undefined);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->rgba.size(), 32u * 32u * 4u);
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            ASSERT_EQ(image->rgba[i], image->rgba[0]) << "pixel " << i / 4;
        }
        if (first) {
            EXPECT_EQ(image->rgba, first->rgba);
        } else {
            first = image;
        }
    }
}

// A PNG made of the signature and the given chunks (CRCs are zero: the decoder does not check them).
std::vector<std::uint8_t> Png(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    };
    for (const auto& [type, data] : chunks) {
        be32(static_cast<std::uint32_t>(data.size()));
        png.insert(png.end(), type.begin(), type.end());
        png.insert(png.end(), data.begin(), data.end());
        be32(0);
    }
    return png;
}

std::vector<std::uint8_t> Ihdr(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> data;
    for (const std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            data.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    data.insert(data.end(), {8, 0, 0, 0, 0}); // 8-bit grey, deflate, no interlace
    return data;
}

// A 2 × 1 grey picture (black, white) compressed with zlib: the row's filter byte and its pixels.
const std::vector<std::uint8_t> kTwoPixels = {0x78, 0x01, 0x63, 0x60, 0xf8, 0x0f,
                                              0x00, 0x01, 0x02, 0x01, 0x00};

// An empty IDAT before any data used to reach the decoder, which copied it to a null pointer.
TEST(ImageFileTest, RefusesDataChunksTheDecoderMishandles) {
    const std::string fuzz = std::string(PETPEN_ASSETS_DIR) + "/../fuzz/";
    EXPECT_FALSE(ImageFile::Decode(ReadFile(fuzz + "regressions/image/png-empty-idat-first.png")));
    EXPECT_FALSE(ImageFile::Probe(ReadFile(fuzz + "regressions/image/png-empty-idat-first.png")));

    const auto sound = Png({{"IHDR", Ihdr(2, 1)}, {"IDAT", kTwoPixels}, {"IEND", {}}});
    const auto image = ImageFile::Decode(sound);
    ASSERT_TRUE(image) << "the hand-made picture is a sound PNG";
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));

    EXPECT_FALSE(
        ImageFile::Decode(Png({{"IHDR", Ihdr(2, 1)}, {"IDAT", {}}, {"IDAT", kTwoPixels}, {"IEND", {}}})));
    // A data chunk claiming more bytes than the file has: the decoder would make room for all of
    // them first (the fuzzer's file claims 1.4 GB).
    EXPECT_FALSE(ImageFile::Decode(ReadFile(fuzz + "regressions/image/png-idat-length-past-the-end.png")));
    std::vector<std::uint8_t> claims = Png({{"IHDR", Ihdr(2, 1)}, {"IDAT", kTwoPixels}, {"IEND", {}}});
    claims[33] = 0x40; // the IDAT's length: 0x4000000b
    EXPECT_FALSE(ImageFile::Decode(claims));
    EXPECT_FALSE(ImageFile::Probe(claims));
    // An empty chunk after data is legal and harmless, as are chunks of other kinds before it.
    EXPECT_TRUE(
        ImageFile::Decode(Png({{"IHDR", Ihdr(2, 1)}, {"IDAT", kTwoPixels}, {"IDAT", {}}, {"IEND", {}}})));
    EXPECT_TRUE(ImageFile::Decode(
        Png({{"IHDR", Ihdr(2, 1)}, {"tEXt", {'a', 0, 'b'}}, {"IDAT", kTwoPixels}, {"IEND", {}}})));
}

// Big pictures are refused from their header: a small file may not make the decoder take
// hundreds of megabytes. Probe answers from the header alone.
TEST(ImageFileTest, ProbeReadsTheSizeAndRefusesPicturesOverTheBudget) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        bool fits;
    };
    for (const Case c : {Case{2, 1, true}, Case{4096, 4096, true}, Case{8192, 2048, true},
                         Case{4097, 4096, false}, Case{8192, 8192, false}, Case{1, 0x7fffffff, false}}) {
        // The header alone, with no picture data after it.
        const auto size = ImageFile::Probe(Png({{"IHDR", Ihdr(c.width, c.height)}}));
        ASSERT_EQ(size.has_value(), c.fits) << c.width << " x " << c.height;
        if (size) {
            EXPECT_EQ(size->width, static_cast<int>(c.width));
            EXPECT_EQ(size->height, static_cast<int>(c.height));
        }
    }
    // The header of an 8192 x 8192 picture with data is refused by Decode before any decoding.
    EXPECT_FALSE(ImageFile::Decode(Png({{"IHDR", Ihdr(8192, 8192)}, {"IDAT", kTwoPixels}, {"IEND", {}}})));
    const auto logo = Resources::LoadBytes("Sprites/logo");
    ASSERT_TRUE(logo);
    const auto size = ImageFile::Probe(*logo);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 512);
}

} // namespace
} // namespace engine
