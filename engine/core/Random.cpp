/*
 * Draws from one shared generator state, so results depend on the order of calls across the whole
 * program. An integer Range may use several draws, or none when empty; value and the float Range
 * use one.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::InitState(std::uint64_t seed) {
    s_state = 0;
    // The increment must be odd for the generator to reach its full period.
    s_inc = (seed << 1u) | 1u;
    NextUInt();
    s_state += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = s_state;
    s_state = old * 6364136223846793005ULL + s_inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift with rejection: no modulo bias.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // Equals 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
        auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32u));
}

float Random::value() {
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1.
    return static_cast<float>(NextUInt() >> 8u) / static_cast<float>((1u << 24u) - 1u);
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

} // namespace engine
