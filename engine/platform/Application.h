#pragma once
// Application — the running app: its data folder, quitting, and pause/resume (sent to the
// background and back; window focus and minimise on the desktop). Engine singleton, main thread.
#include "engine/core/Event.h"

#include <string>

namespace engine {

class Application {
public:
    // $XDG_DATA_HOME/petpen when XDG_DATA_HOME is an absolute path, else ~/.local/share/petpen.
    static std::string DefaultDataDir();
    // The folder for saved data; DefaultDataDir() until SetDataDir. Created on first use.
    static const std::string& DataDir();
    // Uses dir (created with its parents) from now on; the folder is made 0700 and its files 0600
    // (an existing folder only when it is empty or already holds saved data, and is not a shared
    // sticky folder). Returns false, logging why, when it cannot be created.
    static bool SetDataDir(const std::string& dir);

    // Asks the app to end after this frame. Raises onQuitting first (so the game saves) and only
    // once until ClearQuit.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuit();

    // The app went to the background (true) or came back (false). Raises Paused on a change only.
    static void Pause(bool paused);
    static bool IsPaused();

    // Debug mode (the --debug flag): developer aids such as the renderer's frame counts on screen.
    static void SetDebugMode(bool on);
    static bool IsDebugMode();
    // Back to a fresh process: default data folder, no quit asked, not paused, no debug mode, and
    // nobody listening to Paused or onQuitting.
    static void Reset();

    // Raised with true on pause and false on resume; the world forwards it to components.
    static inline Event<bool> Paused;
    // Raised by Quit before the quit flag is set.
    static inline Event<> onQuitting;
};

} // namespace engine
