#pragma once
// Shared set-up of the tutorial tests: the interface tests' world (in-memory preferences, records,
// pet templates, the pen and the main screen) plus what the guided merge needs — the pen camera
// looking straight down, a tutorial camera, a ground to drag over, the touch system — and the
// tutorial overlay from TutorialBuilder. The string bag carries the tutorial texts, and a sink
// keeps the analytics events.
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/profile/AnalyticsEventSink.h"
#include "game/tutorial/TutorialBuilder.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/PenScene.h"
#include "game/world/TumbleTouchSystem.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::testing {

// Keeps the names of the analytics events the profile sends.
class RecordingAnalytics : public engine::Component, public AnalyticsEventSink {
public:
    std::vector<std::string> events;
    void LogEvent(const std::string& name, const std::string&, int) override { events.push_back(name); }
};

class TutorialTest : public UiTest {
protected:
    // Texts of the tutorial in the test localization sheet; the string bag holds other ones, so a
    // message read from the bag shows.
    static std::string TextOf(const std::string& key) { return "text of " + key; }
    static std::string BagTextOf(const std::string& key) { return "bag text of " + key; }

    void SetUp() override {
        UiTest::SetUp();
        WriteBag();
    }

    // Everything built and one frame stepped; the menu is not set yet.
    void MakeTutorialScene() {
        MakeScreen();
        camera->transform().SetPosition({0.0f, 50.0f, 0.0f});
        camera->transform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        camera->cullingMask = ~engine::LayerMask::Of(engine::Layers::UI).value;
        engine::GameObject* tutorialHost = engine::GameObject::Create("TutorialCamera");
        tutorialCamera = tutorialHost->AddComponent<engine::Camera>();
        tutorialCamera->cullingMask = engine::LayerMask::Of(engine::Layers::NameToLayer("Animal")).value;
        tutorialCamera->depth = 10.0f;
        tutorialCamera->SetEnabled(false);

        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetTag("Background");
        ground->SetLayer(engine::Layers::NameToLayer("Background"));
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, -0.5f, 0.0f};
        box->size = {80.0f, 1.0f, 120.0f};
        {
            engine::World::BuildScope scope;
            touch = engine::GameObject::Create("TouchSystem")->AddComponent<TumbleTouchSystem>();
            touch->cam = camera;
            touch->tutorialCam = tutorialCamera;
        }
        analytics = engine::GameObject::Create("Analytics")->AddComponent<RecordingAnalytics>();

        PenScene scene;
        scene.camera = camera;
        scene.tutorialCamera = tutorialCamera;
        scene.ground = ground;
        scene.animalParent = pen->animalParent.Get();
        scene.registry = pen;
        manager = TutorialBuilder::Build(scene, screen);
        Step();
    }

    // The menu laid out (which may start the first step).
    void SetMenu() {
        ui->SetMenu();
        Step(30);
    }

    engine::Vector2 ScreenOf(const AnimalComponent& pet) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(pet.transform().position());
        return {s.x, s.y};
    }
    engine::Vector2 ScreenOf(const std::string& name) const {
        const engine::Rect r = Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    // Picks a pet up and drops it on another, as a finger would.
    void DragOnto(AnimalComponent& pet, AnimalComponent& onto) {
        const engine::Vector2 from = ScreenOf(pet);
        engine::Input::QueuePointerDown(0, from);
        Step();
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            const float f = static_cast<float>(i) / kSteps;
            engine::Input::QueuePointerMove(0, from + (ScreenOf(onto) - from) * f);
            Step();
        }
        engine::Input::QueuePointerUp(0, ScreenOf(onto));
        Step();
    }

    // The live pets of an ID in registry order.
    std::vector<AnimalComponent*> PetsOf(int id) const {
        std::vector<AnimalComponent*> out;
        if (const AnimalMap::List* pets = pen->GetPets(id)) {
            for (const auto& pet : *pets) {
                if (pet) {
                    out.push_back(pet.Get());
                }
            }
        }
        return out;
    }

    bool Lifted(const std::string& name) const {
        const engine::GameObject* go = Find(name);
        return go != nullptr && go->transform().parent() == &manager->tutorialParent->transform();
    }
    bool OverlayShown() const { return manager->enableObject->activeInHierarchy(); }

    engine::Camera* tutorialCamera = nullptr;
    TumbleTouchSystem* touch = nullptr;
    RecordingAnalytics* analytics = nullptr;
    TutorialManager* manager = nullptr;

private:
    static void WriteBag() {
        const std::vector<std::string> keys{"ui.ok",
                                            "ui.cancel",
                                            "ui.level",
                                            "ui.play",
                                            "message.tutorial.purchasepetbutton",
                                            "message.tutorial.purchase10xpetsbutton",
                                            "message.tutorial.autobutton",
                                            "message.tutorial.2xbutton1",
                                            "message.tutorial.2xbutton2",
                                            "message.tutorial.upgradebutton1",
                                            "message.tutorial.upgradebutton2",
                                            "message.tutorial.merge"};
        std::string body;
        std::string sheet = testutil::ReadAll(engine::Resources::Root() + "/Localization/Main.csv");
        for (const std::string& key : keys) {
            // The merge overlay's label is a string-bag binding of the overlay's design.
            const bool tutorialText =
                key.rfind("message.tutorial.", 0) == 0 && key != "message.tutorial.merge";
            body += "<key>" + key + "</key><string>" + (tutorialText ? BagTextOf(key) : TextOf(key)) +
                    "</string>\n";
            if (tutorialText) {
                sheet += key + ",k," + TextOf(key) + ",j,s,t\n";
            }
        }
        testutil::WriteAll(engine::Resources::Root() + "/LogicData/StringBag_en.xml",
                           testutil::PlistText(body));
        testutil::WriteAll(engine::Resources::Root() + "/Localization/Main.csv", sheet);
    }
};

} // namespace game::testing
