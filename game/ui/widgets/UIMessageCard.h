#pragma once
// UIMessageCard — one message on a white card over the interface's cream backdrop, for the screens
// a player sees where the game itself cannot start (another copy running, unplayable data). The
// card's objects take the canvas's layer.
#include <string>

namespace engine {
class Canvas;
}

namespace game {

class UIMessageCard {
public:
    UIMessageCard() = delete;

    static void Build(engine::Canvas& canvas, const std::string& message, const std::string& font);
};

} // namespace game
