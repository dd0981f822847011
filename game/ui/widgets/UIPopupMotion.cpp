#include "game/ui/widgets/UIPopupMotion.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace game {

void UIPopupMotion::OnEnable() {
    if (engine::GameObject* c = card.Get()) {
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
