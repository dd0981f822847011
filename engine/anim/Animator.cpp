/*
 * Plays clips on layers and writes the resulting pose to the object and its descendants. Play and
 * CrossFade go through StartState, which binds each channel to its target and records where a fade
 * begins. Evaluate then moves every playhead, samples the curves and gathers transform values per
 * object, so Apply writes them together after all layers have had their say. Event marks are
 * collected on the way and raised last, when the new pose is in place. A serial number, raised by
 * each StartState, tells Evaluate that a handler has changed the state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

float& At(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Takes from value only the axes whose bit is set: mask 5 (binary 101) replaces x and z and keeps
// the current y.
Vector3 Masked(Vector3 current, Vector3 value, int mask) {
    for (int a = 0; a < 3; ++a) {
        if ((mask & (1 << a)) != 0) {
            At(current, a) = At(value, a);
        }
    }
    return current;
}

} // namespace

// A negative layer counts as layer 0. Adding a name that the layer already holds replaces clip and
// speed in place, so state indices stay valid.
void Animator::AddState(const std::string& name, AnimationClip clip, float speed, int layer) {
    if (layer < 0) {
        layer = 0;
    }
    if (static_cast<std::size_t>(layer) >= m_layers.size()) {
        m_layers.resize(static_cast<std::size_t>(layer) + 1);
    }
    Layer& l = m_layers[static_cast<std::size_t>(layer)];
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].name == name) {
            l.states[i].clip = shared;
            l.states[i].speed = speed;
            if (l.current == static_cast<int>(i)) {
                // Keep the playhead, bind the new channels.
                const double time = l.time;
                const bool fresh = l.fresh;
                // StartState resets the playhead and clears any fade, so time and fresh are put
                // back afterwards. A running cross-fade therefore ends here, and the raised serial
                // stops marks still waiting in Evaluate.
                StartState(l, static_cast<int>(i), 0.0f, 0.0f);
                l.time = time;
                l.fresh = fresh;
            }
            return;
        }
    }
    l.states.push_back({name, std::move(shared), speed});
}

bool Animator::HasState(const std::string& name, int layer) const {
    int index = -1;
    return FindLayer(name, layer, index) >= 0;
}

// Returns the layer index, or -1 if nothing matches. A negative layer searches all layers from 0
// up, and stateIndex is written only on a match.
int Animator::FindLayer(const std::string& state, int layer, int& stateIndex) const {
    const int count = static_cast<int>(m_layers.size());
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? count - 1 : layer;
    for (int li = first; li <= last && li < count; ++li) {
        const auto& states = m_layers[static_cast<std::size_t>(li)].states;
        for (std::size_t si = 0; si < states.size(); ++si) {
            if (states[si].name == state) {
                stateIndex = static_cast<int>(si);
                return li;
            }
        }
    }
    return -1;
}

// A fade of zero seconds records no start values, so the new state shows at full weight at once.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    CrossFade(state, 0.0f, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& state, float seconds, int layer, float normalizedTime) {
    int stateIndex = -1;
    const int li = FindLayer(state, layer, stateIndex);
    if (li < 0) {
        Log::Warning("Animator on '" + name() + "': no state '" + state + "'" +
                     (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
        return;
    }
    Layer& l = m_layers[static_cast<std::size_t>(li)];
    // Negative infinity is the default argument and means "do not restart": if the state is
    // already current, the call does nothing and its fade time is ignored.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (l.current == stateIndex) {
            return;
        }
        normalizedTime = 0.0f;
    }
    if (std::isnan(normalizedTime) || normalizedTime < 0.0f) {
        normalizedTime = 0.0f;
    }
    // Values above 1 are passed on: 2.5 on a looping 2 second clip starts at 5 seconds, halfway
    // through the third loop.
    StartState(l, stateIndex, normalizedTime, seconds);
}

void Animator::StartState(Layer& l, int stateIndex, float normalizedTime, float fadeSeconds) {
    l.current = stateIndex;
    const AnimationClip& clip = *l.states[static_cast<std::size_t>(stateIndex)].clip;
    l.time = static_cast<double>(clip.length()) * static_cast<double>(normalizedTime);
    l.fresh = true;
    l.targets.clear();
    // Every channel gets an entry, empty if its path is not found, because targets and channels
    // are read by the same index.
    for (const auto& c : clip.channels()) {
        GameObject* target = &gameObject();
        if (!c.path.empty()) {
            Transform* t = transform().Find(c.path);
            target = t != nullptr ? &t->gameObject() : nullptr;
        }
        l.targets.emplace_back(target);
    }
    l.fadeFrom.clear();
    l.fadeDuration = 0.0f;
    l.fadeElapsed = 0.0f;
    // Start values are read from the objects as they stand now, so a fade begun in the middle of
    // another continues from the visible pose. NaN marks a channel with nothing to blend from.
    if (fadeSeconds > 0.0f) {
        l.fadeDuration = fadeSeconds;
        for (std::size_t i = 0; i < clip.channels().size(); ++i) {
            GameObject* target = l.targets[i].Get();
            l.fadeFrom.push_back(target != nullptr ? ReadChannel(clip.channels()[i], *target)
                                                   : std::numeric_limits<float>::quiet_NaN());
        }
    }
    ++m_playSerial;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_layers.size()) {
        return info;
    }
    const Layer& l = m_layers[static_cast<std::size_t>(layer)];
    if (l.current < 0) {
        return info;
    }
    const State& s = l.states[static_cast<std::size_t>(l.current)];
    const float length = s.clip->length();
    info.name = s.name;
    info.length = length;
    info.loop = s.clip->loop();
    info.speed = s.speed * m_speed;
    // Not wrapped, so the whole part counts finished loops: 3 seconds into a 2 second clip gives
    // 1.5. A clip of zero length reports 1, as if finished.
    info.normalizedTime = length > 0.0f ? static_cast<float>(l.time / static_cast<double>(length)) : 1.0f;
    return info;
}

// One rotation can be described by several Euler triples, so reading angles back may change axes
// the clip does not drive. The cached triple is used only while the rotation still equals the one
// written here; if other code has turned the object, its angles are read afresh.
Vector3 Animator::BaseEuler(GameObject& target) {
    const Quaternion now = target.transform().localRotation();
    for (const RotationCache& r : m_rotations) {
        if (r.target.Get() == &target && r.written == now) {
            return r.euler; // our own last write: no round trip through a decomposition
        }
    }
    return target.transform().localEulerAngles();
}

float Animator::ReadChannel(const AnimationClip::Channel& c, GameObject& target) {
    switch (c.property) {
    case AnimProperty::LocalPosition: {
        Vector3 p = target.transform().localPosition();
        return At(p, c.axis);
    }
    case AnimProperty::LocalEulerAngles: {
        Vector3 e = BaseEuler(target);
        return At(e, c.axis);
    }
    case AnimProperty::LocalScale: {
        Vector3 s = target.transform().localScale();
        return At(s, c.axis);
    }
    case AnimProperty::Custom:
        break;
    }
    // Without a getter the value is unknown, and NaN tells Evaluate to skip the blend for this
    // channel.
    return c.getter ? c.getter(target) : std::numeric_limits<float>::quiet_NaN();
}

void Animator::Apply(std::vector<Pending>& pending) {
    // Entries whose object is gone are dropped first, so the cache does not grow as targets come
    // and go.
    std::erase_if(m_rotations, [](const RotationCache& r) { return !r.target; });
    for (Pending& p : pending) {
        Transform& t = p.target->transform();
        if (p.positionMask != 0) {
            t.SetLocalPosition(Masked(t.localPosition(), p.position, p.positionMask));
        }
        if (p.scaleMask != 0) {
            t.SetLocalScale(Masked(t.localScale(), p.scale, p.scaleMask));
        }
        if (p.eulerMask != 0) {
            const Vector3 euler = Masked(BaseEuler(*p.target), p.euler, p.eulerMask);
            t.SetLocalEulerAngles(euler);
            auto it = std::find_if(m_rotations.begin(), m_rotations.end(),
                                   [&](const RotationCache& r) { return r.target.Get() == p.target; });
            if (it == m_rotations.end()) {
                // The rotation is read back from the transform after the write, so that BaseEuler
                // later compares with what is really stored there.
                m_rotations.push_back({Ref<GameObject>(p.target), t.localRotation(), euler});
            } else {
                it->written = t.localRotation();
                it->euler = euler;
            }
        }
    }
}

void Animator::Evaluate(float deltaTime) {
    // Written as a negation so that NaN as well as negative steps become 0.
    if (!(deltaTime > 0.0f)) {
        deltaTime = 0.0f;
    }
    std::vector<std::string> marks;
    std::vector<Pending> pending;
    // Finds or creates the one entry per object, which lets several channels and layers merge into
    // a single write. The reference is only good until the next push_back, so callers use it at
    // once.
    auto pendingFor = [&pending](GameObject* target) -> Pending& {
        for (Pending& p : pending) {
            if (p.target == target) {
                return p;
            }
        }
        pending.push_back({target, {}, {}, {}});
        return pending.back();
    };

    for (Layer& l : m_layers) {
        if (l.current < 0) {
            continue;
        }
        const State& s = l.states[static_cast<std::size_t>(l.current)];
        const AnimationClip& clip = *s.clip;
        const double length = clip.length();
        const bool inclusive = l.fresh;
        const double from = l.time;
        // The first evaluation after a start does not advance, so the start pose is shown for a
        // frame. Later the playhead moves by delta times both speeds, but the fade runs on the
        // plain delta and keeps its length in seconds.
        if (!l.fresh) {
            l.time +=
                static_cast<double>(deltaTime) * static_cast<double>(m_speed) * static_cast<double>(s.speed);
            l.fadeElapsed += deltaTime;
        }
        l.fresh = false;
        const double to = l.time;

        // Marks the playhead passed: (from, to], or [from, to] on the first evaluation.
        if (length > 0.0) {
            // Works in loop units. For a looping 2 second clip going from 1.5 to 2.5 seconds the
            // range is 0.75 to 1.25, so a mark at 0.9 fires in loop 0 and one at 0.1 fires as 1.1
            // in loop 1.
            const double nf = from / length;
            const double nt = to / length;
            const double firstLoop = clip.loop() ? std::floor(nf) : 0.0;
            // The cap bounds the work when one step spans a huge number of loops; marks beyond it
            // are not raised.
            const double lastLoop = clip.loop() ? std::min(std::floor(nt), firstLoop + 1000.0) : 0.0;
            for (double k = firstLoop; k <= lastLoop; k += 1.0) {
                for (const auto& m : clip.events()) {
                    const double pos = k + static_cast<double>(m.normalizedTime);
                    if ((inclusive ? pos >= nf : pos > nf) && pos <= nt) {
                        marks.push_back(m.name);
                    }
                }
            }
        } else if (inclusive) {
            for (const auto& m : clip.events()) {
                marks.push_back(m.name);
            }
        }

        // A finished non-looping state holds its last pose.
        float sampleTime = 0.0f;
        if (length > 0.0) {
            // At 5 seconds a 2 second clip samples 1 second if it loops and 2 seconds if it does
            // not.
            sampleTime = static_cast<float>(clip.loop() ? std::fmod(to, length) : std::min(to, length));
        }
        const bool fading = l.fadeDuration > 0.0f && l.fadeElapsed < l.fadeDuration &&
                            l.fadeFrom.size() == clip.channels().size();
        // The weight grows linearly: 0.1 seconds into a 0.4 second fade it is 0.25, which turns 10
        // towards 20 into 12.5.
        const float weight = fading ? l.fadeElapsed / l.fadeDuration : 1.0f;
        for (std::size_t i = 0; i < clip.channels().size(); ++i) {
            const auto& c = clip.channels()[i];
            GameObject* target = l.targets[i].Get();
            if (target == nullptr && !c.path.empty()) {
                // The child may have been built after Play.
                if (Transform* t = transform().Find(c.path)) {
                    // The found child is stored, so the path is looked up again only while the
                    // target is missing.
                    l.targets[i] = &t->gameObject();
                    target = &t->gameObject();
                }
            }
            if (target == nullptr) {
                continue;
            }
            float v = c.curve.Evaluate(sampleTime);
            if (fading && !std::isnan(l.fadeFrom[i])) {
                v = l.fadeFrom[i] + (v - l.fadeFrom[i]) * weight;
            }
            switch (c.property) {
            case AnimProperty::Custom:
                // Custom values are written at once, layer by layer, before the gathered
                // transforms are applied below.
                c.setter(*target, v);
                break;
            case AnimProperty::LocalPosition: {
                Pending& p = pendingFor(target);
                // A later layer overwrites the same axis here, which is how it wins over earlier
                // ones; axes it does not touch keep their value.
                At(p.position, c.axis) = v;
                p.positionMask |= 1 << c.axis;
                break;
            }
            case AnimProperty::LocalEulerAngles: {
                Pending& p = pendingFor(target);
                At(p.euler, c.axis) = v;
                p.eulerMask |= 1 << c.axis;
                break;
            }
            case AnimProperty::LocalScale: {
                Pending& p = pendingFor(target);
                At(p.scale, c.axis) = v;
                p.scaleMask |= 1 << c.axis;
                break;
            }
            }
        }
    }
    Apply(pending);

    // A handler that plays another state cancels the rest of this evaluation's marks.
    const Ref<Animator> self(this);
    const std::uint64_t serial = m_playSerial;
    for (const std::string& mark : marks) {
        // The reference is tested first, because a handler may destroy this animator and its
        // serial could then no longer be read.
        if (!self || m_playSerial != serial) {
            break;
        }
        onEvent.Raise(mark);
    }
}

void Animator::LateUpdate() {
    // A delta of 0 still evaluates: the playhead stands still, but the pose is written again.
    Evaluate(m_unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace engine
