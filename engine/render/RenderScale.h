#pragma once
// RenderScale — how many drawing-buffer pixels a page draws per CSS pixel. A phone reports a
// device pixel ratio of 3 and more, but drawing 9x the pixels of ratio 1 costs a phone GPU (and a
// software one) its frame rate, so the scale is capped and then follows the measured frame
// interval: frames slower than the budget step it down, a run of quick frames steps it back up,
// never outside [floor, cap]. Steps are coarse and seldom, so the picture does not shimmer.
namespace engine {

class RenderScale {
public:
    static constexpr float kCap = 2.0f;            // sharper than this is not seen on a phone
    static constexpr float kStep = 0.25f;          // scales are multiples of this
    static constexpr double kSlowSeconds = 0.025;  // a median interval over this steps down (< 40 fps)
    static constexpr double kQuickSeconds = 0.018; // under this (about 55 fps and more) may step up
    static constexpr int kWindow = 30;             // frames a decision looks at
    static constexpr int kQuickWindows = 6;        // quick windows in a row before a step up (3 s at 60 fps)
    static constexpr int kRetryWindows = 20;       // quick windows before a too slow scale is tried again

    // devicePixelRatio as the browser reports it (at least 0.5 is assumed).
    explicit RenderScale(double devicePixelRatio);

    // One frame's interval (seconds since the previous frame). Returns true when the scale
    // changed. Intervals over half a second (a stall, a hidden tab) and the first frames (shader
    // compiles, uploads) say nothing of the drawing's cost and are left out.
    bool AddFrame(double seconds);

    float scale() const { return m_scale; }
    float floor() const { return m_floor; }
    float cap() const { return m_cap; }

private:
    float m_floor = 1.0f;
    float m_cap = 1.0f;
    float m_scale = 1.0f;
    int m_skip = 10;
    int m_count = 0;
    double m_window[kWindow] = {};
    int m_quickWindows = 0;
    // A scale found too slow is not tried again soon (no back and forth between two steps).
    float m_tooSlow = 1e9f;
    int m_quickSinceSlow = 0;
};

} // namespace engine
