#pragma once
// AudioSource — a component that plays one clip at a time on a voice of the current AudioDevice.
// Setting a new clip stops the old one. A disabled source (or one on an inactive object) stops
// and does not play.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return m_clip; }
    void SetClip(AudioClipPtr clip);
    // Gain 0..1 (clamped).
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    // Speed factor, 1 = normal; also shifts the pitch.
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    // A muted source keeps playing silently.
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    // Plays when the source becomes enabled; off by default.
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // Starts the clip from the beginning, after delaySeconds of real time (0: now). Without a
    // clip nothing happens.
    void Play(float delaySeconds = 0.0f);
    void Stop();
    void Pause();
    void UnPause();
    // True from Play (including a pending delay) until the end of a non-looping clip or Stop;
    // false while paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceId Voice();
    VoiceId LiveVoice() const; // 0 when there is none on the current device
    void ApplyVolume();

    AudioClipPtr m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = false;
    VoiceId m_voice = 0;
    std::uint32_t m_generation = 0;
};

} // namespace engine
