/*
 * Holds the current sound device in a function-local static, made on first use, and steps it from
 * a frame system registered with the world. State() gives the rest of the code the device, its
 * generation number and the stepping flag. Replacing the device raises the generation, by which
 * sources recognise voices of the old one.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Advances playback at the start of each frame by the frame's unscaled time.
class AudioFrameSystem : public FrameSystem {
public:
    void OnFrame(FramePhase phase) override {
        if (phase == FramePhase::AfterInput) {
            Audio::Device().Update(static_cast<double>(Time::unscaledDeltaTime()));
        }
    }
};

// Lives outside AudioState because it is still read after that object is destroyed; a plain bool
// needs no destructor, so the read stays valid.
constinit bool s_available = false;

// Not copyable, since the world is handed the address of system.
struct AudioState {
    AudioState() { s_available = true; }
    ~AudioState() { s_available = false; }
    AudioState(const AudioState&) = delete;
    AudioState& operator=(const AudioState&) = delete;

    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    std::uint32_t generation = 1;
    AudioFrameSystem system;
    bool stepping = false;
};

AudioState& State() {
    static AudioState state;
    return state;
}

} // namespace

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    AudioState& s = State();
    // The device pointer is never left null, so Device() can dereference it unchecked.
    s.device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    ++s.generation;
}

AudioDevice& Audio::Device() {
    return *State().device;
}

std::uint32_t Audio::DeviceGeneration() {
    return State().generation;
}

bool Audio::IsAvailable() {
    return s_available;
}

void Audio::EnsureStepping() {
    AudioState& s = State();
    if (!s.stepping) {
        World::Get().AddSystem(&s.system);
        s.stepping = true;
    }
}

} // namespace engine
