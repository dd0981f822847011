#include "game/world/CameraSizeController.h"

#include <algorithm>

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
    // Narrower than the reference: the reference's width, and more of the pen's depth. Wider (a
    // tablet, a landscape window): the reference's height, so pets keep the size they have on a
    // phone instead of growing with the width.
    cam->orthographicSize = defaultOrthographicSize * reference / std::min(screen, reference);
}

} // namespace game
