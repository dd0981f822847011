/*
 * Drives coroutines that wait on frames, time, predicates or other coroutines. Awaiting a wait
 * object stores its condition in the promise of the coroutine that waits; Tick follows the child
 * links from the root to the innermost one, tests its condition and resumes it. When a child ends,
 * Tick climbs to the parent and resumes that too.
 */
#include "engine/routine/Routine.h"

#include <cstdio>
#include <exception>

#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    std::fputs("fatal: exception escaped a routine\n", stderr);
    std::terminate();
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    suspendFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    suspendFrame = Time::frameCount();
    until = Time::time() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    wait = WaitKind::Realtime;
    suspendFrame = Time::frameCount();
    until = Time::unscaledTime() + static_cast<double>(w.seconds);
    return {};
}

Routine::promise_type::PredicateAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    if (w.predicate()) {
        return {true};
    }
    wait = WaitKind::Until;
    suspendFrame = Time::frameCount();
    predicate = std::move(w.predicate);
    return {false};
}

Routine::promise_type::PredicateAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto inverse = [p = std::move(w.predicate)] { return !p(); };
    return await_transform(WaitUntil{std::move(inverse)});
}

// Runs the child up to its first wait before the parent suspends. True means that the parent goes
// straight on, because the child is empty or already finished.
bool Routine::promise_type::ChildAwaiter::await_ready() {
    if (!child.Valid()) {
        return true;
    }
    child.m_handle.promise().parent = Handle::from_promise(*self);
    child.m_handle.resume();
    if (child.m_handle.done()) {
        return true;
    }
    self->wait = WaitKind::Child;
    self->child = child.m_handle;
    return false;
}

bool Routine::Begin() {
    if (!m_handle || m_handle.done()) {
        return false;
    }
    m_handle.resume();
    return !m_handle.done();
}

namespace {

// Small tolerance so that 30 steps of 1/60 s count as the full half second.
constexpr double kTimeSlack = 1e-6;

bool WaitOver(Routine::promise_type& p) {
    const int frame = Time::frameCount();
    switch (p.wait) {
    case Routine::WaitKind::None:
        return true;
    case Routine::WaitKind::Frame:
        return frame > p.suspendFrame;
    // The frame test makes even a wait of zero seconds last until a later frame. A 0.5 s wait
    // begun at time 2.0 in frame 100 sets until to 2.5 and cannot end before frame 101.
    case Routine::WaitKind::Seconds:
        return frame > p.suspendFrame && Time::time() + kTimeSlack >= p.until;
    case Routine::WaitKind::Realtime:
        return frame > p.suspendFrame && Time::unscaledTime() + kTimeSlack >= p.until;
    case Routine::WaitKind::Until:
        return frame > p.suspendFrame && p.predicate();
    case Routine::WaitKind::Child:
        return false;
    }
    return true;
}

} // namespace

bool Routine::Tick() {
    if (!m_handle || m_handle.done()) {
        return false;
    }
    Handle h = m_handle;
    while (h.promise().wait == WaitKind::Child && h.promise().child) {
        h = h.promise().child;
    }
    if (!WaitOver(h.promise())) {
        return true;
    }
    for (;;) {
        auto& p = h.promise();
        // Cleared before resuming, because the body may reach its next co_await inside resume and
        // record a new wait there.
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        h.resume();
        if (!h.done() || h == m_handle) {
            break;
        }
        // The child ended: its parent goes on in this same frame.
        Handle parent = p.parent;
        // Resuming the parent ends its await expression, which destroys the ChildAwaiter and with
        // it the child's frame. The link therefore goes first, and p must not be touched after
        // that resume.
        parent.promise().child = {};
        h = parent;
    }
    return !m_handle.done();
}

} // namespace engine
