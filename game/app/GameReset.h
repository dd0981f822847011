#pragma once
// GameReset — a fresh world for the game: every engine singleton back to its start
// (EngineReset), the game's static events without listeners, the configuration records
// forgotten (read again on next use), the game's layers named and its other process-wide values
// at their start.
// Tests call it before and after each case.
namespace game {

class GameReset {
public:
    GameReset() = delete;
    static void All();
};

} // namespace game
