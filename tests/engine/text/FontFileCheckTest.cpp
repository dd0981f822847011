/*
 * Breaks copies of the shipped fonts at chosen bytes and checks that loading refuses them with a
 * message naming the cause, or drops only an optional table. The helpers at the top read and write
 * big-endian numbers and walk the table directory, so a test can find the field it wants to spoil.
 * Most cases then go through Load, which gives null and fills the error text on refusal; some ask
 * FontFileCheck directly to see which parts it accepted. Each damaged font starts from an intact
 * copy, so one fault cannot hide another.
 */
#include "engine/text/FontFileCheck.h"

#include <gtest/gtest.h>

#include "engine/text/FontFace.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector; Shipped turns that into a test failure.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Shipped(const std::string& name) {
    Bytes bytes = ReadFile(std::string(PETPEN_ASSETS_DIR) + "/Font/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

std::unique_ptr<FontFace> Load(const Bytes& bytes, std::string* error = nullptr) {
    return FontFace::Load(FontFile::FromBytes(bytes), 0, "test", error);
}

// Font files store the high byte first: 0x1234 is written as 12 34. There is no bounds check, so
// at + 1 must lie inside the vector.
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<std::uint16_t>(v >> 16));
    Put16(b, at + 2, static_cast<std::uint16_t>(v));
}
std::uint16_t Get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return (static_cast<std::uint32_t>(Get16(b, at)) << 16) | Get16(b, at + 2);
}

// Directory record of a table of a plain (non-collection) font.
std::size_t Record(const Bytes& b, const char* tag) {
    // The table count is at byte 4 and the records start at 12, 16 bytes each: tag, checksum,
    // offset at +8, length at +12. Record 2 is therefore at 12 + 32 = 44.
    const std::uint16_t count = Get16(b, 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + 16 * i;
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at))) {
            return at;
        }
    }
    ADD_FAILURE() << "no table " << tag;
    // The failure is already recorded; the first record's position keeps the caller's arithmetic
    // going.
    return 12;
}
std::size_t TableAt(const Bytes& b, const char* tag) {
    // Offsets in the directory count from the start of the file, not from the directory.
    return Get32(b, Record(b, tag) + 8);
}

// The character map record the reader uses: the last Unicode one.
std::size_t MapRecord(const Bytes& b) {
    const std::size_t cmap = TableAt(b, "cmap");
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < Get16(b, cmap + 2); ++i) {
        // The cmap header is 4 bytes with the record count at +2. Each record has 8 bytes:
        // platform, encoding, and at +4 the offset of the map, counted from the start of cmap.
        const std::size_t at = cmap + 4 + 8 * i;
        const std::uint16_t platform = Get16(b, at);
        const std::uint16_t encoding = Get16(b, at + 2);
        // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the basic plane
        // and 10 all of Unicode. There is no break, so a later match replaces an earlier one.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = at;
        }
    }
    // 0 can stand for "none found" because a record lies at least 4 bytes into its table.
    EXPECT_NE(chosen, 0u);
    return chosen;
}

// The end of the last table.
std::size_t TablesEnd(const Bytes& b) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < Get16(b, 4); ++i) {
        // The largest offset plus length is taken because the directory need not list the tables
        // in file order.
        end = std::max<std::size_t>(end, Get32(b, 12 + 16 * i + 8) + Get32(b, 12 + 16 * i + 12));
    }
    return end;
}

constexpr const char* kShipped[] = {"BALOO-REGULAR.ttf", "NotoSansCJKkr-Black.otf", "NotoSansCJKjp-Black.otf",
                                    "NotoSansCJKsc-Black.otf", "NotoSansCJKtc-Black.otf"};

TEST(FontFileCheckTest, ShippedFontsPassAndDrawTheirGlyphs) {
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        const Bytes bytes = Shipped(name);
        const FontFileCheck::Result check = FontFileCheck::Check(bytes, 0);
        EXPECT_TRUE(check.ok()) << check.error;
        EXPECT_TRUE(check.name);
        const auto face = Load(bytes);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->familyName().empty());
        // Glyph 0 is the one for missing characters, so any other index means that the letter is
        // mapped.
        const int glyph = face->FindGlyph(U'P');
        ASSERT_NE(glyph, 0);
        EXPECT_GT(face->AdvanceUnits(glyph), 0);
        EXPECT_GT(face->Rasterize(glyph, face->ScaleForSize(32)).width, 0);
    }
}

// The two files that used to read past their end: a CFF font cut to 30 000 bytes and a TrueType
// font cut to 2 000.
TEST(FontFileCheckTest, CutFontsAreRefusedWithTheTableThatRunsOut) {
    struct Case {
        const char* name;
        std::size_t size;
        const char* error;
    };
    const Case cases[] = {
        {"NotoSansCJKkr-Black.otf", 30000, "bytes at 0x"},
        {"BALOO-REGULAR.ttf", 2000, "runs past the end of the file (2000 bytes)"},
        {"BALOO-REGULAR.ttf", 11, "too short for a font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Shipped(c.name);
        bytes.resize(c.size);
        std::string error;
        EXPECT_EQ(Load(bytes, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The 11-byte file is shorter than the 12-byte header, so it is refused before any table
        // can be named.
        if (c.size >= 12) {
            EXPECT_NE(error.find("runs past the end of the file (" + std::to_string(c.size) + " bytes)"),
                      std::string::npos)
                << error;
        }
    }
    // The table named is the one that runs out: the CFF outlines of the cut Noto subset.
    Bytes cut = Shipped("NotoSansCJKkr-Black.otf");
    cut.resize(30000);
    std::string error;
    EXPECT_EQ(Load(cut, &error), nullptr);
    // rfind with position 0 can match only at the start, so the message has to begin with this
    // table.
    EXPECT_EQ(error.rfind("table 'CFF ' (", 0), 0u) << error;
}

// Every length of a cut file is either refused or read without a stray read (the sanitizer
// build is what makes this bite).
TEST(FontFileCheckTest, EveryCutOfATrueTypeFileIsSafe) {
    const Bytes full = Shipped("BALOO-REGULAR.ttf");
    int refused = 0;
    int cuts = 0;
    // The loop stops short of the last table's end, so each cut takes bytes from at least one
    // table. It starts with an empty file, and the odd step puts cuts at both even and odd
    // offsets.
    for (std::size_t size = 0; size < TablesEnd(full); size += 37, ++cuts) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        if (const auto face = Load(cut)) {
            // Should a cut font load after all, these calls make it read its map, outlines and
            // kerning under the sanitizer before the count below fails.
            const int glyph = face->FindGlyph(U'a');
            face->Rasterize(glyph, face->ScaleForSize(24));
            face->KernUnits(glyph, face->FindGlyph(U'v'));
        } else {
            ++refused;
        }
    }
    EXPECT_EQ(refused, cuts); // a table that runs out is always refused
}

struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    const char* error; // fragment; empty: the face still loads
};

TEST(FontFileCheckTest, DamagedStructuresAreRefused) {
    // Table fields are reached by their fixed place: glyph count at maxp + 4, metric count at hhea
    // + 34, units per em at head + 18, loca format at head + 50. For a directory record, + 8 is
    // the offset and + 12 the length. The two cases with an empty fragment spoil optional tables,
    // which must not cost the face.
    const Damage damages[] = {
        {"table count past the end", [](Bytes& b) { Put16(b, 4, 0xFFFF); }, "table directory"},
        {"table length past the end", [](Bytes& b) { Put32(b, Record(b, "glyf") + 12, 0x7FFFFFFF); },
         "table 'glyf'"},
        {"table offset past the end", [](Bytes& b) { Put32(b, Record(b, "hmtx") + 8, 0xFFFFFFF0); },
         "table 'hmtx'"},
        {"no character map", [](Bytes& b) { b[Record(b, "cmap")] = 'x'; }, "no 'cmap' table"},
        {"character map offset", [](Bytes& b) { Put32(b, MapRecord(b) + 4, 0x00FFFFFF); }, "character map"},
        {"unsupported character map",
         [](Bytes& b) { Put16(b, TableAt(b, "cmap") + Get32(b, MapRecord(b) + 4), 2); }, "format 2"},
        {"search header past the segments",
         [](Bytes& b) { Put16(b, TableAt(b, "cmap") + Get32(b, MapRecord(b) + 4) + 12, 0xFFFE); },
         "search header"},
        {"glyph count beyond loca", [](Bytes& b) { Put16(b, TableAt(b, "maxp") + 4, 0xFFFF); },
         "shorter than"},
        {"hmtx shorter than the glyphs", [](Bytes& b) { Put32(b, Record(b, "hmtx") + 12, 8); }, "'hmtx'"},
        {"no metrics", [](Bytes& b) { Put16(b, TableAt(b, "hhea") + 34, 0); }, "no horizontal metrics"},
        {"units per em of 0", [](Bytes& b) { Put16(b, TableAt(b, "head") + 18, 0); }, "units per em"},
        {"loca format 7", [](Bytes& b) { Put16(b, TableAt(b, "head") + 50, 7); }, "location format"},
        {"glyph past glyf", [](Bytes& b) { Put16(b, TableAt(b, "loca") + 4, 0xFFFF); }, "outside the 'glyf'"},
        {"contours past the glyph",
         [](Bytes& b) {
             const std::size_t loca = TableAt(b, "loca");
             // Short loca entries are 2 bytes and hold half the offset, so entry 36 is at loca +
             // 72 and its value is doubled.
             const std::size_t glyph = TableAt(b, "glyf") + 2u * Get16(b, loca + 2 * 36); // some letter
             // The first field is the signed contour count. 0x7FFF is 32767, still positive, so
             // the glyph is read as a simple outline with far too many contours and not as a
             // composite.
             Put16(b, glyph, 0x7FFF);
         },
         "glyph 36"},
        {"bad name records", [](Bytes& b) { Put16(b, TableAt(b, "name") + 2, 0xFFFF); }, ""},
        {"bad GPOS lookups", [](Bytes& b) { Put16(b, TableAt(b, "GPOS") + 8, 0xFFF0); }, ""},
    };
    const Bytes good = Shipped("BALOO-REGULAR.ttf");
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        Bytes bytes = good;
        d.apply(bytes);
        std::string error;
        const auto face = Load(bytes, &error);
        if (*d.error == '\0') {
            ASSERT_NE(face, nullptr) << error;
            // Only has to run: the pair is looked up in a face whose optional table may have been
            // left out.
            face->KernUnits(face->FindGlyph(U'A'), face->FindGlyph(U'V'));
        } else {
            EXPECT_EQ(face, nullptr);
            EXPECT_NE(error.find(d.error), std::string::npos) << error;
        }
    }
}

TEST(FontFileCheckTest, UnsafeOptionalTablesAreLeftOutNotTheFace) {
    Bytes bytes = Shipped("BALOO-REGULAR.ttf");
    // Byte 8 of GPOS holds the offset of the lookup list and byte 2 of name the record count; both
    // now point far beyond their tables.
    Put16(bytes, TableAt(bytes, "GPOS") + 8, 0xFFF0);
    Put16(bytes, TableAt(bytes, "name") + 2, 0xFFFF);
    const FontFileCheck::Result check = FontFileCheck::Check(bytes, 0);
    ASSERT_TRUE(check.ok()) << check.error;
    EXPECT_FALSE(check.gpos);
    EXPECT_FALSE(check.name);
    const auto face = Load(bytes);
    ASSERT_NE(face, nullptr);
    // The family name comes from the name table, so without it the face has none but can still map
    // letters.
    EXPECT_EQ(face->familyName(), "");
    EXPECT_NE(face->FindGlyph(U'A'), 0);
}

TEST(FontFileCheckTest, CompositeLoopsAndChainsAreRefused) {
    // Glyph 1 of the shipped font becomes a composite of itself.
    Bytes bytes = Shipped("BALOO-REGULAR.ttf");
    const std::size_t loca = TableAt(bytes, "loca");
    const bool longLoca = Get16(bytes, TableAt(bytes, "head") + 50) == 1;
    // The arithmetic below reads loca as 16-bit half offsets, which holds only for the short
    // format.
    ASSERT_FALSE(longLoca);
    std::size_t target = 0;
    for (std::uint16_t g = 1; g < 100; ++g) {
        // A glyph's length is the gap between neighbouring entries, doubled: entries 50 and 60
        // mean 20 bytes. A composite with one component needs 16: a header of 10, flags 2, glyph
        // index 2 and two offset bytes.
        if (2u * (Get16(bytes, loca + 2u * g + 2) - Get16(bytes, loca + 2u * g)) >= 16) {
            target = g;
            break;
        }
    }
    ASSERT_NE(target, 0u);
    const std::size_t glyph = TableAt(bytes, "glyf") + 2u * Get16(bytes, loca + 2 * target);
    // As a signed number this is -1, and a negative contour count marks a composite.
    Put16(bytes, glyph, 0xFFFF);                                  // composite
    Put16(bytes, glyph + 10, 0x0002);                             // x/y bytes, no more components
    Put16(bytes, glyph + 12, static_cast<std::uint16_t>(target)); // itself
    std::string error;
    EXPECT_EQ(Load(bytes, &error), nullptr);
    EXPECT_NE(error.find("component of itself"), std::string::npos) << error;
}

TEST(FontFileCheckTest, CollectionsAreCheckedFaceByFace) {
    // The header is the tag, version 1.0, a face count of 2 and two face offsets, 20 and
    // 0x7F000000, which makes 20 bytes. The spare zeros are cut off below.
    Bytes ttc = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 20, 0x7F, 0, 0, 0, 0, 0, 0, 0};
    const Bytes font = Shipped("BALOO-REGULAR.ttf");
    // Face 0 at 20 is a copy of the font whose table offsets are moved by 20; face 1 is far away.
    ttc.resize(20);
    ttc.insert(ttc.end(), font.begin(), font.end());
    for (std::size_t i = 0; i < Get16(font, 4); ++i) {
        const std::size_t at = 20 + 12 + 16 * i + 8;
        // Table offsets in a collection count from the start of the whole file, so a table at 300
        // in the font is at 320 here.
        Put32(ttc, at, Get32(ttc, at) + 20);
    }
    // The count covers face 1 although its offset leads nowhere; only Check on that face finds
    // out. Index 2 is beyond the count itself.
    EXPECT_EQ(FontFileCheck::FaceCount(ttc), 2);
    EXPECT_TRUE(FontFileCheck::Check(ttc, 0).ok()) << FontFileCheck::Check(ttc, 0).error;
    EXPECT_NE(FontFileCheck::Check(ttc, 1).error.find("no face 1"), std::string::npos);
    EXPECT_NE(FontFileCheck::Check(ttc, 2).error.find("no face 2"), std::string::npos);

    Bytes huge = ttc;
    // At 4 bytes per offset this needs 2^32 bytes, which would wrap to 0 in 32-bit arithmetic and
    // seem to fit.
    Put32(huge, 8, 0x40000000); // more faces than the file has room for
    EXPECT_EQ(FontFileCheck::FaceCount(huge), 0);
}

TEST(FontFileCheckTest, CffStructuresPastTheTableAreRefused) {
    const Bytes good = Shipped("NotoSansCJKkr-Black.otf");
    // Worked out once on the intact font; the lambdas capture it, and it holds for each copy
    // because the edits move no bytes.
    const std::size_t cff = TableAt(good, "CFF ");
    // Byte 2 of a CFF table is its header size, and the Name INDEX starts right after the header.
    // The last case follows that byte to the INDEX and sets its entry count to 65535, so the
    // offset array alone would need 65536 entries.
    const Damage damages[] = {
        {"header size past the table", [cff](Bytes& b) { b[cff + 2] = 0xFF; }, "CFF"},
        {"table cut short", [](Bytes& b) { Put32(b, Record(b, "CFF ") + 12, 64); }, "CFF"},
        {"name INDEX offsets run out", [cff](Bytes& b) { Put16(b, cff + b[cff + 2], 0xFFFF); }, "CFF"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        Bytes bytes = good;
        d.apply(bytes);
        std::string error;
        EXPECT_EQ(Load(bytes, &error), nullptr);
        EXPECT_NE(error.find(d.error), std::string::npos) << error;
    }
}

TEST(FontFileCheckTest, GlyphIndicesOutsideTheFaceGiveNothing) {
    const auto face = Load(Shipped("BALOO-REGULAR.ttf"));
    ASSERT_NE(face, nullptr);
    // Valid indices run from 0 to glyphCount() - 1, so these are the nearest ones outside on both
    // sides and the largest int, where adding 1 would overflow.
    for (int glyph : {-1, face->glyphCount(), 0x7FFFFFFF}) {
        EXPECT_FALSE(face->HasGlyph(glyph));
        EXPECT_EQ(face->AdvanceUnits(glyph), 0);
        EXPECT_EQ(face->Rasterize(glyph, 1.0f).width, 0);
        EXPECT_EQ(face->KernUnits(glyph, glyph), 0);
    }
    // A size no text uses makes no giant bitmap.
    EXPECT_EQ(face->Rasterize(face->FindGlyph(U'W'), 100.0f).width, 0);
}

} // namespace
} // namespace engine
