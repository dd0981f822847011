#pragma once
// AudioDevice — the sound output behind AudioSource: voices that play one clip each. The null
// device (tests, headless) only keeps time; the desktop backend provides an OpenAL one.
// Main thread only. Voice ids are never 0.
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

using VoiceId = std::uint32_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual VoiceId CreateVoice() = 0;
    // Stops the voice and forgets it; unknown ids are ignored (as by every call below).
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Stops the voice and sets what it plays next (nullptr: nothing).
    virtual void SetClip(VoiceId voice, AudioClipPtr clip) = 0;
    // Starts the clip from its beginning after delaySeconds (0: at once). While it waits the voice
    // counts as playing, at position 0.
    virtual void Play(VoiceId voice, double delaySeconds) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Pause holds the position (or the remaining delay); Resume goes on from there.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // Gain 0..1 (already includes mute).
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Playback speed factor; 1 = normal.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Seconds into the clip.
    virtual double Position(VoiceId voice) const = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Called once per frame with the unscaled frame time.
    virtual void Update(double unscaledDeltaSeconds) = 0;
};

} // namespace engine
