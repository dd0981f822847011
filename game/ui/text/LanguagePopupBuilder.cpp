/*
 * Builds the language popup's object tree in code and wires it to a UILanguagePopup component.
 * Build makes an inactive root with a dim, a card sized from the number of languages, a title, a
 * button per table row and a close button, then returns the component for the caller to show.
 * Clicks reach the popup through a Ref, and the popup finds the button backgrounds by row index,
 * so both sides depend on the order of the language table.
 */
#include "game/ui/text/LanguagePopupBuilder.h"

#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/LogicDataManager.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/text/FontSlots.h"
#include "game/ui/text/LocalizedText.h"
#include "game/ui/text/UILanguagePopup.h"
#include "game/ui/widgets/UILayout.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kChosen = Color::Hex(0xffb347);
constexpr Color kOther = Color::Hex(0xe7e0f0);
constexpr Color kClose = Color::Hex(0xff7eb6);

constexpr float kButtonWidth = 460.0f;
constexpr float kButtonHeight = 96.0f;
constexpr float kButtonGap = 20.0f;

engine::Text* Label(GameObject& parent, Vector2 size, int fontSize) {
    auto* text =
        UILayout::Node("Text", parent, UILayout::kCenter, {0.0f, 0.0f}, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(UILayout::kInk);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetBestFit(true);
    // Best fit may shrink a long string to half the size: 48 for the title goes down to 24, 40 for
    // a language name to 20.
    text->SetBestFitRange(fontSize / 2, fontSize);
    text->SetRaycastTarget(false);
    return text;
}

// Returns the button and hands its image out through background, since callers hang the label or
// the cross on it and the popup repaints the language ones.
engine::Button* Button(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                       Vector2 size, const char* sprite, Color colour, engine::Image*& background) {
    background = UILayout::Node(name, parent, anchor, position, size)->AddComponent<engine::Image>();
    background->SetSprite(sprite);
    background->SetColor(colour);
    auto* button = background->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    button->SetPressedScale(0.94f);
    return button;
}

} // namespace

std::string LanguagePopupBuilder::ButtonName(const std::string& code) {
    return "Button Language " + code;
}

UILanguagePopup* LanguagePopupBuilder::Build(GameObject& parent) {
    GameObject* root = GameObject::Create(kRootName, &parent.transform());
    root->SetLayer(engine::Layers::UI);
    root->AddComponent<engine::RectTransform>()->StretchToParent();
    root->SetActive(false); // built closed: no open sound while it is made
    auto* dim = root->AddComponent<engine::Image>();
    dim->SetColor(UILayout::kDim);
    dim->SetRaycastTarget(true);

    const std::vector<LanguageRow>& languages = LogicDataManager::Instance()->Languages().Rows();
    const int count = static_cast<int>(languages.size());
    // Gaps lie only between buttons: two languages need 2 * 96 + 20 = 212, which makes the card
    // 580 by 472. Of the extra 260, 170 goes above the first button for the title and 90 is left
    // below the last.
    const float listHeight = count * kButtonHeight + (count - 1) * kButtonGap;
    const Vector2 cardSize{kButtonWidth + 120.0f, listHeight + 260.0f};
    auto* card = UILayout::Node("Card", *root, UILayout::kCenter, {0.0f, 0.0f}, cardSize)
                     ->AddComponent<engine::Image>();
    card->SetColor(UILayout::kCard);
    card->SetSprite("round:36");
    card->SetRaycastTarget(true);
    GameObject& body = card->gameObject();

    GameObject* titleRow =
        UILayout::Node("Title", body, UILayout::kTop, {0.0f, -80.0f}, {kButtonWidth, 80.0f});
    engine::Text* title = Label(*titleRow, {kButtonWidth, 80.0f}, 48);
    // The root is inactive, so the key set here is in place before OnEnable writes the text.
    title->gameObject().AddComponent<LocalizedText>()->LocalizationKey = "ui.language.title";
    FontChanger::Bind(*title);

    auto* popup = root->AddComponent<UILanguagePopup>();
    popup->colorEnableBackground = kChosen;
    popup->colorDisableBackground = kOther;
    // The click handlers hold a Ref, not the raw pointer, and do nothing once Get() gives null.
    engine::Ref<UILanguagePopup> target(popup);

    // Button centres, measured down from the card's top: the first at -170 - 48 = -218, the next
    // 116 lower at -334.
    float y = -170.0f - kButtonHeight * 0.5f;
    for (const LanguageRow& row : languages) {
        const SupportLanguage language = row.language;
        engine::Image* background = nullptr;
        engine::Button* button = Button(ButtonName(row.sheetCode), body, UILayout::kTop, {0.0f, y},
                                        {kButtonWidth, kButtonHeight}, "pill", kOther, background);
        button->onClick.Subscribe([target, language] {
            if (UILanguagePopup* p = target.Get()) {
                p->ChangeLanguage(language);
            }
        });
        // Each language is named in its own script, so it keeps its own font whatever is chosen.
        engine::Text* label =
            Label(background->gameObject(), {kButtonWidth - 40.0f, kButtonHeight - 16.0f}, 40);
        label->gameObject().AddComponent<LocalizedText>()->LocalizationKey = row.NameKey();
        label->SetFont(FontSlots::Instance()->FontFor(language));
        // Must stay one entry per row, in row order: UILanguagePopup matches backgrounds[i] with
        // row i.
        popup->backgrounds.emplace_back(background);
        y -= kButtonHeight + kButtonGap;
    }

    engine::Image* closeFace = nullptr;
    engine::Button* close = Button(kCloseButtonName, body, UILayout::kTopRight, {-20.0f, -20.0f},
                                   {84.0f, 84.0f}, "circle", kClose, closeFace);
    close->onClick.Subscribe([target] {
        if (UILanguagePopup* p = target.Get()) {
            p->OnClickCloseButton();
        }
    });
    // Two 44 by 10 bars turned 45 degrees either way make the cross; they ignore raycasts so that
    // taps land on the round face.
    for (float sign : {1.0f, -1.0f}) {
        auto* bar =
            UILayout::Node("Cross", closeFace->gameObject(), UILayout::kCenter, {0.0f, 0.0f}, {44.0f, 10.0f})
                ->AddComponent<engine::Image>();
        bar->SetSprite("pill");
        bar->SetColor(Color::White());
        bar->SetRaycastTarget(false);
        bar->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 45.0f * sign));
    }
    // The buttons were made with the "pill" sprite and kOther; this gives them the popup's own
    // sprites and marks the current language while the root is still hidden.
    popup->UpdateBackgrounds();
    return popup;
}

UILanguagePopup* LanguagePopupBuilder::BuildAndShow(GameObject& parent) {
    UILanguagePopup* popup = Build(parent);
    popup->Show();
    return popup;
}

} // namespace game
