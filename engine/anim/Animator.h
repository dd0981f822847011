#pragma once
// Animator — plays named states (each an AnimationClip at a speed) on one or more layers and
// raises onEvent when the playhead passes a clip's marks. Samples in LateUpdate, after Update,
// routines and tweens, on scaled time (Time::deltaTime) unless set to unscaled time; later layers
// write over earlier ones. A state started by Play is shown at its start time in the next
// evaluation (marks at the start fire then) and advances from the evaluation after.
// A disabled animator holds its last pose.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator : public Component {
public:
    static constexpr float kFromStartUnlessPlaying = -std::numeric_limits<float>::infinity();

    // Raised with the mark's name; the handler may Play another state.
    Event<const std::string&> onEvent;

    // Adds (or replaces) a state; layers are created as needed.
    void AddState(const std::string& name, AnimationClip clip, float speed = 1.0f, int layer = 0);
    bool HasState(const std::string& name, int layer = -1) const;
    int layerCount() const { return static_cast<int>(m_layers.size()); }

    // layer -1: the first layer holding the state. normalizedTime: where to start (0 = start);
    // the default restarts a state only if it is not already the current one.
    // Unknown states or layers log a warning and change nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = kFromStartUnlessPlaying);
    // Like Play, but blends from the current pose to the new state over `seconds`.
    void CrossFade(const std::string& state, float seconds, int layer = -1,
                   float normalizedTime = kFromStartUnlessPlaying);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Multiplies every state's speed; negative values count as 0.
    float speed() const { return m_speed; }
    void SetSpeed(float s) { m_speed = s < 0.0f ? 0.0f : s; }
    bool unscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool on) { m_unscaledTime = on; }

    // Advances every layer by `deltaTime` seconds, applies the pose and raises events.
    void Evaluate(float deltaTime);
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
    };
    struct Layer {
        std::vector<State> states;
        int current = -1;
        double time = 0.0; // seconds into the current state's clip (unwrapped)
        bool fresh = false;
        std::vector<Ref<GameObject>> targets; // one per channel of the current clip
        std::vector<float> fadeFrom;          // NaN where a channel has no start value
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
    };
    struct RotationCache {
        Ref<GameObject> target;
        Quaternion written;
        Vector3 euler;
    };
    struct Pending {
        GameObject* target;
        Vector3 position, euler, scale;
        int positionMask = 0, eulerMask = 0, scaleMask = 0;
    };

    int FindLayer(const std::string& state, int layer, int& stateIndex) const;
    void StartState(Layer& layer, int stateIndex, float normalizedTime, float fadeSeconds);
    float ReadChannel(const AnimationClip::Channel& c, GameObject& target);
    Vector3 BaseEuler(GameObject& target);
    void Apply(std::vector<Pending>& pending);

    std::vector<Layer> m_layers;
    std::vector<RotationCache> m_rotations;
    float m_speed = 1.0f;
    bool m_unscaledTime = false;
    std::uint64_t m_playSerial = 0;
};

} // namespace engine
