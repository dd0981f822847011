#pragma once
// AtomicFile — a small file replaced whole, so that neither a crash nor a power cut ever leaves
// half of it: the text goes to a temporary file next to it, which is synced, renamed over the
// old one, and then the folder is synced so the rename itself is on the disk. A reader (or the
// next start after a power cut) sees the old file or the new one. A failed attempt is tried once
// more (a disk error may be passing); after that the old file is left as it was.
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    enum class Mode {
        Replace,     // whatever is there is replaced
        CreateIfNone // an existing file is kept (two processes making it at once agree on one)
    };

    // True when text is at path, on the disk. With CreateIfNone, false and existed=true when
    // a file was already there. error says why not, for the log.
    static bool Write(const std::string& path, std::string_view text, Mode mode, std::string& error,
                      bool* existed = nullptr);
    // Syncs the folder that holds path, so entries made or renamed in it survive a power cut.
    static bool SyncFolderOf(const std::string& path);
    // Writes all of text to fd (through FileCalls), going on after short writes.
    static bool WriteAll(int fd, std::string_view text);
};

} // namespace engine
