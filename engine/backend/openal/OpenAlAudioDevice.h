#pragma once
// OpenAlAudioDevice — the AudioDevice of the desktop build, on OpenAL Soft. One OpenAL source per
// voice, one buffer per clip (made on first use, freed once no clip holder is left); a clip read
// from a resource lets its own samples go once its buffer holds them. Delayed
// starts are counted down by Update with the frame time. With ALSOFT_DRIVERS=null it runs on
// machines without a sound card; the loopback kind renders the mix on demand for tests.
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class OpenAlAudioDevice : public AudioDevice {
public:
    // Opens the default output device (ALSOFT_DRIVERS picks the driver). nullptr, with the reason
    // logged, when OpenAL has no device or context to give.
    static std::unique_ptr<OpenAlAudioDevice> Create();
    // A device that plays into memory: RenderStereo pulls its mix. nullptr when the OpenAL in use
    // lacks ALC_SOFT_loopback.
    static std::unique_ptr<OpenAlAudioDevice> CreateLoopback(int sampleRate);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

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

    // Loopback devices only: mixes `frames` interleaved stereo 16-bit frames (empty otherwise).
    std::vector<std::int16_t> RenderStereo(int frames);
    // Clip buffers currently held.
    std::size_t BufferCount() const;

private:
    struct Impl;
    explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
