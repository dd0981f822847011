#pragma once
// RewardedVideoOverlayView — the picture of the local ad SDK's rewarded video: a full-screen
// canvas above every other one, a dimmed backdrop that swallows touches, a pastel "video" card
// with a bouncing ball, the caption, the seconds left, a progress bar and the skip/close button.
// It shows while the SDK has an overlay and hides when it has none. The game is paused (time
// scale 0, app in the background) while a video plays, so everything runs on unscaled time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/LocalAdSdk.h"
#include "game/services/RewardedVideoOverlay.h"

namespace game {

class RewardedVideoOverlayView : public engine::Component {
public:
    static constexpr const char* kObjectName = "RewardedVideoOverlayView";
    // Above every screen and popup of the game.
    static constexpr int kSortingOrder = 30000;
    // Text keys of the caption and the button (the player's language); the overlay's own English
    // when the bag lacks one. The countdown's key carries the seconds as {0}.
    static constexpr const char* kRewardInKey = "ui.video.rewardin";
    static constexpr const char* kRewardedKey = "ui.video.rewarded";
    static constexpr const char* kSkipKey = "ui.video.skip";
    static constexpr const char* kCloseKey = "ui.close";

    // Makes the view on its own object that survives scene loads; a second call returns the
    // view already made.
    static RewardedVideoOverlayView* Install();

    // The SDK whose overlay is drawn. Unset: the ad controller's SDK when it is the local one,
    // else the first local SDK in the world.
    void SetSdk(LocalAdSdk* sdk) { m_sdk = sdk; }
    LocalAdSdk* sdk() const { return m_sdk.Get(); }

    void Awake() override;
    // After the SDK's routine has moved the countdown on, so the frame drawn shows this frame's state.
    void LateUpdate() override;

    bool IsShowing() const;
    engine::Canvas* canvas() const { return m_canvas.Get(); }
    engine::Button* closeButton() const { return m_button.Get(); }
    engine::Text* caption() const { return m_caption.Get(); }
    engine::Text* secondsLeft() const { return m_seconds.Get(); }
    engine::Text* closeLabel() const { return m_buttonLabel.Get(); }
    engine::Image* progressFill() const { return m_fill.Get(); }
    engine::RectTransform* ball() const { return m_ball.Get(); }

private:
    void Build();
    LocalAdSdk* FindSdk();
    void Show(const RewardedVideoOverlay::View& view);
    void Bounce(float dt);
    std::string CaptionText(const RewardedVideoOverlay::View& view);
    std::string CloseText(const RewardedVideoOverlay::View& view);
    static constexpr int kNoCaption = -2;

    engine::Ref<LocalAdSdk> m_sdk;
    engine::Ref<engine::GameObject> m_root;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Text> m_caption;
    engine::Ref<engine::Text> m_seconds;
    engine::Ref<engine::GameObject> m_badge;
    engine::Ref<engine::Image> m_fill;
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Text> m_buttonLabel;
    engine::Ref<engine::RectTransform> m_ball;
    engine::Ref<engine::Image> m_ballImage;
    engine::Ref<engine::RectTransform> m_shadow;
    float m_bouncePhase = 0.f;
    int m_bounces = 0;
    std::string m_lastLabel;             // the overlay's label the button text was made for
    int m_lastCaptionState = kNoCaption; // seconds left the caption shows, -1 once rewarded
};

} // namespace game
