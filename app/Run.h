#pragma once
// Run — sets up the engine's services for one run of the game and drives its frames.
#include "app/CommandLine.h"

namespace app {

const char* VersionString();
// Returns the process exit status.
int Run(const Options& options);

} // namespace app
