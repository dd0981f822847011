/*
 * Keeps a source's settings in the component and mirrors them to a device voice while it has one.
 * The voice is made on the first Play that has a clip, and again after the device was replaced,
 * with the stored settings applied to it. Setters therefore only store their value when LiveVoice
 * gives 0, and queries then report a stopped source at time 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() {
    // Must come before LiveVoice, which may ask for the device generation and so reach the audio
    // state after its teardown.
    if (!Audio::IsAvailable()) {
        return;
    }
    if (const VoiceId v = LiveVoice()) {
        Audio::Device().DestroyVoice(v);
    }
}

VoiceId AudioSource::LiveVoice() const {
    // An id from an older generation counts as none, as the same number may belong to another
    // source's voice on the new device.
    return m_voice != 0 && m_generation == Audio::DeviceGeneration() ? m_voice : 0;
}

VoiceId AudioSource::Voice() {
    if (const VoiceId v = LiveVoice()) {
        return v;
    }
    Audio::EnsureStepping();
    AudioDevice& device = Audio::Device();
    m_voice = device.CreateVoice();
    // Set before ApplyVolume, which finds the voice through LiveVoice and would skip it under the
    // old generation.
    m_generation = Audio::DeviceGeneration();
    device.SetClip(m_voice, m_clip);
    device.SetPitch(m_voice, m_pitch);
    device.SetLoop(m_voice, m_loop);
    ApplyVolume();
    return m_voice;
}

void AudioSource::ApplyVolume() {
    if (const VoiceId v = LiveVoice()) {
        // Mute sends gain 0 and leaves m_volume alone, so unmuting restores the earlier volume.
        Audio::Device().SetVolume(v, m_mute ? 0.0f : m_volume);
    }
}

void AudioSource::SetClip(AudioClipPtr clip) {
    m_clip = std::move(clip);
    if (const VoiceId v = LiveVoice()) {
        Audio::Device().SetClip(v, m_clip);
    }
}

void AudioSource::SetVolume(float volume) {
    // NaN is caught first because std::clamp would let it through.
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    // NaN and infinity fall back to normal speed; zero and negative values are passed on to the
    // device.
    m_pitch = std::isfinite(pitch) ? pitch : 1.0f;
    if (const VoiceId v = LiveVoice()) {
        Audio::Device().SetPitch(v, m_pitch);
    }
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (const VoiceId v = LiveVoice()) {
        Audio::Device().SetLoop(v, loop);
    }
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyVolume();
}

void AudioSource::Play(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source on '" + gameObject().name() + "'");
        return;
    }
    if (!m_clip) {
        return;
    }
    // Negative, NaN and infinite delays all start at once: -0.5 gives 0.
    const double delay = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0;
    // The only call of Voice(), so a source that never plays takes no voice and registers no
    // stepping.
    Audio::Device().Play(Voice(), delay);
}

void AudioSource::Stop() {
    if (const VoiceId v = LiveVoice()) {
        Audio::Device().Stop(v);
    }
}

void AudioSource::Pause() {
    if (const VoiceId v = LiveVoice()) {
        Audio::Device().Pause(v);
    }
}

void AudioSource::UnPause() {
    if (const VoiceId v = LiveVoice()) {
        Audio::Device().Resume(v);
    }
}

bool AudioSource::isPlaying() const {
    const VoiceId v = LiveVoice();
    return v != 0 && Audio::Device().IsPlaying(v);
}

bool AudioSource::isPaused() const {
    const VoiceId v = LiveVoice();
    return v != 0 && Audio::Device().IsPaused(v);
}

float AudioSource::time() const {
    const VoiceId v = LiveVoice();
    return v != 0 ? static_cast<float>(Audio::Device().Position(v)) : 0.0f;
}

void AudioSource::OnEnable() {
    if (m_playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // Stopping drops the position, so enabling the source again does not carry on from where it
    // was.
    Stop();
}

} // namespace engine
