/*
 * Runs a pet's idle life and the actions that break into it. PlayAIRoutine starts a routine that
 * loops through idles, walks and turns. Spin, PickUp and a merge call StopAll, which ends that
 * loop and marks the pet as not controllable. A finished spin starts the routine again by itself;
 * PickUp does not.
 */
#include "game/world/AnimalComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/core/CommonLogic.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

void AnimalComponent::Awake() {
    instanceID = static_cast<int>(gameObject().SlotIndex());
    if (!animator) {
        animator = GetComponent<engine::Animator>();
    }
    if (!collider) {
        collider = GetComponent<engine::Collider>();
    }
    // With fewer than two materials neither field is filled here, and without a texture material
    // SetDefaultTexture leaves the renderer as it is.
    if (renderer && renderer->sharedMaterials().size() > 1) {
        textureMaterial = renderer->sharedMaterials()[0];
        shadowMaterial = renderer->sharedMaterials()[1];
    }
    OnAwake();
}

void AnimalComponent::Initialize(int id) {
    ID = id;
    SetAnimationTrigger(kBounce);
    // The half second lets the bounce play before the routine switches to Idle A.
    PlayAIRoutine(0.5f);
}

void AnimalComponent::PlayAIRoutine(float delay) {
    StopAll();
    StartRoutine(kAIRoutine, AIRoutine(delay));
}

void AnimalComponent::StopAIRoutine() {
    StopRoutine(kAIRoutine);
}

void AnimalComponent::StopAll() {
    // Killed tweens do not run their completion, so the flag a spin would clear at its end is
    // cleared here.
    isSpin = false;
    isControllable = false;
    engine::Tweens::KillTweensOf(transform());
    StopAIRoutine();
}

void AnimalComponent::PickUp() {
    // Raised before StopAll, so listeners still see the pet's spin and control flags as they were.
    PickUpEvent.Raise(this);
    StopAll();
    SetAnimationTrigger(kRun);
}

engine::Routine AnimalComponent::WalkTo(engine::Vector3 target, float duration) {
    transform().LookAt(target);
    SetAnimationTrigger(kWalk);
    // The move of a default-eased tween, stepped here so that a push from a neighbour (the pen's
    // personal space) carries over: the pet keeps the offset and walks on beside its path.
    const engine::Vector3 start = transform().position();
    engine::Vector3 along = start;
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::deltaTime();
        const float x = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        const engine::Vector3 next =
            x >= 1.0f
                ? target
                : engine::Vector3::LerpUnclamped(start, target, engine::EaseValue(engine::kDefaultEase, x));
        // What others moved the pet by since the last step. If the path stood at x = 4 and a push
        // added 1 to z, the next step to x = 5 keeps that 1, and the walk ends one unit beside the
        // target.
        const engine::Vector3 offset = transform().position() - along;
        transform().SetPosition(next + offset);
        along = next;
        if (x >= 1.0f) {
            break;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine AnimalComponent::AIRoutine(float delay) {
    // Set before the first wait, so the pet can be touched during the delay.
    isControllable = true;
    co_await engine::WaitSeconds{delay};
    co_await engine::NextFrame{};
    // Each chance is drawn on its own, so one pass may play several of these or just Idle A.
    for (;;) {
        SetAnimationTrigger(kIdleA);
        co_await engine::WaitSeconds{static_cast<float>(CommonLogic::GetRandomValue(3, 10))};

        if (CommonLogic::CheckChance(40)) {
            const engine::Vector3 target = TumbleAnimalSystem::Instance()->GetRandomPositionCount();
            // 1.5 s per unit keeps the average speed equal: 4 units take 6 s.
            const float duration = engine::Vector3::Distance(transform().position(), target) * 1.5f;
            co_await WalkTo(target, duration);
        }
        if (CommonLogic::CheckChance(20)) {
            SetAnimationTrigger(kIdleB);
            co_await engine::WaitSeconds{CommonLogic::GetRandomValue(0.5f, 1.0f)};
        }
        if (CommonLogic::CheckChance(20)) {
            SetAnimationTrigger(kIdleC);
            co_await engine::WaitSeconds{CommonLogic::GetRandomValue(0.5f, 1.0f)};
        }
        if (CommonLogic::CheckChance(20)) {
            SetAnimationTrigger(kClicked);
            co_await engine::WaitSeconds{CommonLogic::GetRandomValue(0.5f, 1.0f)};
        }
        if (CommonLogic::CheckChance(40)) {
            SetAnimationTrigger(kSwimFly);
            co_await engine::WaitSeconds{static_cast<float>(CommonLogic::GetRandomValue(1, 3))};
        }
        if (CommonLogic::CheckChance(50)) {
            SetAnimationTrigger(kWalk);
            const int yaw = CommonLogic::GetRandomValue(0, 360);
            const int seconds = CommonLogic::GetRandomValue(1, 3);
            engine::Tweens::DoLocalRotate(transform(), {0.0f, RestYaw(yaw, CameraFacingYaw()), 0.0f},
                                          static_cast<float>(seconds));
            co_await engine::WaitSeconds{static_cast<float>(seconds)};
            // A turn still running would fight the LookAt of the next walk.
            engine::Tweens::KillTweensOf(transform());
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

float AnimalComponent::RestYaw(int drawnYaw, float cameraYaw) {
    const float share = static_cast<float>(std::clamp(drawnYaw, 0, 360)) / 360.0f;
    // Draws of 0, 180 and 360 end -75, 0 and +75 degrees off the camera's yaw. With that yaw at
    // 20, a draw of 0 makes -55, which fmod leaves negative and the last line turns into 305.
    float yaw = cameraYaw + (share * 2.0f - 1.0f) * kRestFanDegrees;
    yaw = std::fmod(yaw, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

float AnimalComponent::CameraFacingYaw() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return 180.0f;
    }
    const engine::Vector3 forward = camera->transform().forward();
    if (std::abs(forward.x) + std::abs(forward.z) < 1e-4f) {
        return 180.0f; // straight down: every yaw shows the pet alike
    }
    // Facing the camera is looking back along its forward, flattened onto the ground.
    return std::atan2(-forward.x, -forward.z) * 180.0f / 3.14159265f;
}

bool AnimalComponent::Spin() {
    if (isSpin) {
        return false;
    }
    SpinEvent.Raise(this);
    StopAll();
    // Set after StopAll, which clears it.
    isSpin = true;
    SetAnimationTrigger(kSpin);
    TumbleAnimalSystem::Instance()->ShowSpinEffect(transform());
    engine::Tweens::DoLocalJump(transform(), transform().position(), 2.0f, 1, 0.5f).OnComplete([this] {
        // The tween dies with the pet, so this never outlives it.
        isSpin = false;
        PlayAIRoutine(0.0f);
    });
    return true;
}

// Plays the state directly: no animator trigger is set, so the name must be that of a state.
void AnimalComponent::SetAnimationTrigger(const std::string& trigger) {
    if (animator) {
        animator->Play(trigger, 0, 0.0f);
    }
}

void AnimalComponent::DestroyObject() {
    engine::Tweens::KillTweensOf(transform());
    engine::Destroy(&gameObject());
}

void AnimalComponent::SetDefaultTexture() {
    if (renderer && textureMaterial) {
        renderer->SetSharedMaterials({textureMaterial});
    }
}

void AnimalComponent::SetAnimator(bool set) {
    if (animator) {
        animator->SetEnabled(set);
    }
}

// Changes the look only; a running routine or tween is not stopped here.
void AnimalComponent::SetUIMode() {
    SetDefaultTexture();
    SetAnimator(false);
}

} // namespace game
