#pragma once
// Audio — the current AudioDevice (a NullAudioDevice until the backend sets one) and the frame
// hook that advances it with unscaled time, so sound keeps going while the game is paused by
// timeScale 0. Engine singleton, main thread.
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

class Audio {
public:
    // Replaces the device (nullptr: a fresh NullAudioDevice). Voices of the old device are gone;
    // sources make new ones with their settings but do not resume playback.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static AudioDevice& Device();
    // Changes with every SetDevice, so a source can tell its voice belongs to an old device.
    static std::uint32_t DeviceGeneration();
    // Registers the per-frame update with the world (idempotent; sources call it).
    static void EnsureStepping();
    // False once the audio state has been torn down at program exit; sources that outlive it
    // (objects freed by the world's own destructor) must not touch the device any more.
    static bool IsAvailable();
};

} // namespace engine
