// Personal space in the "Game" scene as the program builds it, on the packaged pets: a stage lays
// its pets out apart, wandering keeps them apart, and a pet dropped on a button goes back to the
// free pen at once, at several levels and screen shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameScene.h"
#include "game/core/ObjectNames.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/profile/UserManager.h"
#include "game/ui/main/UIMain.h"
#include "game/world/AnimalComponent.h"
#include "game/world/TumbleAnimalSystem.h"
#include "tests/game/app/ShippedGameSupport.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How deep two pets may stand in one another after wandering (a walk meets a push each frame).
constexpr float kOverlapTolerance = 0.15f;

struct SpaceCase {
    const char* name;
    int level;
    int width;
    int height;
};

class PenSpaceTest : public ::testing::TestWithParam<SpaceCase> {
protected:
    void SetUp() override { testing::StartShippedWorld(GetParam().width, GetParam().height); }
    void TearDown() override { GameReset::All(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(kFrame);
        }
    }

    static std::vector<AnimalComponent*> Pets() {
        std::vector<AnimalComponent*> pets;
        for (const AnimalMap::Entry& entry : TumbleAnimalSystem::Instance()->animals.Entries()) {
            for (const auto& ref : entry.pets) {
                if (AnimalComponent* pet = ref.Get(); pet != nullptr && !pet->gameObject().IsDestroying()) {
                    pets.push_back(pet);
                }
            }
        }
        return pets;
    }

    // The deepest two pets on the ground (and the goldfish) stand in one another.
    static float DeepestOverlap() {
        std::vector<AnimalComponent*> pets = Pets();
        if (AnimalComponent* fish = TumbleAnimalSystem::Instance()->goldfish.Get()) {
            pets.push_back(fish);
        }
        float deepest = 0.0f;
        for (std::size_t i = 0; i < pets.size(); ++i) {
            for (std::size_t j = i + 1; j < pets.size(); ++j) {
                const engine::Vector3 a = pets[i]->transform().position();
                const engine::Vector3 b = pets[j]->transform().position();
                if (a.y > 0.05f || b.y > 0.05f) {
                    continue; // one of them is in the air
                }
                const float d = std::hypot(a.x - b.x, a.z - b.z);
                deepest = std::max(deepest, TumbleAnimalSystem::PersonalRadius(*pets[i]) +
                                                TumbleAnimalSystem::PersonalRadius(*pets[j]) - d);
            }
        }
        return deepest;
    }

    // Opens "Game" with the level and every kind it needs, and starts a stage.
    UIMain* StartStage() {
        const int level = GetParam().level;
        engine::Prefs::SetInt(std::string(UserManager::kLevelKey), level);
        engine::SceneManager::Register("Game", [] { GameScene::Build(false); });
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
        Step();
        UIMain* ui = engine::World::Get().FindObjectOfType<UIMain>();
        UserManager::Instance()->SetMaxPetID(AnimalListObject::Instance().KindCount());
        Step(90);
        ui->OnClickPlay();
        TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
        for (int i = 0; i < 600 && pen->State != STATE::GAME; ++i) {
            Step();
        }
        EXPECT_EQ(pen->State, STATE::GAME);
        return ui;
    }
};

TEST_P(PenSpaceTest, PetsStartApartStayApartAndADropOnAButtonEndsInTheFreePen) {
    UIMain* ui = StartStage();
    ASSERT_NE(ui, nullptr);
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    const std::vector<AnimalComponent*> laidOut = Pets();
    ASSERT_EQ(static_cast<int>(laidOut.size()), 2 * ui->GetCurrentLevelAnimalCount());
    EXPECT_LE(DeepestOverlap(), 1e-3f) << "pets stand inside one another at the stage's start";
    const PenArea area = pen->StandArea(pen->LayoutCount());
    for (const AnimalComponent* pet : laidOut) {
        EXPECT_TRUE(area.Contains(pet->transform().position().x, pet->transform().position().z));
    }

    // Half a minute of wandering (the stage's clock held, so it does not run out).
    float worst = 0.0f;
    for (int i = 0; i < 30 * 60; ++i) {
        ui->CurrentTime = 100.0f;
        Step();
        if (i % 30 == 0) {
            worst = std::max(worst, DeepestOverlap());
        }
    }
    EXPECT_LE(worst, kOverlapTolerance);

    // A drag that ends on the hint button: the pet stands in the free pen right after the drop,
    // off the button, and the hint is not spent.
    engine::GameObject* hint = nullptr;
    for (const auto& o : engine::World::Get().Objects()) {
        if (o->name() == game::ObjectNames::kHintButton && o->activeInHierarchy()) {
            hint = o.get();
        }
    }
    ASSERT_NE(hint, nullptr);
    const engine::Rect button = hint->GetComponent<engine::RectTransform>()->ScreenRect();
    AnimalComponent* pet = nullptr;
    engine::Vector2 from;
    const engine::Camera& camera = *ui->camera;
    for (AnimalComponent* candidate : Pets()) {
        if (!candidate->isControllable) {
            continue;
        }
        const engine::Vector3 p =
            camera.WorldToScreenPoint(candidate->transform().position() + engine::Vector3{0.0f, 1.0f, 0.0f});
        pet = candidate;
        from = {p.x, p.y};
        break;
    }
    ASSERT_NE(pet, nullptr);
    const int hints = ui->currentHintCount;
    const engine::Vector2 to = button.center();
    engine::Input::QueuePointerDown(0, from);
    Step();
    for (int i = 1; i <= 12; ++i) {
        engine::Input::QueuePointerMove(0, engine::Vector2::Lerp(from, to, static_cast<float>(i) / 12.0f));
        Step();
    }
    engine::Input::QueuePointerUp(0, to);
    Step();
    const engine::Vector3 at = pet->transform().position();
    EXPECT_TRUE(pen->StandArea(pen->LayoutCount()).Contains(at.x, at.z)) << at.x << ", " << at.z;
    const engine::Vector3 seen = camera.WorldToScreenPoint(at);
    EXPECT_FALSE(button.Contains({seen.x, seen.y})) << "the pet stayed under the hint button";
    EXPECT_EQ(ui->currentHintCount, hints);
}

INSTANTIATE_TEST_SUITE_P(Levels, PenSpaceTest,
                         ::testing::Values(SpaceCase{"EarlyStagePortrait", 2, 750, 1334},
                                           SpaceCase{"SixKindsTallPhone", 7, 1080, 2340},
                                           SpaceCase{"ManyKindsLandscape", 30, 1280, 720},
                                           SpaceCase{"ManyKindsPortrait", 30, 750, 1334}),
                         [](const ::testing::TestParamInfo<SpaceCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace game
