#pragma once
// ProfileTransfer — moves the whole profile between devices: the preference store as a transfer
// code (TransferCode), the same code in a file, and what a code holds next to what this device
// holds, so the player can compare before anything is replaced. An import replaces every stored
// value at once; a refused code or file changes nothing.
#include <string>

#include "game/profile/TransferCode.h"

namespace game {

class ProfileTransfer {
public:
    // What the comparison shows of a profile.
    struct Summary {
        int level = 1;
        int kinds = 1;  // kinds unlocked (the stored count, or the highest summoned when higher)
        int resets = 0; // resets (rebirths) done
        bool operator==(const Summary&) const = default;
    };

    struct FileResult {
        TransferCode::Decoded decoded;
        std::string error; // non-empty: the file could not be read (decoded then says Damaged)
    };

    // The preference store's values, as a code.
    static TransferCode::Entries Current();
    static std::string ExportCode();
    static Summary Summarise(const TransferCode::Entries& entries);

    // Makes the store hold exactly these values, in one write, then asks the store to commit.
    static void Apply(const TransferCode::Entries& entries);

    // The code of the current profile as a text file (written beside and renamed into place, so
    // a failed write leaves an older file whole). False with the reason on failure.
    static bool WriteFile(const std::string& path, std::string& error);
    static bool WriteFileText(const std::string& path, const std::string& text, std::string& error);
    // Reads a code from a file (at most TransferCode::kMaxTextLength bytes).
    static FileResult ReadFile(const std::string& path);

    // The analytics event of an import.
    static constexpr const char* kImportEvent = "profile_import";
    // The file name offered when saving.
    static constexpr const char* kFileName = "petpen-progress.txt";
};

} // namespace game
