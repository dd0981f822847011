#pragma once
// GoldfishComponent — the special pet that lives in the pen for good. It wanders with its own,
// simpler routine ("GoldfishRoutine") and every goldfishSummonCooltime seconds lays a pet of the
// player's current kind at its side: a special look, a jump, and the new pet 0.2 s later
// ("SpawnRoutine"). In a stage it lays one pair of a kind the stage uses instead, only while the
// countdown runs: a cooldown after the layout, or at once when the last free pair starts to merge
// (the clear gauge counts that pair from the start). It never merges and is never registered in
// the pen, so it counts neither for the clear test nor for merge selection.
//
// Callers holding it as an AnimalComponent (the touch handler) get the base StopAll and PickUp;
// those stop its routine through the overridden StopAIRoutine. Its own StopAll leaves the routine
// running and is used only by its own operations.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "game/world/AnimalComponent.h"

namespace game {

class TumbleAnimalSystem;

class GoldfishComponent : public AnimalComponent {
public:
    static constexpr const char* kGoldfishRoutine = "GoldfishRoutine";
    static constexpr const char* kSpawnRoutine = "SpawnRoutine";
    // Child of the goldfish model that marks where laid pets appear.
    static constexpr const char* kSpawnPointName = "SpawnPoint";

    // Where laid pets appear (x and z are used); the goldfish itself when unset.
    engine::Ref<engine::GameObject> spawnPoint;
    // Seconds to the next laying; keeps running below 0 while the goldfish is busy.
    float cooltime = 0.0f;
    // Normal look and laying look, set in the model template.
    std::shared_ptr<engine::Material> defaultMaterial;
    std::shared_ptr<engine::Material> specialMaterial;
    // {look, shadow material}, built at creation.
    std::vector<std::shared_ptr<engine::Material>> defaultMaterials;
    std::vector<std::shared_ptr<engine::Material>> specialMaterials;

    // Adds the goldfish component to a goldfish model that carries none (the pen's goldfish
    // factory): renderer, spawn point child and looks are taken from the model; without a
    // special material a golden copy of the default one is made.
    static AnimalComponent* AttachTo(engine::GameObject& model);
    // Makes the pen build its goldfish with AttachTo; the scene builder calls it once.
    static void RegisterWith(TumbleAnimalSystem& pen);

    void OnAwake() override;
    void Update() override;

    // Own StopAll, then "GoldfishRoutine" after delay seconds.
    void PlayAIRoutine(float delay) override;
    // Kills the tweens and stops every "GoldfishRoutine".
    void StopAIRoutine() override;
    // Spin is the pet's own: it resumes through PlayAIRoutine, so through "GoldfishRoutine".
    // A dropped goldfish never merges.
    bool CheckMerge() override { return false; }

    // No spin, not controllable, tweens killed; the routine keeps running.
    void StopAll();

private:
    // The pen owed a stage pair last frame: a new stage restarts the countdown.
    bool m_stageOwedSeen = false;

    engine::Routine GoldfishRoutine(float delay);
    engine::Routine SpawnRoutine();
    void Lay();
    static bool CanLayNow(const TumbleAnimalSystem& pen);
};

} // namespace game
