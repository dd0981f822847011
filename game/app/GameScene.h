#pragma once
// GameScene — builds the "Game" scene: the pen (cameras, ground, registry, touch, goldfish), the
// main screen's interface and the scene master that opens the menu.
namespace game {

class GameScene {
public:
    GameScene() = delete;
    // debug: with the development aids on screen (the runtime-hierarchy button).
    static void Build(bool debug = false);
};

} // namespace game
