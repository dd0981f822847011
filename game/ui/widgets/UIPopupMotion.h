#pragma once
// UIPopupMotion — how a popup arrives and leaves: its card grows from a little smaller with a
// short overshoot while the dim behind it fades in, on unscaled tweens (popups open over a paused
// stage too). Closing is immediate for the game: whether a popup is open is read the moment it
// closes (the popup queue, the back key, the close hooks). What the player sees go is an
// afterimage (engine UIAfterimage): the card's last look shrinks a little and fades with the dim,
// drawn only, so no timing moves.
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
    static constexpr float kCloseSeconds = 0.16f;
    static constexpr float kCloseScale = 0.85f;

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
