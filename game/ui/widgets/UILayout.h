#pragma once
// UILayout — the small layout vocabulary every interface builder shares, in the look of the main
// screen: anchored nodes, tinted boxes, labels (bound to the language's font; optionally to a
// string-bag key), raised buttons, and a full-screen dim with a card.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UILayout {
public:
    UILayout() = delete;

    // Palette shared with the main screen.
    static constexpr engine::Color kInk = engine::Color::Hex(0x3b3355);
    static constexpr engine::Color kCard = engine::Color::Hex(0xfff8ec);
    static constexpr engine::Color kDim = engine::Color::Hex(0x1d1830, 0.55f);
    static constexpr engine::Color kOn = engine::Color::Hex(0x5cc97b);
    static constexpr engine::Color kOff = engine::Color::Hex(0xb0a8c0);
    static constexpr engine::Color kAction = engine::Color::Hex(0x7ab8ff);
    static constexpr engine::Color kWarm = engine::Color::Hex(0xffb347);
    static constexpr engine::Color kGold = engine::Color::Hex(0xffd23f);

    static constexpr engine::Vector2 kCenter{0.5f, 0.5f};
    static constexpr engine::Vector2 kTop{0.5f, 1.0f};
    static constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
    static constexpr engine::Vector2 kBottom{0.5f, 0.0f};

    // A rectangle anchored at one point of its parent.
    static engine::GameObject* Node(const std::string& name, engine::GameObject& parent,
                                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    // A node over the whole parent.
    static engine::GameObject* Stretch(const std::string& name, engine::GameObject& parent);
    static engine::Image* Box(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size, engine::Color colour,
                              bool blocks = false, const std::string& sprite = "");
    static engine::Text* Label(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, int fontSize,
                               engine::Color colour = kInk);
    // A label showing the string-bag text of key.
    static engine::Text* KeyLabel(const std::string& key, engine::GameObject& parent, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size, int fontSize,
                                  engine::Color colour = kInk);
    // A raised pill (or circle when square) button; labels go on Face().
    static engine::Button* MakeButton(const std::string& name, engine::GameObject& parent,
                                      engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                      engine::Color colour, std::function<void()> onClick);
    static engine::GameObject& Face(engine::Button* button);
    // The darker lip under a button face of that colour.
    static engine::Color LipColour(engine::Color face);
    // Recolours a button face and its lip together (a face alone would sit on the old colour's lip).
    static void SetFaceColour(engine::Image& face, engine::Color colour);
    static engine::Image* FaceImage(engine::Button* button);
    // A full-screen dim that swallows taps (root) with a card in the middle; returns the card.
    static engine::GameObject* Modal(const std::string& name, engine::GameObject& parent,
                                     engine::Vector2 cardSize, engine::GameObject*& root);
    // An anchor for 3D models on the interface, drawn by the interface camera, scaled to pixels.
    static engine::GameObject* ModelAnchor(const std::string& name, engine::GameObject& parent,
                                           engine::Vector2 position, float pixels);
    // The video mark every button that plays a video carries: a white disc with a play triangle in
    // the video colour, `diameter` across. Returns the disc ("Video Icon").
    static engine::Image* VideoMark(engine::GameObject& parent, engine::Vector2 anchor,
                                    engine::Vector2 position, float diameter);
    static constexpr engine::Color kVideo = engine::Color::Hex(0xa77dff);
    // The one close button of a card's corner: a pink disc with a white cross, `diameter` across,
    // raised like every other button. Returns the button.
    static engine::Button* CloseCorner(const std::string& name, engine::GameObject& parent,
                                       engine::Vector2 anchor, engine::Vector2 position, float diameter,
                                       std::function<void()> onClick);
    static constexpr engine::Color kClose = engine::Color::Hex(0xff7eb6);
};

} // namespace game
