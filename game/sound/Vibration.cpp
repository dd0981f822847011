#include "game/sound/Vibration.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/sound/SoundManager.h"

namespace game {

void Vibration::PlayVibrate(int milliseconds) {
    if (SoundManager::Instance()->Vibrate()) {
        Vibrate(milliseconds);
    }
}

void Vibration::PlayVibratePeek() {
    PlayVibrate(kPeekMilliseconds);
}

void Vibration::Vibrate(int milliseconds) {
    if (!HasVibrator()) {
        if (SoundManager::Instance()->FirstTimeWithoutVibrator()) {
            engine::Log::Info("no vibrator");
        }
        return;
    }
    if (milliseconds <= 0) {
        return;
    }
    engine::Device::Vibrate(milliseconds);
}

bool Vibration::HasVibrator() {
    return engine::Device::HasVibrator();
}

void Vibration::Cancel() {
    // Our vibrations are a few milliseconds long and the device service has no stop call, so
    // there is nothing to cut short.
}

} // namespace game
