#include "game/world/CameraSizeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"

namespace game {

void CameraSizeController::Awake() {
    cam = GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Error("CameraSizeController >>> no camera on " + gameObject().name());
        return;
    }
    defaultOrthographicSize = cam->orthographicSize;
    SetSize();
    CameraSize = cam->orthographicSize;
}

void CameraSizeController::SetSize() {
    if (!cam) {
        return;
    }
    const float reference = defaultScreenSize.x / defaultScreenSize.y;
    const float screen =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    cam->orthographicSize = defaultOrthographicSize * reference / screen;
}

} // namespace game
