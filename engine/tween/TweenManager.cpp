/*
 * Keeps tweens in reusable slots and moves them on once per frame. Create fills a slot and returns
 * a handle made of its index and generation; calls on the handle go through Find, which rejects it
 * once the slot is dead or reused. A tween that ends is only marked dead, and Sweep frees its
 * record later, when no tween callback is running. Records are allocated separately from the
 * slots, so they keep their address when m_slots grows.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frame times are floats that do not add up exactly: without a little slack 60 steps of 1/60 s
// fall short of a second and a 1 s tween takes 61 frames. Routines wait with the same slack.
constexpr double kTimeSlack = 1e-6;

// Per second of waiting, so that long tweens stay on their frame too.
double Slack(double seconds) {
    // A wait of 60 s gets 6e-5 s of slack; anything under a second keeps the full 1e-6 s.
    return kTimeSlack * std::max(1.0, seconds);
}

} // namespace

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

Tween TweenManager::Create(Ref<Object> target, float duration, StartFn start, ApplyFn apply) {
    if (!m_registered) {
        World::Get().AddSystem(this);
        m_registered = true;
    }
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    ++slot.generation; // never 0, so a default Tween matches nothing
    slot.alive = true;
    slot.record = std::make_unique<Record>();
    Record& r = *slot.record;
    // Tells a tween that never had a target from one whose target has since been destroyed.
    r.hasTarget = static_cast<bool>(target);
    r.target = target;
    r.duration = duration > 0.0f ? duration : 0.0f;
    r.bornInPass = m_inPass;
    r.start = std::move(start);
    r.apply = std::move(apply);
    return Tween(index, slot.generation);
}

// The lookup has a side effect, even through the const overload: a tween whose target is gone is
// marked dead, and its record is left for a later Sweep.
TweenManager::Record* TweenManager::Find(const Tween& t) {
    if (t.m_slot >= m_slots.size()) {
        return nullptr;
    }
    Slot& s = m_slots[t.m_slot];
    if (!s.alive || s.generation != t.m_generation) {
        return nullptr;
    }
    if (s.record->hasTarget && !s.record->target) {
        s.alive = false; // its object is gone: dies silently
        return nullptr;
    }
    return s.record.get();
}

const TweenManager::Record* TweenManager::Find(const Tween& t) const {
    return const_cast<TweenManager*>(this)->Find(t);
}

void TweenManager::Complete(std::uint32_t index) {
    Slot& s = m_slots[index];
    Record* r = s.record.get(); // stays allocated until the next sweep
    // Dead before any callback runs, so a Kill(true) from inside one finds nothing and cannot
    // complete the tween twice. Raising m_busy keeps Sweep from freeing the record, and with it
    // the closure being run.
    s.alive = false;
    ++m_busy;
    // Kill(true) can come before the delay is over. The start closure must still run then, since a
    // rotation tween computes its end value there.
    if (!r->started) {
        r->started = true;
        if (r->start) {
            r->start();
        }
    }
    r->apply(1.0f, true, r->snapping);
    if (r->onComplete) {
        auto callback = std::move(r->onComplete);
        r->onComplete = nullptr;
        callback();
    }
    --m_busy;
}

void TweenManager::Advance(std::uint32_t index) {
    Slot& s = m_slots[index];
    if (!s.alive) {
        return;
    }
    // Past the first callback use only r, not s: a callback may create tweens and reallocate
    // m_slots.
    Record* r = s.record.get();
    if (r->hasTarget && !r->target) {
        s.alive = false;
        return;
    }
    if (r->paused || r->bornInPass) {
        return;
    }
    double dt = r->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (r->delayLeft > 0.0) {
        // With 0.02 s left and frames of 0.015 s, the first frame leaves 0.005 s and returns; the
        // second leaves -0.01 s, so 0.01 s of it already counts as progress.
        const double slack = Slack(r->delayLeft);
        r->delayLeft -= dt;
        if (r->delayLeft > slack) {
            return;
        }
        dt = std::max(0.0, -r->delayLeft); // what is left of this frame after the wait
        r->delayLeft = 0.0;
    }
    if (!r->started) {
        r->started = true;
        ++m_busy;
        if (r->start) {
            r->start();
        }
        --m_busy;
    }
    r->elapsed += dt;
    // A tween of zero duration completes here on its first advance, ahead of the division below.
    if (r->elapsed + Slack(r->duration) >= r->duration) {
        Complete(index);
        return;
    }
    ++m_busy;
    r->apply(EaseValue(r->ease, static_cast<float>(r->elapsed / r->duration), r->overshoot), false,
             r->snapping);
    --m_busy;
}

void TweenManager::OnFrame(FramePhase phase) {
    if (phase != FramePhase::AfterRoutines) {
        return;
    }
    // Tweens created by callbacks during this pass wait for the next frame.
    m_inPass = true;
    // Indexed, with the size read anew each round, because callbacks may append slots and
    // reallocate the vector.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Advance(static_cast<std::uint32_t>(i));
    }
    m_inPass = false;
    for (Slot& s : m_slots) {
        if (s.record) {
            s.record->bornInPass = false;
        }
    }
    Sweep();
}

void TweenManager::Sweep() {
    if (m_busy != 0) {
        return;
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = m_slots[i];
        // A dead slot without a record is already in m_free, so no index is listed twice.
        if (!s.alive && s.record) {
            s.record.reset();
            m_free.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

int TweenManager::KillTweensOf(const Object* target) {
    // Tweens without a target cannot be killed in bulk: null matches none of them.
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    for (Slot& s : m_slots) {
        if (s.alive && s.record->hasTarget && s.record->target.Get() == target) {
            s.alive = false;
            ++killed;
        }
    }
    return killed;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const Slot& s : m_slots) {
        if (s.alive && (!s.record->hasTarget || s.record->target)) {
            ++n;
        }
    }
    return n;
}

void TweenManager::OnWorldReset() {
    // The slots and their generations stay, so handles from before the reset do not match a tween
    // that reuses the slot.
    for (Slot& s : m_slots) {
        s.alive = false;
    }
    Sweep();
}

// --- Tween handle ---

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto* r = TweenManager::Get().Find(*this)) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (auto* r = TweenManager::Get().Find(*this)) {
        r->snapping = snapping;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* r = TweenManager::Get().Find(*this)) {
        r->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = TweenManager::Get().Find(*this); r != nullptr && !r->started) {
        r->delayLeft = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = TweenManager::Get().Find(*this)) {
        r->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    TweenManager& m = TweenManager::Get();
    if (m.Find(*this) == nullptr) {
        return;
    }
    if (complete) {
        m.Complete(m_slot);
    } else {
        m.m_slots[m_slot].alive = false;
    }
    // Frees the record now, or does nothing inside a tween callback, where a later Sweep does it.
    // A setter may therefore kill its own tween while it runs.
    m.Sweep();
}

void Tween::Pause() {
    if (auto* r = TweenManager::Get().Find(*this)) {
        r->paused = true;
    }
}

void Tween::Play() {
    if (auto* r = TweenManager::Get().Find(*this)) {
        r->paused = false;
    }
}

bool Tween::IsActive() const {
    return TweenManager::Get().Find(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* r = TweenManager::Get().Find(*this);
    return r != nullptr && !r->paused;
}

} // namespace engine
