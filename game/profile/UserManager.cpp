/*
 * Loads the player's progress from engine::Prefs into members in Initialize; later changes go
 * through setters that update the member and, except for the cooldown progress, the store as well,
 * some raising an event afterwards. A bad stored value costs a warning and a fallback. Summoned
 * pets live in two parallel vectors, written out together as one comma text. CheckOfflineReward
 * has to run after Initialize, because it adds charges to the loaded count, and it must read the
 * old last play time before replacing it. It also sets the flag that Update and OnQuitting wait
 * for.
 */
#include "game/profile/UserManager.h"

#include "engine/core/Log.h"
#include "engine/core/Str.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "game/core/CommonLogic.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/profile/AnalyticsEventSink.h"
#include "game/profile/TickText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace game {
namespace {

std::string Key(std::string_view key) {
    return std::string(key);
}

// Only logs. The caller applies the fallback itself, so the text passed here has to match the
// value it then uses.
void WarnFallback(std::string_view key, const std::string& why, const std::string& fallback) {
    engine::Log::Warning(
        engine::Str("UserManager >>> stored \"", key, "\" ", why, "; ", fallback, " is used"));
}

// The stored integer under key; fallback when it is missing, of another kind, or not valid.
template <typename Valid> int ReadInt(std::string_view key, int fallback, Valid valid) {
    const std::string name = Key(key);
    // A missing key is the normal state of a new profile, so it gives the fallback without a
    // warning.
    if (!engine::Prefs::HasKey(name)) {
        return fallback;
    }
    // The optional tells a value of another kind apart from a genuine number, which a getter with
    // a default could not do.
    const std::optional<std::int32_t> value = engine::Prefs::Store().GetInt(name);
    if (!value) {
        WarnFallback(key, "is not an integer", std::to_string(fallback));
        return fallback;
    }
    // Only the stored value is tested, not the fallback, so callers must pass a usable one. For
    // the level, a stored 0 fails v >= 1 and becomes 1.
    if (!valid(*value)) {
        WarnFallback(key, "is out of range (" + std::to_string(*value) + ")", std::to_string(fallback));
        return fallback;
    }
    return *value;
}

// The stored tick text under key as an instant; nothing when it is missing, empty or corrupt.
std::optional<engine::DateTime> ReadTime(std::string_view key) {
    const std::string name = Key(key);
    if (!engine::Prefs::HasKey(name)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = engine::Prefs::Store().GetString(name);
    if (!text) {
        engine::Log::Warning(engine::Str("UserManager >>> stored \"", key, "\" is not a tick text; ignored"));
        return std::nullopt;
    }
    // Empty text counts as "never set" and stays silent, unlike text that fails to parse.
    if (text->empty()) {
        return std::nullopt;
    }
    std::optional<engine::DateTime> time = TickText::Parse(*text);
    if (!time) {
        engine::Log::Warning(engine::Str("UserManager >>> stored \"", key, "\" = \"", *text,
                                         "\" is not a tick count; ignored"));
    }
    // After a failed parse this is an empty optional, so callers treat a corrupt time like a
    // missing one.
    return time;
}

} // namespace

// The order matters: the level decides the highest kind, which in turn supplies the fallback for
// the last enabled kind. Values that load well are put straight into the members, so no change
// events are raised from here.
void UserManager::Initialize() {
    m_remainingSaveLastPlayedTimeDelay = autoSaveLastPlayedTimeDelay;
    m_autoSaveLastPlayedTime = false;

    const LevelDataObject& levels = LevelDataObject::Instance();
    const AnimalListObject& animals = AnimalListObject::Instance();
    const ConstValueObject& constants = ConstValueObject::Instance();
    const int kinds = animals.KindCount();
    // With no pet list loaded every kind number is accepted rather than thrown away.
    const auto isKind = [kinds](int id) { return id >= 1 && (kinds == 0 || id <= kinds); };

    m_level = ReadInt(kLevelKey, 1, [](int v) { return v >= 1; });
    m_resetCount = ReadInt(kResetCountKey, 0, [](int v) { return v >= 0; });
    m_currentPetId = ReadInt(kCurrentPetIdKey, 1, isKind);

    if (levels.Datas.empty() && m_level > 1) {
        engine::Log::Error("UserManager >>> the stage list is empty; MaxPetID stays at basicAnimal");
    }
    // Worked out from the level alone; the stored "maxpetid" is not consulted but overwritten by
    // the next call.
    const int maxPetId = ComputeMaxPetID(m_level, levels, kinds);
    SetMaxPetID(maxPetId);
    // A new player starts at kind 1. A damaged value falls back to the kinds the level has
    // unlocked (a kind past the list to the last one): falling back to 1 announced every kind the
    // player had as new again.
    const int implied = kinds > 0 ? std::clamp(maxPetId, 1, kinds) : std::max(maxPetId, 1);
    // HasKey separates the two fallbacks: no key means a new player and gives 1, while a key with
    // an unusable value gives the implied kind.
    m_lastEnabledPetId =
        ReadInt(kLastEnabledPetIdKey, engine::Prefs::HasKey(Key(kLastEnabledPetIdKey)) ? implied : 1, isKind);
    // ReadInt has already swapped a number past the list for the implied kind; this raises it to
    // the last kind instead. With 12 kinds, 5 of them unlocked and 15 stored, ReadInt returns 5
    // and this makes it 12.
    if (const std::optional<std::int32_t> stored = engine::Prefs::Store().GetInt(Key(kLastEnabledPetIdKey));
        stored && kinds > 0 && *stored > kinds) {
        m_lastEnabledPetId = kinds;
    }

    m_purchaseAnimalCooltime =
        static_cast<float>(ReadInt(kPurchaseAnimalCooltimeKey, 0, [](int v) { return v >= 0; }));

    // The charges survive a restart; a lowered maximum trims them.
    m_purchaseAnimalCount = ReadInt(kPurchaseAnimalCountKey, 0, [](int v) { return v >= 0; });
    // A negative maximum is treated as 0, so the trimmed count cannot become negative.
    const int maximum = std::max(constants.MaximumPurchaseAnimalCount, 0);
    if (m_purchaseAnimalCount > maximum) {
        WarnFallback(kPurchaseAnimalCountKey,
                     "is above the maximum (" + std::to_string(m_purchaseAnimalCount) + ")",
                     std::to_string(maximum));
        m_purchaseAnimalCount = maximum;
    }

    // One reading of the clock serves both defaults. A day ago is the default for the rating
    // prompt, and now makes the ad pet available at once.
    const engine::DateTime now = CommonLogic::GetCurrentTime();
    m_lastRatingPopupShownTime = ReadTime(kLastRatingPopupShownTimeKey).value_or(now.AddDays(-1));
    m_nextADAnimalEnableTime = ReadTime(kNextADAnimalEnableTimeKey).value_or(now);

    LoadPetIds(kinds, constants.MaximumAnimalCount);
}

// The save falls on the frame after the countdown reaches 0 or less. With a delay of 10 and frames
// of 0.5 seconds, twenty frames count down and the twenty-first saves and starts again.
void UserManager::Update() {
    if (!m_autoSaveLastPlayedTime) {
        return;
    }
    if (m_remainingSaveLastPlayedTimeDelay > 0.0f) {
        m_remainingSaveLastPlayedTimeDelay -= engine::Time::deltaTime();
    } else {
        m_remainingSaveLastPlayedTimeDelay = autoSaveLastPlayedTimeDelay;
        SetLastPlayTime();
    }
}

void UserManager::OnEnable() {
    // The handler captures this, so OnDisable has to unsubscribe it with the same token before the
    // object goes away.
    m_quitToken = engine::Application::onQuitting.Subscribe([this] { OnQuitting(); });
}

void UserManager::OnDisable() {
    engine::Application::onQuitting.Unsubscribe(m_quitToken);
    m_quitToken = 0;
}

void UserManager::OnQuitting() {
    // Before the offline step has run, saving here would overwrite the old instant and the time
    // away would be lost.
    if (m_autoSaveLastPlayedTime) {
        SetLastPlayTime();
    }
}

void UserManager::OnApplicationPause(bool paused) {
    if (paused) {
        SetLastPlayTime();
    }
}

void UserManager::SetLevel(int level) {
    m_level = level;
    engine::Prefs::SetInt(Key(kLevelKey), m_level);
    engine::Prefs::Sync(); // a cleared stage must outlive a power cut
    // Raised last, so a listener that reads Level() or the store already finds the new value.
    LevelChanged.Raise(m_level);
}

void UserManager::AdvanceLevel() {
    // Adding 1 to the largest int is undefined behaviour. In this case nothing is stored and no
    // event is raised.
    if (m_level == std::numeric_limits<int>::max()) {
        engine::Log::Warning("UserManager >>> the level is at its highest; it stays there");
        return;
    }
    SetLevel(m_level + 1);
}

void UserManager::SetResetCount(int count) {
    m_resetCount = count;
    engine::Prefs::SetInt(Key(kResetCountKey), m_resetCount);
    engine::Prefs::Sync();
}

void UserManager::SetCurrentPetId(int id) {
    m_currentPetId = id;
    engine::Prefs::SetInt(Key(kCurrentPetIdKey), id);
    engine::Prefs::Sync(); // an upgrade, paid for with a video
}

void UserManager::SetMaxPetID(int id) {
    m_maxPetId = id;
    engine::Prefs::SetInt(Key(kMaxPetIdKey), id);
}

void UserManager::SetLastEnabledPetId(int id) {
    m_lastEnabledPetId = id;
    engine::Prefs::SetInt(Key(kLastEnabledPetIdKey), id);
}

void UserManager::SetPurchaseAnimalCooltime(float seconds) {
    m_purchaseAnimalCooltime = seconds;
    PurchaseAnimalCooltimeChanged.Raise(seconds);
}

void UserManager::SavePurchaseAnimalCooltime() {
    // Stored in whole seconds, so the fraction is lost: 3.2 is written as 4 and comes back as 4.0
    // at the next start.
    engine::Prefs::SetInt(Key(kPurchaseAnimalCooltimeKey), StoredCooltime(m_purchaseAnimalCooltime));
}

void UserManager::SetPurchaseAnimalCount(int count) {
    m_purchaseAnimalCount = count;
    engine::Prefs::SetInt(Key(kPurchaseAnimalCountKey), count);
    PurchaseAnimalCountChanged.Raise(count);
}

void UserManager::SetLastRatingPopupShownTime(engine::DateTime time) {
    m_lastRatingPopupShownTime = time;
    engine::Prefs::SetString(Key(kLastRatingPopupShownTimeKey), TickText::Format(time));
}

void UserManager::SetNextADAnimalEnableTime(engine::DateTime time) {
    m_nextADAnimalEnableTime = time;
    engine::Prefs::SetString(Key(kNextADAnimalEnableTimeKey), TickText::Format(time));
}

void UserManager::AddPet(int id, bool autoSave) {
    // Both vectors grow together; RemovePet and SavePetIds rely on the same index meaning the same
    // pet in each.
    m_petIds.push_back(id);
    m_petSaved.push_back(autoSave);
    // An entry that is not kept does not change the stored text, so nothing needs writing. That
    // pet will be absent after a restart.
    if (autoSave) {
        SavePetIds();
    }
}

bool UserManager::RemovePet(int id) {
    // Searching from the back finds the latest pet of this kind.
    const auto found = std::find(m_petIds.rbegin(), m_petIds.rend(), id);
    if (found == m_petIds.rend()) {
        return false;
    }
    // Turns the reverse iterator into a forward index. For pets 3, 4, 3 and id 3, the distance to
    // rend is 3, so the index is 2.
    const auto index = static_cast<std::size_t>(std::distance(found, m_petIds.rend()) - 1);
    // Read before the erase, which would shift another pet's flag into this position.
    const bool saved = m_petSaved[index];
    m_petIds.erase(m_petIds.begin() + static_cast<std::ptrdiff_t>(index));
    m_petSaved.erase(m_petSaved.begin() + static_cast<std::ptrdiff_t>(index));
    if (saved) {
        SavePetIds();
    }
    return true;
}

void UserManager::ClearPets() {
    m_petIds.clear();
    m_petSaved.clear();
    SavePetIds();
}

// Time away plus the progress already gathered is divided by the time one charge takes: whole
// parts become charges and the rest becomes the new progress. With a cooltime of 60, a progress of
// 20 and 130 seconds away, the total is 150, which gives 2 charges and a progress of 30.
void UserManager::CheckOfflineReward(bool /*isAds*/) {
    if (const std::optional<engine::DateTime> last = ReadTime(kLastPlayTimeKey)) {
        double elapsed = (CommonLogic::GetCurrentTime() - *last).TotalSeconds();
        if (elapsed < 0.0) {
            // The device clock went back: no time away, and never fewer charges than before.
            engine::Log::Warning(
                "UserManager >>> the clock is before the last play time; no offline time counted");
            elapsed = 0.0;
        }
        const ConstValueObject& constants = ConstValueObject::Instance();
        const int maximum = constants.MaximumPurchaseAnimalCount;
        // A full stock is left as it is, progress included, and raises no events.
        if (m_purchaseAnimalCount < maximum) {
            const double total = elapsed + static_cast<double>(m_purchaseAnimalCooltime);
            const double cooltime = constants.AnimalCooltime;
            int count = maximum;
            float progress = 0.0f;
            if (cooltime > 0.0) {
                const double gained = std::trunc(total / cooltime);
                // The cap is applied in double before the cast, since a very long absence could
                // give more charges than an int can hold.
                count = static_cast<int>(std::min(static_cast<double>(m_purchaseAnimalCount) + gained,
                                                  static_cast<double>(maximum)));
                // Progress is kept only while there is room for another charge; a stock that has
                // just become full starts from 0.
                if (count < maximum) {
                    progress = static_cast<float>(std::trunc(std::fmod(total, cooltime)));
                }
            } else {
                // A charge takes no time: the stock is simply full.
                engine::Log::Warning("UserManager >>> AnimalCooltime is not positive; the stock is filled");
            }
            SetPurchaseAnimalCount(count);
            SetPurchaseAnimalCooltime(progress);
        }
    }
    // Done even when no last play time was found, so a new profile starts its periodic save too.
    // SetLastPlayTime comes last because the old instant is needed above.
    m_autoSaveLastPlayedTime = true;
    m_remainingSaveLastPlayedTimeDelay = autoSaveLastPlayedTimeDelay;
    SetLastPlayTime();
}

void UserManager::SetLastPlayTime() {
    engine::Prefs::SetString(Key(kLastPlayTimeKey), TickText::Format(CommonLogic::GetCurrentTime()));
}

// The level is not changed here. The event comes after all the stored values, so its listeners see
// a profile that is already reset.
void UserManager::PlayReset() {
    SetMaxPetID(LevelDataObject::Instance().basicAnimal);
    SetCurrentPetId(1);
    SetLastEnabledPetId(1);
    // The count stays at the largest int instead of overflowing.
    SetResetCount(m_resetCount < std::numeric_limits<int>::max() ? m_resetCount + 1 : m_resetCount);
    ClearPets();
    PenClearRequested.Raise();
}

void UserManager::LogAnalyticsEvent(const std::string& logName) {
    // Looked up on every call, so no pointer to a sink is kept that could outlive it.
    AnalyticsEventSink* sink = engine::World::Get().FindObjectOfType<AnalyticsEventSink>();
    if (sink == nullptr) {
        engine::Log::Info(engine::Str("UserManager LogAnalyticsEvent >>> no analytics sink, not sent: ",
                                      logName, " (level ", m_level, ")"));
        return;
    }
    engine::Log::Info(engine::Str("UserManager LogAnalyticsEvent >>> ", logName, " (level ", m_level, ")"));
    sink->LogEvent(logName, engine::Device::UniqueIdentifier(), m_level);
}

// The records repeat when the level runs past the list. With basicAnimal 3, additions 1, 0, 2, 20
// kinds and level 9, there are 8 additions: two full cycles give 6, the two left over give 1, and
// the result is 10.
int UserManager::ComputeMaxPetID(int level, const LevelDataObject& levels, int kindCount) {
    const int basic = levels.basicAnimal;
    // Returned without the cap, which applies from level 2.
    if (level <= 1) {
        return basic;
    }
    // Additions are never negative, so the running sum only grows: it reaches the cap at some
    // step exactly when the final sum does. That lets a huge level be summed by whole cycles.
    if (basic >= kindCount) {
        return kindCount;
    }
    if (levels.Datas.empty()) {
        return basic;
    }
    const auto records = static_cast<std::int64_t>(levels.Datas.size());
    std::int64_t cycle = 0;
    for (const LevelData& record : levels.Datas) {
        cycle += std::max(record.addanimal, 0);
    }
    const std::int64_t need = static_cast<std::int64_t>(kindCount) - basic;
    const std::int64_t additions = static_cast<std::int64_t>(level) - 1;
    const std::int64_t fullCycles = additions / records;
    // More full cycles than need / cycle means that they alone pass the gap to the cap. The cycle
    // > 0 test prevents a division by zero when no record adds a kind.
    if (cycle > 0 && fullCycles > need / cycle) {
        return kindCount;
    }
    std::int64_t sum = fullCycles * cycle;
    // The part cycle at the end, summed from the first record on.
    for (std::int64_t i = 0; i < additions % records; ++i) {
        sum += std::max(levels.Datas[static_cast<std::size_t>(i)].addanimal, 0);
    }
    return sum >= need ? kindCount : basic + static_cast<int>(sum);
}

int UserManager::StoredCooltime(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0.0f)) {
        return 0;
    }
    // Whole numbers go up as well: 3.0 becomes 4, just like 3.2. Any progress above 0 is therefore
    // stored as at least 1.
    const double whole = std::trunc(static_cast<double>(seconds)) + 1.0;
    // Compared in double before the cast, because converting a value outside the int range is
    // undefined. Infinity ends up at the maximum too.
    return whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<int>(whole);
}

// Fills both vectors directly and does not save, so entries dropped here stay in the stored text
// until the next SavePetIds.
void UserManager::LoadPetIds(int kindCount, int capacity) {
    m_petIds.clear();
    m_petSaved.clear();
    const std::string name = Key(kPetIdsKey);
    if (!engine::Prefs::HasKey(name)) {
        return;
    }
    const std::optional<std::string> text = engine::Prefs::Store().GetString(name);
    if (!text) {
        engine::Log::Warning("UserManager >>> stored \"petids\" is not a text; no saved pets");
        return;
    }
    int dropped = 0;
    std::size_t beyondCapacity = 0;
    // A view into *text that only moves forward; text must stay alive for the whole loop.
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // Without another comma the rest becomes empty, which ends the loop. ",3,3,4" gives an
        // empty piece, then 3, 3 and 4.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (piece.empty()) {
            continue; // the text starts with a comma
        }
        int id = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The end check refuses pieces that only begin with a number, such as "3x". One bad entry
        // is skipped and the others still load.
        if (ec != std::errc() || end != piece.data() + piece.size() || id < 1 ||
            (kindCount > 0 && id > kindCount)) {
            ++dropped;
            continue;
        }
        // A capacity of 0 or less means no limit.
        if (capacity > 0 && m_petIds.size() >= static_cast<std::size_t>(capacity)) {
            ++beyondCapacity; // the pen could never hold them; placing them would take ages
            continue;
        }
        m_petIds.push_back(id);
        // Marked as saved because the entry came from the text; otherwise the next save would
        // leave it out.
        m_petSaved.push_back(true);
    }
    if (beyondCapacity > 0) {
        engine::Log::Warning(engine::Str("UserManager >>> \"petids\" holds ", beyondCapacity,
                                         " pets beyond the pen's limit of ", capacity, "; they are dropped"));
    }
    if (dropped > 0) {
        engine::Log::Warning(
            engine::Str("UserManager >>> ", dropped, " entries of \"petids\" are not pet kinds; ignored"));
    }
}

// Rebuilds the whole text from the flagged entries, each with a comma in front. Pets 3, 5, 4 with
// only 5 unflagged give ",3,4".
void UserManager::SavePetIds() const {
    std::string text;
    for (std::size_t i = 0; i < m_petIds.size(); ++i) {
        if (m_petSaved[i]) {
            text += ',';
            text += std::to_string(m_petIds[i]);
        }
    }
    engine::Prefs::SetString(Key(kPetIdsKey), text);
}

} // namespace game
