#pragma once
// EngineReset — puts every engine singleton back as a fresh process has it, so one world never
// leaks into the next: the world (objects, routines, tweens, the event system, particles, input,
// time), scenes, the device, the application, preferences (a fresh in-memory store), the assets
// root, the random source, the screen, the physics layer and canvas sorting layer names, the audio device,
// the named templates, afterimages, the text measurer, the console log level and the engine's static events.
// Tests call it before and after each case; registered scene builders stay.
namespace engine {

class EngineReset {
public:
    EngineReset() = delete;
    static void All();
};

} // namespace engine
