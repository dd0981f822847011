// A popup the game has never had, registered once on the running game scene: the popup queue waits
// for it, the back key closes it before the quit popup is offered, and the screen tour lists it,
// opens it from the menu and waits on it for its shot. Nothing but the registration is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenTour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/app/GameScene.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/ui/main/MainScreenPopups.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/widgets/UIQuitGamePopup.h"

namespace app {
namespace {

using game::MainScreenPopups;

// A popup of a folder that does not exist yet: opens on Show, closes on the back key.
class NewPopup : public game::MainScreenPopup {
public:
    bool open = false;
    int shown = 0;
    int backs = 0;
    bool IsOpen() const override { return open; }
    void Show() override {
        ++shown;
        open = true;
    }
    void OnBackKey() override {
        ++backs;
        open = false;
    }
};

class PopupRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::SceneManager::Reset();
        engine::Prefs::SetStore(std::make_unique<engine::MemoryPrefsStore>());
        engine::Screen::Set(750, 1334, 326.0f);
        engine::Device::Reset();
        engine::Device::SetHeadless(true);
        engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
        // A returning player: no tutorial over the menu.
        ScreenTour::Prepare();
        engine::SceneManager::Register("Game", [] { game::GameScene::Build(false); });
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
        Step();
        ui = engine::World::Get().FindObjectOfType<game::UIMain>();
        ASSERT_NE(ui, nullptr);
        ui->Popups().Register(&popup, MainScreenPopups::Traits("sparkle", 45));
    }
    void TearDown() override {
        engine::World::Reset();
        engine::SceneManager::Reset();
        engine::Device::Reset();
        engine::Resources::SetRoot("");
        game::ConstValueObject::Unload();
        game::LevelDataObject::Unload();
        game::AnimalListObject::Unload();
        engine::Prefs::SetStore(nullptr);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(1.0f / 60.0f);
        }
    }
    bool QuitOffered() const { return ui->QuitGamePopup()->gameObject().activeSelf(); }

    NewPopup popup;
    game::UIMain* ui = nullptr;
};

TEST_F(PopupRegistryTest, TheQueueWaitsWhileItIsOpen) {
    Step(60);
    popup.Show();
    int ran = 0;
    ui->ShowPopup([&] { ++ran; });
    EXPECT_TRUE(ui->IsPopupOpended());
    Step(10);
    EXPECT_EQ(ran, 0) << "opened over the new popup";
    popup.open = false;
    Step();
    EXPECT_EQ(ran, 1);
}

TEST_F(PopupRegistryTest, TheBackKeyClosesItBeforeTheQuitPopupIsOffered) {
    Step(60);
    popup.Show();
    engine::Input::QueueBackKey();
    Step();
    EXPECT_EQ(popup.backs, 1);
    EXPECT_FALSE(popup.open);
    EXPECT_FALSE(QuitOffered());
    engine::Input::QueueBackKey();
    Step();
    EXPECT_EQ(popup.backs, 1);
    EXPECT_TRUE(QuitOffered()) << "nothing open: the quit popup";
}

TEST_F(PopupRegistryTest, TheTourListsItAmongThePopupsAndOpensItFromTheMenu) {
    const std::vector<std::string> screens = ScreenTour::AllScreens(ui->Popups());
    const auto at = [&](const std::string& name) {
        return std::find(screens.begin(), screens.end(), name) - screens.begin();
    };
    ASSERT_LT(at("sparkle"), static_cast<long>(screens.size()));
    EXPECT_LT(at("menu"), at("sparkle"));
    EXPECT_LT(at("sparkle"), at("stage")) << "popups are shown from the menu, before the stage";

    ScreenTour tour(::testing::TempDir(), {"sparkle"});
    bool shot = false;
    for (int frame = 0; frame < 60 * 20 && !shot; ++frame) {
        shot = tour.WantsFrame();
        Step();
    }
    EXPECT_TRUE(shot) << tour.failure();
    EXPECT_EQ(popup.shown, 1);
    EXPECT_TRUE(popup.open) << "the shot is of the popup open";
}

} // namespace
} // namespace app
