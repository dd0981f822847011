#pragma once
// TumbleAnimalSystem — owns the pen. Every pet in it is registered here under its kind ID and
// enters through one of its operations: the menu display (one pet of each unlocked kind), the
// stage layout (two of each kind in play), single summons and the goldfish. It keeps the pen's
// STATE, decides when a stage is cleared, and spawns the pen's effects (PenEffects).
//
// Placed in the "Game" scene: the scene builder sets animalParent and the effect templates; the
// main screen, the clear panel and the tutorial plug in through their interfaces.
//
// Kind IDs: stage pets carry the zero-based pet-list entry, menu and summoned pets the one-based
// kind number, the goldfish 999. A stage keeps one numbering: what the goldfish lays there is a
// pair of stage pets (entry IDs and the entry's look) of a kind the stage uses, so every pet in a
// stage looks like exactly the pets it merges with and the pen can always be emptied.
//
// The profile's pet list follows the pen: summoned pets that leave it (merge, pen emptied) drop
// their entry, and the first menu display after the start brings the saved summoned pets back.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "game/core/ComponentSingleton.h"
#include "game/data/LevelData.h"
#include "game/world/AnimalMap.h"
#include "game/world/PenArea.h"
#include "game/world/PenEffects.h"
#include "game/world/PenSeparation.h"
#include "game/world/STATE.h"

namespace game {

class AnimalComponent;
class EffectComponent;
class PenClearPanel;
class PenMainScreen;
class PenTutorial;

class TumbleAnimalSystem : public ComponentSingleton<TumbleAnimalSystem> {
public:
    static constexpr int kGoldfishID = 999;
    // Personal radius assumed for a pet not made yet (a pen pet's collider is about this wide).
    static constexpr float kDefaultPetRadius = 1.6f;
    // Pets part at most this fast when they stand inside one another, units a second.
    static constexpr float kSeparationSpeed = 4.0f;
    static constexpr const char* kMenuLayoutRoutine = "MenuAnimalRoutine";

    // Raised after every SummonAnimal with the kind number.
    static inline engine::Event<int> SummonPetEvent;

    // Every registered pet, grouped by kind ID, in registration order.
    AnimalMap animals;
    // The goldfish once summoned; never registered in animals.
    engine::Ref<AnimalComponent> goldfish;
    STATE State = STATE::VALID;
    // Result of the last clear test.
    bool isClear = false;
    // Completion callback of the layout routine that runs (shared by both routines).
    std::function<void()> loadAnimalsDone;
    // Corners of the spawn rectangle: x = world x, y = world z.
    engine::Vector2 randomSpawnMinPosition;
    engine::Vector2 randomSpawnMaxPosition;
    // The pen camera: which ground the interface leaves free. Without one (or without a main
    // screen that can tell) pets stand anywhere in the spawn rectangle.
    engine::Ref<engine::Camera> penCamera;
    // Parent of every pet and effect; pets take its layer.
    engine::Ref<engine::GameObject> animalParent;
    // The interface's star counter, where the star of a merge effect flies; none: it pops in place.
    engine::Ref<engine::GameObject> starCounter;
    // Pets standing inside one another are pushed apart each frame (off: they stand where their
    // routines put them).
    bool personalSpace = true;
    // Adds the goldfish component to a new goldfish model whose template carries none.
    std::function<AnimalComponent*(engine::GameObject&)> goldfishFactory;

    void Initialize() override;
    // Personal space: pets standing inside one another are pushed apart (PenSeparation).
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The interfaces of the other screens; lifetime (optional) is the object whose destruction
    // unplugs them. nullptr unplugs.
    void SetMainScreen(PenMainScreen* screen, engine::Object* lifetime = nullptr);
    void SetClearPanel(PenClearPanel* panel, engine::Object* lifetime = nullptr);
    void SetTutorial(PenTutorial* tutorial, engine::Object* lifetime = nullptr);
    PenMainScreen* MainScreen() const;
    PenClearPanel* ClearPanel() const;
    PenTutorial* Tutorial() const;
    // Tutorial state as the pen sees it (false without a tutorial).
    bool IsTutorial() const;
    bool Is3DTutorial() const;
    // True when the tutorial limits touches and merges to its pair and no pet of the pair has id.
    bool IsBlockedByTutorial(int id) const;
    // min(stage record's animalcount, maxPetId), from the main screen or, without one, the profile.
    int GetCurrentLevelAnimalCount() const;

    // The spawn rectangle for the menu (isMain) or a stage, stretched in z on narrow screens (and
    // never shrunk on wide ones, where the camera keeps the reference height).
    void SetRandomSpawnPositions(bool isMain);
    // Zoom factor of the pen for c pets shown (the camera's zoom-out over its base size).
    float ZoomFactor(int count) const;
    // Where pets may stand for count kinds: the spawn rectangle scaled by ZoomFactor(count), cut to
    // the ground the pen camera shows inside the main screen's free area (a pet's height clear of
    // the interface above it). The spawn rectangle alone when the cut leaves nothing.
    PenArea StandArea(int count) const;
    // A uniform point of StandArea(count), y = 0.
    engine::Vector3 GetRandomPosition(int count) const;
    // Free ground for a pet: a point of StandArea(count) where a pet of `radius` stands clear of
    // every pet and the goldfish (their radii apart), the nearest such point to `near`; the point
    // with the most room when none is free. `ignore` (optional) is a pet not to keep clear of (the
    // one being placed). Purchases, layings, layouts and drops on the interface all stand pets
    // here; an animation of a pet's arrival can take its spot from the pet SummonAnimal returns.
    engine::Vector3 FindFreeGround(engine::Vector3 near, float radius, int count,
                                   const AnimalComponent* ignore = nullptr) const;
    // FindFreeGround near a random point of StandArea(count): a layout spreads over the pen.
    engine::Vector3 GetFreeRandomPosition(int count, float radius = kDefaultPetRadius) const;
    // Of a few points of StandArea(count), the one farthest from the points given.
    engine::Vector3 GetSpreadPosition(int count, const std::vector<engine::Vector3>& placed) const;
    // How far from its centre a pet's body reaches over the ground (its collider), world units.
    static float PersonalRadius(const AnimalComponent& pet);
    // A pet standing outside StandArea(count) (dropped where the interface covers the ground) is
    // moved at once to the nearest free ground inside it. True when it was moved.
    bool BringIntoFreeArea(AnimalComponent& pet, int count);
    // The count the pets of the pen's present layout wander in: the level's kinds in a stage,
    // every unlocked kind in the menu.
    int LayoutCount() const;
    // GetRandomPosition(profile's lastEnabledPetId).
    engine::Vector3 GetRandomPosition() const;
    // GetRandomPosition(GetCurrentLevelAnimalCount()); the pets' wandering targets.
    engine::Vector3 GetRandomPositionCount() const;

    // The menu display: one pet of each kind 1..maxPetId, one per frame, then task.
    void SetMenuAnimal(std::function<void()> task);
    // The stage layout: two pets of each of the count newest kinds, one per frame, then taskDone.
    void LoadAnimals(std::function<void()> taskDone);
    // True from a stage layout until the next menu layout.
    bool InStage() const { return m_inStage; }
    // Pairs the running stage has had: the layout's plus the pair laid since. The hints' "a pair
    // is left" test counts these.
    int StagePairCount() const { return m_stagePairs; }
    // True while the goldfish still owes the running stage its one pair: from a layout with a
    // goldfish until the pair is laid or the stage ends without it.
    bool StageLayingOwed() const { return m_stageLayingOwed; }
    // What the clear gauge counts towards: the stage's pairs including the one still owed, so a
    // laid pair never moves the gauge back.
    int StageClearTarget() const { return m_stagePairs + (m_stageLayingOwed ? 1 : 0); }
    // True when some kind has two controllable pets (a pair a player or a hint can still merge).
    bool HasFreePair() const;
    // The stage entry (0-based) a laying of kind number (1-based) brings: that kind's entry when
    // the stage uses it, else the nearest entry it uses; -1 outside a stage or with no kinds.
    int StageEntryFor(int number) const;
    // Lays two stage pets of StageEntryFor(number), one at each position; not recorded in the
    // profile and not announced (stage pets never are). A stage takes one such pair: later calls
    // lay nothing. Returns the first, or nullptr.
    AnimalComponent* LayStagePair(int number, engine::Vector3 first, engine::Vector3 second);
    // A pet of kind number (1..N) at a random spot / at position, recorded in the profile.
    AnimalComponent* SummonAnimal(int number, bool autoSave);
    AnimalComponent* SummonAnimal(int number, engine::Vector3 position, bool autoSave);
    // The goldfish (made on the first call).
    AnimalComponent* SummonGoldfish();

    void AddAnimalComponent(AnimalComponent* component);
    // Unregisters; logs "RemoveAnimalComponent >>> <ID>" when the ID has no list.
    void RemoveAnimalComponent(AnimalComponent* component);
    // Unregisters and destroys the pet. autoSave is not used.
    void RemoveAnimal(AnimalComponent* component, bool autoSave);
    // Stops and destroys every registered pet and forgets every kind. The goldfish stays.
    void RemoveAnimalObject();
    void RemoveAllAnimals();
    // Every registered pet stops (time out) / resumes its behaviour at once (continue).
    void StopAllAnimal();
    void ContinuePlay();
    // After a merge: an empty pen clears the stage.
    void CheckClear();
    // The clear's continuation: clear panel, kinds unlocked, level + 1.
    void RatingPopupDone();
    // The live list of pets of an ID, or nullptr when the ID was never registered since the last
    // reset. Valid until the pen is emptied.
    const AnimalMap::List* GetPets(int number) const;
    // How close the pen is to the next kind (unclamped; 1 = there).
    float GetProgressForNextPet() const;
    // Starts one merge of the first kind (in map order) with two controllable pets.
    bool AutoMerge();

    // Effects on a pet (or any transform); each returns the effect, or nullptr without a template.
    PenEffects& Effects() { return m_effects; }
    const PenEffects& Effects() const { return m_effects; }
    EffectComponent* ShowSpinEffect(engine::Transform& target) { return m_effects.ShowSpinEffect(target); }
    EffectComponent* ShowMergeAnimalEffect(engine::Transform& target) {
        return m_effects.ShowMergeAnimalEffect(target);
    }
    EffectComponent* ShowMergeEffect(engine::Transform& target) { return m_effects.ShowMergeEffect(target); }
    EffectComponent* ShowSummonEffect(engine::Transform& target) {
        return m_effects.ShowSummonEffect(target);
    }
    EffectComponent* ShowSpecialSummonEffect(engine::Transform& target) {
        return m_effects.ShowSpecialSummonEffect(target);
    }
    EffectComponent* ShowResetRewardEffect(engine::Transform& target) {
        return m_effects.ShowResetRewardEffect(target);
    }

    // The stage record of the profile's level.
    static LevelData CurrentLevelData();

private:
    // Instantiates model under animalParent at position with a random yaw, initializes and registers it.
    AnimalComponent* PlaceAnimal(const std::string& model, engine::Vector3 position, int id);
    // PlaceAnimal with the pen model of kind (1-based).
    AnimalComponent* PlaceKind(int kind, engine::Vector3 position, int id);
    // Moves a pet just placed (nullptr: nothing) to the nearest free ground for its own size.
    AnimalComponent* PlaceOnFreeGround(AnimalComponent* pet, int count);
    engine::Routine MenuAnimalRoutine();
    // A restore cut off (a stage started, the menu laid out anew) drops the saved entries it had
    // not placed yet: the pen is emptied then, and pets that leave it drop their entry.
    void DropUnplacedSavedPets();
    engine::Routine LoadAnimalsRoutine();
    static void ForgetSummoned(AnimalComponent& pet);

    PenMainScreen* m_mainScreen = nullptr;
    engine::Ref<engine::Object> m_mainScreenLife;
    bool m_mainScreenBound = false;
    PenClearPanel* m_clearPanel = nullptr;
    engine::Ref<engine::Object> m_clearPanelLife;
    bool m_clearPanelBound = false;
    PenTutorial* m_tutorial = nullptr;
    engine::Ref<engine::Object> m_tutorialLife;
    bool m_tutorialBound = false;
    bool m_savedPetsRestored = false;
    // Saved summoned pets the first menu layout has still to place, in order.
    std::vector<int> m_savedPetsToPlace;
    bool m_inStage = false;
    int m_stageFirstEntry = 0;
    int m_stageKinds = 0;
    int m_stagePairs = 0;
    bool m_stageLayingOwed = false;
    PenSeparation m_separation;
    PenEffects m_effects{*this};
    std::vector<PenSeparation::Body> m_bodies;
    std::vector<AnimalComponent*> m_bodyPets;
    engine::EventToken m_penClearToken = 0;
};

} // namespace game
