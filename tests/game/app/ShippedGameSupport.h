#pragma once
// A fresh headless world over the shipped assets on a screen of the given size: the set-up of the
// tests that build the real "Game" scene.
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/resources/Resources.h"
#include "game/app/GameReset.h"

namespace game::testing {

inline void StartShippedWorld(int width = 750, int height = 1334) {
    GameReset::All();
    engine::Screen::Set(width, height, 326.0f);
    engine::Device::SetHeadless(true);
    engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
}

} // namespace game::testing
