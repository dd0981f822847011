#pragma once
// UserManager — the player's saved progress: level, pet kinds reached, the purchase button's
// charges and a few instants. Each stored value lives here as a property and goes to the
// preference store the moment it changes; there is no save step. The profile also lists the
// summoned pets that are in the pen, keeps the last time the game was seen running, turns the
// time away into purchase charges, and logs analytics events.
//
// Stored values that are corrupt (another kind, out of range, not a tick count) are replaced by
// their fallbacks in memory and logged; nothing is rewritten while loading except "maxpetid".
#include "engine/core/Event.h"
#include "engine/platform/DateTime.h"
#include "game/core/ComponentSingleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelDataObject;

class UserManager : public ComponentSingleton<UserManager> {
public:
    // Preference keys.
    static constexpr std::string_view kLevelKey = "level";
    static constexpr std::string_view kResetCountKey = "resetcount";
    static constexpr std::string_view kCurrentPetIdKey = "currentpetid";
    static constexpr std::string_view kMaxPetIdKey = "maxpetid";
    static constexpr std::string_view kLastEnabledPetIdKey = "lastenabledpetid";
    static constexpr std::string_view kPurchaseAnimalCooltimeKey = "purchaseanimalcooltime";
    static constexpr std::string_view kPurchaseAnimalCountKey = "purchaseanimalcount";
    static constexpr std::string_view kLastRatingPopupShownTimeKey = "lastratingpopupshowntime";
    static constexpr std::string_view kNextADAnimalEnableTimeKey = "nextadanimalenabletime";
    static constexpr std::string_view kLastPlayTimeKey = "lastplaytime";
    static constexpr std::string_view kPetIdsKey = "petids";

    // Seconds between two saves of the last play time once the offline computation has run.
    static constexpr float autoSaveLastPlayedTimeDelay = 10.0f;

    // Raised by every set of PurchaseAnimalCount, with the new count.
    static inline engine::Event<int> PurchaseAnimalCountChanged;
    // Raised by every set of PurchaseAnimalCooltime, with the new progress in seconds.
    static inline engine::Event<float> PurchaseAnimalCooltimeChanged;
    // Raised by every set of Level, with the new level.
    static inline engine::Event<int> LevelChanged;
    // Raised by PlayReset once the profile part is done: the pet registry empties the pen.
    static inline engine::Event<> PenClearRequested;

    // Loads the profile (runs when the manager is created).
    void Initialize() override;
    // The periodic save of the last play time.
    void Update() override;
    // Going to the background saves the last play time.
    void OnApplicationPause(bool paused) override;
    // Quitting (the window closed) saves it too, once the offline step has run: otherwise the
    // seconds since the last periodic save would be counted again as time away.
    void OnEnable() override;
    void OnDisable() override;

    // Current stage level, from 1. Stored under "level".
    int Level() const { return m_level; }
    void SetLevel(int level);
    // One level up; the highest level stays where it is rather than wrap.
    void AdvanceLevel();
    // Resets (rebirths) done. Stored under "resetcount".
    int ResetCount() const { return m_resetCount; }
    void SetResetCount(int count);
    // Kind the purchase button summons (1-based). Stored under "currentpetid".
    int CurrentPetId() const { return m_currentPetId; }
    void SetCurrentPetId(int id);
    // Highest kind available in the current level; recomputed from the level at every start.
    int MaxPetID() const { return m_maxPetId; }
    void SetMaxPetID(int id);
    // Highest kind summoned so far (new-kind detection). Stored under "lastenabledpetid".
    int LastEnabledPetId() const { return m_lastEnabledPetId; }
    void SetLastEnabledPetId(int id);

    // Seconds gathered towards the next purchase charge. The setter keeps the value and raises
    // the event; SavePurchaseAnimalCooltime() stores it.
    float PurchaseAnimalCooltime() const { return m_purchaseAnimalCooltime; }
    void SetPurchaseAnimalCooltime(float seconds);
    // Stores the progress as whole seconds: 0 when it is 0 or less, else truncated plus 1.
    void SavePurchaseAnimalCooltime();

    // Charges of the purchase button. Stored under "purchaseanimalcount" and restored at start.
    int PurchaseAnimalCount() const { return m_purchaseAnimalCount; }
    void SetPurchaseAnimalCount(int count);

    // When the rating prompt was last shown (now − 1 day on a new profile).
    engine::DateTime LastRatingPopupShownTime() const { return m_lastRatingPopupShownTime; }
    void SetLastRatingPopupShownTime(engine::DateTime time);
    // Earliest time the ad-pet button may be used again (now on a new profile).
    engine::DateTime NextADAnimalEnableTime() const { return m_nextADAnimalEnableTime; }
    void SetNextADAnimalEnableTime(engine::DateTime time);

    // Kinds of the summoned pets that are in the pen, in summon order. At start it holds the
    // saved ones (no more than the pen's MaximumAnimalCount), which the pen places again. Callers compare its
    // length with the capacity.
    const std::vector<int>& PetIDs() const { return m_petIds; }
    // A summoned pet entered the pen. With autoSave the entry is also kept in "petids" (",3,3,4").
    void AddPet(int id, bool autoSave);
    // A summoned pet of kind id left the pen (merged, removed): drops the latest entry of that
    // kind. False when there is none.
    bool RemovePet(int id);
    // The pen was emptied: no summoned pets remain.
    void ClearPets();

    // Turns the time since the last play time into purchase charges, then starts the periodic
    // save of the last play time. A clock that went back counts as no time away.
    void CheckOfflineReward(bool isAds);
    // Stores the current local time under "lastplaytime".
    void SetLastPlayTime();
    // The profile part of a reset: kinds back to the start, one reset more, the pen emptied.
    void PlayReset();
    // Sends an analytics event with the install id and the level to the analytics sink.
    void LogAnalyticsEvent(const std::string& logName);

    bool AutoSaveLastPlayedTime() const { return m_autoSaveLastPlayedTime; }
    float RemainingSaveLastPlayedTimeDelay() const { return m_remainingSaveLastPlayedTimeDelay; }

    // basicAnimal plus the addanimal of the records of levels 1 .. level − 1, capped at the
    // number of kinds once level 2 is reached.
    static int ComputeMaxPetID(int level, const LevelDataObject& levels, int kindCount);
    // The stored whole-second form of a cooldown progress.
    static int StoredCooltime(float seconds);

private:
    void LoadPetIds(int kindCount, int capacity);
    void OnQuitting();
    void SavePetIds() const;

    engine::EventToken m_quitToken = 0;
    int m_level = 1;
    int m_resetCount = 0;
    int m_currentPetId = 1;
    int m_maxPetId = 0;
    int m_lastEnabledPetId = 1;
    float m_purchaseAnimalCooltime = 0.0f;
    int m_purchaseAnimalCount = 0;
    engine::DateTime m_lastRatingPopupShownTime;
    engine::DateTime m_nextADAnimalEnableTime;
    std::vector<int> m_petIds;
    std::vector<bool> m_petSaved; // parallel to m_petIds: the entry is in "petids"
    bool m_autoSaveLastPlayedTime = false;
    float m_remainingSaveLastPlayedTimeDelay = autoSaveLastPlayedTimeDelay;
};

} // namespace game
