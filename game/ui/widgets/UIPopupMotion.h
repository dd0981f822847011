#pragma once
// UIPopupMotion — how a popup arrives: its card grows from a little smaller with a short
// overshoot while the dim behind it fades in, on unscaled tweens (popups open over a paused
// stage too). Closing stays immediate: whether a popup is open is read the moment it closes (the
// popup queue, the back key), so a closing animation would shift those.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class UIPopupMotion : public engine::Component {
public:
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kDimSeconds = 0.18f;
    // Scale the card starts from, and the overshoot of its Back curve.
    static constexpr float kStartScale = 0.62f;
    static constexpr float kOvershoot = 2.2f;

    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Image> dim;
    // The dim's colour at rest.
    engine::Color dimColor = engine::Color::Black().WithAlpha(0.5f);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Settle();
};

} // namespace game
