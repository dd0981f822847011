#pragma once
// Input — the pointer (mouse or touch), the back key and touches, as the game reads them each
// frame. Backends queue raw events at any time; World::Step applies them at the start of a frame.
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // pixels, origin bottom-left
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- what the game reads (valid for the current frame) ---
    // Primary pointer: the mouse's left button or the first finger.
    static bool GetMouseButtonDown() { return s_down; }
    static bool GetMouseButton() { return s_held; }
    static bool GetMouseButtonUp() { return s_up; }
    // Pixels, origin bottom-left (as the game's screen maths expects).
    static Vector2 mousePosition() { return s_position; }
    static bool GetBackKeyDown() { return s_backDown; }
    // Touches of this frame; with multi-touch off only the first finger is reported.
    static const std::vector<Touch>& touches() { return s_touches; }
    static int touchCount() { return static_cast<int>(s_touches.size()); }
    static bool multiTouchEnabled() { return s_multiTouch; }
    static void SetMultiTouchEnabled(bool on) { s_multiTouch = on; }

    // --- what backends and scripted tests call ---
    static void QueuePointerDown(int fingerId, Vector2 position);
    static void QueuePointerMove(int fingerId, Vector2 position);
    static void QueuePointerUp(int fingerId, Vector2 position);
    static void QueueBackKey();

    // Applies queued events; called by World::Step.
    static void BeginFrame();
    static void Reset();

private:
    struct RawEvent {
        enum Kind { Down, Move, Up, Back } kind;
        int fingerId;
        Vector2 position;
    };

    static inline std::vector<RawEvent> s_queue;
    static inline std::vector<Touch> s_touches;
    static inline std::vector<Touch> s_active; // fingers currently down
    static inline Vector2 s_position;
    static inline bool s_down = false;
    static inline bool s_held = false;
    static inline bool s_up = false;
    static inline bool s_backDown = false;
    static inline bool s_multiTouch = true;
    static inline int s_primaryFinger = -1;
};

} // namespace engine
