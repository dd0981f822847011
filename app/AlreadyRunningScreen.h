#pragma once
// AlreadyRunningScreen — what a second PetPen started on a data folder that another one is using
// shows in its window: a plain card saying so. Built from engine parts only; it reads nothing
// from the data folder and writes nothing anywhere.
#include <string>

namespace app {

class AlreadyRunningScreen {
public:
    // The sentence both the window and the terminal show.
    static std::string Message(const std::string& dataDir, long holderPid);
    // Builds the card in the current world.
    static void Build(const std::string& message);
};

} // namespace app
