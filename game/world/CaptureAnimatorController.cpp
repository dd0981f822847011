/*
 * Replays the same moment every update, so the animation never advances.
 */
#include "game/world/CaptureAnimatorController.h"

namespace game {

void CaptureAnimatorController::Update() {
    if (animator && isPlaying) {
        animator->Play(stateName, 0, time);
    }
}

} // namespace game
