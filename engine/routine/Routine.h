#pragma once
// Routine — a timed routine written as a C++20 coroutine:
//
//     Routine Blink(Image* image) {
//         for (;;) { image->SetEnabled(!image->enabled()); co_await WaitSeconds{0.5f}; }
//     }
//     StartRoutine("Blink", Blink(image));
//
// A started routine runs at once up to its first wait. The world resumes waiting routines once
// per frame, after every Update and before the tweens advance. Awaiting another Routine runs it
// at once as a child; the parent goes on in the same frame the child ends.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
// Waits at least one frame and until `seconds` of scaled time have passed (frozen at timeScale 0).
struct WaitSeconds {
    float seconds;
};
// Like WaitSeconds on unscaled time.
struct WaitSecondsRealtime {
    float seconds;
};
// Goes on once the predicate holds; does not wait at all if it already holds.
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, Realtime, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int suspendFrame = 0;
        double until = 0.0;
        std::function<bool()> predicate;
        Handle child;
        Handle parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitSecondsRealtime w);
        struct PredicateAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        PredicateAwaiter await_transform(WaitUntil w);
        PredicateAwaiter await_transform(WaitWhile w);

        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }

    // Runs the routine up to its first wait; returns false once it has finished.
    bool Begin();
    // Resumes the innermost waiting routine if its wait is over, and every parent whose child
    // finished. Returns false once the whole routine has finished.
    bool Tick();

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Destroy() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// Keeps the child alive in the parent's frame while the parent waits on it.
struct Routine::promise_type::ChildAwaiter {
    Routine child;
    promise_type* self;
    bool await_ready();
    void await_suspend(std::coroutine_handle<>) noexcept {}
    void await_resume() noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child), this};
}

} // namespace engine
