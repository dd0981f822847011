#pragma once
// FrameSystem — an engine service that the world steps at a fixed point of every frame
// (tweens, UI event handling). Systems register with World::AddSystem.
namespace engine {

enum class FramePhase {
    AfterInput,    // input is fresh; before any Update (UI pointer dispatch)
    AfterRoutines, // routines resumed; tweens advance here
    EndOfFrame,    // after destruction, before render
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnFrame(FramePhase phase) = 0;
    // Called by World::Reset so singletons can drop per-world state.
    virtual void OnWorldReset() {}
};

} // namespace engine
