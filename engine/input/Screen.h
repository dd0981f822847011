#pragma once
// Screen — the window's or device's size in pixels, its dots per inch, safe area and orientation.
// Set by the backend; the headless backend sets a phone-like portrait screen.
#include "engine/core/Vector2.h"

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class ScreenOrientation { Portrait, Landscape };

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // 0 when unknown, as on a phone whose display reports nothing.
    static float dpi() { return s_dpi; }
    static ScreenRect safeArea() { return s_safeArea; }
    static ScreenOrientation orientation() {
        return s_width > s_height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    }
    // Screen sleep time-out; the game sets NeverSleep.
    static constexpr int NeverSleep = -1;
    static int sleepTimeout() { return s_sleepTimeout; }
    static void SetSleepTimeout(int value) { s_sleepTimeout = value; }

    static void Set(int width, int height, float dpi) {
        s_width = width;
        s_height = height;
        s_dpi = dpi;
        s_safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    static void SetSafeArea(ScreenRect area) { s_safeArea = area; }
    // Back to the headless phone screen a fresh process starts with.
    static void Reset() {
        Set(750, 1334, 326.0f);
        s_sleepTimeout = -2;
    }

private:
    static inline int s_width = 750;
    static inline int s_height = 1334;
    static inline float s_dpi = 326.0f;
    static inline ScreenRect s_safeArea{0, 0, 750, 1334};
    static inline int s_sleepTimeout = -2;
};

} // namespace engine
