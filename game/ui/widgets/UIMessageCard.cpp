/*
 * Builds a complete message screen under a canvas in one call: a backdrop, a card over it and the
 * text inside the card. Nothing is returned or remembered, so a second Build on the same canvas
 * adds a second set. The message and font are used as given, with no string-bag lookup.
 */
#include "game/ui/widgets/UIMessageCard.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

engine::RectTransform* Rect(const char* name, engine::Component& parent, engine::Vector2 size) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent.transform());
    o->SetLayer(parent.gameObject().layer());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    return rt;
}

} // namespace

void UIMessageCard::Build(engine::Canvas& canvas, const std::string& message, const std::string& font) {
    // The empty size is only a placeholder, replaced by the stretch below.
    auto* backdrop = Rect("Backdrop", canvas, {})->gameObject().AddComponent<engine::Image>();
    backdrop->rectTransform()->StretchToParent();
    backdrop->SetColor(engine::Color::Hex(0xfff4e0));

    auto* card = Rect("Card", canvas, {660, 520})->gameObject().AddComponent<engine::Image>();
    card->SetColor(engine::Color::Hex(0xffffff));
    card->SetSprite("round:40");

    // As a child of the card, the text is centred on it with a margin of 30 units on every side.
    auto* text = Rect("Message", *card, {600, 460})->gameObject().AddComponent<engine::Text>();
    text->SetText(message);
    text->SetFontSize(40);
    text->SetColor(engine::Color::Hex(0x3d3553));
    text->SetFont(font);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
}

} // namespace game
