#pragma once
// AnimalComponent — the component on the root of every pet: its kind ID, its behaviour routine
// ("AIRoutine": idles, walks, small animations and turns, by chance and with fixed timings), the
// spin a tap starts, the pick-up pose of a drag, merging with a twin, and the switches that turn
// a model into a still picture for the interface. The goldfish derives from it.
//
// A pet is controllable (may be touched or merged) only while its routine runs.
#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"

namespace game {

class AnimalComponent : public engine::Component {
public:
    // Animation state names every pet's animator holds on layer 0.
    static constexpr const char* kBounce = "Bounce";
    static constexpr const char* kIdleA = "Idle A";
    static constexpr const char* kWalk = "Walk";
    static constexpr const char* kIdleB = "Idle B";
    static constexpr const char* kIdleC = "Idle C";
    static constexpr const char* kClicked = "Clicked";
    static constexpr const char* kSwimFly = "Swim/Fly";
    static constexpr const char* kRun = "Run";
    static constexpr const char* kSpin = "Spin";
    static constexpr const char* kRoll = "Roll";
    static constexpr const char* kJump = "Jump";
    // Name of the behaviour routine.
    static constexpr const char* kAIRoutine = "AIRoutine";

    // Raised when a pet is picked up by a drag / starts a spin.
    static inline engine::Event<AnimalComponent*> PickUpEvent;
    static inline engine::Event<AnimalComponent*> SpinEvent;

    // Kind ID: zero-based pet-list entry for stage pets, one-based kind for menu and summoned
    // pets, 999 for the goldfish. Pets with equal IDs merge.
    int ID = 0;
    // The object's unique id, taken at creation; tells a pet from itself.
    int instanceID = 0;
    // True while the behaviour routine runs; only then can the pet be touched or merged.
    bool isControllable = true;
    // True while a spin plays.
    bool isSpin = false;
    // Recorded in the profile's pet list (a summon); leaving the pen drops that entry.
    bool isSummoned = false;

    // The model's mesh renderer; set in the template.
    engine::Ref<engine::MeshRenderer> renderer;
    // Taken from this object at creation when the template leaves them empty.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> collider;
    // The renderer's first and second shared material, taken at creation when it has two.
    std::shared_ptr<engine::Material> textureMaterial;
    std::shared_ptr<engine::Material> shadowMaterial;
    // How far from one pet, as a share of the distance between them, a merging pair meets.
    std::array<float, 7> randomMergeTargetPoints{0.15f, 0.16f, 0.17f, 0.18f, 0.19f, 0.20f, 0.5f};

    void Awake() final;

    // Sets the ID, plays "Bounce" and starts the behaviour after 0.5 s.
    void Initialize(int id);

    // Empty hook, run at creation.
    virtual void OnAwake() {}
    // StopAll, then starts the behaviour routine after `delay` seconds (at least one frame).
    virtual void PlayAIRoutine(float delay);
    // Stops every running "AIRoutine" of this pet.
    virtual void StopAIRoutine();
    // Spins in place (tap). False when a spin is already playing.
    virtual bool Spin();
    // After a drop: merges with the nearest controllable twin below the pet, if the pen allows it.
    virtual bool CheckMerge();
    // CheckMerge, except that `aimed` (the twin the player dropped onto, when the drop test finds
    // it) is taken over the nearest one.
    bool CheckMergeAimed(const AnimalComponent* aimed);

    // Not controllable, no spin, tweens killed (not completed), behaviour stopped.
    void StopAll();
    // The drag starts: PickUpEvent, StopAll, "Run".
    void PickUp();
    // Rolls this pet and aComponent to a meeting point; on arrival both leave the pen.
    void TryMerge(AnimalComponent* aComponent);
    // Plays a state from its start on layer 0.
    void SetAnimationTrigger(const std::string& trigger);
    // Kills the tweens and destroys the pet's object.
    void DestroyObject();

    // The interface look: texture material only / animator on or off / both (a still model).
    void SetDefaultTexture();
    void SetAnimator(bool set);
    void SetUIMode();

    // Half the fan a turn on the spot ends in, round the direction that faces the camera: seen
    // from behind, the round pets (a white duck, a chick) are featureless blobs.
    static constexpr float kRestFanDegrees = 75.0f;
    // Where a turn on the spot ends: the drawn angle (0..360) spread over the fan round
    // `cameraYaw`, the yaw at which a pet looks straight at the camera.
    static float RestYaw(int drawnYaw, float cameraYaw);
    // The yaw that faces the main camera (180 when there is none: the pen camera looks along +z).
    static float CameraFacingYaw();

protected:
    engine::Routine AIRoutine(float delay);
    // One walk of the behaviour routines: face the target, play "Walk", move there in duration
    // seconds and stop the move once they have passed.
    engine::Routine WalkTo(engine::Vector3 target, float duration);

private:
    void CompleteMerge(AnimalComponent& partner);
};

} // namespace game
