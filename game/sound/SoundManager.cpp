/*
 * Passes the game's sound calls to three SoundPlayer channels and keeps the player's settings in
 * step between those channels and the preference store. Initialize() has to run first, since
 * nearly every other method uses the channels without checking them. Music and ambient sound each
 * live under one fixed key, while effects go through a repeat filter and may carry a key of their
 * own. Each setter writes the store and then applies the value, and LoadSettings() goes through
 * the same setters.
 */
#include "game/sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "game/sound/AudioClipBox.h"

namespace game {
namespace {

constexpr const char* kTrue = "True";
constexpr const char* kFalse = "False";

} // namespace

SoundPlayer* SoundManager::MakeChannel(engine::Transform& parent, const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    return object->AddComponent<SoundPlayer>();
}

// The channels must exist before Reset(), which uses all three.
void SoundManager::Initialize() {
    m_bgmPlayer = MakeChannel(transform(), "BGMPlayer");
    m_envPlayer = MakeChannel(transform(), "ENVPlayer");
    m_sfxPlayer = MakeChannel(transform(), "SFXPlayer");
    Reset();
}

// The default takes the same route as a stored text. Only the exact text "True" reads as true;
// anything else, even "true", is false.
bool SoundManager::ReadFlag(const char* key, bool def) {
    return engine::Prefs::GetString(key, def ? kTrue : kFalse) == kTrue;
}

void SoundManager::StoreFlag(const char* key, bool value) {
    engine::Prefs::SetString(key, value ? kTrue : kFalse);
}

// Afterwards AudioClipBox hands out no clips until they are loaded again, so loading has to follow
// a reset.
void SoundManager::Reset() {
    AudioClipBox::ResetSceneAudioClips();
    m_lastestPlayingAudioDataList.clear();
    m_bgmPlayer->Initialize(1, true);
    m_envPlayer->Initialize(1, true);
    // Effects are stopped while their sources are still in the pool, before it is set back to its
    // default size.
    m_sfxPlayer->AllStop();
    m_sfxPlayer->Initialize(kSFXSourceCount, false);
    // Comes last so that volume and mute reach the sources the channels have just set up.
    LoadSettings();
}

// Without stored values the player gets full volume, nothing muted and vibration on. As the
// setters store what they are given, these defaults are in the store after the first load.
void SoundManager::LoadSettings() {
    SetBGMVolume(engine::Prefs::GetFloat(kBGMVolumeKey, 1.0f));
    SetENVVolume(engine::Prefs::GetFloat(kENVVolumeKey, 1.0f));
    SetSFXVolume(engine::Prefs::GetFloat(kSFXVolumeKey, 1.0f));
    SetBGMMute(ReadFlag(kBGMMuteKey, false));
    SetENVMute(ReadFlag(kENVMuteKey, false));
    SetSFXMute(ReadFlag(kSFXMuteKey, false));
    SetVibrate(ReadFlag(kVibrateKey, true));
}

// --- music -------------------------------------------------------------------------------------

void SoundManager::PlayBGM(const engine::AudioClipPtr& clip, float pitch, float volumeFactor, bool loop,
                           bool reset, float delay) {
    // The fixed key is what StopBGM(), PauseBGM(), UnPauseBGM() and SetPropertyBGM() look up; they
    // return false while nothing is registered under it.
    m_bgmPlayer->Play(clip, std::string(kBGMChannelKey), pitch, volumeFactor, loop, reset, delay);
}

bool SoundManager::StopBGM() {
    return m_bgmPlayer->Stop(kBGMChannelKey);
}
bool SoundManager::PauseBGM() {
    return m_bgmPlayer->Pause(kBGMChannelKey);
}
bool SoundManager::UnPauseBGM() {
    return m_bgmPlayer->UnPause(kBGMChannelKey);
}

bool SoundManager::SetPropertyBGM(float pitch, float volumeFactor, bool loop) {
    return m_bgmPlayer->SetProperty(kBGMChannelKey, pitch, volumeFactor, loop);
}

// --- ambient -----------------------------------------------------------------------------------

void SoundManager::PlayENV(const engine::AudioClipPtr& clip, float pitch, float volumeFactor, bool loop,
                           bool reset, float delay) {
    // Works as for the music, on its own channel and key, so the two can play together and be
    // stopped separately.
    m_envPlayer->Play(clip, std::string(kENVChannelKey), pitch, volumeFactor, loop, reset, delay);
}

bool SoundManager::StopENV() {
    return m_envPlayer->Stop(kENVChannelKey);
}
bool SoundManager::PauseENV() {
    return m_envPlayer->Pause(kENVChannelKey);
}
bool SoundManager::UnPauseENV() {
    return m_envPlayer->UnPause(kENVChannelKey);
}

bool SoundManager::SetPropertyENV(float pitch, float volumeFactor, bool loop) {
    return m_envPlayer->SetProperty(kENVChannelKey, pitch, volumeFactor, loop);
}

// --- effects -----------------------------------------------------------------------------------

void SoundManager::PlaySFX(const engine::AudioClipPtr& clip, const std::optional<std::string>& key,
                           float pitch, float volumeFactor, bool loop, float delay) {
    // Leaves before the filter, so a missing clip takes no place among the recent effects.
    if (!clip) {
        return;
    }
    const engine::DateTime now = engine::Device::Now();
    // Only clip and time are compared: a different key or pitch is still a repeat. Skipped calls
    // are not recorded, so the gap counts from the last start: of calls at 0, 60 and 120 ms, the
    // second is dropped and the third plays.
    for (auto it = m_lastestPlayingAudioDataList.rbegin(); it != m_lastestPlayingAudioDataList.rend(); ++it) {
        if (it->clip != clip) {
            continue;
        }
        // A clock set back would make the gap negative; that is not a repeat, or the effect
        // would stay silent until the clock caught up again.
        const double sinceMs = (now - it->at).TotalMilliseconds();
        if (sinceMs >= 0.0 && sinceMs < kAllowDuplicationPlayingMilliseconds) {
            return;
        }
    }
    m_sfxPlayer->Play(clip, key, pitch, volumeFactor, loop, true, delay);
    // Records the moment of the call, even if the sound itself is delayed or the channel is muted.
    m_lastestPlayingAudioDataList.push_back(PlayedEffect{now, clip});
    // The oldest record goes once there are more than three. If clips A, B, C and D start within
    // 100 ms, A is forgotten and may start again at once.
    if (m_lastestPlayingAudioDataList.size() > kSaveLastestPlayingAudioDataCount) {
        m_lastestPlayingAudioDataList.pop_front();
    }
}

bool SoundManager::StopSFX(const std::string& key) {
    return m_sfxPlayer->Stop(key);
}

bool SoundManager::SetPropertySFX(const std::string& key, float pitch, float volumeFactor, bool loop) {
    return m_sfxPlayer->SetProperty(key, pitch, volumeFactor, loop);
}

bool SoundManager::PauseSFX(const std::string& key) {
    return m_sfxPlayer->Pause(key);
}
bool SoundManager::UnPauseSFX(const std::string& key) {
    return m_sfxPlayer->UnPause(key);
}

// Reaches only effects played with a key; those without one play on. StopAllSFX() covers both
// kinds.
bool SoundManager::PauseSFX() {
    m_sfxPlayer->Pause();
    return true;
}

bool SoundManager::UnPauseSFX() {
    m_sfxPlayer->UnPause();
    return true;
}

void SoundManager::StopAllSFX() {
    m_sfxPlayer->AllStop();
}

// Changes the sources as they are now; a later PlaySFX() brings its own pitch.
void SoundManager::SetSFXSoundSpeed(float pitch) {
    m_sfxPlayer->SetSoundSpeed(pitch);
}

// --- settings ----------------------------------------------------------------------------------

float SoundManager::BGMVolume() const {
    return m_bgmPlayer->Volume();
}

// The value is stored and passed on as given, with no clamping here.
void SoundManager::SetBGMVolume(float volume) {
    engine::Prefs::SetFloat(kBGMVolumeKey, volume);
    m_bgmPlayer->SetVolume(volume);
}

float SoundManager::ENVVolume() const {
    return m_envPlayer->Volume();
}

void SoundManager::SetENVVolume(float volume) {
    engine::Prefs::SetFloat(kENVVolumeKey, volume);
    m_envPlayer->SetVolume(volume);
}

float SoundManager::SFXVolume() const {
    return m_sfxPlayer->Volume();
}

void SoundManager::SetSFXVolume(float volume) {
    engine::Prefs::SetFloat(kSFXVolumeKey, volume);
    m_sfxPlayer->SetVolume(volume);
}

bool SoundManager::BGMMute() const {
    return m_bgmPlayer->Mute();
}

void SoundManager::SetBGMMute(bool mute) {
    StoreFlag(kBGMMuteKey, mute);
    m_bgmPlayer->SetMute(mute);
}

bool SoundManager::ENVMute() const {
    return m_envPlayer->Mute();
}

void SoundManager::SetENVMute(bool mute) {
    StoreFlag(kENVMuteKey, mute);
    m_envPlayer->SetMute(mute);
}

bool SoundManager::SFXMute() const {
    return m_sfxPlayer->Mute();
}

void SoundManager::SetSFXMute(bool mute) {
    StoreFlag(kSFXMuteKey, mute);
    m_sfxPlayer->SetMute(mute);
}

// Vibration has no channel, so the value is held in m_vibrate, which Vibration::PlayVibrate() asks
// for before each buzz.
void SoundManager::SetVibrate(bool vibrate) {
    StoreFlag(kVibrateKey, vibrate);
    m_vibrate = vibrate;
}

} // namespace game
