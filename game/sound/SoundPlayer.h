#pragma once
// SoundPlayer — one sound channel: a pool of audio sources on the channel's object, some of them
// registered under a key ("BGM"). A single-source channel always plays on its first source; a
// pooled one takes the first idle source and grows while sounds overlap (a reset trims it).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class SoundPlayer : public engine::Component {
public:
    // The volume factor that means "the channel volume as it is".
    static constexpr float kChannelVolume = -1.0f;

    // Sets the pool to `defaultAudioSourceCount` sources and forgets every key.
    void Initialize(int defaultAudioSourceCount, bool isBGM);

    // Plays `clip` on a chosen source (registered under `key` when given). The same clip on a
    // playing source is left alone unless `reset`. Volume factor kChannelVolume, or a factor of the
    // channel volume. A delay of 0 starts at once.
    void Play(const engine::AudioClipPtr& clip, const std::optional<std::string>& key, float pitch,
              float volumeFactor, bool loop, bool reset, float delay);

    // Act on the source registered under a key; false (and nothing done) when there is none.
    bool Stop(const std::string& key);
    bool SetProperty(const std::string& key, float pitch, float volumeFactor, bool loop);
    bool Pause(const std::string& key);
    bool UnPause(const std::string& key);
    // Every registered source: pause those with a clip that are playing; resume those with a clip.
    void Pause();
    void UnPause();
    // Stops every registered source, then every source of the pool.
    void AllStop();
    // Sets the pitch of every source.
    void SetSoundSpeed(float pitch);

    float Volume() const { return m_volume; }
    // Stored on the channel and set on every source (a per-play factor is not kept).
    void SetVolume(float volume);
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);

    // The pool, in creation order.
    std::size_t SourceCount() const { return m_audioSources.size(); }
    engine::AudioSource* Source(std::size_t index) const;
    // The source registered under a key, or nullptr.
    engine::AudioSource* Registered(const std::string& key) const;
    bool IsBGM() const { return m_isBGM; }

private:
    engine::AudioSource* ChooseSource();
    engine::AudioSource* AddSource();
    float VolumeFor(float volumeFactor) const;
    void Unregister(const engine::AudioSource* source);

    std::vector<engine::Ref<engine::AudioSource>> m_audioSources;
    std::map<std::string, engine::Ref<engine::AudioSource>> m_audioSourceDic;
    int m_defaultAudioSourceCount = 0;
    bool m_isBGM = false;
    float m_volume = 1.0f;
    bool m_mute = false;
};

} // namespace game
