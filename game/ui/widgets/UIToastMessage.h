#pragma once
// UIToastMessage — a short text that plays the "ToastMessage" animation. A new toast cuts the
// running one off and starts again from the top. Lives on a root canvas of its own, which survives
// scene loads.
//
// The animation moves and fades the text; its "ToastMessageEnd" mark hides textParent. The pill
// behind the text is sized to each message (with padding, never wider than the screen allows)
// where texts can be measured; elsewhere it keeps its laid-out size.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentSingleton.h"

namespace game {

class UIToastMessage : public ComponentSingleton<UIToastMessage> {
public:
    static constexpr const char* kStateName = "ToastMessage";
    static constexpr const char* kEndMark = "ToastMessageEnd";

    // The moving container of the text.
    engine::Ref<engine::GameObject> textParent;
    engine::Ref<engine::Text> textMessage;
    // Holds the "ToastMessage" state on layer 0.
    engine::Ref<engine::Animator> animator;
    // Optional pill behind the text, and how it hugs the text.
    engine::Ref<engine::RectTransform> background;
    engine::Vector2 padding{36.0f, 22.0f};
    engine::Vector2 minimumSize{180.0f, 84.0f};
    float screenMargin = 24.0f; // kept free on each side of the screen
    // How far up or down (canvas units) a toast may move from its laid-out spot so that it covers
    // no control a tap can reach, and in what steps it looks.
    static constexpr float kSearchUnits = 1100.0f;
    static constexpr float kSearchStep = 20.0f;

    // The pill's size for a text of `ink` units, within `widest` units across.
    engine::Vector2 BackgroundSize(engine::Vector2 ink, float widest) const;

    void Initialize() override;
    void OnDestroy() override;

    // The text in white.
    void ShowMessage(const std::string& message);
    void ShowMessage(const std::string& message, engine::Color color);

    // The localized (sheet) text of key in white; what the purchase button and the ad policy show.
    static void ShowLocalized(const std::string& key);

    // How far the toast now stands from its laid-out spot.
    float offset() const { return m_offset; }

private:
    void FitBackground();
    // Moves the toast to the first offset where it covers no reachable control.
    void PlaceClearOfControls();

    engine::Ref<engine::Animator> m_listened;
    engine::EventToken m_markToken = 0;
    float m_offset = 0.0f;
    bool m_hasHome = false;
    engine::Vector2 m_home;
};

} // namespace game
