/*
 * Assembles the scene in order of dependency. The pen comes first, since the touch system and the
 * main screen take their cameras from it; the finished screen is then handed to the tutorial,
 * options and popup builders. The scene master is made last, because waking it opens the menu on
 * an interface that must already stand.
 */
#include "game/app/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/app/GameSceneMaster.h"
#include "game/tutorial/TutorialBuilder.h"
#include "game/ui/main/MainScreenBuilder.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/options/OptionsBuilder.h"
#include "game/ui/popups/PopupsBuilder.h"
#include "game/ui/text/LanguagePopupBuilder.h"
#include "game/ui/text/UILanguagePopup.h"
#include "game/world/GoldfishComponent.h"
#include "game/world/PenScene.h"
#include "game/world/PenSceneBuilder.h"
#include "game/world/PetTemplates.h"
#include "game/world/TumbleAnimalSystem.h"
#include "game/world/TumbleTouchSystem.h"

namespace game {

void GameScene::Build(bool debug) {
    PetTemplates::RegisterAll();
    PenScene pen = PenSceneBuilder::Build();
    GoldfishComponent::RegisterWith(*pen.registry);
    {
        // The scope holds Awake back, so the touch system has both cameras before it wakes.
        engine::World::BuildScope scope;
        auto* touch = engine::GameObject::Create("TumbleTouchSystem")->AddComponent<TumbleTouchSystem>();
        touch->cam = pen.camera;
        touch->tutorialCam = pen.tutorialCamera;
    }
    MainScreenBuilder::Screen screen = MainScreenBuilder::Build(*pen.camera, debug);
    // Ties the pen's registry to a label that exists only once the main screen is built.
    if (engine::Text* stars = screen.uiMain->StageHud().Refs().StarCount.Get()) {
        pen.registry->starCounter = &stars->gameObject();
    }
    TutorialBuilder::Build(pen, screen);
    OptionsBuilder::Build(screen);
    PopupsBuilder::Build(screen);
    if (screen.popupSlot != nullptr) {
        UILanguagePopup* language = LanguagePopupBuilder::Build(*screen.popupSlot);
        // Opened from the options popup, not from the menu: the tour reaches it there.
        screen.uiMain->Popups().Register(
            language, MainScreenPopups::Traits(MainScreenPopups::kLanguage, 30).NotToured(),
            &language->gameObject());
        // Closing the language popup goes back to the options popup it was opened from.
        if (MainScreenPopup* options = screen.uiMain->Popups().Find(MainScreenPopups::kOptions)) {
            // The same popup is passed twice, the second time as the engine object that
            // dynamic_cast finds behind it.
            language->optionPopup.Set(options, dynamic_cast<engine::Object*>(options));
        }
    }

    // GameSceneMaster::Awake reads uiMain, so creation and assignment share this scope; without it
    // Awake would find the field empty and stop with an error.
    engine::World::BuildScope scope;
    auto* master = engine::GameObject::Create("GameSceneMaster")->AddComponent<GameSceneMaster>();
    master->uiMain = screen.uiMain;
}

} // namespace game
