#pragma once
// Tween — a handle to a running tween. A value type: copy it freely and keep it after the tween
// ended; every call on a dead tween does nothing (like a Ref whose object is gone).
// Setters chain: Tweens::DoMove(t, end, 1.0f).SetEase(Ease::InBack, 1.0f).OnComplete(done);
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Tween {
public:
    Tween() = default;

    // Curve of the progress; overshoot only matters for the Back curves.
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // Rounds the tweened values to whole units (positions, floats, vectors; not rotations or colours).
    Tween& SetSnapping(bool snapping);
    // true: runs on unscaled time, so it keeps going while Time::timeScale is 0 (interface tweens).
    Tween& SetUpdate(bool unscaled);
    // Seconds to wait before starting (ignored once started); the start value is read when the
    // wait is over.
    Tween& SetDelay(float seconds);
    // Runs once, after the final value is applied. Not run when the tween is killed without completing.
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween; with complete, it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Alive: neither completed nor killed, and its target still exists.
    bool IsActive() const;
    // Alive and not paused (also while waiting for its delay).
    bool IsPlaying() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(std::uint32_t slot, std::uint32_t generation) : m_slot(slot), m_generation(generation) {}
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

} // namespace engine
