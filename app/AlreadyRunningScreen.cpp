/*
 * Words the notice that a data folder is already in use, once with technical detail and once for
 * players, and puts whichever text it is handed on a card under a fresh root canvas. The functions
 * share no state.
 */
#include "app/AlreadyRunningScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/UIMessageCard.h"

namespace app {

std::string AlreadyRunningScreen::Message(const std::string& dataDir, long holderPid) {
    std::string text = "PetPen is already running with the data folder " + dataDir;
    // A holderPid of zero or below leaves the process out; 42 adds " (process 42)" before the full
    // stop.
    if (holderPid > 0) {
        text += " (process " + std::to_string(holderPid) + ")";
    }
    return text + ". Close it first, or start this one with another --data-dir.";
}

std::string AlreadyRunningScreen::PlayerMessage() {
    return "PetPen is already open in another window. Close that one first, then start PetPen again.";
}

void AlreadyRunningScreen::Build(const std::string& message) {
    engine::GameObject* root = engine::GameObject::Create("Already Running Canvas");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();

    game::UIMessageCard::Build(*canvas, message, "Font/BALOO-REGULAR");
}

} // namespace app
