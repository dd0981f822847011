#include "game/app/GameApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "game/app/GameScene.h"
#include "game/app/GameSceneMaster.h"
#include "game/app/LogoSceneMaster.h"
#include "game/app/UnplayableDataScreen.h"
#include "game/core/GameLayers.h"
#include "game/data/StringBagStorage.h"
#include "game/sound/AudioClipBox.h"
#include "game/ui/main/MainScreenBuilder.h"
#include "game/ui/main/UIMain.h"

namespace game {
namespace {

// The first scene: a white screen with the logo, the clip table and the start-up master.
void BuildLogoScene(const GameApp::Config& config) {
    using namespace engine;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<Camera>();
    cam->backgroundColor = Color::Hex(0xffffff);
    cam->cullingMask = 0;

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->SetLayer(5);
    canvasObject->AddComponent<Canvas>();
    // Scaled as the game's interface is, so the main screen's logo overlay takes the picture over
    // at the same size on every screen shape.
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(game::MainScreenBuilder::kReferenceSize);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    canvasObject->AddComponent<GraphicRaycaster>();

    GameObject* logoObject = GameObject::Create("Logo", &canvasObject->transform());
    logoObject->SetLayer(5);
    auto* rect = logoObject->AddComponent<RectTransform>();
    rect->SetSizeDelta({game::MainScreenBuilder::kLogoSize, game::MainScreenBuilder::kLogoSize});
    auto* logo = logoObject->AddComponent<Image>();
    logo->SetSprite("logo");
    logo->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));

    GameObject* box = GameObject::Create("AudioClipBox");
    auto* clipBox = box->AddComponent<game::AudioClipBox>();

    World::BuildScope scope;
    auto* master = GameObject::Create("LogoSceneMaster")->AddComponent<game::LogoSceneMaster>();
    master->logo = logo;
    // A returning player knows the logo: shorter fades (the hold between them stays).
    if (game::GameSceneMaster::ReturningPlayer()) {
        master->fadeInOutDelay = game::GameSceneMaster::kReturningLogoFadeSeconds;
    }
    master->audioClipBox = clipBox;
    master->adsOutcome = config.ads;
    master->analyticsUrl = config.analyticsUrl;
}

// --lang: the device language of this run, and the interface language as if the player had
// picked it in the language popup (so it is kept for the next run too).
void ApplyLanguageOverride(const std::string& code) {
    if (const LanguageRow* row = LanguageTable::Shipped().FindSheetCode(code)) {
        if (!row->deviceLanguages.empty()) {
            engine::Device::SetLanguage(row->deviceLanguages.front());
        }
        engine::Prefs::SetInt(std::string(StringBagStorage::kLanguagePrefKey),
                              static_cast<int>(row->language));
        return;
    }
    if (!code.empty()) {
        engine::Log::Warning("GameApp >>> unknown language \"" + code + "\"; keeping the device's");
    }
}

} // namespace

void GameApp::Start(const Config& config) {
    ApplyLanguageOverride(config.language);
    engine::SortingLayer::SetLayers({"Default", "Tutorial"});
    GameLayers::Define();
    engine::SceneManager::Register("Logo", [config] { BuildLogoScene(config); });
    engine::SceneManager::Register("Game", [debug = config.debug, rating = config.ratingUrl] {
        // Data that even the shipped values cannot make playable gets a card, not a broken pen.
        if (const std::vector<std::string> problems = UnplayableDataScreen::Problems(); !problems.empty()) {
            UnplayableDataScreen::Build(problems);
            return;
        }
        GameScene::Build(debug);
        if (UIMain* ui = rating ? engine::World::Get().FindObjectOfType<UIMain>() : nullptr) {
            ui->ratingUrl = *rating;
        }
    });
    engine::SceneManager::LoadSceneNow("Logo");
}

} // namespace game
