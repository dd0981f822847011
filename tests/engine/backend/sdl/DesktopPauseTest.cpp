// The desktop window's focus and visibility each hold the world's clock (PauseHolds): a
// minimised, hidden or unfocused window stops a stage's countdown, and getting it back runs it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PauseHolds.h"
#include "tests/engine/backend/sdl/OffscreenWindow.h"

namespace engine {

DesktopBackend* g_pauseTestWindow = nullptr;

namespace {

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void RunFrames(DesktopBackend& backend, int frames) {
    backend.settings().frames = backend.framesStepped() + frames;
    backend.Run();
}

class DesktopPauseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_backend = OffscreenWindow::Open(64, 64); }
    static void TearDownTestSuite() {
        // Kept open until the process ends, like OffscreenWindow's windows (closing the context
        // unloads the GL driver, whose own allocations would then count as leaks); a global
        // pointer keeps it reachable for the leak checker after the static destructors.
        g_pauseTestWindow = s_backend.release();
        World::Reset();
    }
    static std::unique_ptr<DesktopBackend> s_backend;
};

std::unique_ptr<DesktopBackend> DesktopPauseTest::s_backend;

TEST_F(DesktopPauseTest, AWindowAwayHoldsTheClockUntilItComesBack) {
    if (!s_backend) {
        GTEST_SKIP() << "no GL context here";
    }
    DesktopBackend* backend = s_backend.get();
    World::Reset();
    // Fixed, unpaced frames: a minimised window would otherwise wait between them.
    backend->settings().frameTimer = [](double) {};
    RunFrames(*backend, 2); // whatever the window said when it opened
    PauseHolds::Release(PauseCause::Focus);
    PauseHolds::Release(PauseCause::Hidden);
    struct Case {
        Uint8 away;
        Uint8 back;
        PauseCause cause;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, PauseCause::Focus},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, PauseCause::Hidden},
        {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, PauseCause::Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.away));
        PushWindowEvent(c.away);
        const double before = Time::time();
        RunFrames(*backend, 3);
        EXPECT_TRUE(PauseHolds::IsHeld(c.cause));
        EXPECT_EQ(Time::time(), before) << "the world's clock ran while the window was away";
        PushWindowEvent(c.back);
        RunFrames(*backend, 3);
        EXPECT_FALSE(PauseHolds::IsHeld());
        EXPECT_GT(Time::time(), before);
    }
    World::Reset();
}

} // namespace
} // namespace engine
