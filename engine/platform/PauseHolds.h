#pragma once
// PauseHolds — every reason the world is paused holds it on its own: the window lost focus, the
// window or tab is hidden, a full-screen video plays, the game holds its own clock (a popup over
// a running stage). The world's clock runs only while nothing holds it, and comes back at the
// game's own time scale whatever order the holds were taken and let go in. Focus, hidden and
// video also take the app to the background (Application::Pause, OnApplicationPause) while any
// of them holds. Engine singleton, main thread.
namespace engine {

enum class PauseCause : unsigned {
    Focus = 1u << 0,
    Hidden = 1u << 1,
    Video = 1u << 2,
    Game = 1u << 3,
};

class PauseHolds {
public:
    PauseHolds() = delete;

    // Takes or lets go of one cause's hold; taking a held cause again changes nothing.
    static void Set(PauseCause cause, bool held);
    static void Hold(PauseCause cause) { Set(cause, true); }
    static void Release(PauseCause cause) { Set(cause, false); }
    static bool IsHeld(PauseCause cause);
    // True while any cause holds the world.
    static bool IsHeld();
    // True while focus, hidden or video holds: the app counts as in the background.
    static bool InBackground();
};

} // namespace engine
