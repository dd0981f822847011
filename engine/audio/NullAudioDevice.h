#pragma once
// NullAudioDevice — plays nothing, but keeps each voice's position with the frame clock, so a
// non-looping clip stops at its end and a delayed start begins on time, exactly as heard ones.
#include "engine/audio/AudioDevice.h"

#include <unordered_map>

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, AudioClipPtr clip) override;
    void Play(VoiceId voice, double delaySeconds) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    double Position(VoiceId voice) const override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void Update(double unscaledDeltaSeconds) override;

    // For tests: what a voice was last given, and how often it was started.
    float Volume(VoiceId voice) const;
    int PlayCount(VoiceId voice) const;
    std::size_t VoiceCount() const { return m_voices.size(); }

private:
    enum class State { Stopped, Waiting, Playing };
    struct Voice {
        AudioClipPtr clip;
        State state = State::Stopped;
        bool paused = false;
        double delay = 0.0;    // left to wait while Waiting
        double position = 0.0; // seconds into the clip
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        int plays = 0;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static void Advance(Voice& v, double seconds);

    std::unordered_map<VoiceId, Voice> m_voices;
    VoiceId m_next = 1;
};

} // namespace engine
