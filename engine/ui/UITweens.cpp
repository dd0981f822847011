/*
 * Builds each interface tween from a getter, a setter, an end value and a duration, and hands them
 * to the generic tweens. The first argument is the object the tween is tied to: the component
 * itself for fades and colour, the game object for position and size. Getter and setter test their
 * Ref on every call, so once the component is gone the getter returns a default value and the
 * setter writes nothing.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The lambdas hold Refs: a component can be destroyed apart from the object a tween is tied to.

Tween UITweens::DoFade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> g(&graphic);
    return Tweens::DoFloat(
        Ref<Object>(&graphic), [g] { return g ? g->color().a : 0.0f; },
        [g](float a) {
            if (g) {
                g->SetAlpha(a);
            }
        },
        endAlpha, duration);
}

// Changes the group's single alpha, which multiplies into the graphics below it, so their own
// colours stay untouched.
Tween UITweens::DoFade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> g(&group);
    return Tweens::DoFloat(
        Ref<Object>(&group), [g] { return g ? g->alpha() : 0.0f; },
        [g](float a) {
            if (g) {
                g->SetAlpha(a);
            }
        },
        endAlpha, duration);
}

// Drives all four channels, alpha included, so a DoFade running on the same graphic competes for
// the alpha.
Tween UITweens::DoColor(Graphic& graphic, Color end, float duration) {
    Ref<Graphic> g(&graphic);
    return Tweens::DoColor(
        Ref<Object>(&graphic), [g] { return g ? g->color() : Color(); },
        [g](Color c) {
            if (g) {
                g->SetColor(c);
            }
        },
        end, duration);
}

Tween UITweens::DoAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::DoVector2(
        Ref<Object>(&rect.gameObject()), [r] { return r ? r->anchoredPosition() : Vector2(); },
        [r](Vector2 p) {
            if (r) {
                r->SetAnchoredPosition(p);
            }
        },
        end, duration);
}

Tween UITweens::DoSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::DoVector2(
        Ref<Object>(&rect.gameObject()), [r] { return r ? r->sizeDelta() : Vector2(); },
        [r](Vector2 s) {
            if (r) {
                r->SetSizeDelta(s);
            }
        },
        end, duration);
}

} // namespace engine
