#pragma once
// TransferCode — a whole profile (every stored key with its kind) as a short text that a player
// can paste into a message and enter on another device: "PETPEN-" and the bytes in base32 groups
// that are easy to read aloud and type (Crockford's alphabet: no I, L, O or U; case and dashes
// do not matter). The bytes are a version, the entries and a CRC-32 over both, so a mistyped or
// cut code, one from another program and one from a newer version are told apart and refused.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsValue.h"

namespace game {

class TransferCode {
public:
    using Entries = std::map<std::string, engine::PrefsValue>;

    // The version this build writes; it reads this one and every earlier one.
    static constexpr int kVersion = 1;
    static constexpr std::string_view kPrefix = "PETPEN-";
    // Longest text accepted (a code is a few hundred characters; a file is refused above this).
    static constexpr std::size_t kMaxTextLength = 64 * 1024;

    enum class Refusal {
        None,
        NotOurs, // no PETPEN prefix: another game's code or any other text
        Damaged, // characters outside the alphabet, cut, mistyped, or entries that do not parse
        Newer,   // written by a newer version of the game
        Empty,   // nothing entered
    };

    struct Decoded {
        Refusal refusal = Refusal::None;
        int version = 0;
        Entries entries;
        bool ok() const { return refusal == Refusal::None; }
    };

    static std::string Encode(const Entries& entries);
    static Decoded Decode(std::string_view text);

    // The envelope alone (version byte, payload, CRC), for tests that build codes by hand.
    static std::vector<std::uint8_t> Bytes(const Entries& entries);
    static std::string Text(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> Seal(int version, const std::vector<std::uint8_t>& payload);

    // A short English reason for logs and the command line.
    static const char* Describe(Refusal refusal);
};

} // namespace game
