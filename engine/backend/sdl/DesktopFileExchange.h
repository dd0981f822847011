#pragma once
// DesktopFileExchange — FileExchange through the desktop's file chooser: zenity, else kdialog,
// whichever is on PATH, started by argument vector (never a shell) on a worker thread that also
// writes or reads the file; the answer reaches the main thread at the end of a frame. Without
// either tool the file goes to (and comes from) the documents folder under its own name.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/FileExchangeBackend.h"

namespace engine {

class DesktopFileExchange : public FileExchangeBackend {
public:
    DesktopFileExchange();
    ~DesktopFileExchange() override;
    DesktopFileExchange(const DesktopFileExchange&) = delete;
    DesktopFileExchange& operator=(const DesktopFileExchange&) = delete;

    void Save(const std::string& name, const std::string& text,
              std::function<void(bool saved, std::string where)> done) override;
    void Open(const std::string& name, std::size_t maxBytes,
              std::function<void(std::optional<std::string>)> done) override;

    // Hands a finished answer to its callback; the frame hook calls it, tests may too.
    void Poll();
    bool Busy() const;

private:
    struct Chosen {
        enum class Kind { Path, Canceled, NoTool, Failed } kind = Kind::Failed;
        std::string path; // Path: what the player chose; Failed: why
    };
    // Asks zenity or kdialog for a path (to save to, or to open).
    static Chosen Choose(bool saving, const std::string& suggested);
    void Start(std::function<std::function<void()>()> work);

    // Shared with the worker, which may outlive this backend (a chooser left open at exit).
    struct State {
        std::mutex mutex;
        std::function<void()> answer; // set by the worker, run on the main thread
        bool busy = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    EventToken m_frameToken = 0;
};

} // namespace engine
