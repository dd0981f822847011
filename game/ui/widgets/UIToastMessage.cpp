/*
 * Shows a short message on a pill sized to its text and lets an animation time it. ShowMessage
 * sets the text, fits the background, then activates the parent and plays the state from its
 * start. The animation's end mark, listened for since Initialize, hides the parent again.
 */
#include "game/ui/widgets/UIToastMessage.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextMeasure.h"
#include "game/data/LogicDataManager.h"

namespace game {

void UIToastMessage::Initialize() {
    if (engine::Animator* anim = animator.Get()) {
        // Remembers which animator was subscribed to, so OnDestroy unsubscribes from that one even
        // if the animator field has changed.
        m_listened = anim;
        m_markToken = anim->onEvent.Subscribe([this](const std::string& mark) {
            if (mark == kEndMark && textParent) {
                textParent->SetActive(false);
            }
        });
    }
    if (textParent) {
        textParent->SetActive(false);
    }
}

void UIToastMessage::OnDestroy() {
    if (engine::Animator* anim = m_listened.Get()) {
        anim->onEvent.Unsubscribe(m_markToken);
    }
}

void UIToastMessage::ShowMessage(const std::string& message) {
    ShowMessage(message, engine::Color::White());
}

void UIToastMessage::ShowMessage(const std::string& message, engine::Color color) {
    if (!textParent || !textMessage || !animator) {
        engine::Log::Warning("UIToastMessage >>> no layout, toast not shown: " + message);
        return;
    }
    textMessage->SetText(message);
    textMessage->SetColor(color);
    // Comes after SetText because it measures the text now in the label.
    FitBackground();
    engine::Tweens::KillTweensOf(textParent->transform());
    textParent->transform().SetLocalPosition(engine::Vector3::Zero());
    textParent->SetActive(true);
    animator->Play(kStateName, 0, 0.0f);
}

engine::Vector2 UIToastMessage::BackgroundSize(engine::Vector2 ink, float widest) const {
    const float width = std::max(minimumSize.x, ink.x + padding.x * 2.0f);
    const float height = std::max(minimumSize.y, ink.y + padding.y * 2.0f);
    // The minimum wins over the cap. With a minimum of 200 and padding of 20, ink 500 wide asks
    // for 540; a widest of 400 cuts that to 400, while a widest of 100 still gives 200.
    return {std::min(width, std::max(minimumSize.x, widest)), height};
}

void UIToastMessage::FitBackground() {
    engine::RectTransform* pill = background.Get();
    const auto* textRect = textMessage->GetComponent<engine::RectTransform>();
    if (pill == nullptr || textRect == nullptr) {
        return;
    }
    const engine::Vector2 box(textRect->rect().width, textRect->rect().height);
    const std::optional<engine::Vector2> ink = engine::TextMeasure::Measure(*textMessage, box);
    // With no measurement the pill keeps its earlier size.
    if (!ink) {
        return;
    }
    // As wide as the text's own box allows, and never closer to the screen's edges than the margin.
    float widest = box.x + padding.x * 2.0f;
    // Screen width is in pixels and the pill's size in its own units, so the scale converts: 1080
    // pixels at scale 2 are 540 units, and a margin of 30 leaves 480. At scale zero the division
    // is skipped and only the text box limits the width.
    const float scale = std::abs(pill->transform().lossyScale().x);
    if (scale > 0.0f) {
        const float screen = static_cast<float>(engine::Screen::width()) / scale;
        widest = std::min(widest, screen - screenMargin * 2.0f);
    }
    pill->SetSizeDelta(BackgroundSize(*ink, widest));
}

void UIToastMessage::ShowLocalized(const std::string& key) {
    Instance()->ShowMessage(LogicDataManager::Instance()->Sheet().Localize(key));
}

} // namespace game
