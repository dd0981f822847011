/*
 * Builds interface objects in code, from single rectangles up to buttons and modal cards. Node and
 * Stretch create the objects; Box and Label add an image or a text to a Node, and the larger
 * pieces are put together from those. A button is two nested images, the outer one being the lip
 * that takes the taps and the inner one a child named "Face", and the colour and face helpers rely
 * on that nesting.
 */
#include "game/ui/widgets/UILayout.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/physics/Layers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameLayers.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/text/LocalizedText.h"
#include "game/ui/widgets/UIPopupMotion.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* UILayout::Node(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                           Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(engine::Layers::UI);
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Both anchor corners are the same point, so the size given below is the rectangle's own size
    // and does not stretch with the parent.
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return go;
}

GameObject* UILayout::Stretch(const std::string& name, GameObject& parent) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(engine::Layers::UI);
    go->AddComponent<engine::RectTransform>()->StretchToParent();
    return go;
}

engine::Image* UILayout::Box(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                             Vector2 size, Color colour, bool blocks, const std::string& sprite) {
    auto* image = Node(name, parent, anchor, position, size)->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetSprite(sprite);
    image->SetRaycastTarget(blocks);
    return image;
}

engine::Text* UILayout::Label(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                              Vector2 size, int fontSize, Color colour) {
    auto* text = Node(name, parent, anchor, position, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(colour);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetBestFit(true);
    // Long texts may shrink to half the asked size and no further: 40 gives a range of 20 to 40.
    text->SetBestFitRange(fontSize / 2, fontSize);
    text->SetRaycastTarget(false);
    FontChanger::Bind(*text);
    return text;
}

engine::Text* UILayout::KeyLabel(const std::string& key, GameObject& parent, Vector2 anchor, Vector2 position,
                                 Vector2 size, int fontSize, Color colour) {
    engine::Text* text = Label("Text " + key, parent, anchor, position, size, fontSize, colour);
    auto* binding = text->gameObject().AddComponent<LocalizedText>();
    // No text is set here; the binding holds the key and the label it belongs to. The object is
    // named after the key, as in "Text ui.ok".
    binding->LocalizationKey = key;
    binding->text = text;
    return text;
}

engine::Button* UILayout::MakeButton(const std::string& name, GameObject& parent, Vector2 anchor,
                                     Vector2 position, Vector2 size, Color colour,
                                     std::function<void()> onClick) {
    // Sides less than one unit apart count as square: 80 by 80.5 is a circle, 200 by 80 a pill.
    const std::string sprite = std::abs(size.x - size.y) < 1.0f ? "circle" : "pill";
    engine::Image* shadow = Box(name, parent, anchor, position, size, LipColour(colour), true);
    shadow->SetSprite(sprite);
    // The face is 8 units shorter and sits 4 higher, so the tops line up and the lip shows only
    // below. At height 100 the outer image spans -50 to 50 and the face -42 to 50.
    engine::Image* face =
        Box("Face", shadow->gameObject(), kCenter, {0.0f, 4.0f}, {size.x, size.y - 8.0f}, colour);
    face->SetSprite(sprite);
    auto* button = shadow->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(shadow);
    button->SetPressedScale(0.92f);
    button->onClick.Subscribe(std::move(onClick));
    return button;
}

Color UILayout::LipColour(Color face) {
    // Blue is darkened less than red and green, which gives the lip a cooler tint: (1, 0.5, 0.4)
    // becomes (0.7, 0.35, 0.3). Alpha is kept.
    return Color(face.r * 0.7f, face.g * 0.7f, face.b * 0.75f, face.a);
}

void UILayout::SetFaceColour(engine::Image& face, Color colour) {
    face.SetColor(colour);
    // The lip is taken to be the image on the face's parent, so pass only a button's face: another
    // image would have its parent recoloured instead.
    if (engine::Transform* parent = face.transform().parent()) {
        if (auto* lip = parent->gameObject().GetComponent<engine::Image>()) {
            lip->SetColor(LipColour(colour));
        }
    }
}

GameObject& UILayout::Face(engine::Button* button) {
    // The button must come from MakeButton and still have its direct child "Face"; the result of
    // Find is used without a null check.
    return button->transform().Find("Face")->gameObject();
}

engine::Image* UILayout::FaceImage(engine::Button* button) {
    return Face(button).GetComponent<engine::Image>();
}

GameObject* UILayout::Modal(const std::string& name, GameObject& parent, Vector2 cardSize,
                            GameObject*& root) {
    root = Stretch(name, parent);
    auto* dim = root->AddComponent<engine::Image>();
    dim->SetColor(kDim);
    dim->SetRaycastTarget(true);
    GameObject* card =
        &Box("Card", *root, kCenter, {0.0f, 0.0f}, cardSize, kCard, true, "round:36")->gameObject();
    // The motion sits on the root, so showing or hiding the root is what runs it. Callers put
    // their content on the returned card and switch the root.
    auto* motion = root->AddComponent<UIPopupMotion>();
    motion->card = card;
    motion->dim = dim;
    motion->dimColor = kDim;
    return card;
}

GameObject* UILayout::ModelAnchor(const std::string& name, GameObject& parent, Vector2 position,
                                  float pixels) {
    GameObject* anchor = Node(name, parent, kCenter, position, {pixels, pixels});
    anchor->SetLayer(GameLayers::kUI3D);
    // Half the pixel size is the scale, so a model 2 units across fills the square: for 200 pixels
    // the scale is 100.
    anchor->transform().SetLocalScale({pixels * 0.5f, pixels * 0.5f, pixels * 0.5f});
    return anchor;
}

engine::Image* UILayout::VideoMark(GameObject& parent, Vector2 anchor, Vector2 position, float diameter) {
    engine::Image* disc =
        Box("Video Icon", parent, anchor, position, {diameter, diameter}, Color::White(), false, "circle");
    // A triangle's weight sits left of its box's centre: nudged right so it looks centred.
    Box("Play", disc->gameObject(), kCenter, {diameter * 0.05f, 0.0f}, {diameter * 0.5f, diameter * 0.5f},
        kVideo, false, "play");
    return disc;
}

engine::Button* UILayout::CloseCorner(const std::string& name, GameObject& parent, Vector2 anchor,
                                      Vector2 position, float diameter, std::function<void()> onClick) {
    engine::Button* button =
        MakeButton(name, parent, anchor, position, {diameter, diameter}, kClose, std::move(onClick));
    // Two bars crossed at 45 and -45 degrees make the cross. They do not block taps, which are
    // left to the button beneath.
    for (float sign : {1.0f, -1.0f}) {
        engine::Image* bar = Box("Cross", Face(button), kCenter, {0.0f, 0.0f},
                                 {diameter * 0.52f, diameter * 0.12f}, Color::White(), false, "pill");
        bar->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 45.0f * sign));
    }
    return button;
}

} // namespace game
