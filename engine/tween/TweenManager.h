#pragma once
// TweenManager — owns every tween and advances them once per frame, after routines
// (FramePhase::AfterRoutines). Registers itself with the world on first use and drops every
// tween when the world is reset. Game code uses Tweens and Tween; this is the machinery.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager : public FrameSystem {
public:
    // Reads the start value (called once, when the delay is over).
    using StartFn = std::function<void()>;
    // Applies the value for eased progress e; done is true on the final call (apply the exact end).
    using ApplyFn = std::function<void(float e, bool done, bool snapping)>;

    static TweenManager& Get();

    // A new tween on `target` (may be null: then only Kill ends it early). Starts advancing in
    // the next tween phase; one created inside a tween callback waits for the next frame.
    Tween Create(Ref<Object> target, float duration, StartFn start, ApplyFn apply);

    // Kills, without completing, every tween whose target is `target`; returns how many.
    int KillTweensOf(const Object* target);
    // Tweens that are alive now.
    int ActiveCount() const;

    void OnFrame(FramePhase phase) override;
    void OnWorldReset() override;

private:
    friend class Tween;
    struct Record {
        Ref<Object> target;
        bool hasTarget = false;
        float duration = 0.0f;
        // Summed in double: float sums of 1/60 drift past the slack within a few seconds.
        double delayLeft = 0.0;
        double elapsed = 0.0;
        Ease ease = kDefaultEase;
        float overshoot = kDefaultOvershoot;
        bool snapping = false;
        bool unscaled = false;
        bool started = false;
        bool paused = false;
        bool bornInPass = false; // created by a callback during this frame's pass
        StartFn start;
        ApplyFn apply;
        std::function<void()> onComplete;
    };
    struct Slot {
        std::unique_ptr<Record> record;
        std::uint32_t generation = 0;
        bool alive = false;
    };

    TweenManager() = default;
    Record* Find(const Tween& t);
    const Record* Find(const Tween& t) const;
    void Complete(std::uint32_t slot);
    void Advance(std::uint32_t slot);
    void Sweep();

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    bool m_registered = false;
    bool m_inPass = false;
    int m_busy = 0; // > 0 while a tween callback runs: records must stay put
};

} // namespace engine
