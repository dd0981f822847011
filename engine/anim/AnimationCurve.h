#pragma once
// AnimationCurve — a float over time (seconds) through keyframes. Linear joins keys with straight
// lines; Smooth uses cubic Hermite segments with Catmull-Rom tangents (flat at the first and last
// key), so a 0 → h → 0 curve bobs without corners; Constant holds each key until the next.
// Before the first key the first value holds, after the last the last.
#include <vector>

namespace engine {

class AnimationCurve {
public:
    enum class Interpolation { Linear, Smooth, Constant };

    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys, Interpolation interpolation = Interpolation::Linear);

    // Inserts keeping the keys sorted by time; a key at an existing time replaces it.
    void AddKey(float time, float value);
    const std::vector<Key>& keys() const { return m_keys; }
    Interpolation interpolation() const { return m_interpolation; }
    void SetInterpolation(Interpolation i) { m_interpolation = i; }
    // Time of the last key (0 without keys).
    float duration() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

    float Evaluate(float time) const;

private:
    float Tangent(std::size_t i) const;

    std::vector<Key> m_keys;
    Interpolation m_interpolation = Interpolation::Linear;
};

} // namespace engine
