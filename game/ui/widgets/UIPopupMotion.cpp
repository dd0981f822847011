/*
 * Enabling the object starts two tweens, one scaling the card up and one fading the dim in.
 * Disabling it may hand a snapshot of the popup to the afterimage, then stops both tweens and puts
 * card and dim at rest. Either part may be unset and is then skipped.
 */
#include "game/ui/widgets/UIPopupMotion.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAfterimage.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITweens.h"

namespace game {

void UIPopupMotion::OnEnable() {
    if (engine::GameObject* c = card.Get()) {
        // A tween left over from before would fight the new one over the scale.
        engine::Tweens::KillTweensOf(c->transform());
        c->transform().SetLocalScale(engine::Vector3::One() * kStartScale);
        engine::Tweens::DoScale(c->transform(), engine::Vector3::One(), kOpenSeconds)
            .SetEase(engine::Ease::OutBack, kOvershoot)
            .SetUpdate(true);
    }
    if (engine::Image* d = dim.Get()) {
        engine::Tweens::KillTweensOf(d);
        d->SetColor(dimColor.WithAlpha(0.0f));
        engine::UITweens::DoFade(*d, dimColor.a, kDimSeconds).SetUpdate(true);
    }
}

void UIPopupMotion::OnDisable() {
    // Only a popup closed on its own leaves an afterimage: not one hidden with its parent or
    // destroyed with its scene.
    const engine::GameObject* c = card.Get();
    const engine::Transform* parent = transform().parent();
    // Hiding a parent leaves this object's own active flag true, so only a popup switched off
    // itself, under a parent still showing, passes.
    const bool closed =
        !gameObject().activeSelf() && (parent == nullptr || parent->gameObject().activeInHierarchy());
    if (c != nullptr && closed && !gameObject().IsDestroying()) {
        const auto* rect = c->GetComponent<engine::RectTransform>();
        const engine::Rect box = rect != nullptr ? rect->ScreenRect() : engine::Rect{};
        // Collected before Settle resets scale and dim, so a popup closed half-way through its
        // arrival fades from the look it had. The point passed is the centre of the card's screen
        // rectangle.
        engine::UIAfterimage::Start(engine::UIDrawList::CollectAsShown(gameObject()), c,
                                    {box.x + box.width * 0.5f, box.y + box.height * 0.5f}, kCloseSeconds,
                                    kCloseScale);
    }
    // Outside the test above, so a popup hidden along with its parent is put at rest too.
    Settle();
}

void UIPopupMotion::Settle() {
    // A popup closed mid-arrival opens next time from the start, never from half-way.
    if (engine::GameObject* c = card.Get()) {
        engine::Tweens::KillTweensOf(c->transform());
        c->transform().SetLocalScale(engine::Vector3::One());
    }
    if (engine::Image* d = dim.Get()) {
        engine::Tweens::KillTweensOf(d);
        d->SetColor(dimColor);
    }
}

} // namespace game
