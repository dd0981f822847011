/*
 * Shows a short text on a pill and hides it again when its animation reaches the end mark.
 * ShowMessage fills in the text, sizes the pill, wakes the container, looks for a spot clear of
 * buttons and then starts the animation. The sizing comes before the search, which measures the
 * pill. Initialize has to run first, since its listener is what hides a finished toast.
 */
#include "game/ui/widgets/UIToastMessage.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasure.h"
#include "game/data/LogicDataManager.h"

namespace game {

void UIToastMessage::Initialize() {
    if (engine::Animator* anim = animator.Get()) {
        // Kept apart from the public animator field, so that OnDestroy unsubscribes from the
        // animator listened to even if the field has changed since.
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
    FitBackground();
    engine::Tweens::KillTweensOf(textParent->transform());
    textParent->transform().SetLocalPosition(engine::Vector3::Zero());
    textParent->SetActive(true);
    PlaceClearOfControls();
    animator->Play(kStateName, 0, 0.0f);
}

void UIToastMessage::PlaceClearOfControls() {
    engine::Transform* anchorTransform = textParent->transform().parent();
    auto* anchor = anchorTransform != nullptr
                       ? anchorTransform->gameObject().GetComponent<engine::RectTransform>()
                       : nullptr;
    const engine::RectTransform* pill = background.Get();
    if (anchor == nullptr || pill == nullptr) {
        return;
    }
    // Read once, before the first move: later the anchor may still stand at the last toast's
    // offset, and taking that as home would let toasts drift.
    if (!m_hasHome) {
        m_home = anchor->anchoredPosition();
        m_hasHome = true;
    }
    // Controls a tap reaches now: shown, interactable, the front-most thing under their centre.
    std::vector<engine::Rect> controls;
    for (engine::Button* button : engine::World::Get().FindObjectsOfType<engine::Button>()) {
        const engine::GameObject& go = button->gameObject();
        const auto* rect = go.GetComponent<engine::RectTransform>();
        if (rect == nullptr || go.IsDestroying() || !go.activeInHierarchy() || !button->IsInteractable()) {
            continue;
        }
        const engine::Rect box = rect->ScreenRect();
        const auto hits =
            engine::EventSystem::Get().RaycastAll({box.x + box.width * 0.5f, box.y + box.height * 0.5f});
        // The hit may be a child of the button, such as its label. A button with something else in
        // front is left out, as covering it costs no tap.
        if (hits.empty() || hits.front().gameObject == nullptr ||
            !(hits.front().gameObject == &go ||
              hits.front().gameObject->transform().IsChildOf(go.transform()))) {
            continue;
        }
        controls.push_back(box);
    }
    const float scale = std::abs(anchor->transform().lossyScale().y);
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // A few units of room above and below, as the toast rises while it shows.
    const float room = 20.0f * scale;
    const auto covered = [&](const engine::Rect& r) {
        float area = 0.0f;
        for (const engine::Rect& c : controls) {
            const float w = std::min(r.x + r.width, c.x + c.width) - std::max(r.x, c.x);
            const float h = std::min(r.y + r.height + room, c.y + c.height) - std::max(r.y - room, c.y);
            // Both sides must be positive: two negative ones, from boxes apart on both axes, would
            // multiply into a false overlap.
            area += w > 0.0f && h > 0.0f ? w * h : 0.0f;
        }
        return area;
    };
    // The nearest spot to the laid-out one that covers nothing; failing that, the one covering least.
    float best = -1.0f;
    m_offset = 0.0f;
    // Offsets go 0, 20, -20, 40, -40 and so on up to 1100, each tried by moving the anchor and
    // reading the pill's screen box back. Only a smaller area replaces the best, so a tie keeps
    // the spot tried first.
    for (float step = 0.0f; step <= kSearchUnits; step += kSearchStep) {
        for (const float offset : {step, -step}) {
            if (step == 0.0f && offset < 0.0f) {
                continue;
            }
            anchor->SetAnchoredPosition({m_home.x, m_home.y + offset});
            const engine::Rect r = pill->ScreenRect();
            if (r.y < 0.0f || r.y + r.height > screenHeight) {
                continue;
            }
            const float area = covered(r);
            if (best < 0.0f || area < best) {
                best = area;
                m_offset = offset;
            }
            if (area <= 0.0f) {
                return;
            }
        }
    }
    // The search has left the anchor at its last try, so it is set to the best one, or home if
    // none fitted on the screen.
    anchor->SetAnchoredPosition({m_home.x, m_home.y + m_offset});
}

// With the default padding and minimum, ink of 300 x 60 gives 372 x 104. A widest of 320 cuts the
// width to 320; a widest of 100 still gives 180, as the minimum wins. Height has no upper limit.
engine::Vector2 UIToastMessage::BackgroundSize(engine::Vector2 ink, float widest) const {
    const float width = std::max(minimumSize.x, ink.x + padding.x * 2.0f);
    const float height = std::max(minimumSize.y, ink.y + padding.y * 2.0f);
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
    if (!ink) {
        return;
    }
    // As wide as the text's own box allows, and never closer to the screen's edges than the margin.
    float widest = box.x + padding.x * 2.0f;
    const float scale = std::abs(pill->transform().lossyScale().x);
    if (scale > 0.0f) {
        // Screen pixels to the pill's units: 1080 pixels at scale 1.5 are 720 units, or 672 less
        // the margin of 24 on each side.
        const float screen = static_cast<float>(engine::Screen::width()) / scale;
        widest = std::min(widest, screen - screenMargin * 2.0f);
    }
    pill->SetSizeDelta(BackgroundSize(*ink, widest));
}

void UIToastMessage::ShowLocalized(const std::string& key) {
    Instance()->ShowMessage(LogicDataManager::Instance()->Sheet().Localize(key));
}

} // namespace game
