#pragma once
// DesktopTool — a desktop helper program (zenity, kdialog) found on PATH and run by argument
// vector, never a shell, with its standard output read back. Blocking: call it from a worker.
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class DesktopTool {
public:
    // The absolute path of name in an absolute PATH entry, or "".
    static std::string Find(const std::string& name);
    // Runs args (args[0] a path); its exit status, or -1 when it could not start or was stopped.
    static int Run(std::vector<std::string> args, std::string& output);
    // The first of zenity and kdialog on PATH ("" when neither), and its path.
    static std::string Dialog(std::string& path);
    // Reads a started tool's output from fd (kept to 64 KiB) until it closes, closes fd and waits
    // for the tool: its wait status.
    static int ReadAndWait(int fd, pid_t pid, std::string& output);
};

} // namespace engine
