#pragma once
// TutorialBuilder — makes the tutorial overlay of the "Game" scene and its TutorialManager, and
// plugs the manager into the main screen and the pen. Call it after both are built.
//
// The overlay is a root canvas on the sorting layer "Tutorial" (added to the sorting layers when
// missing), so it draws and takes taps in front of every other canvas: a dimmed background for
// button steps, one for merge steps carrying the two pet markers, the travelling pointer and the
// merge message (both backgrounds tagged "TutorialBackground"; they swallow taps), the parent of
// lifted controls, the message card and label, and the bobbing pointer, front-most.
#include "game/ui/main/MainScreenBuilder.h"
#include "game/world/PenScene.h"

namespace game {

class TutorialManager;

class TutorialBuilder {
public:
    TutorialBuilder() = delete;

    // The manager (made with its overlay on the first call; a scene reload re-plugs the one
    // that survived into the new screen and pen).
    static TutorialManager* Build(const PenScene& pen, const MainScreenBuilder::Screen& screen);
};

} // namespace game
