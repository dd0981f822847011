#pragma once
// TextMeasure — the room a text takes once laid out (its lines, wrapping and best fit, as it is
// drawn), answered by whatever draws texts. A window backend plugs its interface renderer in; with
// none (headless) there is no answer, and callers keep the sizes their layout gave them.
// Engine singleton, main thread.
#include <functional>
#include <optional>

#include "engine/core/Vector2.h"

namespace engine {

class Text;
struct UIDrawItem;

class TextMeasure {
public:
    // Width and height, in screen pixels, that the item's text takes inside its corners' box.
    using Measurer = std::function<std::optional<Vector2>(const UIDrawItem& item)>;
    // An empty measurer unplugs the current one.
    static void SetMeasurer(Measurer measurer);
    static bool HasMeasurer();

    // The width and height, in the text's own units, that its lines take when laid out in a box
    // of `box` units at the text's present scale on screen.
    static std::optional<Vector2> Measure(const Text& text, Vector2 box);
};

} // namespace engine
