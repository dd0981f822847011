/*
 * Runs a table of sprite names through UiSprite::Parse and compares the shape, radius, direction
 * and named flag that come back with the row's expected values. The rows cover plain words, a
 * value after a colon, asset paths and names that match no shape. A row that sets no radius or
 * direction of its own expects the defaults, kDefaultRadius and Right.
 */
#include "engine/backend/gl/UiSprite.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SpriteCase {
    const char* name;
    UiSprite::Shape shape;
    float radius;
    UiSprite::Direction direction;
    // Tells a requested shape from the fallback: "round" and "UI/popup_bg" both give RoundedRect
    // with the default radius, but only the first has named true.
    bool named;
};

TEST(UiSprite, NamesMapToShapes) {
    using S = UiSprite::Shape;
    using D = UiSprite::Direction;
    constexpr float r = UiSprite::kDefaultRadius;
    const SpriteCase cases[] = {
        {"", S::RoundedRect, r, D::Right, false},
        {"rect", S::Rect, r, D::Right, true},
        {"round", S::RoundedRect, r, D::Right, true},
        {"round:24", S::RoundedRect, 24, D::Right, true},
        {"round:-3", S::RoundedRect, r, D::Right, true}, // a negative radius is ignored
        {"round:abc", S::RoundedRect, r, D::Right, true},
        {"Pill", S::Pill, r, D::Right, true},
        {"circle", S::Circle, r, D::Right, true},
        {"star", S::Star, r, D::Right, true},
        {"heart", S::Heart, r, D::Right, true},
        {"arrow", S::Arrow, r, D::Right, true},
        {"arrow:left", S::Arrow, r, D::Left, true},
        {"arrow:up", S::Arrow, r, D::Up, true},
        {"arrow:down", S::Arrow, r, D::Down, true},
        {"play", S::Play, r, D::Right, true},
        {"play:up", S::Play, r, D::Up, true},
        {"UI/btn_circle_green", S::Circle, r, D::Right, true},
        {"UI/icon_arrow_left", S::Arrow, r, D::Left, true},
        {"UI/popup_bg", S::RoundedRect, r, D::Right, false},
        {"Stars/panel", S::RoundedRect, r, D::Right, false}, // only the last path part counts
    };
    for (const SpriteCase& c : cases) {
        const UiSprite s = UiSprite::Parse(c.name);
        EXPECT_EQ(s.shape, c.shape) << c.name;
        EXPECT_FLOAT_EQ(s.radius, c.radius) << c.name;
        EXPECT_EQ(s.direction, c.direction) << c.name;
        EXPECT_EQ(s.named, c.named) << c.name;
    }
}

} // namespace
} // namespace engine
