#pragma once
// SoundManager — the game's sound: three channels (music "BGM", ambient "ENV", effects), the
// player's volume, mute and vibration settings in the preference store, and a filter that keeps
// the same effect from stacking when many things trigger it at once.
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/platform/DateTime.h"
#include "game/core/ComponentSingleton.h"
#include "game/sound/SoundPlayer.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace game {

class SoundManager : public ComponentSingleton<SoundManager> {
public:
    // Preference keys. Volumes are floats; mutes and vibration are the texts "True" / "False".
    static constexpr const char* kBGMVolumeKey = "bgmvolume";
    static constexpr const char* kBGMMuteKey = "bgmmute";
    static constexpr const char* kENVVolumeKey = "envvolume";
    static constexpr const char* kENVMuteKey = "envmute";
    static constexpr const char* kSFXVolumeKey = "sfxvolume";
    static constexpr const char* kSFXMuteKey = "sfxmute";
    static constexpr const char* kVibrateKey = "vibrate";
    // Keys under which the music and ambient sources are registered.
    static constexpr const char* kBGMChannelKey = "BGM";
    static constexpr const char* kENVChannelKey = "ENV";
    // Pool size of the effect channel after a reset.
    static constexpr int kSFXSourceCount = 10;
    // How many recent effects the repeat filter remembers.
    static constexpr std::size_t kSaveLastestPlayingAudioDataCount = 3;
    // The same effect is not started again within this many milliseconds.
    static constexpr double kAllowDuplicationPlayingMilliseconds = 100.0;

    struct PlayedEffect {
        engine::DateTime at;
        engine::AudioClipPtr clip;
    };

    // Makes the three channel objects, then Reset().
    void Initialize() override;
    // Drops the clip table, forgets recent effects, re-initialises the channels and re-reads and
    // applies every setting (writing it back to the store).
    void Reset();
    // Volumes, mutes and vibration as stored (Reset reads them too).
    void LoadSettings();

    // Music. pitch 1 = normal; volumeFactor SoundPlayer::kChannelVolume or a factor of the channel
    // volume; the same track already playing is not restarted unless `reset`; delay in seconds.
    void PlayBGM(const engine::AudioClipPtr& clip, float pitch, float volumeFactor, bool loop, bool reset,
                 float delay);
    bool StopBGM();
    bool PauseBGM();
    bool UnPauseBGM();
    bool SetPropertyBGM(float pitch, float volumeFactor, bool loop);

    // Ambient sound, like the music.
    void PlayENV(const engine::AudioClipPtr& clip, float pitch, float volumeFactor, bool loop, bool reset,
                 float delay);
    bool StopENV();
    bool PauseENV();
    bool UnPauseENV();
    bool SetPropertyENV(float pitch, float volumeFactor, bool loop);

    // An effect (always restarted); skipped when the clip is missing or the same clip started less
    // than 100 ms ago.
    void PlaySFX(const engine::AudioClipPtr& clip, const std::optional<std::string>& key = std::nullopt,
                 float pitch = 1.0f, float volumeFactor = SoundPlayer::kChannelVolume, bool loop = false,
                 float delay = 0.0f);
    bool StopSFX(const std::string& key);
    bool SetPropertySFX(const std::string& key, float pitch, float volumeFactor, bool loop);
    bool PauseSFX(const std::string& key);
    bool UnPauseSFX(const std::string& key);
    // Every named effect source; always true.
    bool PauseSFX();
    bool UnPauseSFX();
    void StopAllSFX();
    void SetSFXSoundSpeed(float pitch);

    // Settings: reading gives the channel's value; writing stores it and applies it at once.
    float BGMVolume() const;
    void SetBGMVolume(float volume);
    float ENVVolume() const;
    void SetENVVolume(float volume);
    float SFXVolume() const;
    void SetSFXVolume(float volume);
    bool BGMMute() const;
    void SetBGMMute(bool mute);
    bool ENVMute() const;
    void SetENVMute(bool mute);
    bool SFXMute() const;
    void SetSFXMute(bool mute);
    bool Vibrate() const { return m_vibrate; }
    void SetVibrate(bool vibrate);
    // True the first time it is asked in a run: a missing vibrator is said once, not per merge.
    bool FirstTimeWithoutVibrator() { return !std::exchange(m_saidNoVibrator, true); }

    SoundPlayer& BGMPlayer() const { return *m_bgmPlayer; }
    SoundPlayer& ENVPlayer() const { return *m_envPlayer; }
    SoundPlayer& SFXPlayer() const { return *m_sfxPlayer; }
    // The last effects started, newest last.
    const std::deque<PlayedEffect>& RecentEffects() const { return m_lastestPlayingAudioDataList; }

private:
    static SoundPlayer* MakeChannel(engine::Transform& parent, const char* name);
    static bool ReadFlag(const char* key, bool def);
    static void StoreFlag(const char* key, bool value);

    engine::Ref<SoundPlayer> m_bgmPlayer;
    engine::Ref<SoundPlayer> m_envPlayer;
    engine::Ref<SoundPlayer> m_sfxPlayer;
    bool m_vibrate = true;
    bool m_saidNoVibrator = false;
    std::deque<PlayedEffect> m_lastestPlayingAudioDataList;
};

} // namespace game
