/*
 * Polls litWhen each frame and acts only when the answer changes. Turning lit starts a chain of
 * fades in which each finished breath starts the opposite one; turning dark replaces the chain
 * with a single fade to zero. m_tween holds the one running fade, so it is killed before another
 * takes over.
 */
#include "game/ui/widgets/UIGlowPulse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace game {

void UIGlowPulse::Start() {
    SetAlpha(0.0f);
}

void UIGlowPulse::Update() {
    // An unset condition counts as dark.
    const bool lit = litWhen && litWhen();
    if (lit == m_lit) {
        return;
    }
    m_lit = lit;
    m_tween.Kill();
    if (lit) {
        Breathe(true);
    } else if (auto* image = GetComponent<engine::Image>()) {
        m_tween = engine::UITweens::DoFade(*image, 0.0f, kFadeOutSeconds).SetUpdate(true);
    }
}

void UIGlowPulse::OnDisable() {
    // Shown again, it starts from dark and finds its state on the next frame.
    m_tween.Kill();
    // Without this reset, a condition still true on the next showing would look unchanged to
    // Update and the glow would stay dark.
    m_lit = false;
    SetAlpha(0.0f);
}

void UIGlowPulse::Breathe(bool up) {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    engine::Ref<UIGlowPulse> self(this);
    // With the default values the alpha swings between 0.6 and 0.6 * 0.25 = 0.15.
    m_tween = engine::UITweens::DoFade(*image, up ? peakAlpha : peakAlpha * lowShare, kBreathSeconds)
                  .SetEase(engine::Ease::InOutSine)
                  .SetUpdate(true)
                  .OnComplete([self, up] {
                      // The chain ends here if the glow has gone dark or been destroyed since this
                      // breath began.
                      if (self && self->m_lit) {
                          self->Breathe(!up);
                      }
                  });
}

void UIGlowPulse::SetAlpha(float a) {
    if (auto* image = GetComponent<engine::Image>()) {
        image->SetColor(image->color().WithAlpha(a));
    }
}

} // namespace game
