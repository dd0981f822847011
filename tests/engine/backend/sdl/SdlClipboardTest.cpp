#include "engine/backend/sdl/SdlClipboard.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"

extern char** environ;

namespace engine {
namespace {

// A window on SDL_VIDEODRIVER (offscreen unless told otherwise), one per test process. It stays
// until the process ends: closing it unloads Mesa's driver, whose own allocations the leak
// checker then reports as ours.
DesktopBackend* OpenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DesktopBackend::Settings settings;
    settings.width = 64;
    settings.height = 64;
    settings.vsync = false;
    static DesktopBackend* kept = nullptr; // reachable to the end, never closed
    auto backend = std::make_unique<DesktopBackend>(settings);
    if (!backend->Open()) {
        return nullptr;
    }
    kept = backend.release();
    return kept;
}

const std::string kText = "PET-1234 펫 \"quoted\" $(not run)";

TEST(SdlClipboardTest, TheEngineClipboardIsSdlsInAWindowRun) {
    if (OpenWindow() == nullptr) {
        GTEST_SKIP() << "no window here";
    }
    EXPECT_TRUE(Clipboard::SetText(kText));
    char* held = SDL_GetClipboardText();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::string(held), kText);
    SDL_free(held);
    ASSERT_EQ(SDL_SetClipboardText("copied elsewhere"), 0);
    EXPECT_EQ(Clipboard::GetText(), "copied elsewhere");
    World::Reset();
}

// What xclip pastes from the X clipboard; nothing when it fails. The owner answers the reader's
// request from its event loop, so this keeps pumping SDL's events while xclip runs.
std::optional<std::string> PasteWithXclip() {
    int out[2];
    if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char program[] = "xclip";
    char direction[] = "-o";
    char selection[] = "-selection";
    char clipboard[] = "clipboard";
    char* argv[] = {program, direction, selection, clipboard, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xclip", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        ADD_FAILURE() << "xclip: " << std::strerror(rc);
        return std::nullopt;
    }
    std::string pasted;
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        SDL_PumpEvents();
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            pasted.append(buffer, static_cast<std::size_t>(n));
        }
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        SDL_Delay(5);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    char rest[256];
    for (ssize_t n = 0; (n = ::read(out[0], rest, sizeof rest)) > 0;) {
        pasted.append(rest, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return pasted;
}

// Runs under Xvfb (the desktop_clipboard_x11 test): another program reads what the game copied.
TEST(SdlClipboardX11Test, AnotherProgramPastesTheText) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "x11" || std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (SDL_VIDEODRIVER=x11)";
    }
    ASSERT_NE(OpenWindow(), nullptr) << SDL_GetError();
    // A fresh server on a loaded machine has once answered a first request empty: a few tries.
    std::optional<std::string> pasted;
    for (int attempt = 0; attempt < 3 && !pasted; ++attempt) {
        ASSERT_TRUE(Clipboard::SetText(kText));
        pasted = PasteWithXclip();
    }
    ASSERT_TRUE(pasted) << "xclip never got the text";
    EXPECT_EQ(*pasted, kText);
    World::Reset();
}

} // namespace
} // namespace engine
