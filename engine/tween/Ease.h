#pragma once
// Ease — easing curves of tweens: map linear progress x in 0..1 to the share of the way covered.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack, // backs away first; overshoot s sets how far (1.70158 ≈ 10 %)
    OutBack,
    InOutBack,
};

// Default curve of a new tween.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Default overshoot of the Back curves.
inline constexpr float kDefaultOvershoot = 1.70158f;

// e(x) for x in 0..1; e(0) = 0 and e(1) = 1 for every curve (Back curves leave 0..1 in between).
float EaseValue(Ease ease, float x, float overshoot = kDefaultOvershoot);

} // namespace engine
