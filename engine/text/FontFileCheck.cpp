/*
 * Tests that the table ranges and offsets a font declares lie inside its bytes, and reports the
 * first fault as text. A fresh Checker per call locates the face, stores its tables as byte
 * ranges, then checks the required ones in order; the metric and outline checks depend on the
 * glyph count read before them. A fault there ends the run, while a bad 'kern', 'GPOS' or 'name'
 * table only leaves its flag false. Plain byte reads are unchecked, so a range test has to come
 * before them.
 */
#include "engine/text/FontFileCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Big-endian reads; callers make sure the bytes are there.
class Data {
public:
    // Holds a view and not a copy, so the caller's bytes must outlive the object.
    explicit Data(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint64_t size() const { return m_bytes.size(); }
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        // Subtracting after the first test avoids the sum offset + length, which could wrap. With
        // 100 bytes, offset 90 and length 20 fail because 20 is more than 100 - 90.
        return offset <= size() && length <= size() - offset;
    }
    std::uint8_t U8(std::uint64_t at) const { return m_bytes[at]; }
    std::uint16_t U16(std::uint64_t at) const {
        return static_cast<std::uint16_t>((m_bytes[at] << 8) | m_bytes[at + 1]);
    }
    // Takes the same 16 bits as signed, so 0xFFFF reads as -1. CheckGlyph needs the sign of the
    // contour count.
    std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const {
        return (static_cast<std::uint32_t>(U16(at)) << 16) | U16(at + 2);
    }
    bool Tag(std::uint64_t at, const char* tag) const {
        // Unlike the numeric reads, this one tests its own range and gives false where fewer than
        // four bytes are left.
        return Has(at, 4) && std::equal(tag, tag + 4, m_bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// One table: [begin, end) of the file.
struct Span {
    // Both are file offsets, and begin <= end must hold or the subtractions below wrap.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    std::uint64_t length() const { return end - begin; }
    // `length` bytes at `offset` from the start of the table.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        // The offset here counts from the table, while Data reads take file offsets, so callers
        // add begin before they read.
        return offset <= end - begin && length <= end - begin - offset;
    }
};

std::string Hex(std::uint64_t value) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The body runs once even for 0, which gives "0x0". Digits come out lowest first and go in at
    // the front: 26 yields 'a', then '1', so "0x1a".
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + out;
}

// A match means the file holds one face whose table directory starts at offset 0. FaceCount and
// FaceOffset both build on that.
bool IsSingleFont(const Data& d) {
    if (!d.Has(0, 4)) {
        return false;
    }
    const std::array<std::uint8_t, 4> trueType1{'1', 0, 0, 0};
    const std::array<std::uint8_t, 4> openType1{0, 1, 0, 0};
    const auto is = [&d](const std::array<std::uint8_t, 4>& tag) {
        return d.U8(0) == tag[0] && d.U8(1) == tag[1] && d.U8(2) == tag[2] && d.U8(3) == tag[3];
    };
    return is(trueType1) || is(openType1) || d.Tag(0, "typ1") || d.Tag(0, "OTTO") || d.Tag(0, "true");
}

// The walk of a CFF table, in the order the glyph reader walks it.
class CffWalk {
public:
    // Keeps a reference to the Data, so a walk must not outlive it. Positions given to the public
    // methods are relative to the table; U8 and U16 add its start.
    CffWalk(const Data& d, Span table) : m_d(d), m_t(table) {}

    struct Index {
        std::uint64_t next = 0; // first byte after the INDEX
        std::uint32_t count = 0;
        // Stays 0 for an empty INDEX, whose offsets are empty too, so callers must look at count
        // before they use offsets[0].
        std::uint64_t dataBegin = 0;
        std::vector<std::uint32_t> offsets; // count + 1 offsets, relative to dataBegin - 1
    };

    // An INDEX at `at` (table-relative) that lies wholly inside the table.
    std::optional<Index> ReadIndex(std::uint64_t at) const {
        if (!m_t.Has(at, 2)) {
            return std::nullopt;
        }
        Index index;
        index.count = U16(at);
        // An empty INDEX is only its two count bytes, with no offset size or offsets, so the next
        // structure starts right behind them.
        if (index.count == 0) {
            index.next = at + 2;
            return index;
        }
        if (!m_t.Has(at + 2, 1)) {
            return std::nullopt;
        }
        const unsigned offSize = U8(at + 2);
        // A width of at most 4 bytes also makes sure that an offset fits the 32-bit value built
        // below.
        if (offSize < 1 || offSize > 4) {
            return std::nullopt;
        }
        const std::uint64_t offsetsAt = at + 3;
        // There is one offset more than there are items, as the last one marks the end of the
        // data. Three items with 2-byte offsets take 8 bytes, so the data starts at at + 11.
        const std::uint64_t offsetBytes = (static_cast<std::uint64_t>(index.count) + 1) * offSize;
        if (!m_t.Has(offsetsAt, offsetBytes)) {
            return std::nullopt;
        }
        index.dataBegin = offsetsAt + offsetBytes;
        // Offsets count from 1, so this start value rejects a 0. Refusing any fall keeps the item
        // lengths that callers get by subtraction from wrapping; equal neighbours are allowed and
        // mean an empty item.
        std::uint32_t previous = 1;
        index.offsets.reserve(index.count + 1);
        for (std::uint32_t i = 0; i <= index.count; ++i) {
            std::uint32_t value = 0;
            for (unsigned k = 0; k < offSize; ++k) {
                value = (value << 8) | U8(offsetsAt + i * offSize + k);
            }
            if (value < previous) {
                return std::nullopt;
            }
            previous = value;
            index.offsets.push_back(value);
        }
        // Since offsets count from 1, the last one is the data size plus 1. Offsets 1, 4, 9
        // describe two items of 3 and 5 bytes, 8 in total.
        if (!m_t.Has(index.dataBegin, index.offsets.back() - 1)) {
            return std::nullopt;
        }
        index.next = index.dataBegin + index.offsets.back() - 1;
        return index;
    }

    // The integers before operator `key` in the DICT at [begin, begin + length), read the way the
    // glyph reader reads them (28 is unsigned, reals are skipped).
    std::vector<std::uint32_t> DictInts(std::uint64_t begin, std::uint64_t length, int key, int count) const {
        // Operands stand before their operator, so each round skips the operands, reads the
        // operator, and goes back to decode them only if the key matches. The first match wins and
        // an absent key gives an empty list. The caller must have made sure that the whole range
        // lies in the table, because the reads here are bounded only by end.
        const std::uint64_t end = begin + length;
        std::uint64_t at = begin;
        const auto peek = [&]() -> unsigned { return at < end ? U8(at) : 0u; };
        const auto get = [&]() -> unsigned { return at < end ? U8(at++) : 0u; };
        while (at < end) {
            const std::uint64_t start = at;
            // Bytes from 28 up begin an operand, lower ones are operators. At the end peek gives
            // 0, which stops this loop too.
            while (peek() >= 28) {
                SkipOperand(at, end);
            }
            const std::uint64_t stop = at;
            int op = static_cast<int>(get());
            // 12 announces a two-byte operator. Both bytes are folded into one key, so 12 6
            // becomes 0x106, the form in which CheckCff asks for it.
            if (op == 12) {
                op = static_cast<int>(get()) | 0x100;
            }
            if (op == key) {
                std::vector<std::uint32_t> out;
                std::uint64_t p = start;
                // Fewer operands than count give a shorter list, so a caller that needs two values
                // has to test the size.
                while (p < stop && static_cast<int>(out.size()) < count) {
                    out.push_back(Int(p, stop));
                }
                return out;
            }
        }
        return {};
    }

    std::uint16_t U16(std::uint64_t at) const { return m_d.U16(m_t.begin + at); }
    std::uint8_t U8(std::uint64_t at) const { return m_d.U8(m_t.begin + at); }
    const Span& table() const { return m_t; }

private:
    // Decodes one operand and moves at past it; bytes missing at the end count as 0. Negative
    // numbers wrap, so -1 comes back as 0xFFFFFFFF and, used as an offset, is a very distant one
    // for the range tests.
    std::uint32_t Int(std::uint64_t& at, std::uint64_t end) const {
        const auto get = [&]() -> std::uint32_t { return at < end ? U8(at++) : 0u; };
        const std::uint32_t b0 = get();
        if (b0 >= 32 && b0 <= 246) {
            // One byte covers -107 to 107: 139 gives 0 and 239 gives 100.
            return b0 - 139;
        }
        if (b0 >= 247 && b0 <= 250) {
            // Two bytes cover 108 to 1131: 247 0 gives 108, and 250 255 gives 3 * 256 + 255 + 108
            // = 1131.
            return (b0 - 247) * 256 + get() + 108;
        }
        if (b0 >= 251 && b0 <= 254) {
            // The mirror range, -108 to -1131: 251 0 gives -108. The arithmetic is done signed and
            // converted at the end.
            return static_cast<std::uint32_t>(-static_cast<std::int32_t>(b0 - 251) * 256 -
                                              static_cast<std::int32_t>(get()) - 108);
        }
        if (b0 == 28) {
            const std::uint32_t hi = get();
            return (hi << 8) | get();
        }
        if (b0 == 29) {
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i) {
                v = (v << 8) | get();
            }
            return v;
        }
        return 0;
    }

    void SkipOperand(std::uint64_t& at, std::uint64_t end) const {
        // A real number is a run of 4-bit digits closed by a nibble of 15 in either half of a
        // byte, so only a scan finds its length. For other operands Int moves the position and its
        // value is dropped.
        if (U8(at) == 30) {
            ++at;
            while (at < end) {
                const unsigned v = U8(at++);
                if ((v & 0xF) == 0xF || (v >> 4) == 0xF) {
                    break;
                }
            }
        } else {
            Int(at, end);
        }
    }

    const Data& m_d;
    Span m_t;
};

class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> bytes) : m_d(bytes), m_all(bytes) {}

    // Check fills the result as it goes, so after an error everything except the message is reset
    // and the caller never gets a partly filled result.
    FontFileCheck::Result Run(int index) {
        FontFileCheck::Result result;
        result.error = Check(index, result);
        if (!result.error.empty()) {
            result = FontFileCheck::Result{result.error};
        }
        return result;
    }

private:
    // An empty string means success, here and in the other checks that return one.
    std::string Check(int index, FontFileCheck::Result& r) {
        if (m_d.size() < 12) {
            return "too short for a font (" + std::to_string(m_d.size()) + " bytes)";
        }
        const std::int64_t start = FontFileCheck::FaceOffset(m_all, index);
        if (start < 0) {
            return "no face " + std::to_string(index) + " in the file";
        }
        if (std::string e = ReadDirectory(static_cast<std::uint64_t>(start)); !e.empty()) {
            return e;
        }
        // Once these tags are known to be present, operator[] below finds them; for an absent tag
        // it would insert an empty Span.
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp"}) {
            if (!m_tables.count(tag)) {
                return std::string("no '") + tag + "' table";
            }
        }
        const Span head = m_tables["head"];
        const Span hhea = m_tables["hhea"];
        const Span maxp = m_tables["maxp"];
        // These lengths cover the fixed fields read without further tests: bytes 18 and 50 of
        // 'head', 34 of 'hhea' and 4 of 'maxp'.
        if (head.length() < 54 || hhea.length() < 36 || maxp.length() < 6) {
            return "a 'head', 'hhea' or 'maxp' table is too short";
        }
        const std::uint16_t unitsPerEm = m_d.U16(head.begin + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384) {
            return "units per em " + std::to_string(unitsPerEm) + " is out of range";
        }
        // Must be set before the metric and glyph checks, which size their tables by it. Being a
        // 16-bit field, it is at most 65535.
        m_glyphs = m_d.U16(maxp.begin + 4);
        if (m_glyphs == 0) {
            return "no glyphs";
        }
        if (std::string e = CheckMetrics(hhea, m_tables["hmtx"]); !e.empty()) {
            return e;
        }
        if (std::string e = CheckCharacterMap(m_tables["cmap"]); !e.empty()) {
            return e;
        }
        r.glyphCount = m_glyphs;
        // 'glyf' takes precedence when a font has both outline tables, and the CFF fields of the
        // result are then left alone.
        if (m_tables.count("glyf")) {
            if (!m_tables.count("loca")) {
                return "a 'glyf' table without 'loca'";
            }
            if (std::string e = CheckGlyphs(m_d.U16(head.begin + 50)); !e.empty()) {
                return e;
            }
        } else if (m_tables.count("CFF ")) {
            const Span cff = m_tables["CFF "];
            std::uint32_t charStrings = 0;
            if (std::string e = CheckCff(cff, charStrings); !e.empty()) {
                return "CFF: " + e;
            }
            r.cff = true;
            // The casts lose nothing, since the directory stores both offset and length in 32
            // bits.
            r.cffOffset = static_cast<std::uint32_t>(cff.begin);
            r.cffLength = static_cast<std::uint32_t>(cff.length());
            // The smaller count wins, so that an index below it has both a metric and a
            // charstring. With 500 glyphs in 'maxp' and 480 charstrings the result is 480.
            r.glyphCount = std::min<int>(m_glyphs, static_cast<int>(charStrings));
        } else {
            return "no outlines (neither 'glyf' nor 'CFF ')";
        }
        r.kern = m_tables.count("kern") && KernUsable(m_tables["kern"]);
        r.gpos = m_tables.count("GPOS") && GposUsable(m_tables["GPOS"]);
        r.name = m_tables.count("name") && NameUsable(m_tables["name"]);
        return {};
    }

    // Fills m_tables from the 16-byte records behind the 12-byte header. Table offsets count from
    // the start of the file, even for a face inside a collection, so start is not added to them.
    // One record out of range fails the face, whether or not a later check uses that table.
    std::string ReadDirectory(std::uint64_t start) {
        if (!m_d.Has(start, 12)) {
            return "the table directory at " + Hex(start) + " is past the end of the file";
        }
        const std::uint16_t count = m_d.U16(start + 4);
        if (!m_d.Has(start + 12, static_cast<std::uint64_t>(count) * 16)) {
            return "the table directory (" + std::to_string(count) + " tables) runs past the end of the file";
        }
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t record = start + 12 + 16ull * i;
            const std::uint32_t offset = m_d.U32(record + 8);
            const std::uint32_t length = m_d.U32(record + 12);
            std::string tag;
            for (int k = 0; k < 4; ++k) {
                const char c = static_cast<char>(m_d.U8(record + k));
                // Bytes outside printable ASCII become '?', so the tag can go into a message.
                // Where char is signed, bytes from 0x80 up are negative and fail the first test;
                // where it is unsigned, the second one catches them.
                tag.push_back(c >= 0x20 && c < 0x7F ? c : '?');
            }
            if (!m_d.Has(offset, length)) {
                return "table '" + tag + "' (" + std::to_string(length) + " bytes at " + Hex(offset) +
                       ") runs past the end of the file (" + std::to_string(m_d.size()) + " bytes)";
            }
            m_tables.emplace(tag,
                             Span{offset, static_cast<std::uint64_t>(offset) + length}); // first one wins
        }
        return {};
    }

    std::string CheckMetrics(const Span& hhea, const Span& hmtx) const {
        const std::uint32_t longMetrics = m_d.U16(hhea.begin + 34);
        if (longMetrics == 0) {
            return "no horizontal metrics";
        }
        // The first longMetrics glyphs have 4-byte entries and the rest only a 2-byte bearing.
        // With 100 glyphs and 40 long entries that is 160 + 120 = 280 bytes; with 120 long entries
        // only the 100 in use are required, 400 bytes.
        const std::uint64_t full = std::min<std::uint32_t>(longMetrics, m_glyphs);
        const std::uint64_t bearings = m_glyphs > longMetrics ? m_glyphs - longMetrics : 0;
        if (!hmtx.Has(0, full * 4 + bearings * 2)) {
            return "the 'hmtx' table is shorter than its " + std::to_string(m_glyphs) + " glyphs";
        }
        return {};
    }

    // Picks one subtable and checks that the arrays of its format stay inside the table. Subtables
    // that are passed over are not examined, so a fault in one of them does not reject the font.
    std::string CheckCharacterMap(const Span& cmap) const {
        if (!cmap.Has(0, 4)) {
            return "the 'cmap' table is too short";
        }
        const std::uint16_t records = m_d.U16(cmap.begin + 2);
        if (!cmap.Has(4, 8ull * records)) {
            return "the 'cmap' records run past the table";
        }
        // The last Unicode record is the one the glyph reader keeps.
        std::optional<std::uint32_t> chosen;
        for (std::uint16_t i = 0; i < records; ++i) {
            const std::uint64_t record = cmap.begin + 4 + 8ull * i;
            const std::uint16_t platform = m_d.U16(record);
            const std::uint16_t encoding = m_d.U16(record + 2);
            // A later match replaces an earlier one: records (0,3), (3,1), (1,0) in this order
            // leave (3,1) chosen.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                chosen = m_d.U32(record + 4);
            }
        }
        if (!chosen) {
            return "no Unicode character map";
        }
        const std::uint64_t sub = *chosen;
        const auto past = [](const std::string& format) {
            return "character map (format " + format + ") runs past the 'cmap' table";
        };
        if (!cmap.Has(sub, 2)) {
            // The format field itself is out of range, so there is no number to name.
            return past("?");
        }
        const std::uint16_t format = m_d.U16(cmap.begin + sub);
        const std::uint64_t at = cmap.begin + sub;
        switch (format) {
        case 0: {
            // The first test makes the length field at +2 readable; the second holds the subtable
            // to the length it declares.
            if (!cmap.Has(sub, 4) || !cmap.Has(sub, m_d.U16(at + 2))) {
                return past("0");
            }
            return {};
        }
        case 6: {
            // The entry count is at +8 and 16-bit glyph numbers follow the 10-byte header, so 100
            // entries need 210 bytes from the start of the subtable.
            if (!cmap.Has(sub, 10) || !cmap.Has(sub + 10, 2ull * m_d.U16(at + 8))) {
                return past("6");
            }
            return {};
        }
        case 4:
            return CheckSegmentMap(cmap, sub);
        case 12:
        case 13: {
            // Groups of 12 bytes follow a 16-byte header. Their 32-bit count is multiplied in 64
            // bits, so a huge count fails the test and does not wrap to a small size.
            if (!cmap.Has(sub, 16) || !cmap.Has(sub + 16, 12ull * m_d.U32(at + 12))) {
                return past(std::to_string(format));
            }
            return {};
        }
        default:
            return "character map format " + std::to_string(format) + " is not supported";
        }
    }

    // Format 4: the binary search follows the header's own search fields, so bound where they lead.
    std::string CheckSegmentMap(const Span& cmap, std::uint64_t sub) const {
        const std::uint64_t at = cmap.begin + sub;
        if (!cmap.Has(sub, 14)) {
            return "character map (format 4) runs past the 'cmap' table";
        }
        // The header stores this, the search range and the range shift as byte sizes of 2-byte
        // entries, hence the halving. The entry selector is already a number of steps.
        const std::uint32_t segments = m_d.U16(at + 6) >> 1;
        const std::uint32_t searchRange = m_d.U16(at + 8) >> 1;
        const std::uint32_t entrySelector = m_d.U16(at + 10);
        const std::uint32_t rangeShift = m_d.U16(at + 12) >> 1;
        // Four arrays of 2-byte entries, plus 2 bytes between the first and the second, make 8 *
        // segments + 2. Ten segments take 82 bytes after the 14-byte header.
        if (segments == 0 || !cmap.Has(sub + 14, 8ull * segments + 2)) {
            return "character map (format 4) runs past the 'cmap' table";
        }
        if (entrySelector > 16) {
            return "character map (format 4) has a broken search header";
        }
        std::uint64_t reach = rangeShift == 0 ? 0 : rangeShift - 1; // farthest start of the search
        std::uint32_t range = searchRange;
        for (std::uint32_t i = 0; i < entrySelector; ++i) {
            range >>= 1;
            reach += range;
        }
        // The search reads entry `rangeShift`, then entries up to `reach`, and picks `reach + 1` at most.
        if (std::max<std::uint64_t>(rangeShift, reach + 1) >= segments) {
            return "character map (format 4) has a broken search header";
        }
        const std::uint64_t ends = at + 14;
        // The 2 extra bytes separate the end codes from the start codes. The deltas lie between
        // the start codes and the range offsets and need no check, so the next line steps over
        // both arrays at once.
        const std::uint64_t starts = ends + 2ull * segments + 2;
        const std::uint64_t rangeOffsets = starts + 4ull * segments;
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint16_t last = m_d.U16(ends + 2ull * s);
            const std::uint16_t first = m_d.U16(starts + 2ull * s);
            const std::uint16_t rangeOffset = m_d.U16(rangeOffsets + 2ull * s);
            // A range offset of 0 means the segment uses no glyph list, and a segment that starts
            // after its end holds no character, so neither has anything to bound.
            if (rangeOffset == 0 || first > last) {
                continue;
            }
            // A range offset counts from its own slot: for segment 2 with value 20 the list starts
            // 4 + 20 = 24 bytes after rangeOffsets. Characters 65 to 90 then need 26 entries, or
            // 52 bytes.
            const std::uint64_t glyphs = rangeOffsets + 2ull * s + rangeOffset;
            if (glyphs < cmap.begin || !cmap.Has(glyphs - cmap.begin, 2ull * (last - first + 1u))) {
                return "character map (format 4) segment " + std::to_string(s) + " points past the table";
            }
        }
        return {};
    }

    // Checks the outline data glyph by glyph and collects the components of each. Loops can be
    // looked for only after the last glyph, because a component may have a higher number than the
    // glyph that uses it.
    std::string CheckGlyphs(std::uint16_t locFormat) {
        const Span loca = m_tables["loca"];
        const Span glyf = m_tables["glyf"];
        if (locFormat > 1) {
            return "glyph location format " + std::to_string(locFormat) + " is unknown";
        }
        const std::uint64_t entry = locFormat == 0 ? 2 : 4;
        // A glyph ends where the next one begins, so there is one entry more than there are
        // glyphs: 100 glyphs need 202 bytes in the short format and 404 in the long one.
        if (!loca.Has(0, (static_cast<std::uint64_t>(m_glyphs) + 1) * entry)) {
            return "the 'loca' table is shorter than its " + std::to_string(m_glyphs) + " glyphs";
        }
        const auto location = [&](std::uint32_t g) -> std::uint64_t {
            // Short entries hold half the byte offset, so a stored 300 means byte 600.
            return locFormat == 0 ? 2ull * m_d.U16(loca.begin + 2ull * g) : m_d.U32(loca.begin + 4ull * g);
        };
        std::vector<std::vector<std::uint16_t>> parts(m_glyphs);
        for (std::uint32_t g = 0; g < m_glyphs; ++g) {
            const std::uint64_t begin = location(g);
            const std::uint64_t end = location(g + 1);
            if (begin > end || end > glyf.length()) {
                return "glyph " + std::to_string(g) + " lies outside the 'glyf' table";
            }
            // Equal offsets mean a glyph with no outline. It has no header to read, and its parts
            // list stays empty as for a simple glyph.
            if (begin == end) {
                continue;
            }
            const Span glyph{glyf.begin + begin, glyf.begin + end};
            if (std::string e = CheckGlyph(glyph, parts[g]); !e.empty()) {
                return "glyph " + std::to_string(g) + ": " + e;
            }
        }
        return CheckComposites(parts);
    }

    std::string CheckGlyph(const Span& glyph, std::vector<std::uint16_t>& parts) const {
        if (glyph.length() < 10) {
            return "shorter than its header";
        }
        // The sign selects the layout: positive for contours, negative for components. With 0
        // nothing after the header is checked.
        const std::int16_t contours = m_d.S16(glyph.begin);
        if (contours > 0) {
            return CheckSimpleGlyph(glyph, static_cast<std::uint32_t>(contours));
        }
        if (contours < 0) {
            return CheckCompositeGlyph(glyph, parts);
        }
        return {};
    }

    // Walks the parts in file order: contour ends, instructions, flags, coordinates. The size of
    // each depends on what came before, so the position, relative to the glyph, is built up and
    // tested on the way.
    std::string CheckSimpleGlyph(const Span& glyph, std::uint32_t contours) const {
        const std::string past = "its points run past its end";
        if (!glyph.Has(10, 2ull * contours + 2)) {
            return past;
        }
        std::uint32_t previous = 0;
        std::vector<std::uint32_t> ends(contours);
        for (std::uint32_t c = 0; c < contours; ++c) {
            ends[c] = m_d.U16(glyph.begin + 10 + 2ull * c);
            // Strictly rising ends give every contour at least one point and make the last end the
            // highest point number, from which the point count follows.
            if (c > 0 && ends[c] <= previous) {
                return "its contour ends do not rise";
            }
            previous = ends[c];
        }
        const std::uint32_t points = ends.back() + 1;
        const std::uint64_t instructions = m_d.U16(glyph.begin + 10 + 2ull * contours);
        // The instructions are stepped over without a test of their own. If they run past the
        // glyph, the read of the first flag fails its range test.
        std::uint64_t at = 10 + 2ull * contours + 2 + instructions;
        std::vector<std::uint8_t> flags(points);
        std::uint8_t flag = 0;
        unsigned repeat = 0;
        for (std::uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (!glyph.Has(at, 1)) {
                    return past;
                }
                flag = m_d.U8(glyph.begin + at++);
                if (flag & 8) {
                    if (!glyph.Has(at, 1)) {
                        return past;
                    }
                    // The extra byte says how many further points share the flag: flag 9 followed
                    // by 3 covers four points. A repeat that goes beyond the last point is cut off
                    // by the loop.
                    repeat = m_d.U8(glyph.begin + at++);
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        std::uint64_t coordinates = 0;
        for (const std::uint8_t f : flags) {
            // A coordinate takes 1 byte if its short bit is set (2 for x, 4 for y), none if only
            // its other bit is set (16 or 32), and 2 bytes otherwise. Flag 0x01 adds 4 bytes in
            // all, 0x37 adds 2 and 0x31 adds none.
            coordinates += (f & 2) ? 1 : ((f & 16) ? 0 : 2);
            coordinates += (f & 4) ? 1 : ((f & 32) ? 0 : 2);
        }
        if (!glyph.Has(at, coordinates)) {
            return past;
        }
        // A lone off-curve point as a contour makes the reader look one point past the contour.
        for (std::uint32_t c = 0; c < contours; ++c) {
            // A contour starts right after the end of the one before. With ends 3 and 4, the
            // second contour is point 4 alone.
            const std::uint32_t first = c == 0 ? 0 : ends[c - 1] + 1;
            if (first == ends[c] && (flags[first] & 1) == 0) {
                return "a contour of one off-curve point";
            }
        }
        return {};
    }

    // Walks the component records until one lacks the flag 1 << 5. The component numbers are
    // compared with the glyph count here, which lets CheckComposites use them as indexes without a
    // test.
    std::string CheckCompositeGlyph(const Span& glyph, std::vector<std::uint16_t>& parts) const {
        const std::string past = "its components run past its end";
        std::uint64_t at = 10;
        bool more = true;
        while (more) {
            if (!glyph.Has(at, 4)) {
                return past;
            }
            const std::uint16_t flags = m_d.U16(glyph.begin + at);
            const std::uint16_t part = m_d.U16(glyph.begin + at + 2);
            at += 4;
            // Read as the glyph reader reads it: offsets only when flag 2 says they are x/y.
            if (flags & 2) {
                // Offsets are two 16-bit values with flag 1 and two bytes without it. Flags 0x23
                // thus make a record of 4 + 4 = 8 bytes with another one behind it.
                at += (flags & 1) ? 4 : 2;
            }
            // A record carries at most one transform: a single scale in 2 bytes, separate x and y
            // scales in 4, or a 2x2 matrix in 8. The first flag set in this order decides.
            if (flags & (1 << 3)) {
                at += 2;
            } else if (flags & (1 << 6)) {
                at += 4;
            } else if (flags & (1 << 7)) {
                at += 8;
            }
            // Tests the whole length so far, which brings in the optional fields that were just
            // stepped over.
            if (!glyph.Has(0, at)) {
                return past;
            }
            if (part >= m_glyphs) {
                return "a component names glyph " + std::to_string(part) + " of " + std::to_string(m_glyphs);
            }
            parts.push_back(part);
            more = (flags & (1 << 5)) != 0;
            if (parts.size() > 0xFFFF) {
                return "too many components";
            }
        }
        return {};
    }

    // Composites are drawn by following their parts; a loop or a long chain would run the stack out.
    std::string CheckComposites(const std::vector<std::vector<std::uint16_t>>& parts) const {
        // A depth-first walk with its own stack, so deep nesting costs no recursion here. Heights
        // are kept, so a part shared by many composites is walked once. If glyph 3 uses 1, and
        // glyph 5 uses 3 and 4, the simple glyphs get height 1, glyph 3 gets 2 and glyph 5 gets 3.
        std::vector<int> depth(parts.size(), 0); // 0: not seen, -1: on the path, n: height
        for (std::size_t root = 0; root < parts.size(); ++root) {
            if (parts[root].empty() || depth[root] != 0) {
                continue;
            }
            struct Frame {
                std::size_t glyph;
                std::size_t next;
            };
            std::vector<Frame> path{{root, 0}};
            depth[root] = -1;
            while (!path.empty()) {
                // A push_back below can invalidate this reference, so the loop must go round again
                // before top is used.
                Frame& top = path.back();
                if (top.next < parts[top.glyph].size()) {
                    const std::size_t child = parts[top.glyph][top.next++];
                    // Only a glyph still open on the path closes a loop. Meeting a finished part
                    // again is fine, as its height is positive by then.
                    if (depth[child] == -1) {
                        return "glyph " + std::to_string(child) + " is a component of itself";
                    }
                    if (depth[child] == 0) {
                        if (parts[child].empty()) {
                            depth[child] = 1;
                        } else {
                            // Keeps the path from growing beyond the limit. The height test
                            // further down is still needed, because a part finished earlier is not
                            // pushed again and its stored height may carry the chain over.
                            if (path.size() >= FontFileCheck::kMaxCompositeDepth) {
                                return "composite glyphs nest deeper than " +
                                       std::to_string(FontFileCheck::kMaxCompositeDepth);
                            }
                            depth[child] = -1;
                            path.push_back({child, 0});
                        }
                    }
                    continue;
                }
                // By now each part is finished and has a positive height, so no 0 or -1 enters the
                // maximum.
                int height = 1;
                for (const std::uint16_t child : parts[top.glyph]) {
                    height = std::max(height, depth[child] + 1);
                }
                if (height > FontFileCheck::kMaxCompositeDepth) {
                    return "composite glyphs nest deeper than " +
                           std::to_string(FontFileCheck::kMaxCompositeDepth);
                }
                depth[top.glyph] = height;
                path.pop_back();
            }
        }
        return {};
    }

    // Reads the INDEXes that follow one another after the header, then goes by the offsets in the
    // first top DICT to the private data and the charstrings. The count is written only on
    // success.
    std::string CheckCff(const Span& table, std::uint32_t& charStringCount) const {
        const CffWalk cff(m_d, table);
        if (!table.Has(0, 4)) {
            return "the table is too short";
        }
        const std::uint64_t headerSize = cff.U8(2);
        // The header states its own size, so the name INDEX is looked for there and not at a fixed
        // position.
        const auto names = cff.ReadIndex(headerSize);
        if (!names) {
            return "the name INDEX runs past the table";
        }
        const auto topDicts = cff.ReadIndex(names->next);
        if (!topDicts || topDicts->count == 0) {
            return "no top DICT";
        }
        const auto strings = cff.ReadIndex(topDicts->next);
        if (!strings) {
            return "the string INDEX runs past the table";
        }
        if (!cff.ReadIndex(strings->next)) {
            return "the global subroutines run past the table";
        }
        // Item i runs from offsets[i] to offsets[i + 1], counted from dataBegin - 1. With
        // dataBegin 40 and offsets 1 and 30, the DICT is 29 bytes at 40. A count of at least 1
        // guarantees that both offsets exist.
        const std::uint64_t topBegin = topDicts->dataBegin + topDicts->offsets[0] - 1;
        const std::uint64_t topLength = topDicts->offsets[1] - topDicts->offsets[0];
        const auto one = [&](int key, std::uint32_t fallback) {
            const auto ints = cff.DictInts(topBegin, topLength, key, 1);
            return ints.empty() ? fallback : ints[0];
        };
        // A fallback stands in for an absent key: the charstring type is then 2, and 0 marks an
        // offset that was not given.
        const std::uint32_t charStrings = one(17, 0);
        const std::uint32_t type = one(0x100 | 6, 2);
        const std::uint32_t fdArray = one(0x100 | 36, 0);
        const std::uint32_t fdSelect = one(0x100 | 37, 0);
        if (type != 2) {
            return "charstring type " + std::to_string(type) + " is not supported";
        }
        if (charStrings == 0) {
            return "no CharStrings";
        }
        if (std::string e = CheckPrivate(cff, topBegin, topLength); !e.empty()) {
            return e;
        }
        // With an FDArray, each font DICT in it can name a private DICT of its own, so each gets
        // the same check as the top DICT.
        if (fdArray != 0) {
            if (fdSelect == 0 || !table.Has(fdSelect, 1)) {
                return "the FDSelect runs past the table";
            }
            const auto dicts = cff.ReadIndex(fdArray);
            if (!dicts) {
                return "the FDArray runs past the table";
            }
            for (std::uint32_t i = 0; i < dicts->count; ++i) {
                const std::uint64_t begin = dicts->dataBegin + dicts->offsets[i] - 1;
                if (std::string e = CheckPrivate(cff, begin, dicts->offsets[i + 1] - dicts->offsets[i]);
                    !e.empty()) {
                    return e;
                }
            }
        }
        const auto glyphs = cff.ReadIndex(charStrings);
        if (!glyphs || glyphs->count == 0) {
            return "the CharStrings run past the table";
        }
        charStringCount = glyphs->count;
        return {};
    }

    // The private DICT a font DICT names, and its local subroutines.
    static std::string CheckPrivate(const CffWalk& cff, std::uint64_t dictBegin, std::uint64_t dictLength) {
        // Key 18 holds the size first and the offset second. If either is missing or 0 there is no
        // private data to bound, and that counts as success.
        const auto where = cff.DictInts(dictBegin, dictLength, 18, 2);
        if (where.size() < 2 || where[0] == 0 || where[1] == 0) {
            return {};
        }
        const std::uint64_t size = where[0];
        const std::uint64_t offset = where[1];
        if (!cff.table().Has(offset, size)) {
            return "a private DICT runs past the table";
        }
        const auto subrs = cff.DictInts(offset, size, 19, 1);
        if (subrs.empty() || subrs[0] == 0) {
            return {};
        }
        // This offset counts from the private DICT, not from the table: a DICT at 1000 with the
        // value 60 puts the INDEX at 1060. The 64-bit sum cannot wrap.
        if (!cff.ReadIndex(offset + subrs[0])) {
            return "local subroutines run past the table";
        }
        return {};
    }

    // True says that the checked data fits, not that there is any kerning. Only the first subtable
    // is looked at.
    bool KernUsable(const Span& kern) const {
        if (!kern.Has(0, 4)) {
            return false;
        }
        if (m_d.U16(kern.begin + 2) < 1) {
            return true; // no subtable: nothing is read
        }
        if (!kern.Has(0, 12)) {
            return false;
        }
        if (m_d.U16(kern.begin + 8) != 1) {
            return true;
        }
        // Pairs are 6 bytes each and begin at byte 18, so 50 pairs need a table of 318 bytes.
        return kern.Has(18, 6ull * m_d.U16(kern.begin + 10));
    }

    // Highest index a coverage table can give, -1 when it gives none; nullopt when it is broken.
    std::optional<std::int64_t> CoverageReach(const Span& gpos, std::uint64_t at) const {
        if (!gpos.Has(at, 2)) {
            return std::nullopt;
        }
        const std::uint16_t format = m_d.U16(gpos.begin + at);
        // No index can come from an unknown format, so the caller treats the subtable as covering
        // no glyph.
        if (format != 1 && format != 2) {
            return -1;
        }
        if (!gpos.Has(at, 4)) {
            return std::nullopt;
        }
        const std::uint16_t count = m_d.U16(gpos.begin + at + 2);
        if (format == 1) {
            // A glyph's place in the list is its coverage index, so 20 glyphs reach 19 and an
            // empty list gives -1.
            return gpos.Has(at + 4, 2ull * count) ? std::optional<std::int64_t>(count - 1) : std::nullopt;
        }
        if (!gpos.Has(at + 4, 6ull * count)) {
            return std::nullopt;
        }
        std::int64_t reach = -1;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t range = gpos.begin + at + 4 + 6ull * i;
            const std::uint16_t first = m_d.U16(range);
            const std::uint16_t last = m_d.U16(range + 2);
            if (last >= first) {
                // A range gives the index of its first glyph and counts up from there: glyphs 10
                // to 14 starting at 3 reach 3 + 4 = 7. The maximum is taken because the ranges are
                // not required to be in order.
                reach = std::max<std::int64_t>(reach, m_d.U16(range + 4) + (last - first));
            }
        }
        return reach;
    }

    // Format 1 has 2 bytes per glyph after a 6-byte header, format 2 has 6 bytes per range after a
    // 4-byte one. Any other format passes without a look at its contents.
    bool ClassDefUsable(const Span& gpos, std::uint64_t at) const {
        if (!gpos.Has(at, 2)) {
            return false;
        }
        const std::uint16_t format = m_d.U16(gpos.begin + at);
        if (format == 1) {
            return gpos.Has(at, 6) && gpos.Has(at + 6, 2ull * m_d.U16(gpos.begin + at + 4));
        }
        if (format == 2) {
            return gpos.Has(at, 4) && gpos.Has(at + 4, 6ull * m_d.U16(gpos.begin + at + 2));
        }
        return true;
    }

    // Only pair adjustments (lookup type 2) are searched for kerning; everything they can reach
    // must lie in the table.
    bool GposUsable(const Span& gpos) const {
        if (!gpos.Has(0, 10)) {
            return false;
        }
        if (m_d.U16(gpos.begin) != 1 || m_d.U16(gpos.begin + 2) != 0) {
            return true; // other versions are not read
        }
        // Offsets nest: the list counts from the table, a lookup from the list and a subtable from
        // its lookup. Each step adds at most 65535 to a 64-bit position, so the sums cannot wrap.
        const std::uint64_t list = m_d.U16(gpos.begin + 8);
        if (!gpos.Has(list, 2)) {
            return false;
        }
        const std::uint16_t lookups = m_d.U16(gpos.begin + list);
        if (!gpos.Has(list + 2, 2ull * lookups)) {
            return false;
        }
        for (std::uint16_t i = 0; i < lookups; ++i) {
            const std::uint64_t lookup = list + m_d.U16(gpos.begin + list + 2 + 2ull * i);
            if (!gpos.Has(lookup, 6)) {
                return false;
            }
            if (m_d.U16(gpos.begin + lookup) != 2) {
                continue;
            }
            const std::uint16_t subtables = m_d.U16(gpos.begin + lookup + 4);
            if (!gpos.Has(lookup + 6, 2ull * subtables)) {
                return false;
            }
            for (std::uint16_t s = 0; s < subtables; ++s) {
                const std::uint64_t sub = lookup + m_d.U16(gpos.begin + lookup + 6 + 2ull * s);
                if (!PairAdjustmentUsable(gpos, sub)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool PairAdjustmentUsable(const Span& gpos, std::uint64_t sub) const {
        if (!gpos.Has(sub, 4)) {
            return false;
        }
        const std::uint16_t format = m_d.U16(gpos.begin + sub);
        // Coverage is judged before the value formats, so a broken coverage table fails the
        // subtable even if its values would be passed over.
        const auto reach = CoverageReach(gpos, sub + m_d.U16(gpos.begin + sub + 2));
        if (!reach) {
            return false;
        }
        // A reach of -1 means that no first glyph can select a pair, so the rest of the subtable
        // is left unchecked.
        if (*reach < 0 || (format != 1 && format != 2)) {
            return true;
        }
        if (!gpos.Has(sub, 8)) {
            return false;
        }
        // With these formats a pair carries one 16-bit value for its first glyph and none for its
        // second. That fixes the sizes used below: 4 bytes per pair record and 2 per class cell.
        if (m_d.U16(gpos.begin + sub + 4) != 4 || m_d.U16(gpos.begin + sub + 6) != 0) {
            return true; // value formats that are not read
        }
        if (format == 1) {
            // The pair set offset is read for any coverage index, before the count is checked.
            if (!gpos.Has(sub, 10) || !gpos.Has(sub + 10, 2ull * static_cast<std::uint64_t>(*reach + 1))) {
                return false;
            }
            const std::uint16_t sets = m_d.U16(gpos.begin + sub + 8);
            // Every set that coverage can reach must have room for its count field, but only sets
            // below the declared number have their pair records bounded as well.
            for (std::int64_t i = 0; i <= *reach; ++i) {
                const std::uint64_t set =
                    sub + m_d.U16(gpos.begin + sub + 10 + 2ull * static_cast<std::uint64_t>(i));
                if (!gpos.Has(set, 2)) {
                    return false;
                }
                if (i < sets && !gpos.Has(set + 2, 4ull * m_d.U16(gpos.begin + set))) {
                    return false;
                }
            }
            return true;
        }
        if (!gpos.Has(sub, 16)) {
            return false;
        }
        // The matrix has one 2-byte value for each pair of classes, so 10 by 20 classes take 400
        // bytes after the 16-byte header. 64-bit operands keep the product from overflowing.
        const std::uint64_t class1 = m_d.U16(gpos.begin + sub + 12);
        const std::uint64_t class2 = m_d.U16(gpos.begin + sub + 14);
        return ClassDefUsable(gpos, sub + m_d.U16(gpos.begin + sub + 8)) &&
               ClassDefUsable(gpos, sub + m_d.U16(gpos.begin + sub + 10)) &&
               gpos.Has(sub + 16, 2 * class1 * class2);
    }

    // A single string out of range makes the whole table unusable, whichever name it belongs to.
    bool NameUsable(const Span& name) const {
        if (!name.Has(0, 6)) {
            return false;
        }
        const std::uint16_t count = m_d.U16(name.begin + 2);
        const std::uint64_t storage = m_d.U16(name.begin + 4);
        if (!name.Has(6, 12ull * count)) {
            return false;
        }
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t record = name.begin + 6 + 12ull * i;
            // String offsets count from the storage area, which itself counts from the table:
            // storage 200 and offset 30 mean byte 230.
            if (!name.Has(storage + m_d.U16(record + 10), m_d.U16(record + 8))) {
                return false;
            }
        }
        return true;
    }

    Data m_d;
    std::span<const std::uint8_t> m_all;
    std::map<std::string, Span> m_tables;
    std::uint32_t m_glyphs = 0;
};

} // namespace

// Tries the single-font signatures first and the collection header second. Anything else gives 0,
// which makes FaceOffset refuse every index.
int FontFileCheck::FaceCount(std::span<const std::uint8_t> bytes) {
    const Data d(bytes);
    if (d.size() < 12) {
        return 0;
    }
    if (IsSingleFont(d)) {
        return 1;
    }
    if (!d.Tag(0, "ttcf")) {
        return 0;
    }
    const std::uint32_t version = d.U32(4);
    if (version != 0x00010000 && version != 0x00020000) {
        return 0;
    }
    const std::uint32_t count = d.U32(8);
    // Proves that the whole offset list is present, so FaceOffset can read any entry below the
    // count without a test. The upper bound also keeps the cast to int in range.
    if (count == 0 || count > 0xFFFF || !d.Has(12, 4ull * count)) {
        return 0;
    }
    return static_cast<int>(count);
}

// Gives the file position of a face's table directory, or -1 if the index is out of range or fewer
// than 12 bytes are left at that position for the directory header.
std::int64_t FontFileCheck::FaceOffset(std::span<const std::uint8_t> bytes, int index) {
    const int count = FaceCount(bytes);
    if (index < 0 || index >= count) {
        return -1;
    }
    const Data d(bytes);
    if (IsSingleFont(d)) {
        return 0;
    }
    const std::uint32_t offset = d.U32(12 + 4ull * static_cast<std::uint64_t>(index));
    return d.Has(offset, 12) ? static_cast<std::int64_t>(offset) : -1;
}

FontFileCheck::Result FontFileCheck::Check(std::span<const std::uint8_t> bytes, int index) {
    return Checker(bytes).Run(index);
}

} // namespace engine
