/*
 * Draws the state of the ad SDK's overlay and keeps no countdown of its own. Awake builds the
 * canvas once and hides it; each LateUpdate finds the SDK, shows or hides the canvas to match its
 * overlay, then moves the ball and copies the current View into the widgets. A press on the button
 * goes to the SDK, and the picture follows at a later LateUpdate. The view itself remembers only
 * the ball's motion and which caption and label it last wrote.
 */
#include "game/services/RewardedVideoOverlayView.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/data/LogicDataManager.h"
#include "game/services/AdMediationController.h"
#include "game/ui/text/FontChanger.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int kUiLayer = 5;
constexpr float kBallSize = 84.f;
constexpr float kBounceHeight = 150.f;
constexpr float kBouncesPerSecond = 1.6f;
// The ball takes the next colour at every landing.
constexpr Color kBallColors[] = {Color::Hex(0xff8fb1), Color::Hex(0xffc86b), Color::Hex(0x7fd3a5),
                                 Color::Hex(0x8fb8ff), Color::Hex(0xc59bff)};
constexpr Color kInk = Color::Hex(0x4a4060);

// Both anchors are the same point of the parent, so size is the element's own size and position is
// an offset from that point. With the anchor at the top middle, a y of -230 lies below the
// parent's top edge. The RectTransform is added here because callers fetch it right afterwards.
engine::GameObject* Element(const char* name, engine::GameObject* parent, Vector2 anchor, Vector2 position,
                            Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent->transform());
    go->SetLayer(kUiLayer);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return go;
}

// blocksTouches is true for the backdrop, the card and the button. Decorations pass false, so they
// do not take touches from what lies under them.
engine::Image* AddImage(engine::GameObject* go, const char* sprite, Color color, bool blocksTouches) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(blocksTouches);
    return image;
}

engine::Text* AddText(engine::GameObject* go, int size, Color color) {
    auto* text = go->AddComponent<engine::Text>();
    FontChanger::Bind(*text);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The button's label covers the whole button; as a touch target it would come between the
    // finger and the button's image.
    text->SetRaycastTarget(false);
    return text;
}

} // namespace

RewardedVideoOverlayView* RewardedVideoOverlayView::Install() {
    if (auto* view = engine::World::Get().FindObjectOfType<RewardedVideoOverlayView>(true)) {
        return view;
    }
    engine::GameObject* host = engine::GameObject::Create(kObjectName);
    engine::DontDestroyOnLoad(host);
    return host->AddComponent<RewardedVideoOverlayView>();
}

void RewardedVideoOverlayView::Awake() {
    Build();
    // Only the canvas object is switched off, not the object carrying this component, so
    // LateUpdate keeps running and can notice an overlay that opens.
    m_root->SetActive(false);
}

// Creates the parts from back to front: backdrop, card, then what lies on the card. The members
// set here are the ones LateUpdate and its helpers change later.
void RewardedVideoOverlayView::Build() {
    engine::GameObject* root = engine::GameObject::Create("Canvas", &transform());
    root->SetLayer(kUiLayer);
    m_root = root;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    m_canvas = canvas;
    // Fitted to the smaller screen ratio, as the game's interface: on a wide screen the card keeps
    // to the screen's height instead of growing with its width.
    root->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(
        engine::CanvasScaler::ScreenMatchMode::Expand);
    root->AddComponent<engine::GraphicRaycaster>();

    engine::GameObject* backdrop = Element("Backdrop", root, {0.5f, 0.5f}, {}, {});
    backdrop->GetComponent<engine::RectTransform>()->StretchToParent();
    // Dark enough that the dimmed popup under it does not show as a second frame round the card.
    AddImage(backdrop, "rect", Color::Hex(0x1d1a33, 0.9f), true);

    engine::GameObject* card = Element("Card", root, {0.5f, 0.5f}, {0.f, 20.f}, {600.f, 760.f});
    AddImage(card, "round:40", Color::Hex(0xfff4e8), true);

    const Vector2 top{0.5f, 1.f};
    engine::GameObject* screen = Element("Video", card, top, {0.f, -230.f}, {520.f, 360.f});
    AddImage(screen, "round:28", Color::Hex(0xcfeaff), false);
    engine::GameObject* ground = Element("Ground", screen, {0.5f, 0.f}, {0.f, 40.f}, {520.f, 80.f});
    AddImage(ground, "round:28", Color::Hex(0xbfe8c4), false);
    engine::GameObject* shadow = Element("Shadow", screen, {0.5f, 0.f}, {0.f, 70.f}, {kBallSize, 22.f});
    AddImage(shadow, "circle", Color::Hex(0x2a335a, 0.25f), false);
    m_shadow = shadow->GetComponent<engine::RectTransform>();
    engine::GameObject* ball =
        Element("Ball", screen, {0.5f, 0.f}, {0.f, 70.f + kBallSize * 0.5f}, {kBallSize, kBallSize});
    m_ballImage = AddImage(ball, "circle", kBallColors[0], false);
    m_ball = ball->GetComponent<engine::RectTransform>();

    engine::GameObject* badge = Element("Badge", screen, top, {200.f, -56.f}, {76.f, 76.f});
    AddImage(badge, "circle", Color::Hex(0xffffff, 0.9f), false);
    m_badge = badge;
    engine::GameObject* seconds = Element("Seconds", badge, {0.5f, 0.5f}, {}, {76.f, 76.f});
    m_seconds = AddText(seconds, 40, kInk);

    engine::GameObject* caption = Element("Caption", card, top, {0.f, -470.f}, {540.f, 64.f});
    m_caption = AddText(caption, 40, kInk);

    engine::GameObject* bar = Element("Progress", card, top, {0.f, -540.f}, {480.f, 28.f});
    AddImage(bar, "pill", Color::Hex(0xe6def2), false);
    engine::GameObject* fill = Element("Fill", bar, {0.5f, 0.5f}, {}, {});
    fill->GetComponent<engine::RectTransform>()->StretchToParent();
    engine::Image* fillImage = AddImage(fill, "pill", Color::Hex(0xff9ecb), false);
    // As a filled image the bar shows only part of its width, and Show sets that part from the
    // progress between 0 and 1.
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fillImage->SetFillOrigin(0);
    fillImage->SetFillAmount(0.f);
    m_fill = fillImage;

    // A darker copy a little below gives the button its raised look.
    engine::GameObject* buttonShadow = Element("CloseShadow", card, {0.5f, 0.f}, {0.f, 82.f}, {300.f, 96.f});
    AddImage(buttonShadow, "pill", Color::Hex(0x5fae7d), false);
    engine::GameObject* buttonObject = Element("Close", card, {0.5f, 0.f}, {0.f, 90.f}, {300.f, 96.f});
    engine::Image* buttonImage = AddImage(buttonObject, "pill", Color::Hex(0x8fd6a8), true);
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->SetTargetGraphic(buttonImage);
    button->SetPressedScale(0.92f);
    // The SDK is looked up at each press and not stored when the button is built, because it can
    // be set or changed afterwards. The handler captures this view, whose object is an ancestor of
    // the button.
    button->onClick.Subscribe([this] {
        if (LocalAdSdk* ads = FindSdk()) {
            ads->PressClose();
        }
    });
    m_button = button;
    engine::GameObject* label = Element("Label", buttonObject, {0.5f, 0.5f}, {}, {300.f, 96.f});
    m_buttonLabel = AddText(label, 40, Color::Hex(0xffffff));
}

// The cast gives null when the controller runs another kind of SDK, and the search then goes on to
// the world. The result can still be null, so callers must check it.
LocalAdSdk* RewardedVideoOverlayView::FindSdk() {
    if (LocalAdSdk* chosen = m_sdk.Get()) {
        return chosen;
    }
    if (AdMediationController::HasInstance()) {
        if (auto* local = dynamic_cast<LocalAdSdk*>(AdMediationController::Instance()->Sdk())) {
            return local;
        }
    }
    return engine::World::Get().FindObjectOfType<LocalAdSdk>();
}

// Also false when a parent object is inactive, whereas LateUpdate compares the canvas object's own
// switch.
bool RewardedVideoOverlayView::IsShowing() const {
    const engine::GameObject* root = m_root.Get();
    return root != nullptr && root->activeInHierarchy();
}

void RewardedVideoOverlayView::LateUpdate() {
    engine::GameObject* root = m_root.Get();
    if (root == nullptr) {
        return;
    }
    const LocalAdSdk* ads = FindSdk();
    // The overlay is fetched afresh each frame and not kept, so the view holds no pointer to one
    // the SDK has since dropped.
    const RewardedVideoOverlay* overlay = ads != nullptr ? ads->Overlay() : nullptr;
    const bool open = overlay != nullptr && overlay->IsOpen();
    // Acts only when the state changes. On opening, the ball starts from the ground and the
    // remembered caption and label are cleared, so the new video writes both texts again even if
    // they match the last one's, for instance after a change of language.
    if (root->activeSelf() != open) {
        root->SetActive(open);
        if (open) {
            m_bouncePhase = 0.f;
            m_bounces = 0;
            m_lastLabel.clear();
            m_lastCaptionState = kNoCaption;
        }
    }
    if (!open) {
        return;
    }
    Bounce(engine::Time::unscaledDeltaTime());
    Show(overlay->GetView());
}

void RewardedVideoOverlayView::Show(const RewardedVideoOverlay::View& view) {
    // Seconds left are never negative, so -1 for the reward cannot clash with a countdown value,
    // and kNoCaption (-2) differs from both. The translated caption is therefore looked up once
    // per displayed second, not every frame.
    const int captionState = view.rewarded ? -1 : view.secondsLeft;
    if (captionState != m_lastCaptionState) {
        m_lastCaptionState = captionState;
        m_caption->SetText(CaptionText(view));
    }
    m_seconds->SetText(std::to_string(view.secondsLeft));
    m_badge->SetActive(!view.rewarded);
    m_fill->SetFillAmount(view.progress);
    // Compares the overlay's own English label, not the translated text, so the lookup runs only
    // on opening and when "Skip" turns into "Close".
    if (view.closeLabel != m_lastLabel) {
        m_lastLabel = view.closeLabel;
        m_buttonLabel->SetText(CloseText(view));
    }
}

namespace {

// The player's language for a text of the overlay; its own English when the bag lacks the key.
std::string BagTextOr(const char* key, const std::string& item, const std::string& fallback) {
    const std::string text = LogicDataManager::Instance()->StringBag().GetString(key, item);
    // A missing key is recognised by the bag's marker text, so an entry that is really empty would
    // be shown as empty.
    return text == StringBagStorage::kKeyNotFound ? fallback : text;
}

} // namespace

// With 4 seconds left the bag receives "4" as its item; the fallback "Reward in 4s" already
// contains the number.
std::string RewardedVideoOverlayView::CaptionText(const RewardedVideoOverlay::View& view) {
    return view.rewarded ? BagTextOr(kRewardedKey, "", view.caption)
                         : BagTextOr(kRewardInKey, std::to_string(view.secondsLeft), view.caption);
}

std::string RewardedVideoOverlayView::CloseText(const RewardedVideoOverlay::View& view) {
    return BagTextOr(view.rewarded ? kCloseKey : kSkipKey, "", view.closeLabel);
}

void RewardedVideoOverlayView::Bounce(float dt) {
    m_bouncePhase += dt * kBouncesPerSecond * std::numbers::pi_v<float>;
    const int bounces = static_cast<int>(m_bouncePhase / std::numbers::pi_v<float>);
    // The colour follows from the bounce count, so a long frame that skips a landing still picks
    // the right one. The fifth landing gives 5 % 5 = 0, the first colour again.
    if (bounces != m_bounces) {
        m_bounces = bounces;
        constexpr int kColors = static_cast<int>(std::size(kBallColors));
        m_ballImage->SetColor(kBallColors[bounces % kColors]);
    }
    const float lift = std::abs(std::sin(m_bouncePhase)); // 0 on the ground, 1 at the top
    m_ball->SetAnchoredPosition({0.f, 70.f + kBallSize * 0.5f + lift * kBounceHeight});
    // A squash on landing and a shadow that shrinks as the ball rises.
    const float squash = 1.f - 0.18f * (1.f - std::min(lift * 4.f, 1.f));
    m_ball->transform().SetLocalScale({2.f - squash, squash, 1.f});
    // The shadow has full size when the ball is on the ground and half size when it is at the top.
    const float shadow = 1.f - 0.5f * lift;
    m_shadow->transform().SetLocalScale({shadow, shadow, 1.f});
}

} // namespace game
