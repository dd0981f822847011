#pragma once
// LayerMask — a set of physics layers as a bit mask (bit n = layer n).
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
    // Layer index of a name, or -1.
    static int NameToLayer(std::string_view layerName);
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << static_cast<unsigned>(layer)) : LayerMask();
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << static_cast<unsigned>(layer))) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace engine
