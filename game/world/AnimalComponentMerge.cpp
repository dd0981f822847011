// Merging of AnimalComponent: the drop test, the roll to the meeting point and its completion.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/core/CommonLogic.h"
#include "game/data/AnimalListObject.h"
#include "game/sound/AudioClipType.h"
#include "game/sound/SoundEffect.h"
#include "game/sound/Vibration.h"
#include "game/world/AnimalComponent.h"
#include "game/world/PenMainScreen.h"
#include "game/world/PenTutorial.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// The drop test sweeps a sphere straight down through the pet's spot.
constexpr float kSweepRadius = 3.0f;
constexpr float kSweepHeight = 10.0f;
// Starting 10 above the pet, the sweep's centre ends 10 below it, so twins higher in a heap count
// as well as lower ones.
constexpr float kSweepLength = 20.0f;
// Seconds per unit of the longer roll, and the shortest roll.
constexpr float kRollSecondsPerUnit = 0.15f;
constexpr float kMinimumRollSeconds = 1.0f;
// Overshoot of the ease-in-back roll: e(x) = 2x³ − x², backing away until halfway.
constexpr float kRollOvershoot = 1.0f;
constexpr int kMergeVibrationMilliseconds = 10;

// Turns about the upright axis only. A direction with no ground part gives no heading, so the
// rotation stays.
void Face(engine::Transform& t, engine::Vector3 direction) {
    const engine::Vector3 flat{direction.x, 0.0f, direction.z};
    if (flat.SqrMagnitude() > 0.0f) {
        t.SetRotation(engine::Quaternion::LookRotation(flat));
    }
}

} // namespace

bool AnimalComponent::CheckMerge() {
    return CheckMergeAimed(nullptr);
}

bool AnimalComponent::CheckMergeAimed(const AnimalComponent* aimed) {
    // IDs from the kind count up are turned away; with up to 999 kinds that takes in the
    // goldfish's 999.
    if (ID >= AnimalListObject::Instance().KindCount()) {
        return false;
    }
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    if (pen->State != STATE::GAME && pen->State != STATE::TUTORIAL) {
        return false;
    }
    const engine::Vector3 position = transform().position();
    std::vector<engine::RaycastHit> hits;
    engine::Physics::SphereCastAll(position + engine::Vector3{0.0f, kSweepHeight, 0.0f}, kSweepRadius,
                                   engine::Vector3::Down(), kSweepLength,
                                   engine::LayerMask::Of(gameObject().layer()), hits);
    AnimalComponent* target = nullptr;
    float nearest = 0.0f;
    for (const engine::RaycastHit& hit : hits) {
        AnimalComponent* other =
            hit.gameObject != nullptr ? hit.gameObject->GetComponent<AnimalComponent>() : nullptr;
        // The sweep runs through the pet's own spot, so it has to be told from itself.
        if (other == nullptr || !other->isControllable || other->instanceID == instanceID ||
            other->ID != ID) {
            continue;
        }
        if (other == aimed) {
            // The twin under the finger wins over a nearer one in a heap.
            target = other;
            break;
        }
        const float d = engine::Vector3::Distance(position, other->transform().position());
        if (target == nullptr || d < nearest) {
            target = other;
            nearest = d;
        }
    }
    if (target == nullptr) {
        return false;
    }
    // All candidates share one ID, so no other twin is tried after a refusal.
    if (pen->IsBlockedByTutorial(target->ID)) {
        return false;
    }
    // The roles swap here: the resting twin runs TryMerge and the dropped pet becomes its partner.
    target->TryMerge(this);
    return true;
}

void AnimalComponent::TryMerge(AnimalComponent* aComponent) {
    AnimalComponent& partner = *aComponent;
    // Neither pet is controllable from here on, so a drop during the roll cannot pick either as
    // its twin.
    StopAll();
    partner.StopAll();
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    if (pen->IsTutorial()) {
        pen->Tutorial()->PetMergeStart(*this, partner);
    }
    if (PenMainScreen* screen = pen->MainScreen()) {
        // Counted as the roll starts; the fever count and the star wait for CompleteMerge, so a
        // cancelled roll does not earn them.
        screen->AddCurrentCalCount(1);
    }

    const engine::Vector3 s = transform().position();
    const engine::Vector3 a = partner.transform().position();
    const engine::Vector3 u = (a - s).Normalized();
    const engine::Vector3 v = (s - a).Normalized();
    // The bounds 0 and 6 belong to the array's seven entries and have to change with its size.
    const float k = randomMergeTargetPoints[static_cast<std::size_t>(CommonLogic::GetRandomValue(0, 6))];
    const float dist = engine::Vector3::Distance(s, a);

    Face(transform(), u);
    SetAnimationTrigger(kRoll);
    Face(partner.transform(), v);
    partner.SetAnimationTrigger(kRoll);

    // The pet nearer the pen's centre travels the longer way.
    const engine::Vector3 flat{u.x, 0.0f, u.z};
    // The sum of |x| and |z| stands for the distance from the centre. With s at x = 8, a at x = 2
    // and k = 0.15, the meeting point is 8 - 0.15 * 6 = 7.1: s rolls 0.9 and a rolls 5.1. The step
    // has no y, so the point keeps the height of the pet it starts from.
    const engine::Vector3 meeting = std::fabs(s.z) + std::fabs(s.x) > std::fabs(a.z) + std::fabs(a.x)
                                        ? s + flat * (k * dist)
                                        : a - flat * (k * dist);

    pen->ShowMergeAnimalEffect(transform());
    pen->ShowMergeAnimalEffect(partner.transform());

    const float longer =
        std::max(engine::Vector3::Distance(s, meeting), engine::Vector3::Distance(a, meeting));
    // One duration for both, so they arrive together. 10 units take 1.5 s; 5.1 units would take
    // 0.765 s and are raised to 1 s.
    const float duration = std::max(longer * kRollSecondsPerUnit, kMinimumRollSeconds);
    engine::Tweens::DoMove(transform(), meeting, duration).SetEase(engine::Ease::InBack, kRollOvershoot);
    // Either pet may be gone by the time the roll ends; the references let the callback notice
    // that, where a bare this could not.
    engine::Ref<AnimalComponent> self(this);
    engine::Ref<AnimalComponent> other(&partner);
    // Tied to the partner's roll: killing the tweens (time out, reset) cancels the merge.
    engine::Tweens::DoMove(partner.transform(), meeting, duration)
        .SetEase(engine::Ease::InBack, kRollOvershoot)
        .OnComplete([self, other] {
            if (self && other) {
                self->CompleteMerge(*other);
            }
        });
}

void AnimalComponent::CompleteMerge(AnimalComponent& partner) {
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    if (pen->IsTutorial()) {
        pen->Tutorial()->PetMergeDone(*this, partner);
    }
    pen->ShowMergeEffect(partner.transform());
    Vibration::PlayVibrate(kMergeVibrationMilliseconds);
    // Both removals come after the tutorial call and the effect, which still use the pets. Nothing
    // further down reads either pet, and it has to stay so in case removal destroys them.
    pen->RemoveAnimal(this, true);
    pen->RemoveAnimal(&partner, true);
    if (PenMainScreen* screen = pen->MainScreen()) {
        screen->AddFeverCount(1);
        screen->AddStar();
    }
    pen->CheckClear();
    SoundEffect::Play(AudioClipType::merge);
}

} // namespace game
