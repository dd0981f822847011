/*
 * Keeps one shared reference to the bridge component and creates its scene object on demand.
 */
#include "game/services/KivoNative.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/services/KivoNativeDesktopInstance.h"

namespace game {
namespace {

engine::Ref<KivoNativeInstance>& Slot() {
    static engine::Ref<KivoNativeInstance> slot;
    return slot;
}

} // namespace

void KivoNative::Init() {
    // While the slot is filled a repeated Init does nothing, so the listeners on the existing
    // instance stay connected.
    if (Slot()) {
        return;
    }
    engine::GameObject* go = engine::GameObject::Create("KivoNative");
    Slot() = go->AddComponent<KivoNativeDesktopInstance>();
}

KivoNativeInstance* KivoNative::Instance() {
    return Slot().Get();
}

bool KivoNative::IsInitialized() {
    return static_cast<bool>(Slot());
}

} // namespace game
