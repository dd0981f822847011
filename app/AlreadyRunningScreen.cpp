#include "app/AlreadyRunningScreen.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

engine::RectTransform* Rect(const char* name, engine::Component& parent, engine::Vector2 size) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent.transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    return rt;
}

} // namespace

std::string AlreadyRunningScreen::Message(const std::string& dataDir, long holderPid) {
    std::string text = "PetPen is already running with the data folder " + dataDir;
    if (holderPid > 0) {
        text += " (process " + std::to_string(holderPid) + ")";
    }
    return text + ". Close it first, or start this one with another --data-dir.";
}

std::string AlreadyRunningScreen::PlayerMessage() {
    return "PetPen is already open in another window. Close that one first, then start PetPen again.";
}

void AlreadyRunningScreen::Build(const std::string& message) {
    engine::GameObject* root = engine::GameObject::Create("Already Running Canvas");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();

    auto* backdrop = Rect("Backdrop", *canvas, {})->gameObject().AddComponent<engine::Image>();
    backdrop->rectTransform()->StretchToParent();
    backdrop->SetColor(engine::Color::Hex(0xfff4e0));

    auto* card = Rect("Card", *canvas, {660, 520})->gameObject().AddComponent<engine::Image>();
    card->SetColor(engine::Color::Hex(0xffffff));
    card->SetSprite("round:40");

    auto* text = Rect("Message", *card, {600, 460})->gameObject().AddComponent<engine::Text>();
    text->SetText(message);
    text->SetFontSize(40);
    text->SetColor(engine::Color::Hex(0x3d3553));
    text->SetFont("Font/BALOO-REGULAR");
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
}

} // namespace app
