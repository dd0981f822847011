#pragma once
// KeyHash — the 32-bit hash that indexes string-bag keys (FNV-1a over the key's bytes).
#include <cstdint>
#include <string_view>

namespace game {

struct KeyHash {
    static constexpr std::uint32_t Of(std::string_view key) {
        std::uint32_t hash = 2166136261u;
        for (char c : key) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return hash;
    }
};

} // namespace game
