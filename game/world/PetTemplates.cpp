/*
 * Turns a model description into a prefab that can build a finished pet on demand. Make works out
 * a Blueprint once: the description with its shadow height settled, the rest pose of its named
 * parts, its bounds and its clips. The prefab's builder then runs BuildFrom against that shared,
 * constant Blueprint. Clips are written through ClipSketch as changes to the rest pose, so one set
 * of motions fits models of different build. The rig and its centre height must be ready before
 * the clips are made, and the part paths rely on the model object being named kModelName.
 */
#include "game/world/PetTemplates.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelDescription.h"
#include "game/core/GameLayers.h"
#include "game/data/AnimalListObject.h"
#include "game/world/AnimalComponent.h"
#include "game/world/GoldfishComponent.h"
#include "game/world/PetLook.h"

namespace game {
namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimProperty;
using engine::Vector3;
using Keys = std::vector<std::pair<float, Vector3>>;

constexpr const char* kAnimal = "Animal"; // every pet's tag
// Used when a description gives no shadow height; interface templates have theirs removed instead.
constexpr float kDefaultShadowHeight = 0.01f;
// Where the goldfish lays its pets: beside it, one pet's width out, in model units.
constexpr Vector3 kGoldfishSpawnPoint{1.0f, 0.0f, 0.3f};

// The parts the clips move, and what of each: every clip writes all of them (at rest when it does
// not move them), so no state leaves a part where the previous one put it.
struct Slot {
    const char* part;
    AnimProperty property;
};
// A clip that animates a part and property not listed here needs a new entry, or the other clips
// will not bring that part back to rest.
constexpr std::array<Slot, 18> kSlots{{
    {"Body", AnimProperty::LocalPosition},
    {"Body", AnimProperty::LocalEulerAngles},
    {"Body", AnimProperty::LocalScale},
    {"Head", AnimProperty::LocalEulerAngles},
    {"EarL", AnimProperty::LocalEulerAngles},
    {"EarR", AnimProperty::LocalEulerAngles},
    {"Tail", AnimProperty::LocalEulerAngles},
    {"LegFL", AnimProperty::LocalEulerAngles},
    {"LegFR", AnimProperty::LocalEulerAngles},
    {"LegBL", AnimProperty::LocalEulerAngles},
    {"LegBR", AnimProperty::LocalEulerAngles},
    {"WingL", AnimProperty::LocalEulerAngles},
    {"WingR", AnimProperty::LocalEulerAngles},
    {"FinL", AnimProperty::LocalEulerAngles},
    {"FinR", AnimProperty::LocalEulerAngles},
    {"EyeL", AnimProperty::LocalScale},
    {"EyeR", AnimProperty::LocalScale},
    {"Torso", AnimProperty::LocalScale},
}};

// One part's address for the animator and its rest pose, the base that clip offsets and factors
// are applied to.
struct Joint {
    std::string path; // from the template root
    Vector3 position, euler, scale;
};

// The named parts of one model at rest.
struct Rig {
    // Keyed by part name alone, so of two parts with the same name the later one in the
    // description is the one animated.
    std::map<std::string, Joint> joints;
    // Replaced in MakeBlueprint by the measured middle; Roll turns the body about this height.
    float centreHeight = 0.5f; // middle of the model above the ground, model units

    // Null means the model has no such part, which callers treat as normal and skip.
    const Joint* Find(const std::string& part) const {
        auto it = joints.find(part);
        return it == joints.end() ? nullptr : &it->second;
    }
};

Vector3 Mul(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Keys of one clip as offsets from the rest pose (positions and angles) or factors of it (scales).
class ClipSketch {
public:
    // Keeps a reference to the rig, which must therefore outlive the sketch; the finished clip
    // holds paths and keys and no longer needs it.
    ClipSketch(const Rig& rig, std::string name, float length, bool loop)
        : m_rig(rig), m_clip(std::move(name), length, loop) {}

    void Move(const std::string& part, Keys offsets, bool smooth = true) {
        Put(part, AnimProperty::LocalPosition, std::move(offsets), smooth);
    }
    void Turn(const std::string& part, Keys offsets, bool smooth = true) {
        Put(part, AnimProperty::LocalEulerAngles, std::move(offsets), smooth);
    }
    void Scale(const std::string& part, Keys factors, bool smooth = true) {
        Put(part, AnimProperty::LocalScale, std::move(factors), smooth);
    }
    // The same offsets on the left part and mirrored (y and z negated) on the right.
    void TurnPair(const std::string& left, const std::string& right, const Keys& offsets) {
        Turn(left, offsets);
        // Works on a copy because the left part's keys must stay as given. An ear offset of (0, 0,
        // 18) becomes (0, 0, -18) on the right, while x stays the same, so a pitch moves both
        // sides together.
        Keys mirrored = offsets;
        for (auto& [t, v] : mirrored) {
            v = {v.x, -v.y, -v.z};
        }
        Turn(right, mirrored);
    }

    // Call last and once: it fills the slots no key was written for and then moves the clip out of
    // the sketch.
    AnimationClip Finish() {
        for (const Slot& slot : kSlots) {
            const Joint* joint = m_rig.Find(slot.part);
            if (joint == nullptr || m_written.count({slot.part, slot.property}) != 0) {
                continue;
            }
            // A single key at time 0 is enough to hold the part at rest for the whole clip.
            m_clip.AddVectorKeys(joint->path, slot.property, {{0.0f, Rest(*joint, slot.property)}});
        }
        return std::move(m_clip);
    }

private:
    // Anything other than position or scale is taken as Euler angles, which covers the three
    // properties used in kSlots.
    static Vector3 Rest(const Joint& j, AnimProperty p) {
        return p == AnimProperty::LocalPosition ? j.position
               : p == AnimProperty::LocalScale  ? j.scale
                                                : j.euler;
    }

    // Takes the keys by value and rewrites them into absolute values, so a caller can hand the
    // same list to several parts, as Waddle does with its legs.
    void Put(const std::string& part, AnimProperty property, Keys keys, bool smooth) {
        const Joint* joint = m_rig.Find(part);
        if (joint == nullptr) {
            return; // this model has no such part
        }
        const Vector3 rest = Rest(*joint, property);
        for (auto& [t, v] : keys) {
            // Scales multiply and the rest add: a factor of 1.25 on a rest scale of 0.8 gives 1.0,
            // and an offset of 18 degrees on a rest angle of 10 gives 28.
            v = property == AnimProperty::LocalScale ? Mul(rest, v) : rest + v;
        }
        m_clip.AddVectorKeys(joint->path, property, keys,
                             smooth ? AnimationCurve::Interpolation::Smooth
                                    : AnimationCurve::Interpolation::Linear);
        // Recorded only for parts that exist, so that Finish does not add a rest key on top of
        // this motion.
        m_written.insert({part, property});
    }

    const Rig& m_rig;
    AnimationClip m_clip;
    // Part and property pairs that already have keys in this clip.
    std::set<std::pair<std::string, AnimProperty>> m_written;
};

// A looping swing of one axis: 0, +a, 0, −a, 0 over the period, `cycles` times.
Keys Swing(float period, Vector3 amplitude, int cycles = 1, float from = 0.0f) {
    Keys keys;
    // Four equal quarters per cycle: a period of 0.8 with two cycles puts nine keys 0.1 apart,
    // with peaks at 0.1 and 0.5 and troughs at 0.3 and 0.7.
    const float q = period / (4.0f * static_cast<float>(cycles));
    for (int i = 0; i <= 4 * cycles; ++i) {
        const float sign = (i % 4 == 1) ? 1.0f : (i % 4 == 3) ? -1.0f : 0.0f;
        keys.emplace_back(from + q * static_cast<float>(i), amplitude * sign);
    }
    return keys;
}

// 0, +a, 0, +a ... (a flap that only opens outwards).
Keys Flap(float period, Vector3 amplitude, int flaps) {
    Keys keys;
    // Each flap is one opening and one closing half: 0.8 seconds with two flaps is open at 0.2 and
    // 0.6 and closed at 0, 0.4 and 0.8. Ending closed lets a looping clip repeat without a jump.
    const float half = period / (2.0f * static_cast<float>(flaps));
    for (int i = 0; i <= 2 * flaps; ++i) {
        keys.emplace_back(half * static_cast<float>(i), i % 2 == 1 ? amplitude : Vector3{});
    }
    return keys;
}

// Gives a braced list the Keys type and marks at the call that the values are scale factors, where
// 1 means rest.
Keys Factor(std::initializer_list<std::pair<float, Vector3>> keys) {
    return Keys(keys);
}

// Bob of the body on the ground: twice per step cycle.
Keys StepBob(float period, float height) {
    // The body is highest at one and three quarters of the period, the moments at which Swing has
    // the legs furthest apart.
    const float q = period / 4.0f;
    return {{0.0f, {}}, {q, {0, height, 0}}, {2 * q, {}}, {3 * q, {0, height, 0}}, {4 * q, {}}};
}

// Opens already squashed to 0.65 of its height, then stretches at the top of a small hop at 0.16 s
// and squashes again as it returns to the ground at 0.32 s. The last keys are the rest pose, so
// the clip ends without an offset.
AnimationClip Bounce(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kBounce, 0.7f, false);
    c.Scale("Body", Factor({{0.0f, {1.25f, 0.65f, 1.25f}},
                            {0.16f, {0.85f, 1.2f, 0.85f}},
                            {0.32f, {1.12f, 0.88f, 1.12f}},
                            {0.48f, {0.96f, 1.05f, 0.96f}},
                            {0.7f, {1, 1, 1}}}));
    c.Move("Body", {{0.0f, {}}, {0.16f, {0, 0.18f, 0}}, {0.32f, {}}, {0.7f, {}}});
    c.TurnPair("EarL", "EarR", {{0.0f, {}}, {0.16f, {0, 0, 18}}, {0.32f, {0, 0, -8}}, {0.5f, {}}});
    return c.Finish();
}

// Slow breathing with a tail sway and one blink per loop. First and last keys agree on each moved
// part, which keeps the loop seamless.
AnimationClip IdleA(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kIdleA, 2.4f, true);
    c.Scale("Body", Factor({{0.0f, {1, 1, 1}}, {1.2f, {1.02f, 1.04f, 1.02f}}, {2.4f, {1, 1, 1}}}));
    c.Turn("Head", {{0.0f, {}}, {1.2f, {-4, 0, 2}}, {2.4f, {}}});
    c.Turn("Tail", Swing(2.4f, {0, 10, 0}));
    // The eyes stay open until 1.9 s, flatten to a tenth of their height at 2.0 s and are open
    // again at 2.1 s.
    const Keys blink = {
        {0.0f, {1, 1, 1}}, {1.9f, {1, 1, 1}}, {2.0f, {1, 0.1f, 1}}, {2.1f, {1, 1, 1}}, {2.4f, {1, 1, 1}}};
    // Linear keys, so the lids close and reopen in two straight moves.
    c.Scale("EyeL", blink, false);
    c.Scale("EyeR", blink, false);
    return c.Finish();
}

// Shared gait for walking and running; strength scales the angles and the bob, and the period sets
// the pace. Running uses 0.28 s and 1.6, so the legs swing 28 * 1.6 = 44.8 degrees and the body
// rises 0.08 units.
AnimationClip Waddle(const Rig& rig, const char* name, float period, float strength) {
    ClipSketch c(rig, name, period, true);
    c.Turn("Body", Swing(period, {0, 0, 6 * strength}));
    c.Move("Body", StepBob(period, 0.05f * strength));
    c.Turn("Head", Swing(period, {0, 0, -3 * strength}));
    const Keys legs = Swing(period, {28 * strength, 0, 0});
    // The negated swing for the other diagonal pair: front left moves with back right, front right
    // with back left.
    Keys opposite = legs;
    for (auto& [t, v] : opposite) {
        v = v * -1.0f;
    }
    c.Turn("LegFL", legs);
    c.Turn("LegBR", legs);
    c.Turn("LegFR", opposite);
    c.Turn("LegBL", opposite);
    c.Turn("Tail", Swing(period, {0, 14 * strength, 0}));
    c.TurnPair("WingL", "WingR", Swing(period, {0, 0, 12 * strength}));
    c.TurnPair("FinL", "FinR", Swing(period, {0, 0, 20 * strength}));
    return c.Finish();
}

// The head tilts 18 degrees, holds from 0.22 to 0.55 s and returns, while the body leans 3 degrees
// the other way.
AnimationClip IdleB(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kIdleB, 0.8f, false);
    c.Turn("Head", {{0.0f, {}}, {0.22f, {0, 0, 18}}, {0.55f, {0, 0, 18}}, {0.8f, {}}});
    c.Turn("Body", {{0.0f, {}}, {0.22f, {0, 0, -3}}, {0.55f, {0, 0, -3}}, {0.8f, {}}});
    return c.Finish();
}

// A livelier fidget: two ear flicks in the first 0.4 s, then the ears rest while the tail, head,
// wings and fins carry on to 0.8 s.
AnimationClip IdleC(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kIdleC, 0.8f, false);
    c.TurnPair("EarL", "EarR", {{0.0f, {}}, {0.1f, {0, 0, 28}}, {0.2f, {}}, {0.3f, {0, 0, 28}}, {0.4f, {}}});
    c.Turn("Tail", Swing(0.8f, {0, 28, 0}, 2));
    c.Turn("Head", {{0.0f, {}}, {0.2f, {0, 12, 0}}, {0.5f, {0, -12, 0}}, {0.8f, {}}});
    c.Turn("Body", Swing(0.8f, {0, 0, 3}));
    c.TurnPair("WingL", "WingR", Flap(0.8f, {0, 0, 30}, 2));
    c.TurnPair("FinL", "FinR", Flap(0.8f, {0, 0, 30}, 2));
    return c.Finish();
}

// A hop whose scale keys share their times with the height keys: tall at the top at 0.15 s, flat
// at the landing at 0.3 s. Shape and height have to be retimed together.
AnimationClip Clicked(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kClicked, 0.6f, false);
    c.Move("Body", {{0.0f, {}}, {0.15f, {0, 0.2f, 0}}, {0.3f, {}}, {0.6f, {}}});
    c.Scale("Body", Factor({{0.0f, {1.1f, 0.9f, 1.1f}},
                            {0.15f, {0.95f, 1.08f, 0.95f}},
                            {0.3f, {1.1f, 0.9f, 1.1f}},
                            {0.45f, {1, 1, 1}},
                            {0.6f, {1, 1, 1}}}));
    c.Turn("Head", {{0.0f, {}}, {0.15f, {-12, 0, 0}}, {0.3f, {6, 0, 0}}, {0.6f, {}}});
    c.TurnPair("EarL", "EarR", {{0.0f, {}}, {0.15f, {0, 0, 20}}, {0.3f, {}}, {0.6f, {}}});
    c.Turn("Tail", Swing(0.6f, {0, 25, 0}, 2));
    c.TurnPair("WingL", "WingR", Flap(0.6f, {0, 0, 40}, 2));
    return c.Finish();
}

AnimationClip SwimFly(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kSwimFly, 1.2f, true);
    // One rise and fall per loop. The wings beat four times and the fins three times in it; whole
    // numbers of beats bring them back to rest where the loop restarts.
    c.Move("Body", {{0.0f, {}}, {0.6f, {0, 0.28f, 0}}, {1.2f, {}}});
    // Each time it comes down it lands: a small squash that springs back as it rises again.
    c.Scale("Body", Factor({{0.0f, {1.07f, 0.9f, 1.07f}},
                            {0.18f, {0.98f, 1.03f, 0.98f}},
                            {0.4f, {1, 1, 1}},
                            {1.08f, {1, 1, 1}},
                            {1.2f, {1.07f, 0.9f, 1.07f}}}));
    c.Turn("Body", Swing(1.2f, {5, 0, 3}));
    c.TurnPair("WingL", "WingR", Flap(1.2f, {0, 0, 50}, 4));
    c.TurnPair("FinL", "FinR", Flap(1.2f, {0, 0, 35}, 3));
    c.Turn("Tail", Swing(1.2f, {0, 22, 0}, 2));
    // One paddle stroke lasts half the loop, so the stroke is written once and repeated 0.6 s
    // later.
    const Keys paddle = Swing(0.6f, {22, 0, 0}, 1);
    Keys paddleTwice = paddle;
    for (const auto& [t, v] : paddle) {
        // The stroke's first key is left out of the repeat because it would fall at 0.6 s, where
        // the first stroke already has its last key.
        if (t > 0.0f) {
            paddleTwice.emplace_back(t + 0.6f, v);
        }
    }
    Keys opposite = paddleTwice;
    for (auto& [t, v] : opposite) {
        v = v * -1.0f;
    }
    c.Turn("LegFL", paddleTwice);
    c.Turn("LegBR", paddleTwice);
    c.Turn("LegFR", opposite);
    c.Turn("LegBL", opposite);
    return c.Finish();
}

AnimationClip Spin(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kSpin, 0.5f, false);
    // Linear, so the full turn runs at an even rate up to 0.42 s. Holding 360 degrees to the end
    // looks the same as rest, whereas a key back at 0 would spin the body in reverse.
    c.Turn("Body", {{0.0f, {}}, {0.42f, {0, 360, 0}}, {0.5f, {0, 360, 0}}}, false);
    c.Scale("Body", Factor({{0.0f, {1, 1, 1}},
                            {0.06f, {1.12f, 0.88f, 1.12f}},
                            {0.22f, {0.9f, 1.12f, 0.9f}},
                            {0.42f, {1.1f, 0.9f, 1.1f}},
                            {0.5f, {1, 1, 1}}}));
    c.TurnPair("EarL", "EarR", {{0.0f, {}}, {0.2f, {0, 0, 30}}, {0.5f, {}}});
    c.TurnPair("WingL", "WingR", {{0.0f, {}}, {0.2f, {0, 0, 60}}, {0.5f, {}}});
    c.TurnPair("FinL", "FinR", {{0.0f, {}}, {0.2f, {0, 0, 40}}, {0.5f, {}}});
    return c.Finish();
}

// A forward roll about the middle of the model: the pivot on the ground moves so the middle stays put.
AnimationClip Roll(const Rig& rig) {
    constexpr float kPeriod = 0.6f;
    constexpr int kSteps = 12;
    ClipSketch c(rig, AnimalComponent::kRoll, kPeriod, true);
    const Vector3 centre{0.0f, rig.centreHeight, 0.0f};
    // Which way of turning about x carries the top forward (+z).
    const float forward =
        (engine::Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::Up()).z > 0.0f ? 1.0f : -1.0f;
    // Turn and move share the same key times, since each offset is only right for its own angle.
    Keys turn;
    Keys move;
    // Twelve steps of 30 degrees, 0.05 s apart. The pivot has to follow an arc, and short straight
    // pieces keep it close to that arc.
    for (int i = 0; i <= kSteps; ++i) {
        const float t = kPeriod * static_cast<float>(i) / kSteps;
        const float angle = forward * 360.0f * static_cast<float>(i) / kSteps;
        turn.emplace_back(t, Vector3{angle, 0.0f, 0.0f});
        // The offset undoes the shift that the turn gives the centre. With a centre height of 0.5,
        // half a turn takes the centre to -0.5, so the pivot is raised by 1.0 and the middle stays
        // at 0.5.
        move.emplace_back(t, centre - engine::Quaternion::Euler(angle, 0.0f, 0.0f) * centre);
    }
    // Both linear, so between two keys the angle and the offset advance by the same fraction.
    c.Turn("Body", turn, false);
    c.Move("Body", move, false);
    c.Scale("Body", Factor({{0.0f, {1.05f, 0.95f, 1.05f}}, {kPeriod, {1.05f, 0.95f, 1.05f}}}));
    return c.Finish();
}

// The body stays on the ground for the first 0.1 s while it crouches to 0.78 of its height, peaks
// 0.6 units up at 0.26 s and lands flattened at 0.42 s.
AnimationClip Jump(const Rig& rig) {
    ClipSketch c(rig, AnimalComponent::kJump, 0.5f, false);
    c.Move("Body", {{0.0f, {}}, {0.1f, {}}, {0.26f, {0, 0.6f, 0}}, {0.42f, {}}, {0.5f, {}}});
    c.Scale("Body", Factor({{0.0f, {1, 1, 1}},
                            {0.1f, {1.18f, 0.78f, 1.18f}},
                            {0.26f, {0.88f, 1.16f, 0.88f}},
                            {0.42f, {1.15f, 0.85f, 1.15f}},
                            {0.5f, {1, 1, 1}}}));
    c.Turn("Tail", {{0.0f, {}}, {0.26f, {-25, 0, 0}}, {0.5f, {}}});
    c.TurnPair("WingL", "WingR", Flap(0.5f, {0, 0, 45}, 2));
    c.TurnPair("FinL", "FinR", Flap(0.5f, {0, 0, 35}, 2));
    // Front legs turn by -20 degrees and back legs by +20, both at the top of the jump and back at
    // rest on landing.
    const Keys tuck = {{0.0f, {}}, {0.26f, {-20, 0, 0}}, {0.42f, {}}, {0.5f, {}}};
    c.Turn("LegFL", tuck);
    c.Turn("LegFR", tuck);
    c.Turn("LegBL", {{0.0f, {}}, {0.26f, {20, 0, 0}}, {0.42f, {}}, {0.5f, {}}});
    c.Turn("LegBR", {{0.0f, {}}, {0.26f, {20, 0, 0}}, {0.42f, {}}, {0.5f, {}}});
    return c.Finish();
}

// Starts inside out, with min above max, so the first point measured replaces both.
struct Bounds {
    Vector3 min{1e9f, 1e9f, 1e9f};
    Vector3 max{-1e9f, -1e9f, -1e9f};
    // Stays true until a mesh corner has been added; min and max mean nothing before that.
    bool empty = true;
};

// What a template needs of its model, worked out once per path.
struct Blueprint {
    engine::ModelDescription model;
    Rig rig;
    Bounds bounds; // model units
    // State name and clip, in the order they are added to the animator.
    std::vector<std::pair<std::string, AnimationClip>> states;
};

// Builds each part's path from its parent's, so a Head under a Body becomes Model/Body/Head. A
// parent must come before its children in the description: a part whose parent is not found is
// placed directly under the model object.
Rig MakeRig(const engine::ModelDescription& model) {
    Rig rig;
    std::map<std::string, std::string> paths;
    for (const engine::ModelPart& part : model.parts) {
        auto parent = paths.find(part.parent);
        const std::string path =
            (parent != paths.end() ? parent->second : std::string(PetTemplates::kModelName)) + "/" +
            part.name;
        paths[part.name] = path;
        rig.joints[part.name] = {path, part.position, part.rotation, part.scale};
    }
    return rig;
}

// Places the parts in the rest pose and boxes their meshes, without creating any objects. It
// relies on the same parent-first order as MakeRig, because an unknown parent leaves a part's
// matrix relative to the model itself.
Bounds MeasureModel(const engine::ModelDescription& model) {
    Bounds b;
    std::map<std::string, engine::Matrix4x4> placed;
    for (const engine::ModelPart& part : model.parts) {
        auto parent = placed.find(part.parent);
        const engine::Matrix4x4 local =
            engine::Matrix4x4::TRS(part.position, engine::Quaternion::Euler(part.rotation), part.scale);
        const engine::Matrix4x4 m = parent != placed.end() ? parent->second * local : local;
        // Stored before the mesh checks, so a part that draws nothing still passes its placement
        // on to its children.
        placed[part.name] = m;
        if (part.primitive == "Empty") {
            continue;
        }
        auto mesh = engine::MeshCache::Get(part.primitive);
        if (!mesh) {
            continue;
        }
        Vector3 lo;
        Vector3 hi;
        mesh->Bounds(lo, hi);
        // The bits of i choose low or high on each axis: i = 5 takes high x, low y and high z. All
        // eight corners are needed because a rotated box can have its extremes at any of them.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
            const Vector3 p = m.MultiplyPoint3x4(corner);
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
            b.empty = false;
        }
    }
    // Nothing could be measured, so a unit cube standing on the ground serves instead and the
    // collider still gets a usable size.
    if (b.empty) {
        b.min = {-0.5f, 0.0f, -0.5f};
        b.max = {0.5f, 1.0f, 0.5f};
    }
    return b;
}

std::shared_ptr<const Blueprint> MakeBlueprint(const std::string& path, PetTemplates::Kind kind) {
    auto bp = std::make_shared<Blueprint>();
    const engine::ModelDescription* described = engine::ModelBuilder::Describe(path);
    // The description is copied, so the shadow changes below stay in this blueprint. The fallback
    // gets the last part of the path, Cat for Models/Cat; a path without a slash is used whole,
    // because npos + 1 wraps to 0.
    bp->model = described != nullptr
                    ? *described
                    : engine::ModelBuilder::Fallback(path.substr(path.find_last_of('/') + 1));
    if (kind == PetTemplates::Kind::Interface) {
        bp->model.shadowHeight.reset();
    } else if (!bp->model.shadowHeight) {
        bp->model.shadowHeight = kDefaultShadowHeight;
    }
    bp->rig = MakeRig(bp->model);
    bp->bounds = MeasureModel(bp->model);
    // Set before the states are made, as Roll bakes it into its keys. The floor of 0.05 keeps the
    // roll's centre above the ground even for a flat or sunken model.
    bp->rig.centreHeight = std::max(0.05f, (bp->bounds.min.y + bp->bounds.max.y) * 0.5f);
    const Rig& r = bp->rig;
    bp->states = {
        {AnimalComponent::kBounce, Bounce(r)},
        {AnimalComponent::kIdleA, IdleA(r)},
        {AnimalComponent::kWalk, Waddle(r, AnimalComponent::kWalk, 0.5f, 1.0f)},
        {AnimalComponent::kIdleB, IdleB(r)},
        {AnimalComponent::kIdleC, IdleC(r)},
        {AnimalComponent::kClicked, Clicked(r)},
        {AnimalComponent::kSwimFly, SwimFly(r)},
        {AnimalComponent::kRun, Waddle(r, AnimalComponent::kRun, 0.28f, 1.6f)},
        {AnimalComponent::kSpin, Spin(r)},
        {AnimalComponent::kRoll, Roll(r)},
        {AnimalComponent::kJump, Jump(r)},
    };
    return bp;
}

void SetLayerRecursively(engine::Transform& t, int layer) {
    t.gameObject().SetLayer(layer);
    for (engine::Transform* child : t.children()) {
        SetLayerRecursively(*child, layer);
    }
}

// Fills one new instance and only reads the blueprint, so instances cannot affect each other
// through it.
void BuildFrom(const Blueprint& bp, PetTemplates::Kind kind, engine::GameObject& root) {
    constexpr float s = PetTemplates::kPetScale;
    root.SetTag(kAnimal);

    engine::GameObject* model = engine::ModelBuilder::Build(bp.model, &root.transform());
    model->SetName(PetTemplates::kModelName);
    // Only the model object is scaled, not the root, so sizes placed on the root itself, such as
    // the capsule and the spawn point, are multiplied by s separately.
    model->transform().SetLocalScale({s, s, s});

    // The capsule stands on the model's footprint and reaches its top.
    Vector3 lo = bp.bounds.min * s;
    Vector3 hi = bp.bounds.max * s;
    // A model 2.5 units high reaches 8.0 in the world, but its capsule stops at 6.5.
    hi.y = std::min(hi.y, PetTemplates::kColliderTop);
    // Leaves at least 0.1 of height when the model is flat or starts above the capped top.
    lo.y = std::min(lo.y, hi.y - 0.1f);
    const Vector3 size = hi - lo;
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->direction = engine::CapsuleCollider::Direction::Y;
    capsule->center = (lo + hi) * 0.5f;
    // Half the wider side, but at most half the height, so a low, wide pet does not get a capsule
    // taller than itself: a size of 6 by 2 gives a radius of 1 and a height of 2.
    capsule->radius = std::max(0.05f, std::min(std::max(size.x, size.z) * 0.5f, size.y * 0.5f));
    capsule->height = std::max(size.y, capsule->radius * 2.0f);

    // The model's look: one root renderer whose materials stand for all the parts.
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    auto texture = std::make_shared<engine::Material>(engine::ShaderKind::Toon);
    texture->name = bp.model.name;
    // The look goes first and the shadow, if there is one, second.
    std::vector<std::shared_ptr<engine::Material>> materials{texture};
    if (bp.model.shadowHeight) {
        std::shared_ptr<engine::Material> shadow;
        // Depth-first search with an explicit stack for a shadow material the builder gave a part.
        // The root then shares that very material object instead of a copy; the search ends at the
        // first renderer that has one.
        std::vector<engine::Transform*> open{&model->transform()};
        while (!open.empty() && !shadow) {
            engine::Transform* t = open.back();
            open.pop_back();
            if (auto* r = t->gameObject().GetComponent<engine::MeshRenderer>()) {
                for (const auto& m : r->sharedMaterials()) {
                    if (m && m->shader == engine::ShaderKind::PlanarShadow) {
                        shadow = m;
                    }
                }
            }
            for (engine::Transform* child : t->children()) {
                open.push_back(child);
            }
        }
        if (!shadow) {
            // No part casts one; the pet still carries its shadow slot.
            shadow = std::make_shared<engine::Material>(engine::ShaderKind::PlanarShadow);
            shadow->shadowColor = bp.model.shadowColor;
            shadow->SetFloat("planeHeight", *bp.model.shadowHeight);
        }
        materials.push_back(std::move(shadow));
    }
    renderer->SetSharedMaterials(std::move(materials));
    root.AddComponent<PetLook>()->look = renderer;

    auto* animator = root.AddComponent<engine::Animator>();
    for (const auto& [name, clip] : bp.states) {
        animator->AddState(name, clip);
    }

    if (kind == PetTemplates::Kind::Goldfish) {
        // The goldfish gets no AnimalComponent in this branch, only the named child that marks
        // where its pets appear.
        engine::GameObject* point =
            engine::GameObject::Create(GoldfishComponent::kSpawnPointName, &root.transform());
        // Scaled by hand because the point hangs from the root and not from the scaled model: (1,
        // 0, 0.3) becomes (3.2, 0, 0.96).
        point->transform().SetLocalPosition(kGoldfishSpawnPoint * s);
    } else {
        root.AddComponent<AnimalComponent>()->renderer = renderer;
    }
    // Last, so that the model's parts and the spawn point are already children and receive the
    // layer too.
    SetLayerRecursively(root.transform(), GameLayers::kAnimal);
}

} // namespace

engine::Prefab PetTemplates::Make(const std::string& path, Kind kind) {
    std::shared_ptr<const Blueprint> bp = MakeBlueprint(path, kind);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The lambda shares ownership of the blueprint, which therefore lives as long as the prefab's
    // builder does.
    return engine::Prefab(name, [bp, kind](engine::GameObject& root) { BuildFrom(*bp, kind, root); });
}

void PetTemplates::RegisterAll() {
    const AnimalListObject& list = AnimalListObject::Instance();
    // Paths already registered with a shadow; it skips repeated pet models and keeps the interface
    // pass from registering over them.
    std::set<std::string> pen;
    for (const AnimalObject& entry : list.animalObjects) {
        if (!entry.model.empty() && pen.insert(entry.model).second) {
            engine::Prefab::Register(entry.model, Make(entry.model, Kind::Pet));
        }
    }
    const std::string& fish = list.goldfish.model;
    if (!fish.empty()) {
        // Added so that an interface path naming the goldfish's model does not replace its
        // template with an interface one.
        pen.insert(fish);
        engine::Prefab::Register(fish, Make(fish, Kind::Goldfish));
    }
    // An interface model of its own drops the shadow; one that names a pen model shares it
    // (the interface strips the shadow with SetUIMode).
    for (const AnimalObject& entry : list.animalObjects) {
        if (!entry.modelOnUI.empty() && pen.count(entry.modelOnUI) == 0) {
            engine::Prefab::Register(entry.modelOnUI, Make(entry.modelOnUI, Kind::Interface));
        }
    }
}

} // namespace game
