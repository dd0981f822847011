#pragma once
// KivoNative — entry point of the native bridge: Init makes the bridge object "KivoNative" with
// this platform's instance. The object is an ordinary scene object; once a scene load has
// removed it, the next Init makes a new one.
#include "game/services/KivoNativeInstance.h"

namespace game {

class KivoNative {
public:
    static void Init();
    // The instance made by Init; nullptr before (or after its object is gone).
    static KivoNativeInstance* Instance();
    static bool IsInitialized();
};

} // namespace game
