#pragma once
// DesktopTextPrompt — TextPrompt through the desktop's entry dialog (zenity --entry, else kdialog
// --inputbox), where the player types or pastes; it runs on a worker thread and the answer reaches
// the main thread at the end of a frame. Without either tool, or when the dialog cannot open, the
// answer is the clipboard's text, as a paste.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/TextPromptBackend.h"

namespace engine {

class DesktopTextPrompt : public TextPromptBackend {
public:
    DesktopTextPrompt();
    ~DesktopTextPrompt() override;
    DesktopTextPrompt(const DesktopTextPrompt&) = delete;
    DesktopTextPrompt& operator=(const DesktopTextPrompt&) = delete;

    void Ask(const std::string& message, std::function<void(std::optional<std::string>)> done) override;
    // Hands a finished answer to its callback; the frame hook calls it.
    void Poll();
    bool Busy() const;

private:
    enum class Outcome { Entered, Canceled, NoDialog };
    struct State {
        std::mutex mutex;
        bool busy = false;
        bool answered = false;
        Outcome outcome = Outcome::NoDialog;
        std::string text;
        std::function<void(std::optional<std::string>)> done;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    EventToken m_frameToken = 0;
};

} // namespace engine
