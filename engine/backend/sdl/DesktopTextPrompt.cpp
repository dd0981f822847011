/*
 * Shows an entry dialog without holding up the game's frames. Ask starts a detached thread that
 * runs the desktop tool and leaves its result in the shared State, whose mutex guards everything
 * both threads touch. Poll, hooked to the end of each frame, takes a finished result out and calls
 * the callback on the main thread. With no tool on PATH, Ask calls the callback itself, before it
 * returns.
 */
#include "engine/backend/sdl/DesktopTextPrompt.h"

#include <thread>
#include <utility>
#include <vector>

#include "engine/backend/sdl/DesktopTool.h"
#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"

namespace engine {

DesktopTextPrompt::DesktopTextPrompt() {
    m_frameToken = World::Get().FrameEnded.Subscribe([this] { Poll(); });
}

DesktopTextPrompt::~DesktopTextPrompt() {
    // A dialog still open is left to the player; its answer has nowhere to go.
    World::Get().FrameEnded.Unsubscribe(m_frameToken);
}

bool DesktopTextPrompt::Busy() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->busy;
}

void DesktopTextPrompt::Ask(const std::string& message,
                            std::function<void(std::optional<std::string>)> done) {
    std::string program;
    const std::string dialog = DesktopTool::Dialog(program);
    if (dialog.empty()) {
        done(Clipboard::GetText());
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->busy) {
            return; // one dialog at a time; the open one answers
        }
        // Stays true until Poll has taken the answer, so a second Ask cannot replace the waiting
        // callback.
        m_state->busy = true;
        m_state->answered = false;
        m_state->done = std::move(done);
    }
    std::vector<std::string> args;
    if (dialog == "zenity") {
        args = {program, "--entry", "--title=PetPen", "--width=560", "--text=" + message};
    } else {
        args = {program, "--title", "PetPen", "--inputbox", message};
    }
    // The thread holds the shared State and not this, so it can still store its answer after the
    // prompt is destroyed.
    std::thread([state = m_state, args = std::move(args)] {
        std::string output;
        const int code = DesktopTool::Run(args, output);
        // The printed line ends with a newline that the player did not type: "abc\n" becomes
        // "abc".
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
            output.pop_back();
        }
        std::lock_guard lock(state->mutex);
        // Status 0 is OK and 1 is Cancel; other values, such as the -1 of a tool that could not
        // start, make Poll paste.
        state->outcome = code == 0 ? Outcome::Entered : code == 1 ? Outcome::Canceled : Outcome::NoDialog;
        state->text = std::move(output);
        state->answered = true;
    }).detach();
}

void DesktopTextPrompt::Poll() {
    std::function<void(std::optional<std::string>)> done;
    std::optional<std::string> answer;
    bool paste = false;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->busy || !m_state->answered) {
            return;
        }
        m_state->busy = false;
        // Taken out here but called after the lock is released: the callback may call Ask or Busy,
        // which lock the same mutex.
        done = std::exchange(m_state->done, nullptr);
        if (m_state->outcome == Outcome::Entered) {
            answer = std::move(m_state->text);
        }
        // The dialog could not open (no display for it): a paste, as without a dialog.
        paste = m_state->outcome == Outcome::NoDialog;
    }
    if (paste) {
        answer = Clipboard::GetText();
    }
    if (done) {
        done(std::move(answer));
    }
}

} // namespace engine
