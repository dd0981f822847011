#pragma once
// UITweens — interface tweens built on the generic tweens (see engine/tween/Tweens.h for easing,
// delays, snapping and OnComplete). Fades target the graphic or group; DoAnchorPos and
// DoSizeDelta target the element's game object, so Tweens::KillTweensOf(transform) stops them
// together with its transform tweens.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class UITweens {
public:
    // Colour alpha of a graphic to endAlpha (0..1) over `duration` seconds.
    static Tween DoFade(Graphic& graphic, float endAlpha, float duration);
    static Tween DoFade(CanvasGroup& group, float endAlpha, float duration);
    static Tween DoColor(Graphic& graphic, Color end, float duration);
    // Anchored position (parent units) to `end`.
    static Tween DoAnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween DoSizeDelta(RectTransform& rect, Vector2 end, float duration);
};

} // namespace engine
