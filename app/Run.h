#pragma once
// Run — sets up the engine's services for one run of the game and drives its frames.
#include "app/CommandLine.h"

namespace app {

const char* VersionString();
// Returns the process exit status: 4 when another PetPen uses the data folder.
int Run(const Options& options);
// The game itself, once the data folder is ours and the services are set up.
int RunGame(const Options& options);

} // namespace app
