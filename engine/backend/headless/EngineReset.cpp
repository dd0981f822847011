/*
 * Resets process-wide engine state through one fixed sequence of static calls, tearing the world
 * down before the devices, stores and registries that its components may still use.
 */
#include "engine/backend/headless/EngineReset.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UIAfterimage.h"

namespace engine {

void EngineReset::All() {
    // The world first: its components unsubscribe and let go of devices while those still stand.
    World::Reset();
    SceneManager::Reset();
    UIAfterimage::Clear();
    Audio::SetDevice(nullptr);
    Application::Reset();
    Device::Reset();
    Prefs::SetStore(nullptr);
    // The event is static, so handlers left subscribed would otherwise outlive the world that
    // added them and fire in the next one.
    Prefs::SavingFailed.Clear();
    Resources::SetRoot("");
    Prefab::UnregisterAll();
    Random::Reset();
    Screen::Reset();
    Layers::Reset();
    // Replaces the whole list, leaving "Default" as the one name passed in.
    SortingLayer::SetLayers({"Default"});
    TextMeasure::SetMeasurer(nullptr);
    Log::SetConsoleLevel(LogLevel::Info);
}

} // namespace engine
