#pragma once
// UiSprite — how the interface renderer draws an Image's sprite name. A PNG under
// assets/Sprites/<name>.png wins; otherwise the name picks a procedural shape, drawn with smooth
// edges at any size and tinted by the colour (docs/ui-sprites.md):
//   ""                  rounded rectangle (16 canvas units; square when it covers the screen)
//   "rect"              sharp rectangle
//   "round:R"           rounded rectangle of corner radius R canvas units ("round" = 16)
//   "pill"              rounded ends (radius = half the short side)
//   "circle"            circle or ellipse filling the rectangle
//   "star", "heart"     a soft five-point star, a heart, fitted to the short side
//   "arrow:DIR"         an arrow pointing right, left, up or down ("arrow" = right)
//   "play:DIR"          a plain triangle with soft corners, the arrow's head alone (a play mark)
// Other names ("UI/btn_circle_green") take the first shape word found in them, else the
// rounded rectangle.
#include <string>

namespace engine {

struct UiSprite {
    enum class Shape { RoundedRect, Rect, Pill, Circle, Star, Heart, Arrow, Play };
    enum class Direction { Right, Up, Left, Down };

    static constexpr float kDefaultRadius = 16.0f;

    Shape shape = Shape::RoundedRect;
    float radius = kDefaultRadius; // canvas units, RoundedRect only
    Direction direction = Direction::Right;
    bool named = false; // the name asked for a shape (not the fallback for an unknown sprite)

    static UiSprite Parse(const std::string& name);
};

} // namespace engine
