#pragma once
// Random — the one seeded random source of the game (PCG32), so a seed replays a run exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Back to the state a fresh process starts in.
    static void Reset() {
        s_state = kStartState;
        s_inc = kStartInc;
    }
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // Uniform float in [0, 1].
    static float value();
    static std::uint32_t NextUInt();

private:
    static constexpr std::uint64_t kStartState = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t kStartInc = 0xda3e39cb94b95bdbULL;
    static inline std::uint64_t s_state = kStartState;
    static inline std::uint64_t s_inc = kStartInc;
};

} // namespace engine
