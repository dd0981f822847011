/*
 * Packs preference entries into a short text that can be typed by hand, and unpacks it with strict
 * checks. Encode runs Bytes, which writes the entry count and the entries, then Seal, which adds a
 * version byte in front and a checksum behind, then Text, which spells the bytes in base 32.
 * Decode goes the other way and stops at the first check that fails. Both directions share the key
 * table and the kind numbers, so PutValue and ReadValue must change together.
 */
#include "game/profile/TransferCode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

namespace game {
namespace {

// Keys the game stores, each written as its number in a code. Only ever append: a code made by
// an older build must read the same.
constexpr std::array<std::string_view, 25> kKnownKeys = {
    "level",
    "resetcount",
    "currentpetid",
    "maxpetid",
    "lastenabledpetid",
    "purchaseanimalcooltime",
    "purchaseanimalcount",
    "petids",
    "lastratingpopupshowntime",
    "nextadanimalenabletime",
    "lastplaytime",
    "ratingpopup",
    "playerhint",
    "tutorial_purchasepet",
    "tutorial_purchasepets",
    "firstrewardedvideo",
    "bgmvolume",
    "bgmmute",
    "envvolume",
    "envmute",
    "sfxvolume",
    "sfxmute",
    "vibrate",
    "push",
    "StringBagLanguage",
};

// How a value is written.
enum Kind : std::uint8_t {
    // These numbers are part of every written code and must keep their values. Three bits leave
    // room for 0 to 7; 7 is unused and ReadValue refuses it.
    kInt = 0,       // zigzag varint
    kFloat = 1,     // four bytes, little-endian IEEE
    kString = 2,    // length and bytes
    kDigits = 3,    // a string of decimal digits (tick texts) as one varint
    kCommaList = 4, // a string ",3,3,4" (the summoned kinds) as a count and varints
    kTrue = 5,      // the string "True" (sound settings)
    kFalse = 6,     // the string "False"
};
// An entry starts with one varint: the key's number (0: the key is spelled out next) times 8
// plus the kind.
constexpr int kKindBits = 3;

constexpr std::size_t kMaxEntries = 512;
constexpr std::size_t kMaxKeyLength = 128;
constexpr std::size_t kMaxStringLength = 16 * 1024;
// CommaList refuses a longer list, so KindOf lets such a text be written as a plain string.
constexpr std::size_t kMaxListLength = 4096;
constexpr std::size_t kMaxDigits = 19; // every 19-digit number fits 64 bits
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Used twice: as the start every code must have, and as the salt of its checksum.
constexpr std::string_view kMagic = "PETPEN";
constexpr std::size_t kGroup = 5;

// The usual reflected CRC-32, computed bit by bit over the salt followed by the data. The salt
// makes the result differ from a plain CRC of the same bytes.
std::uint32_t Crc32(std::string_view salt, const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    auto feed = [&crc](std::uint8_t byte) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    };
    for (char c : salt) {
        feed(static_cast<std::uint8_t>(c));
    }
    for (std::size_t i = 0; i < size; ++i) {
        feed(data[i]);
    }
    return ~crc;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02. Zero
// still takes one byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

void PutBytes(std::vector<std::uint8_t>& out, std::string_view text) {
    PutVarint(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

// A canonical decimal number: digits only, no leading zero (but "0"), at most kMaxDigits.
std::optional<std::uint64_t> CanonicalNumber(std::string_view text) {
    // A leading zero is refused because the reader rebuilds the text from the number: "007" would
    // come back as "7". Such a text is written as a string instead.
    if (text.empty() || text.size() > kMaxDigits || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// ",3,3,4" as its numbers; nothing when the text has another shape.
std::optional<std::vector<std::uint64_t>> CommaList(std::string_view text) {
    if (text.empty() || text[0] != ',') {
        return std::nullopt;
    }
    std::vector<std::uint64_t> values;
    std::size_t at = 1;
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string_view part = text.substr(at, comma == std::string_view::npos ? comma : comma - at);
        // An empty part, as in ",3,,4" or after a trailing comma, is no canonical number, so the
        // whole text is refused and written as a plain string.
        const std::optional<std::uint64_t> value = CanonicalNumber(part);
        if (!value || values.size() >= kMaxListLength) {
            return std::nullopt;
        }
        values.push_back(*value);
        if (comma == std::string_view::npos) {
            return values;
        }
        at = comma + 1;
    }
}

// The kind a value is written as.
Kind KindOf(const engine::PrefsValue& value) {
    // A compact kind is picked only when the reader can rebuild the exact text from it; anything
    // else falls through to kString. The gain is real: "639021024000000000" takes 9 bytes as a
    // varint against 19 as a string with its length.
    if (std::holds_alternative<std::int32_t>(value)) {
        return kInt;
    }
    if (std::holds_alternative<float>(value)) {
        return kFloat;
    }
    const std::string& text = std::get<std::string>(value);
    if (text == "True") {
        return kTrue;
    }
    if (text == "False") {
        return kFalse;
    }
    if (CanonicalNumber(text)) {
        return kDigits;
    }
    if (CommaList(text)) {
        return kCommaList;
    }
    return kString;
}

// `kind` must be KindOf of this same value: the digit and list branches dereference their parse
// results without testing them. kTrue and kFalse write nothing, as the kind says it all.
void PutValue(std::vector<std::uint8_t>& out, Kind kind, const engine::PrefsValue& value) {
    if (kind == kTrue || kind == kFalse) {
        return;
    }
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        const auto v = static_cast<std::uint32_t>(*i);
        // Zigzag puts the sign in the lowest bit, so numbers near zero stay short: -1 becomes 1, 1
        // becomes 2, -2 becomes 3. The unsigned type keeps the shifts well defined.
        PutVarint(out, (v << 1) ^ (0u - (v >> 31)));
        return;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        // The bits are written one byte at a time, so the order does not depend on the machine and
        // the value returns exactly.
        const auto bits = std::bit_cast<std::uint32_t>(*f);
        for (int k = 0; k < 4; ++k) {
            out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
        }
        return;
    }
    const std::string& text = std::get<std::string>(value);
    if (kind == kDigits) {
        PutVarint(out, *CanonicalNumber(text));
    } else if (kind == kCommaList) {
        const std::vector<std::uint64_t> list = *CommaList(text);
        PutVarint(out, list.size());
        for (std::uint64_t v : list) {
            PutVarint(out, v);
        }
    } else {
        PutBytes(out, text);
    }
}

// A cursor over bytes it does not own; they must outlive it. m_at never passes m_size, which the
// subtraction in Bytes relies on. A failed read may already have moved the cursor, so callers give
// up on the first nullopt.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool done() const { return m_at == m_size; }

    std::optional<std::uint64_t> Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at >= m_size) {
                return std::nullopt;
            }
            const std::uint8_t byte = m_data[m_at++];
            // The tenth byte has room for bit 63 only; a larger value would overflow 64 bits or
            // announce an eleventh byte.
            if (shift == 63 && byte > 1) {
                return std::nullopt;
            }
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

    std::optional<std::uint8_t> Byte() {
        if (m_at >= m_size) {
            return std::nullopt;
        }
        return m_data[m_at++];
    }

    std::optional<std::string> Bytes(std::size_t maxLength) {
        const std::optional<std::uint64_t> length = Varint();
        // The length is compared with what is left, not added to m_at, so a huge length cannot
        // wrap around. Nothing is allocated before this check.
        if (!length || *length > maxLength || *length > m_size - m_at) {
            return std::nullopt;
        }
        std::string text(reinterpret_cast<const char*>(m_data + m_at), static_cast<std::size_t>(*length));
        m_at += static_cast<std::size_t>(*length);
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

bool PlainKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) {
        return false;
    }
    for (char c : key) {
        // Bytes above 127 are refused whether char is signed or not: they are negative, and so
        // below the space, or above '~'.
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

// The counterpart of PutValue. Nothing is returned for an unknown kind, for bytes that end too
// early and for values the writer could not have produced.
std::optional<engine::PrefsValue> ReadValue(Reader& in, std::uint64_t kind) {
    switch (kind) {
    case kTrue:
        return std::string("True");
    case kFalse:
        return std::string("False");
    case kInt: {
        const std::optional<std::uint64_t> raw = in.Varint();
        if (!raw || *raw > 0xFFFFFFFFull) {
            return std::nullopt;
        }
        const auto z = static_cast<std::uint32_t>(*raw);
        // Undoes the zigzag: 3 gives 1 with all bits flipped, which is -2.
        return static_cast<std::int32_t>((z >> 1) ^ (0u - (z & 1u)));
    }
    case kFloat: {
        std::uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) {
            const std::optional<std::uint8_t> byte = in.Byte();
            if (!byte) {
                return std::nullopt;
            }
            bits |= static_cast<std::uint32_t>(*byte) << (8 * k);
        }
        const auto value = std::bit_cast<float>(bits);
        if (std::isnan(value)) {
            return std::nullopt; // no store holds one
        }
        return value;
    }
    case kString: {
        std::optional<std::string> text = in.Bytes(kMaxStringLength);
        if (!text) {
            return std::nullopt;
        }
        return std::move(*text);
    }
    case kDigits: {
        const std::optional<std::uint64_t> number = in.Varint();
        // The limit is 10^19, the first number with 20 digits; CanonicalNumber accepts at most 19,
        // so the writer cannot produce it.
        if (!number || *number >= 10'000'000'000'000'000'000ull) {
            return std::nullopt;
        }
        return std::to_string(*number);
    }
    case kCommaList: {
        const std::optional<std::uint64_t> count = in.Varint();
        // A list parsed by CommaList has at least one number, so a count of zero was not written
        // by PutValue.
        if (!count || *count == 0 || *count > kMaxListLength) {
            return std::nullopt;
        }
        std::string text;
        for (std::uint64_t k = 0; k < *count; ++k) {
            const std::optional<std::uint64_t> number = in.Varint();
            if (!number || *number >= 10'000'000'000'000'000'000ull) {
                return std::nullopt;
            }
            // The comma goes before each number, the first included, which restores the stored
            // shape ",3,3,4".
            text += ',';
            text += std::to_string(*number);
        }
        return text;
    }
    default:
        return std::nullopt;
    }
}

// All or nothing: one bad entry refuses the whole code, so a caller never sees half a profile.
std::optional<TransferCode::Entries> ReadEntries(Reader& in) {
    const std::optional<std::uint64_t> count = in.Varint();
    if (!count || *count > kMaxEntries) {
        return std::nullopt;
    }
    TransferCode::Entries entries;
    for (std::uint64_t k = 0; k < *count; ++k) {
        const std::optional<std::uint64_t> head = in.Varint();
        // A number past the end of the table has no key. For example, "petids" is number 8 and a
        // comma list is kind 4, so its entry starts with 8 * 8 + 4 = 68.
        if (!head || (*head >> kKindBits) > kKnownKeys.size()) {
            return std::nullopt;
        }
        const std::uint64_t ref = *head >> kKindBits;
        std::string key;
        if (ref == 0) {
            std::optional<std::string> literal = in.Bytes(kMaxKeyLength);
            if (!literal || !PlainKey(*literal)) {
                return std::nullopt;
            }
            key = std::move(*literal);
        } else {
            key = std::string(kKnownKeys[static_cast<std::size_t>(ref - 1)]);
        }
        std::optional<engine::PrefsValue> value = ReadValue(in, *head & ((1u << kKindBits) - 1u));
        if (!value || !entries.emplace(std::move(key), std::move(*value)).second) {
            return std::nullopt; // a key twice is no code this game wrote
        }
    }
    // Bytes left over mean that the count and the entries disagree.
    if (!in.done()) {
        return std::nullopt;
    }
    return entries;
}

// Expects capitals with the separators already removed, as Decode prepares them.
std::optional<std::vector<std::uint8_t>> FromBase32(std::string_view text) {
    std::vector<std::uint8_t> out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == 'O') {
            c = '0';
        } else if (c == 'I' || c == 'L') {
            c = '1';
        }
        const std::size_t digit = kAlphabet.find(c);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        // At most seven bits are waiting before a character, so the buffer never holds more than
        // twelve.
        buffer = (buffer << 5) | static_cast<std::uint32_t>(digit);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
            buffer &= (1u << bits) - 1u;
        }
    }
    // The encoder pads the last character with zero bits and never writes a spare one.
    if (bits >= 5 || buffer != 0) {
        // Six bytes are 48 bits in ten characters, which leaves two padding bits that must be
        // zero; an eleventh character would leave seven bits and is refused. Without this, several
        // texts would decode to the same bytes.
        return std::nullopt;
    }
    return out;
}

} // namespace

// The checksum covers the version byte as well as the payload. The version is stored in one byte,
// and Decode refuses 0, so it has to lie between 1 and 255.
std::vector<std::uint8_t> TransferCode::Seal(int version, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(payload.size() + 5);
    bytes.push_back(static_cast<std::uint8_t>(version));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    const std::uint32_t crc = Crc32(kMagic, bytes.data(), bytes.size());
    // Highest byte first, unlike the bytes of a float; Decode rebuilds the number in the same
    // order.
    for (int k = 3; k >= 0; --k) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    }
    return bytes;
}

std::vector<std::uint8_t> TransferCode::Bytes(const Entries& entries) {
    std::vector<std::uint8_t> payload;
    std::size_t written = 0;
    // The count stands before the entries, so they are counted in a pass of their own. Both loops
    // must skip the same values, or the reader would lose its place. NaN is left out because
    // ReadValue refuses it, and a single one would make the whole code unreadable.
    for (const auto& [key, value] : entries) {
        if (const auto* f = std::get_if<float>(&value); f != nullptr && std::isnan(*f)) {
            continue;
        }
        ++written;
    }
    PutVarint(payload, written);
    for (const auto& [key, value] : entries) {
        if (const auto* f = std::get_if<float>(&value); f != nullptr && std::isnan(*f)) {
            continue;
        }
        const Kind kind = KindOf(value);
        const auto* known = std::find(kKnownKeys.begin(), kKnownKeys.end(), key);
        if (known != kKnownKeys.end()) {
            // Numbers start at 1, because 0 announces a key that is spelled out.
            const auto ref = static_cast<std::uint64_t>(known - kKnownKeys.begin()) + 1;
            PutVarint(payload, (ref << kKindBits) | kind);
        } else {
            PutVarint(payload, kind);
            PutBytes(payload, key);
        }
        PutValue(payload, kind, value);
    }
    return Seal(kVersion, payload);
}

// Takes five bits at a time, highest first, and fills the last character with zero bits: the
// single byte FF becomes "ZW".
std::string TransferCode::Text(const std::vector<std::uint8_t>& bytes) {
    std::string digits;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            digits += kAlphabet[(buffer >> bits) & 31u];
        }
        buffer &= (1u << bits) - 1u;
    }
    if (bits > 0) {
        digits += kAlphabet[(buffer << (5 - bits)) & 31u];
    }
    std::string text(kPrefix);
    // The dashes only help reading and typing; Decode drops them wherever they stand.
    for (std::size_t at = 0; at < digits.size(); at += kGroup) {
        if (at > 0) {
            text += '-';
        }
        text += digits.substr(at, kGroup);
    }
    return text;
}

std::string TransferCode::Encode(const Entries& entries) {
    return Text(Bytes(entries));
}

// The order of the checks decides which refusal the player sees. The checksum comes before the
// version, so a mistyped version character is reported as damage and not as a newer game. The
// version comes before the entries, since another version may lay them out differently.
TransferCode::Decoded TransferCode::Decode(std::string_view text) {
    Decoded result;
    // Counts the raw text, dashes and blanks included, before anything is copied.
    if (text.size() > kMaxTextLength) {
        result.refusal = Refusal::Damaged;
        return result;
    }
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        // Line breaks are skipped too, so a wrapped code or the newline at the end of a saved file
        // does no harm. The cast matters because isspace and toupper are undefined for negative
        // values.
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) {
            continue;
        }
        plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (plain.empty()) {
        result.refusal = Refusal::Empty;
        return result;
    }
    if (plain.rfind(kMagic, 0) != 0) {
        result.refusal = Refusal::NotOurs;
        return result;
    }
    const std::optional<std::vector<std::uint8_t>> bytes =
        FromBase32(std::string_view(plain).substr(kMagic.size()));
    // The smallest code has six bytes: the version, a count of zero and four checksum bytes.
    if (!bytes || bytes->size() < 6) {
        result.refusal = Refusal::Damaged;
        return result;
    }
    const std::size_t body = bytes->size() - 4;
    std::uint32_t stored = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        stored = (stored << 8) | (*bytes)[body + k];
    }
    if (Crc32(kMagic, bytes->data(), body) != stored) {
        result.refusal = Refusal::Damaged;
        return result;
    }
    result.version = (*bytes)[0];
    if (result.version == 0) {
        result.refusal = Refusal::Damaged;
        return result;
    }
    if (result.version > kVersion) {
        result.refusal = Refusal::Newer;
        return result;
    }
    // `body` still includes the version byte, so the payload starts one byte in and is one byte
    // shorter.
    Reader in(bytes->data() + 1, body - 1);
    std::optional<Entries> entries = ReadEntries(in);
    if (!entries) {
        result.refusal = Refusal::Damaged;
        return result;
    }
    // Filled only after every check has passed; a refused result carries no entries from the code.
    result.entries = std::move(*entries);
    return result;
}

const char* TransferCode::Describe(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return "a good code";
    case Refusal::NotOurs:
        return "this is not a PetPen transfer code";
    case Refusal::Damaged:
        return "the code is damaged (a character is wrong or missing)";
    case Refusal::Newer:
        return "the code comes from a newer version of PetPen; update the game first";
    case Refusal::Empty:
        return "no code was entered";
    }
    return "unknown";
}

} // namespace game
