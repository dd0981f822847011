/*
 * Builds the channel and event lists that an Animator later samples. The Add functions check their
 * input here, so the player can index axes and call setters without testing them again. Bob and
 * Spin are ready-made clips put together through the same AddCurve path. Nothing is evaluated in
 * this code; a clip only stores curves and reports its length.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

// A negative or NaN length fails the comparison and is stored as 0, which makes length() fall back
// to the keys.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(length > 0.0f ? length : 0.0f), m_loop(loop) {}

// Without an explicit length this scans every channel on each call, so a curve added later can
// lengthen the clip. A clip with neither a length nor keys returns 0.
float AnimationClip::length() const {
    if (m_length > 0.0f) {
        return m_length;
    }
    float last = 0.0f;
    for (const Channel& c : m_channels) {
        last = std::max(last, c.curve.duration());
    }
    return last;
}

// Custom is refused here because such a channel needs a setter, which only AddCustomCurve can
// supply.
void AnimationClip::AddCurve(std::string path, AnimProperty property, int axis, AnimationCurve curve) {
    if (axis < 0 || axis > 2 || property == AnimProperty::Custom) {
        return;
    }
    Channel c;
    c.path = std::move(path);
    c.property = property;
    c.axis = axis;
    c.curve = std::move(curve);
    m_channels.push_back(std::move(c));
}

// Splits each vector into three curves that share the same key times. All three axes become
// animated, even one whose value never changes, so the clip overwrites that axis too.
void AnimationClip::AddVectorKeys(const std::string& path, AnimProperty property,
                                  const std::vector<std::pair<float, Vector3>>& keys,
                                  AnimationCurve::Interpolation interpolation) {
    AnimationCurve x, y, z;
    for (const auto& [t, v] : keys) {
        x.AddKey(t, v.x);
        y.AddKey(t, v.y);
        z.AddKey(t, v.z);
    }
    x.SetInterpolation(interpolation);
    y.SetInterpolation(interpolation);
    z.SetInterpolation(interpolation);
    AddCurve(path, property, 0, std::move(x));
    AddCurve(path, property, 1, std::move(y));
    AddCurve(path, property, 2, std::move(z));
}

void AnimationClip::AddCustomCurve(std::string path, AnimationCurve curve,
                                   std::function<void(GameObject&, float)> setter,
                                   std::function<float(const GameObject&)> getter) {
    // The Animator calls the setter unchecked, so a channel without one must never be stored.
    if (!setter) {
        return;
    }
    Channel c;
    c.path = std::move(path);
    c.property = AnimProperty::Custom;
    c.curve = std::move(curve);
    c.setter = std::move(setter);
    c.getter = std::move(getter);
    m_channels.push_back(std::move(c));
}

void AnimationClip::AddEvent(float normalizedTime, std::string name) {
    const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
    // upper_bound puts a new mark after those with an equal time, so marks added at 0.5 as "a"
    // then "b" stay in that order.
    auto it = std::upper_bound(m_events.begin(), m_events.end(), t,
                               [](float v, const Mark& m) { return v < m.normalizedTime; });
    m_events.insert(it, {t, std::move(name)});
}

AnimationClip AnimationClip::Bob(std::string name, float height, float period, const std::string& path,
                                 float base) {
    AnimationClip clip(std::move(name), period, true);
    // With height 0.2, period 2 and base 1 the keys are (0, 1), (1, 1.2) and (2, 1). The slope is
    // zero at all three keys, so the loop joins without a jolt.
    AnimationCurve curve({{0.0f, base}, {period * 0.5f, base + height}, {period, base}},
                         AnimationCurve::Interpolation::Smooth);
    clip.AddCurve(path, AnimProperty::LocalPosition, 1, std::move(curve));
    return clip;
}

// Half a turn over 2 seconds gives keys (0, 0) and (2, 180). An axis outside 0..2 is dropped by
// AddCurve, which leaves a clip without channels.
AnimationClip AnimationClip::Spin(std::string name, int axis, float turns, float duration, bool loop,
                                  const std::string& path) {
    AnimationClip clip(std::move(name), duration, loop);
    clip.AddCurve(
        path, AnimProperty::LocalEulerAngles, axis,
        AnimationCurve({{0.0f, 0.0f}, {duration, 360.0f * turns}}, AnimationCurve::Interpolation::Linear));
    return clip;
}

} // namespace engine
