#pragma once
// AlreadyRunningScreen — what a second PetPen started on a data folder that another one is using
// shows in its window: a plain card saying so. Built from engine parts only; it reads nothing
// from the data folder and writes nothing anywhere.
#include <string>

namespace app {

class AlreadyRunningScreen {
public:
    // The terminal's and the log's line: the folder, the process holding it, and the flag that
    // starts a second game on another folder.
    static std::string Message(const std::string& dataDir, long holderPid);
    // What the window tells a player, in a player's words (no folders, flags or processes).
    static std::string PlayerMessage();
    // Builds the card in the current world.
    static void Build(const std::string& message);
};

} // namespace app
