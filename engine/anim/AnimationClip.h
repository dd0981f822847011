#pragma once
// AnimationClip — keyframed channels and named event marks, played by an Animator.
// A channel drives one axis of a transform property (or a custom float) of the animator's object
// (path "") or of a descendant found by path ("Body/Head"). Values are absolute; axes a clip does
// not animate are left as they are. Events sit at normalized marks (0 = start, 1 = end).
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

enum class AnimProperty { LocalPosition, LocalEulerAngles, LocalScale, Custom };

class AnimationClip {
public:
    struct Channel {
        std::string path;
        AnimProperty property = AnimProperty::LocalPosition;
        int axis = 0; // 0 = x, 1 = y, 2 = z
        AnimationCurve curve;
        // Custom channels: writes the value; the optional getter lets a cross-fade start from it.
        std::function<void(GameObject&, float)> setter;
        std::function<float(const GameObject&)> getter;
    };
    struct Mark {
        float normalizedTime = 0.0f;
        std::string name;
    };

    AnimationClip() = default;
    // length in seconds; 0 takes the last key's time.
    AnimationClip(std::string name, float length, bool loop);

    const std::string& name() const { return m_name; }
    float length() const;
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // axis 0..2 (x, y, z); other values are ignored.
    void AddCurve(std::string path, AnimProperty property, int axis, AnimationCurve curve);
    // One curve per axis from (time, vector) keys.
    void AddVectorKeys(const std::string& path, AnimProperty property,
                       const std::vector<std::pair<float, Vector3>>& keys,
                       AnimationCurve::Interpolation interpolation = AnimationCurve::Interpolation::Linear);
    void AddCustomCurve(std::string path, AnimationCurve curve,
                        std::function<void(GameObject&, float)> setter,
                        std::function<float(const GameObject&)> getter = nullptr);
    // Mark clamped to 0..1; marks are kept in time order.
    void AddEvent(float normalizedTime, std::string name);

    const std::vector<Channel>& channels() const { return m_channels; }
    const std::vector<Mark>& events() const { return m_events; }

    // Looping bob: localPosition.y goes base → base + height → base once per period.
    static AnimationClip Bob(std::string name, float height, float period, const std::string& path = "",
                             float base = 0.0f);
    // Euler angle of one axis (0..2) from 0 to turns × 360 degrees, linearly.
    static AnimationClip Spin(std::string name, int axis, float turns, float duration, bool loop = false,
                              const std::string& path = "");

private:
    std::string m_name;
    std::vector<Channel> m_channels;
    std::vector<Mark> m_events;
    float m_length = 0.0f;
    bool m_loop = false;
};

} // namespace engine
