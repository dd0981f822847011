#include "game/world/GoldfishComponent.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/CommonLogic.h"
#include "game/data/ConstValueObject.h"
#include "game/profile/UserManager.h"
#include "game/sound/AudioClipType.h"
#include "game/sound/SoundEffect.h"
#include "game/world/PenMainScreen.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// The new pet appears this long after the jump starts; the special look lasts this much longer.
constexpr float kSpawnDelay = 0.2f;
constexpr float kSpecialLookAfterSpawn = 0.3f;
// The routine starts again this soon after a laying.
constexpr float kRestartAfterSpawn = 0.3f;
// The laying look when the model brings none: a bright gold.
constexpr engine::Color kSpecialColor{1.0f, 0.84f, 0.25f, 1.0f};

std::vector<std::shared_ptr<engine::Material>> Pair(const std::shared_ptr<engine::Material>& look,
                                                    const std::shared_ptr<engine::Material>& shadow) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    if (look) {
        materials.push_back(look);
    }
    if (shadow) {
        materials.push_back(shadow);
    }
    return materials;
}

} // namespace

AnimalComponent* GoldfishComponent::AttachTo(engine::GameObject& model) {
    GoldfishComponent* fish = nullptr;
    {
        // Fields first, as a stored template would have them; creation runs when the scope closes.
        engine::World::BuildScope scope;
        fish = model.AddComponent<GoldfishComponent>();
        fish->renderer = model.GetComponent<engine::MeshRenderer>();
        if (engine::Transform* point = model.transform().Find(kSpawnPointName)) {
            fish->spawnPoint = &point->gameObject();
        }
        if (fish->renderer && !fish->renderer->sharedMaterials().empty()) {
            fish->defaultMaterial = fish->renderer->sharedMaterials().front();
            auto special = std::make_shared<engine::Material>(*fish->defaultMaterial);
            special->name = fish->defaultMaterial->name + " (special)";
            special->color = kSpecialColor;
            special->rimColor = engine::Color(1.0f, 1.0f, 0.8f, 0.9f);
            fish->specialMaterial = std::move(special);
        }
    }
    return fish;
}

void GoldfishComponent::RegisterWith(TumbleAnimalSystem& pen) {
    pen.goldfishFactory = [](engine::GameObject& model) { return AttachTo(model); };
}

void GoldfishComponent::OnAwake() {
    cooltime = static_cast<float>(ConstValueObject::Instance().goldfishSummonCooltime);
    if (!defaultMaterial) {
        defaultMaterial = textureMaterial;
    }
    defaultMaterials = Pair(defaultMaterial, shadowMaterial);
    specialMaterials = Pair(specialMaterial ? specialMaterial : defaultMaterial, shadowMaterial);
}

void GoldfishComponent::PlayAIRoutine(float delay) {
    StopAll();
    // Never two routines at once, like the other pets (a direct Spin leaves the old one running).
    StopRoutine(kGoldfishRoutine);
    StartRoutine(kGoldfishRoutine, GoldfishRoutine(delay));
}

void GoldfishComponent::StopAIRoutine() {
    engine::Tweens::KillTweensOf(transform());
    StopRoutine(kGoldfishRoutine);
}

void GoldfishComponent::StopAll() {
    isSpin = false;
    isControllable = false;
    engine::Tweens::KillTweensOf(transform());
}

engine::Routine GoldfishComponent::GoldfishRoutine(float delay) {
    isControllable = true;
    co_await engine::WaitSeconds{delay};
    co_await engine::NextFrame{};
    for (;;) {
        if (CommonLogic::CheckChance(80)) {
            const engine::Vector3 target = TumbleAnimalSystem::Instance()->GetRandomPosition();
            // One unit per second.
            const float duration = engine::Vector3::Distance(transform().position(), target);
            co_await WalkTo(target, duration);
        }
        if (CommonLogic::CheckChance(20)) {
            SetAnimationTrigger(kClicked);
            co_await engine::WaitSeconds{CommonLogic::GetRandomValue(0.5f, 1.0f)};
        }
        if (CommonLogic::CheckChance(40)) {
            SetAnimationTrigger(kSwimFly);
            co_await engine::WaitSeconds{static_cast<float>(CommonLogic::GetRandomValue(1, 3))};
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

void GoldfishComponent::Update() {
    const TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    const float fullCooltime = static_cast<float>(ConstValueObject::Instance().goldfishSummonCooltime);
    const bool owed = pen->StageLayingOwed();
    if (owed && !m_stageOwedSeen) {
        // A new stage: its pair comes a full cooldown after the layout, not at the menu's pace.
        cooltime = fullCooltime;
    }
    m_stageOwedSeen = owed;
    cooltime -= engine::Time::deltaTime();
    // The stage's pair comes at the latest as its last free pair starts to merge, so the gauge,
    // which counts it from the start, is full exactly when the pen is empty.
    const bool due = owed && pen->State == STATE::GAME && !pen->HasFreePair();
    if ((cooltime > 0.0f && !due) || !isControllable) {
        return;
    }
    cooltime = fullCooltime;
    const PenMainScreen* screen = pen->MainScreen();
    const int petCount = static_cast<int>(UserManager::Instance()->PetIDs().size());
    if (petCount >= ConstValueObject::Instance().MaximumAnimalCount || screen == nullptr ||
        screen->IsPopupOpended() || !CanLayNow(*pen)) {
        return; // this turn is skipped; the next try comes a full cooldown later
    }
    Lay();
}

bool GoldfishComponent::CanLayNow(const TumbleAnimalSystem& pen) {
    // A stage takes one pair, only while its countdown runs (not while it loads, is guided by the
    // tutorial, paused, failed or cleared) and never into an emptied pen.
    return !pen.InStage() || (pen.State == STATE::GAME && pen.StageLayingOwed() && !pen.animals.HasNoPets());
}

void GoldfishComponent::Lay() {
    StopAIRoutine();
    isControllable = false;
    if (renderer) {
        renderer->SetSharedMaterials(specialMaterials);
    }
    SetAnimationTrigger(kJump);
    StopRoutine(kSpawnRoutine);
    StartRoutine(kSpawnRoutine, SpawnRoutine());
}

engine::Routine GoldfishComponent::SpawnRoutine() {
    co_await engine::WaitSeconds{kSpawnDelay};
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    const engine::Vector3 at = spawnPoint ? spawnPoint->transform().position() : transform().position();
    const int kind = UserManager::Instance()->CurrentPetId();
    if (!pen->InStage()) {
        if (AnimalComponent* pet = pen->SummonAnimal(kind, {at.x, 0.0f, at.z}, true)) {
            pen->ShowSpecialSummonEffect(pet->transform());
        }
        SoundEffect::Play(AudioClipType::spawn);
    } else if (CanLayNow(*pen)) {
        // In a stage a lone pet could hold the clear: a pair of a stage kind, one on each side.
        const engine::Vector3 self = transform().position();
        const engine::Vector3 other{2.0f * self.x - at.x, 0.0f, 2.0f * self.z - at.z};
        if (AnimalComponent* pet = pen->LayStagePair(kind, {at.x, 0.0f, at.z}, other)) {
            pen->ShowSpecialSummonEffect(pet->transform());
            if (const AnimalMap::List* twins = pen->GetPets(pet->ID); twins != nullptr && !twins->empty()) {
                if (AnimalComponent* twin = twins->back().Get()) {
                    pen->ShowSpecialSummonEffect(twin->transform());
                }
            }
        }
        SoundEffect::Play(AudioClipType::spawn);
    }
    PlayAIRoutine(kRestartAfterSpawn);
    co_await engine::WaitSeconds{kSpecialLookAfterSpawn};
    if (renderer) {
        renderer->SetSharedMaterials(defaultMaterials);
    }
}

} // namespace game
