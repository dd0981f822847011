/*
 * Feeds the Device vibrator from one SDL game controller at a time. Start takes the first one that
 * opens and reports rumble; HandleEvent looks again when one arrives while none is held, or when
 * the held one goes. OpenFirst and Close change m_controller, the vibrator flag and the vibrate
 * hook together, so the three agree.
 */
#include "engine/backend/sdl/ControllerRumble.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {

namespace {
// A soft buzz: about three quarters of full strength on both motors.
constexpr Uint16 kStrength = 0xC000;
} // namespace

ControllerRumble::~ControllerRumble() {
    // The handle is closed while the subsystem still runs; SDL counts subsystem starts, so only a
    // successful Start is matched by a quit.
    Close();
    if (m_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool ControllerRumble::Start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("ControllerRumble: no controller support (") + SDL_GetError() +
                  "); no vibrator");
        return false;
    }
    m_started = true;
    OpenFirst();
    return true;
}

void ControllerRumble::HandleEvent(const SDL_Event& event) {
    if (!m_started) {
        return;
    }
    // A removal carries the joystick's instance id, an arrival only a device index, so just
    // removals are compared with the held controller.
    if (event.type == SDL_CONTROLLERDEVICEADDED && m_controller == nullptr) {
        OpenFirst();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && m_controller != nullptr &&
               event.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_controller))) {
        Close();
        OpenFirst();
    }
}

void ControllerRumble::OpenFirst() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr) {
            continue;
        }
        if (SDL_GameControllerHasRumble(controller) != SDL_TRUE) {
            SDL_GameControllerClose(controller);
            continue;
        }
        m_controller = controller;
        Device::SetVibratorPresent(true);
        Device::SetVibrateHook([controller](int milliseconds) {
            SDL_GameControllerRumble(controller, kStrength, kStrength, static_cast<Uint32>(milliseconds));
        });
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("ControllerRumble: vibrating through ") +
                  (name != nullptr ? name : "a controller"));
        return;
    }
}

void ControllerRumble::Close() {
    if (m_controller == nullptr) {
        return;
    }
    // The hook captured the raw pointer, so it goes first; a vibration after the close would use a
    // dead handle.
    Device::SetVibrateHook(nullptr);
    Device::SetVibratorPresent(false);
    SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
}

} // namespace engine
