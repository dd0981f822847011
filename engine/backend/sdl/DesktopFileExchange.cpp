/*
 * Shows a save or open dialog on a detached worker thread, does the file access there too, and
 * reports back from the frame hook. Save and Open refuse while another request is busy; otherwise
 * they hand Start a job that returns a closure holding the outcome. The worker parks that closure
 * in the mutex-guarded shared state, and Poll, subscribed to FrameEnded, takes it, clears busy and
 * runs it.
 */
#include "engine/backend/sdl/DesktopFileExchange.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "engine/backend/sdl/DesktopTool.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FileExchange.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kTitle = "PetPen";
} // namespace

DesktopFileExchange::DesktopFileExchange() {
    m_frameToken = World::Get().FrameEnded.Subscribe([this] { Poll(); });
}

DesktopFileExchange::~DesktopFileExchange() {
    // A chooser still open is left to the player; its answer has nowhere to go.
    World::Get().FrameEnded.Unsubscribe(m_frameToken);
}

bool DesktopFileExchange::Busy() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->busy;
}

// Blocks until the dialog is closed, so it runs inside the job given to Start. Being static, it
// touches no member and stays valid when the backend is gone.
DesktopFileExchange::Chosen DesktopFileExchange::Choose(bool saving, const std::string& suggested) {
    std::vector<std::string> args;
    std::string program;
    const std::string dialog = DesktopTool::Dialog(program);
    if (dialog == "zenity") {
        args = {program, "--file-selection", std::string("--title=") + kTitle,
                "--file-filter=Text files | *.txt", "--file-filter=All files | *"};
        if (saving) {
            args.insert(args.end(), {"--save", "--confirm-overwrite", "--filename=" + suggested});
        }
    } else if (dialog == "kdialog") {
        args = {program,   "--title",         kTitle, saving ? "--getsavefilename" : "--getopenfilename",
                suggested, "*.txt|Text files"};
    } else {
        return {Chosen::Kind::NoTool, ""};
    }
    std::string output;
    const int code = DesktopTool::Run(args, output);
    if (code == 1) {
        return {Chosen::Kind::Canceled, ""};
    }
    // The reason travels in the path field; a program of /usr/bin/zenity gives "zenity failed".
    if (code != 0) {
        return {Chosen::Kind::Failed, std::filesystem::path(args[0]).filename().string() + " failed"};
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    // Only one absolute path counts as a choice: "/home/a/x.txt\n" was trimmed above and passes,
    // while empty, relative or multi-line output is taken as a cancel.
    if (output.empty() || output.find('\n') != std::string::npos || output[0] != '/') {
        return {Chosen::Kind::Canceled, ""};
    }
    return {Chosen::Kind::Path, output};
}

// busy is set before the thread exists and stays set until Poll takes the answer, not merely until
// the work ends.
void DesktopFileExchange::Start(std::function<std::function<void()>()> work) {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->busy = true;
    }
    // Captures the shared state instead of this, because the detached thread may still run after
    // the destructor.
    std::thread([state = m_state, work = std::move(work)] {
        // Runs without the lock; otherwise Busy and Poll would stall the frame for as long as the
        // dialog is open.
        std::function<void()> answer = work();
        std::lock_guard lock(state->mutex);
        state->answer = std::move(answer);
    }).detach();
}

void DesktopFileExchange::Save(const std::string& name, const std::string& text,
                               std::function<void(bool saved, std::string where)> done) {
    if (Busy()) {
        done(false, "a file chooser is already open");
        return;
    }
    const std::string suggested = (std::filesystem::path(FileExchange::DocumentsFolder()) / name).string();
    // The job outlives this call, so it holds copies of the text and path, not the caller's
    // references.
    Start([suggested, text, done = std::move(done)]() -> std::function<void()> {
        const Chosen chosen = Choose(true, suggested);
        // After a cancel this stays empty with saved false; a failed chooser puts its reason here.
        std::string where;
        bool saved = false;
        if (chosen.kind == Chosen::Kind::Path || chosen.kind == Chosen::Kind::NoTool) {
            // No chooser: the documents folder, under the game's own name.
            saved = FileExchange::WriteFile(chosen.kind == Chosen::Kind::Path ? chosen.path : suggested, text,
                                            where);
        } else if (chosen.kind == Chosen::Kind::Failed) {
            where = chosen.path;
        }
        return [done, saved, where] { done(saved, where); };
    });
}

void DesktopFileExchange::Open(const std::string& name, std::size_t maxBytes,
                               std::function<void(std::optional<std::string>)> done) {
    if (Busy()) {
        done(std::nullopt);
        return;
    }
    const std::string folder = FileExchange::DocumentsFolder();
    Start([folder, name, maxBytes, done = std::move(done)]() -> std::function<void()> {
        const Chosen chosen = Choose(false, folder + "/");
        // Stays empty on cancel and on failure alike; only the log tells them apart.
        std::optional<std::string> text;
        if (chosen.kind == Chosen::Kind::Path) {
            text = FileExchange::ReadFile(chosen.path, maxBytes);
        } else if (chosen.kind == Chosen::Kind::NoTool && !folder.empty()) {
            // No chooser: the file the documents folder holds under the game's own name.
            text = FileExchange::ReadFile((std::filesystem::path(folder) / name).string(), maxBytes);
        } else if (chosen.kind == Chosen::Kind::Failed) {
            Log::Warning("FileExchange >>> " + chosen.path);
        }
        return [done, text] { done(text); };
    });
}

void DesktopFileExchange::Poll() {
    std::function<void()> answer;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->answer) {
            return;
        }
        // Emptying the slot makes each answer run once.
        answer = std::exchange(m_state->answer, nullptr);
        m_state->busy = false;
    }
    // Called after unlocking and with busy cleared, so the callback may itself call Save or Open;
    // under the lock that would deadlock on the mutex.
    answer();
}

} // namespace engine
