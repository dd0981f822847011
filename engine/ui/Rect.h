#pragma once
// Rect — an axis-aligned rectangle: x, y is the minimum corner (bottom-left), in canvas units or pixels.
#include <algorithm>

#include "engine/core/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so neighbouring rectangles share their border.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    // Overlap of two rectangles; zero-sized (not negative) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.xMin(), b.xMin());
        const float y0 = std::max(a.yMin(), b.yMin());
        const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
        const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
        return MinMax(x0, y0, x1, y1);
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
