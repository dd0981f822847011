/*
 * Turns pointer and back-key events, queued at any time, into one steady state per frame. The
 * Queue functions only append; BeginFrame replays the queue in arrival order into s_active, which
 * carries fingers from frame to frame, and into the primary-pointer fields, then copies s_active
 * to s_touches for the game. An event queued after BeginFrame is seen at its next call.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::QueuePointerDown(int fingerId, Vector2 position) {
    s_queue.push_back({RawEvent::Down, fingerId, position});
}

void Input::QueuePointerMove(int fingerId, Vector2 position) {
    s_queue.push_back({RawEvent::Move, fingerId, position});
}

void Input::QueuePointerUp(int fingerId, Vector2 position) {
    s_queue.push_back({RawEvent::Up, fingerId, position});
}

void Input::QueueBackKey() {
    s_queue.push_back({RawEvent::Back, 0, {}});
}

void Input::BeginFrame() {
    // These flags last one frame; s_held is left alone because it spans from press to release.
    s_down = false;
    s_up = false;
    s_backDown = false;
    // Fingers that ended last frame are gone; the rest start as stationary.
    std::erase_if(s_active, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Leaving Began here is also what lets a release held back last frame go through now.
    for (Touch& t : s_active) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // A press and release in the same frame still shows as a press; the release waits a frame.
    std::vector<RawEvent> deferred;
    for (const RawEvent& e : s_queue) {
        if (e.kind == RawEvent::Back) {
            s_backDown = true;
            continue;
        }
        auto it = std::find_if(s_active.begin(), s_active.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
        case RawEvent::Down:
            if (it == s_active.end()) {
                s_active.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
            }
            // A second finger doesn't take over the pointer, and once the primary lifts, only a
            // new press claims it.
            if (s_primaryFinger < 0) {
                s_primaryFinger = e.fingerId;
                s_down = true;
                s_held = true;
                s_position = e.position;
            }
            break;
        case RawEvent::Move:
            if (it != s_active.end()) {
                if (it->phase == TouchPhase::Began) {
                    it->position = e.position;
                } else {
                    // Several moves in one frame add up: 10 to 13 to 18 gives a delta of 8.
                    it->deltaPosition = it->deltaPosition + (e.position - it->position);
                    it->position = e.position;
                    it->phase = TouchPhase::Moved;
                }
            }
            // With no finger down the position still follows moves, as a hovering mouse needs.
            if (s_primaryFinger == e.fingerId || s_primaryFinger < 0) {
                s_position = e.position;
            }
            break;
        case RawEvent::Up:
            if (it != s_active.end() && it->phase == TouchPhase::Began) {
                // Breaking out here also skips the primary-pointer release, so s_held stays true
                // until the next frame.
                deferred.push_back(e);
                break;
            }
            if (it != s_active.end()) {
                it->position = e.position;
                it->phase = TouchPhase::Ended;
            }
            if (s_primaryFinger == e.fingerId) {
                s_primaryFinger = -1;
                s_up = true;
                s_held = false;
                s_position = e.position;
            }
            break;
        case RawEvent::Back:
            break;
        }
    }
    s_queue = std::move(deferred);
    s_touches.clear();
    for (const Touch& t : s_active) {
        // Fingers beyond the first are still tracked in s_active, just not reported.
        if (!s_multiTouch && !s_touches.empty()) {
            break;
        }
        s_touches.push_back(t);
    }
}

void Input::Reset() {
    s_queue.clear();
    s_touches.clear();
    s_active.clear();
    s_position = {};
    s_down = s_held = s_up = s_backDown = false;
    s_multiTouch = true;
    s_primaryFinger = -1;
}

} // namespace engine
