/*
 * Plays clips through a pool of audio sources on its own object, with a map from key to source for
 * later stop, pause and property calls. Play picks a source, configures it, registers the key and
 * starts it; the keyed methods look the source up and return false when there is none. A channel
 * initialised as BGM reuses its first source, while the other kind takes an idle one or grows the
 * pool.
 */
#include "game/sound/SoundPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace game {

void SoundPlayer::Initialize(int defaultAudioSourceCount, bool isBGM) {
    m_isBGM = isBGM;
    m_audioSourceDic.clear();
    m_defaultAudioSourceCount = std::max(0, defaultAudioSourceCount);
    // Dead references go first, so the count covers live sources and the trimming loop below has
    // no null to dereference.
    std::erase_if(m_audioSources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    const auto count = static_cast<std::size_t>(m_defaultAudioSourceCount);
    while (m_audioSources.size() < count) {
        AddSource();
    }
    // A pool that grew to 13 shrinks back to 10 here, losing the newest sources first.
    while (m_audioSources.size() > count) {
        engine::AudioSource* extra = m_audioSources.back().Get();
        m_audioSources.pop_back();
        extra->SetClip(nullptr);
        engine::Destroy(extra);
    }
}

engine::AudioSource* SoundPlayer::AddSource() {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    // Play sets volume, pitch and loop but not mute, so a new source has to take the channel's
    // mute here.
    source->SetMute(m_mute);
    m_audioSources.emplace_back(source);
    return source;
}

void SoundPlayer::Unregister(const engine::AudioSource* source) {
    std::erase_if(m_audioSourceDic, [source](const auto& entry) { return entry.second.Get() == source; });
}

engine::AudioSource* SoundPlayer::ChooseSource() {
    // A source destroyed from outside is simply dropped from the pool.
    std::erase_if(m_audioSources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    if (m_isBGM) {
        return m_audioSources.empty() ? nullptr : m_audioSources.front().Get();
    }
    for (const auto& ref : m_audioSources) {
        engine::AudioSource* source = ref.Get();
        if (!source->isPlaying()) {
            // The idle source may still be registered under its last key; left there, stopping
            // that key would cut off the new sound.
            Unregister(source);
            return source;
        }
    }
    // With all ten effect sources busy an eleventh is added, and it stays in the pool until the
    // next Initialize.
    return AddSource();
}

float SoundPlayer::VolumeFor(float volumeFactor) const {
    // kChannelVolume is a marker for the plain channel volume, not a factor. Otherwise a channel
    // at 0.5 and a factor of 0.4 give 0.2.
    return volumeFactor == kChannelVolume ? m_volume : m_volume * volumeFactor;
}

void SoundPlayer::Play(const engine::AudioClipPtr& clip, const std::optional<std::string>& key, float pitch,
                       float volumeFactor, bool loop, bool reset, float delay) {
    engine::AudioSource* source = ChooseSource();
    if (source == nullptr) {
        engine::Log::Warning("SoundPlayer '" + gameObject().name() + "' has no source; was it initialised?");
        return;
    }
    // With the same clip and no reset, the new pitch, volume, loop and key are ignored: a playing
    // source is left alone and an idle one starts again with its old settings.
    if (source->clip() != clip || reset) {
        source->SetClip(clip);
        source->SetVolume(VolumeFor(volumeFactor));
        source->SetPitch(pitch);
        source->SetLoop(loop);
        if (key) {
            if (auto it = m_audioSourceDic.find(*key); it != m_audioSourceDic.end()) {
                // A key names one source at a time, so the earlier one is stopped before the key
                // moves. On a BGM channel that can be the very source being set up, which is
                // started again below.
                if (engine::AudioSource* previous = it->second.Get()) {
                    previous->Stop();
                }
                m_audioSourceDic.erase(it);
            }
            m_audioSourceDic[*key] = source;
        }
    } else if (source->isPlaying()) {
        return; // the same track keeps playing
    }
    source->Play(delay);
}

engine::AudioSource* SoundPlayer::Registered(const std::string& key) const {
    auto it = m_audioSourceDic.find(key);
    // A destroyed source reads as null, so callers treat it like an unknown key.
    return it != m_audioSourceDic.end() ? it->second.Get() : nullptr;
}

engine::AudioSource* SoundPlayer::Source(std::size_t index) const {
    return index < m_audioSources.size() ? m_audioSources[index].Get() : nullptr;
}

bool SoundPlayer::Stop(const std::string& key) {
    engine::AudioSource* source = Registered(key);
    if (source == nullptr) {
        return false;
    }
    source->Stop();
    return true;
}

bool SoundPlayer::SetProperty(const std::string& key, float pitch, float volumeFactor, bool loop) {
    engine::AudioSource* source = Registered(key);
    if (source == nullptr) {
        return false;
    }
    source->SetVolume(VolumeFor(volumeFactor));
    source->SetPitch(pitch);
    source->SetLoop(loop);
    return true;
}

bool SoundPlayer::Pause(const std::string& key) {
    engine::AudioSource* source = Registered(key);
    if (source == nullptr) {
        return false;
    }
    source->Pause();
    return true;
}

bool SoundPlayer::UnPause(const std::string& key) {
    engine::AudioSource* source = Registered(key);
    if (source == nullptr) {
        return false;
    }
    source->UnPause();
    return true;
}

void SoundPlayer::Pause() {
    // Walks the key map, so effects started without a key play on.
    for (const auto& [key, ref] : m_audioSourceDic) {
        engine::AudioSource* source = ref.Get();
        if (source != nullptr && source->clip() && source->isPlaying()) {
            source->Pause();
        }
    }
}

void SoundPlayer::UnPause() {
    for (const auto& [key, ref] : m_audioSourceDic) {
        engine::AudioSource* source = ref.Get();
        if (source != nullptr && source->clip()) {
            source->UnPause();
        }
    }
}

void SoundPlayer::AllStop() {
    for (const auto& [key, ref] : m_audioSourceDic) {
        if (engine::AudioSource* source = ref.Get()) {
            source->Stop();
        }
    }
    // Covers sources playing without a key. The key map is left intact, so SetProperty still finds
    // a stopped source.
    for (const auto& ref : m_audioSources) {
        if (engine::AudioSource* source = ref.Get()) {
            source->Stop();
        }
    }
}

void SoundPlayer::SetSoundSpeed(float pitch) {
    for (const auto& ref : m_audioSources) {
        if (engine::AudioSource* source = ref.Get()) {
            source->SetPitch(pitch);
        }
    }
}

void SoundPlayer::SetVolume(float volume) {
    m_volume = volume;
    for (const auto& ref : m_audioSources) {
        if (engine::AudioSource* source = ref.Get()) {
            // The plain volume replaces the factor a sound was started with: one begun at factor
            // 0.5 goes to 0.8 after SetVolume(0.8), not to 0.4.
            source->SetVolume(volume);
        }
    }
}

void SoundPlayer::SetMute(bool mute) {
    m_mute = mute;
    for (const auto& ref : m_audioSources) {
        if (engine::AudioSource* source = ref.Get()) {
            source->SetMute(mute);
        }
    }
}

} // namespace game
