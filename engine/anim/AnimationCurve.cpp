/*
 * Keeps keys sorted with unique times and interpolates between the two that surround a given time.
 * Evaluate relies on that order for its binary search, and both it and Tangent divide by time
 * differences that unique times keep above zero.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

// Keys go in one by one through AddKey, so the input may be unsorted; of two keys with the same
// time the later one wins.
AnimationCurve::AnimationCurve(std::vector<Key> keys, Interpolation interpolation)
    : m_interpolation(interpolation) {
    for (const Key& k : keys) {
        AddKey(k.time, k.value);
    }
}

void AnimationCurve::AddKey(float time, float value) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == time) {
        it->value = value;
        return;
    }
    m_keys.insert(it, {time, value});
}

// The slope between the two neighbours, in value per second: for keys (0, 0), (1, 2), (3, 6) the
// middle one gets 6 / 3 = 2.
float AnimationCurve::Tangent(std::size_t i) const {
    if (i == 0 || i + 1 >= m_keys.size()) {
        return 0.0f;
    }
    const Key& a = m_keys[i - 1];
    const Key& b = m_keys[i + 1];
    return (b.value - a.value) / (b.time - a.time);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) {
        return 0.0f;
    }
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    // Finds the first key later than time. The early returns above guarantee a key on both sides,
    // so i1 is at least 1.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(it - m_keys.begin());
    const std::size_t i0 = i1 - 1;
    const Key& a = m_keys[i0];
    const Key& b = m_keys[i1];
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
    switch (m_interpolation) {
    case Interpolation::Constant:
        return a.value;
    case Interpolation::Linear:
        return a.value + (b.value - a.value) * u;
    case Interpolation::Smooth:
        break;
    }
    // Cubic Hermite weights. The tangents are per second while u runs 0..1, hence the factor span.
    // Between 0 and 1 with flat ends, u = 0.25 gives 0.15625 where Linear gives 0.25.
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * a.value + h10 * span * Tangent(i0) + h01 * b.value + h11 * span * Tangent(i1);
}

} // namespace engine
