#pragma once
// GameScene — builds the "Game" scene: the pen (cameras, ground, registry, touch, goldfish), the
// main screen's interface and the scene master that opens the menu.
namespace game {

class GameScene {
public:
    GameScene() = delete;
    static void Build();
};

} // namespace game
