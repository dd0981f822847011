// The "Game" scene as the program builds it, on the packaged assets, after a restart: the screen's
// first frame shows what the stored profile says.
#include "game/app/GameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectNames.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/profile/TransferCode.h"
#include "game/profile/UserManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/options/UIAchievementsPopup.h"
#include "game/ui/options/UIMoveProgressPopup.h"
#include "game/ui/reset/ResetRewardModels.h"
#include "game/ui/widgets/UIQuitGamePopup.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/TumbleAnimalSystem.h"
#include "tests/game/app/ShippedGameSupport.h"

namespace game {
namespace {

// Fixture for tests that build the real "Game" scene on top of a stored profile. A test first
// writes its profile through Prefs, then calls OpenGame, which loads the scene and runs one frame.
// The order matters, because the screen is expected to show what was stored when the scene was
// built. Waiting is done by stepping the world in slices of 1/60 s, so time here is counted in
// frames and not by a clock. TearDown resets the game's process-wide values so the next test
// starts fresh.
class GameSceneStartTest : public ::testing::Test {
protected:
    void SetUp() override { testing::StartShippedWorld(); }
    void TearDown() override { GameReset::All(); }

    // Builds "Game" and runs its first frame.
    UIMain* OpenGame() {
        // Registering on each call lets a test open the game again after SceneManager::Reset.
        engine::SceneManager::Register("Game", [] { GameScene::Build(false); });
        // EXPECT and not ASSERT, since gtest's ASSERT macros need a function returning void. The
        // result may therefore be null, and callers assert on it before using it.
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
        engine::World::Get().Step(1.0f / 60.0f);
        return engine::World::Get().FindObjectOfType<UIMain>();
    }

    // Steps until the menu's pets have all walked in (the bar is refreshed then).
    static void WaitForTheMenu(int pets) {
        // Adds up the pets of all kinds in the pen, so several pets of one kind count separately.
        const auto inPen = [] {
            int n = 0;
            for (const AnimalMap::Entry& entry : TumbleAnimalSystem::Instance()->animals.Entries()) {
                n += static_cast<int>(entry.pets.size());
            }
            return n;
        };
        // Gives up after 600 steps, ten seconds of game time, without reporting a failure. A menu
        // that fills too slowly shows up in the caller's own checks.
        for (int i = 0; i < 600 && inPen() < pets; ++i) {
            engine::World::Get().Step(1.0f / 60.0f);
        }
        // One more frame after the last arrival, so that what reacts to the full pen has run
        // before the caller looks.
        engine::World::Get().Step(1.0f / 60.0f);
    }

    // Returns the first object of that name. Objects being destroyed are skipped, so a leftover of
    // the same name is not returned, but active state is not looked at: the test of the hidden
    // progress bar needs to find inactive objects.
    static engine::GameObject* Find(const std::string& name) {
        for (const auto& o : engine::World::Get().Objects()) {
            if (o->name() == name && !o->IsDestroying()) {
                return o.get();
            }
        }
        return nullptr;
    }
    // A missing object is reported as a failure and gives a default Rect, so the test goes on
    // without dereferencing null.
    static engine::Rect ScreenRectOf(const std::string& name) {
        engine::GameObject* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        const auto* rect = o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
        return rect != nullptr ? rect->ScreenRect() : engine::Rect();
    }
    // An overlap needs area on both axes: rectangles that share just an edge have an intersection
    // of zero width or height and do not count as meeting.
    static bool Meet(const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect both = engine::Rect::Intersect(a, b);
        return both.width > 0.0f && both.height > 0.0f;
    }

    // Model holders carry their model as first child, so its name tells which one is shown. An
    // empty holder gives an empty string, which fails the comparison and does not crash.
    static std::string FirstChildName(const engine::GameObject& parent) {
        const engine::Transform& t = parent.transform();
        return t.childCount() > 0 ? t.GetChild(0)->gameObject().name() : std::string();
    }
};

// currentPetId is stored both as the purchase kind and as the last enabled kind. resetCount is the
// number of reward models expected to be active.
struct RestartCase {
    int currentPetId;
    int resetCount;
};

class GameSceneRestartTest : public GameSceneStartTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(GameSceneRestartTest, FirstFrameShowsTheStoredPurchaseKindAndTheEarnedResetRewards) {
    const RestartCase& c = GetParam();
    // The profile has to be in Prefs before OpenGame, as the first frame is what is being checked.
    engine::Prefs::SetInt(std::string(UserManager::kLevelKey), 6);
    engine::Prefs::SetInt(std::string(UserManager::kCurrentPetIdKey), c.currentPetId);
    engine::Prefs::SetInt(std::string(UserManager::kLastEnabledPetIdKey), c.currentPetId);
    engine::Prefs::SetInt(std::string(UserManager::kResetCountKey), c.resetCount);
    UIMain* ui = OpenGame();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(UserManager::Instance()->CurrentPetId(), c.currentPetId);

    // The expected model is looked up through the kind's own data: its modelOnUI finds the prefab,
    // and the prefab's name must match the child under the purchase button.
    const AnimalObject* kind = AnimalListObject::Instance().Kind(c.currentPetId);
    ASSERT_NE(kind, nullptr);
    const engine::Prefab* model = engine::Prefab::Find(kind->modelOnUI);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(FirstChildName(*ui->Purchase().Refs().parentPurchaseAnimalButton), model->name());

    auto* rewards = dynamic_cast<ResetRewardModels*>(ui->resetRewardModels.Get());
    ASSERT_NE(rewards, nullptr);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(rewards->resetRewardModels.empty());
    for (std::size_t i = 0; i < rewards->resetRewardModels.size(); ++i) {
        const engine::GameObject* reward = rewards->resetRewardModels[i].Get();
        ASSERT_NE(reward, nullptr);
        // Rewards are earned in list order. With a resetCount of 3, rewards 0, 1 and 2 must be
        // active and those from 3 on inactive; with 0, none may be active.
        EXPECT_EQ(reward->activeSelf(), static_cast<int>(i) < c.resetCount) << "reward " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameSceneRestartTest,
                         ::testing::Values(RestartCase{1, 0}, RestartCase{4, 3}, RestartCase{7, 1},
                                           RestartCase{12, 10}));

TEST_F(GameSceneStartTest, AfterTheMenuWalksInTheBarShowsThePenAndBothKindModels) {
    // Kind 4 is the highest found, the purchase kind 3: one menu pet of each counts 100 + 50.
    engine::Prefs::SetInt(std::string(UserManager::kLevelKey), 6);
    engine::Prefs::SetInt(std::string(UserManager::kCurrentPetIdKey), 3);
    engine::Prefs::SetInt(std::string(UserManager::kLastEnabledPetIdKey), 4);
    UIMain* ui = OpenGame();
    ASSERT_NE(ui, nullptr);
    // The models are right from the first frame.
    const AnimalListObject& kinds = AnimalListObject::Instance();
    // The bar follows the last enabled kind, not the purchase kind: with 4 and 3 stored, it goes
    // from kind 4 to kind 5.
    EXPECT_EQ(FirstChildName(*ui->NextKindBar().Refs().parentCurrentPet),
              engine::Prefab::Find(kinds.Kind(4)->modelOnUI)->name());
    EXPECT_EQ(FirstChildName(*ui->NextKindBar().Refs().parentNextPet),
              engine::Prefab::Find(kinds.Kind(5)->modelOnUI)->name());
    WaitForTheMenu(UserManager::Instance()->MaxPetID());
    ASSERT_GE(UserManager::Instance()->MaxPetID(), 4);
    // The bar fills over a moment.
    for (int i = 0; i * (1.0f / 60.0f) < UIProgressFill::kFullSeconds + 0.1f; ++i) {
        // Runs a tenth of a second, about six frames, beyond the full fill time, so the label and
        // slider are read at rest and not in mid-animation.
        engine::World::Get().Step(1.0f / 60.0f);
    }
    EXPECT_EQ(ui->NextKindBar().Refs().textProgress->text(), "50%");
    EXPECT_FLOAT_EQ(ui->NextKindBar().Refs().slider->value(), 0.5f);
}

TEST_F(GameSceneStartTest, AnImportedProfileRebuildsTheSceneFromIt) {
    engine::Prefs::SetInt(std::string(UserManager::kLevelKey), 6);
    engine::Prefs::SetInt(std::string(UserManager::kCurrentPetIdKey), 2);
    // After the reload this pointer serves just for comparing addresses and must not be
    // dereferenced, as the old scene's object is gone by then.
    UIMain* before = OpenGame();
    ASSERT_NE(before, nullptr);
    engine::SceneManager::Register("Game", [] { GameScene::Build(false); });
    const int loads = engine::SceneManager::LoadCount();
    // Inactive canvases are counted too, so a hidden leftover of the old scene would also change
    // the number.
    const std::size_t canvases = engine::World::Get().FindObjectsOfType<engine::Canvas>(true).size();
    // These references turn false once their object is destroyed, which is how the old managers
    // are shown to be gone further down.
    const engine::Ref<TumbleAnimalSystem> oldPen(TumbleAnimalSystem::Instance());
    const engine::Ref<TutorialManager> oldTutorial(TutorialManager::Instance());
    const engine::Ref<UIToastMessage> oldToast(UIToastMessage::Instance());
    auto* move = engine::World::Get().FindObjectOfType<UIMoveProgressPopup>(true);
    ASSERT_NE(move, nullptr);
    move->Show();
    // The profile goes through a real encode and decode, so the popup is offered what a player's
    // code would give. Its values differ from the stored level 6 and purchase kind 2, so the later
    // checks can tell the two profiles apart.
    move->Offer(TransferCode::Decode(TransferCode::Encode(
        {{"level", 40}, {"currentpetid", 5}, {"lastenabledpetid", 8}, {"resetcount", 2}})));
    ASSERT_EQ(move->CurrentPage(), UIMoveProgressPopup::Page::Compare);
    move->OnClickReplace();
    engine::World::Get().Step(1.0f / 60.0f);
    engine::World::Get().Step(1.0f / 60.0f);
    // Exactly one more load: replacing the profile must rebuild the scene, and must not do it
    // twice.
    EXPECT_EQ(engine::SceneManager::LoadCount(), loads + 1);
    UIMain* after = engine::World::Get().FindObjectOfType<UIMain>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    // One scene's worth: nothing of the old one is left behind, and the managers of the scene are
    // its new ones.
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<UIMain>(true).size(), 1u);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<TumbleAnimalSystem>(true).size(), 1u);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<UIMoveProgressPopup>(true).size(), 1u);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<engine::Canvas>(true).size(), canvases);
    EXPECT_FALSE(oldPen);
    EXPECT_FALSE(oldTutorial);
    EXPECT_FALSE(oldToast);
    // Has to stop the test on failure, because the lines below use the instance directly. It also
    // shows that removing the old pen did not leave the new one unregistered.
    ASSERT_TRUE(TumbleAnimalSystem::HasInstance());
    EXPECT_TRUE(TutorialManager::HasInstance());
    EXPECT_TRUE(UIToastMessage::HasInstance());
    // The new menu fills its pen with the imported level's kinds.
    WaitForTheMenu(UserManager::Instance()->MaxPetID());
    EXPECT_EQ(TumbleAnimalSystem::Instance()->State, STATE::MENU);
    int pets = 0;
    for (const AnimalMap::Entry& entry : TumbleAnimalSystem::Instance()->animals.Entries()) {
        pets += static_cast<int>(entry.pets.size());
    }
    // A lower bound, since a kind may have more than one pet in the pen.
    EXPECT_GE(pets, UserManager::Instance()->MaxPetID());
    EXPECT_EQ(UserManager::Instance()->Level(), 40);
    EXPECT_EQ(UserManager::Instance()->ResetCount(), 2);
    // The new screen shows the imported purchase kind from its first frames, as after a restart.
    const engine::Prefab* model = engine::Prefab::Find(AnimalListObject::Instance().Kind(5)->modelOnUI);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(FirstChildName(*after->Purchase().Refs().parentPurchaseAnimalButton), model->name());
}

TEST_F(GameSceneStartTest, WithEveryKindFoundTheBarAndItsCaptionStayHidden) {
    const int kinds = 30;
    engine::Prefs::SetInt(std::string(UserManager::kLastEnabledPetIdKey), kinds);
    engine::Prefs::SetInt(std::string(UserManager::kCurrentPetIdKey), kinds);
    ASSERT_NE(OpenGame(), nullptr);
    // Guards the constant above: if the list of kinds changes in size, the test stops here and
    // does not go on with a profile that no longer has everything found.
    ASSERT_EQ(AnimalListObject::Instance().KindCount(), kinds);
    // Past the logo, when the bar would show.
    for (int i = 0; i < 300; ++i) {
        engine::World::Get().Step(1.0f / 60.0f);
    }
    // Checked through the hierarchy, so hiding a parent is as good as hiding the object itself.
    EXPECT_FALSE(Find("Progress Slider")->activeInHierarchy());
    EXPECT_FALSE(Find("Text ui.progress.nextpet")->activeInHierarchy());
}

TEST_F(GameSceneStartTest, MenuModelsStandClearOfTheMenuButtons) {
    engine::Prefs::SetInt(std::string(UserManager::kLevelKey), 6);
    engine::Prefs::SetInt(std::string(UserManager::kLastEnabledPetIdKey), 2);
    // Each round builds a new scene for another number of resets. The level and the last enabled
    // kind stay in Prefs from before the loop.
    for (int resets : {1, 3, 10}) {
        engine::Prefs::SetInt(std::string(UserManager::kResetCountKey), resets);
        UIMain* ui = OpenGame();
        ASSERT_NE(ui, nullptr);
        // The order matters: index 0, the Collection button, and index 2, the bar, are used by
        // position below.
        const engine::Rect buttons[] = {
            ScreenRectOf(game::ObjectNames::kCollectionButton), ScreenRectOf(game::ObjectNames::kResetButton),
            ScreenRectOf("Progress Slider"), ScreenRectOf(game::ObjectNames::kOptionsButton)};
        // The current kind's model beside the bar: its anchor box (scaled for the 3D model) stands
        // on the model's feet; the bar's own box gives the canvas scale.
        const engine::GameObject* anchor = Find("Current Pet");
        ASSERT_NE(anchor, nullptr);
        const engine::Rect bar = buttons[2];
        // Screen pixels per canvas unit. If a bar of 400 units were 200 pixels wide, the scale
        // would be 0.5, and an anchor of 100 units would give a side of 50 pixels.
        const float scale =
            bar.width / Find("Progress Slider")->GetComponent<engine::RectTransform>()->sizeDelta().x;
        const float side = anchor->GetComponent<engine::RectTransform>()->sizeDelta().x * scale;
        const engine::Vector3 feet = anchor->transform().position();
        // The box is centred on the feet and rises from them: feet at (300, 40) with a side of 50
        // cover x from 275 to 325 and y from 40 to 90.
        const engine::Rect current(feet.x - 0.5f * side, feet.y, side, side);
        EXPECT_FALSE(Meet(current, buttons[0])) << "the current kind's model covers the Collection button";
        // Every earned reward model, its feet and its head, on screen and off every button.
        auto* rewards = dynamic_cast<ResetRewardModels*>(ui->resetRewardModels.Get());
        ASSERT_NE(rewards, nullptr);
        const engine::Camera& camera = *ui->camera;
        const engine::Rect screen(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                  static_cast<float>(engine::Screen::height()));
        int shown = 0;
        for (const auto& model : rewards->resetRewardModels) {
            if (!model->activeSelf()) {
                continue;
            }
            ++shown;
            const engine::Vector3 base = model->transform().position();
            // Two points stand for the whole model: its base, and a point 1.5 world units above it
            // for the head. Both are projected to the screen, where the button boxes are measured.
            for (const engine::Vector3 point : {base, base + engine::Vector3{0.0f, 1.5f, 0.0f}}) {
                const engine::Vector3 p = camera.WorldToScreenPoint(point);
                const engine::Vector2 at{p.x, p.y};
                EXPECT_TRUE(screen.Contains(at)) << resets << " resets: reward " << shown << " off screen";
                for (const engine::Rect& button : buttons) {
                    EXPECT_FALSE(button.Contains(at))
                        << resets << " resets: reward " << shown << " under a button";
                }
            }
        }
        // Also catches the case where no model is active and the loop above had nothing to check.
        EXPECT_EQ(shown, resets);
        // Drops the scene so that the next round's lookups by name and type cannot meet objects of
        // this one.
        engine::World::Reset();
        engine::SceneManager::Reset();
    }
}

TEST_F(GameSceneStartTest, TheBackKeyClosesAnOpenPopupBeforeItOffersToQuit) {
    engine::Prefs::SetInt(std::string(UserManager::kLevelKey), 3);
    UIMain* ui = OpenGame();
    ASSERT_NE(ui, nullptr);
    auto* achievements = engine::World::Get().FindObjectOfType<UIAchievementsPopup>(true);
    ASSERT_NE(achievements, nullptr);
    const auto step = [] { engine::World::Get().Step(1.0f / 60.0f); };
    // The key is just queued, so a frame has to run before its effect can be seen.
    const auto back = [&] {
        engine::Input::QueueBackKey();
        step();
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    const auto popup = [&](const char* name) {
        MainScreenPopup* found = ui->Popups().Find(name);
        EXPECT_NE(found, nullptr) << name << " is not registered";
        return found;
    };
    // The inner lambdas copy name because this parameter is gone by the time they run; popup is a
    // local of the test and outlives them, so a reference will do.
    const auto registered = [&](const char* name) {
        return Case{name, [&, name] { popup(name)->Show(); }, [&, name] { return popup(name)->IsOpen(); }};
    };
    MainScreenPopup* options = popup(MainScreenPopups::kOptions);
    ASSERT_NE(options, nullptr);
    const std::vector<Case> cases{
        registered(MainScreenPopups::kUpgrade),
        registered(MainScreenPopups::kReset),
        registered(MainScreenPopups::kCollection),
        registered(MainScreenPopups::kLanguage),
        {"achievements",
         [&] {
             // The options popup is opened first, so two views are stacked. The first back press
             // must close the achievements view without offering to quit.
             options->Show();
             achievements->Show({});
         },
         [&] { return achievements->IsOpen(); }},
    };
    // All cases share one scene, so each has to end with every popup closed, the quit popup
    // included, or the next one would start from the wrong state.
    for (const Case& c : cases) {
        c.open();
        step();
        ASSERT_TRUE(c.isOpen()) << c.name;
        back();
        EXPECT_FALSE(c.isOpen()) << c.name;
        EXPECT_FALSE(ui->QuitGamePopup()->gameObject().activeSelf()) << "quit offered over " << c.name;
        // The options popup that held the achievements view closes on the next press.
        while (options->IsOpen()) {
            // Runs just for the achievements case; in the others the options popup was never
            // opened and the loop is skipped.
            back();
        }
        // With nothing left open, this press must bring up the quit popup, and the one after it
        // must close it again.
        back();
        EXPECT_TRUE(ui->QuitGamePopup()->gameObject().activeSelf()) << "after " << c.name;
        back();
        EXPECT_FALSE(ui->QuitGamePopup()->gameObject().activeSelf());
    }
}

} // namespace
} // namespace game
