#pragma once
// GameLayers — the physics layers the game uses, by number and by name: the pen's ground (the
// touch ray lands on it), the pets (what the cameras and the sweeps look for) and the 3D pictures
// under interface anchors (drawn by the interface camera only). The engine names none of them:
// Define gives them their names, once at start-up and again after every reset.
namespace game {

class GameLayers {
public:
    GameLayers() = delete;

    static constexpr int kBackground = 8;
    static constexpr int kAnimal = 9;
    static constexpr int kUI3D = 10;
    static constexpr const char* kBackgroundName = "Background";
    static constexpr const char* kAnimalName = "Animal";
    static constexpr const char* kUI3DName = "UI3D";

    static void Define();
};

} // namespace game
