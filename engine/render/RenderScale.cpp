#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Snap(float scale) {
    return std::floor(scale / RenderScale::kStep + 1e-4f) * RenderScale::kStep;
}

} // namespace

RenderScale::RenderScale(double devicePixelRatio) {
    const float ratio = std::max(static_cast<float>(devicePixelRatio), 0.5f);
    m_cap = std::min(ratio, kCap);
    // Under one drawing pixel per CSS pixel the interface blurs; a ratio below 1 is kept as it is.
    m_floor = std::min(ratio, 1.0f);
    // Start in the middle: a first frame comes sooner, and a fast device steps up within seconds.
    m_scale = std::clamp(Snap((m_floor + m_cap) / 2.0f), m_floor, m_cap);
    if (m_cap - m_floor < kStep) {
        m_scale = m_cap;
    }
}

bool RenderScale::AddFrame(double seconds) {
    if (m_skip > 0) {
        --m_skip;
        return false;
    }
    if (!(seconds > 0.0) || seconds > 0.5) {
        return false;
    }
    m_window[m_count++] = seconds;
    if (m_count < kWindow) {
        return false;
    }
    m_count = 0;
    std::nth_element(m_window, m_window + kWindow / 2, m_window + kWindow);
    const double median = m_window[kWindow / 2];
    const float before = m_scale;
    if (median > kSlowSeconds) {
        m_quickWindows = 0;
        m_quickSinceSlow = 0;
        m_tooSlow = std::min(m_tooSlow, m_scale);
        // The cost goes with the pixels, the square of the scale: aim at the budget in one step.
        const float aim = m_scale * static_cast<float>(std::sqrt(kSlowSeconds / median));
        m_scale = std::max(m_floor, std::min(Snap(aim), m_scale - kStep));
    } else if (median < kQuickSeconds) {
        if (++m_quickSinceSlow >= kRetryWindows) {
            m_tooSlow = 1e9f;
        }
        const float up = std::min(m_cap, Snap(m_scale + kStep));
        if (++m_quickWindows >= kQuickWindows && up < m_tooSlow) {
            m_quickWindows = 0;
            m_scale = up;
        }
    } else {
        m_quickWindows = 0;
    }
    if (m_scale != before) {
        m_skip = 5; // the frames right after a resize pay for new buffers
        return true;
    }
    return false;
}

} // namespace engine
