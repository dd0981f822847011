#pragma once
// ControllerRumble — the desktop's vibrator: the first connected game controller that can
// rumble. With none, the device reports no vibrator and vibration calls do nothing.
#include <SDL.h>

namespace engine {

class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // Starts SDL's controller support and opens a controller already plugged in. False (logged)
    // when controllers cannot be used here; the game simply has no vibrator then.
    bool Start();
    // Controllers plugged in or out while the game runs.
    void HandleEvent(const SDL_Event& event);
    bool HasController() const { return m_controller != nullptr; }

private:
    void OpenFirst();
    void Close();

    SDL_GameController* m_controller = nullptr;
    bool m_started = false;
};

} // namespace engine
