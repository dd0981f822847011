/*
 * Computes eased progress in closed form, one formula per curve, with no stored state. Progress at
 * or beyond either end returns exactly 0 or 1 first, so the square roots of the Circ curves never
 * get a negative argument. The Back curves use the overshoot s; the others ignore it.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float EaseValue(Ease ease, float x, float s) {
    if (x <= 0.0f) {
        return 0.0f;
    }
    if (x >= 1.0f) {
        return 1.0f;
    }
    constexpr float halfPi = Mathf::PI * 0.5f;
    switch (ease) {
    case Ease::Linear:
        return x;
    case Ease::InSine:
        return 1.0f - std::cos(x * halfPi);
    case Ease::OutSine:
        return std::sin(x * halfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Mathf::PI * x) - 1.0f);
    case Ease::InQuad:
        return x * x;
    case Ease::OutQuad:
        return x * (2.0f - x);
    // The halves meet at 0.5 and mirror each other: x = 0.25 gives 0.125, x = 0.75 gives 0.875.
    case Ease::InOutQuad:
        return x < 0.5f ? 2.0f * x * x : 1.0f - 2.0f * (1.0f - x) * (1.0f - x);
    case Ease::InCubic:
        return x * x * x;
    case Ease::OutCubic: {
        const float u = x - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (x < 0.5f) {
            return 4.0f * x * x * x;
        }
        const float u = 2.0f * x - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - x * x);
    case Ease::OutCirc: {
        const float u = x - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (x < 0.5f) {
            return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * x * x));
        }
        const float u = 2.0f * x - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    // Negative while x is below s / (s + 1), about 0.63 at the default s; x = 0.5 gives about
    // -0.088.
    case Ease::InBack:
        return x * x * ((s + 1.0f) * x - s);
    case Ease::OutBack: {
        const float u = x - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        // The halves meet at 0.5 whatever k is: at x = 0.5 the second has u = -1 and yields 0.5 *
        // (-1 + 2).
        const float k = s * 1.525f;
        if (x < 0.5f) {
            const float u = 2.0f * x;
            return 0.5f * u * u * ((k + 1.0f) * u - k);
        }
        const float u = 2.0f * x - 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    }
    return x;
}

} // namespace engine
