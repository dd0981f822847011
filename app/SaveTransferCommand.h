#pragma once
// SaveTransferCommand — `--export-save FILE` and `--import-save FILE`: the profile of a data
// folder moved through a transfer-code file from a shell, without starting the game.
#include <string>

namespace app {

class SaveTransferCommand {
public:
    // Exit statuses: 0 done; 1 refused or failed (the reason on stderr, nothing changed); 4 the
    // folder is in use by a running game.
    static int Export(const std::string& dataDir, const std::string& file);
    static int Import(const std::string& dataDir, const std::string& file);
};

} // namespace app
