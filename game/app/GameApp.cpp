#include "game/app/GameApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "game/app/GameSceneMaster.h"
#include "game/app/LogoSceneMaster.h"
#include "game/sound/AudioClipBox.h"

namespace game {
namespace {

using engine::Color;

engine::GameObject* Shape(const char* name, const char* mesh, engine::Vector3 at, engine::Vector3 scale,
                          Color colour) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale(scale);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshCache::Get(mesh);
    auto shadow = std::make_shared<engine::Material>(engine::ShaderKind::PlanarShadow);
    shadow->shadowColor = Color::Hex(0x2a335a, 0.35f);
    shadow->SetFloat("planeHeight", 0.01f);
    renderer->SetSharedMaterials(
        {std::make_shared<engine::Material>(engine::ShaderKind::Toon, colour), shadow});
    return go;
}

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
    canvasObject->AddComponent<CanvasScaler>();
    canvasObject->AddComponent<GraphicRaycaster>();

    GameObject* logoObject = GameObject::Create("Logo", &canvasObject->transform());
    logoObject->SetLayer(5);
    auto* rect = logoObject->AddComponent<RectTransform>();
    rect->SetSizeDelta({520.0f, 520.0f});
    auto* logo = logoObject->AddComponent<Image>();
    logo->SetSprite("logo");
    logo->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));

    GameObject* box = GameObject::Create("AudioClipBox");
    auto* clipBox = box->AddComponent<game::AudioClipBox>();

    World::BuildScope scope;
    auto* master = GameObject::Create("LogoSceneMaster")->AddComponent<game::LogoSceneMaster>();
    master->logo = logo;
    master->audioClipBox = clipBox;
    master->adsOutcome = config.ads;
}

// Until the pen and the main screen land: a pen camera, a light, the ground, a model and a few
// shapes, so a window shows something.
void BuildPlaceholderScene() {
    using namespace engine;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0.0f, 10.0f, -10.0f});
    camera->transform().SetEulerAngles({45.0f, 0.0f, 0.0f});
    auto* cam = camera->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3.0f;
    cam->backgroundColor = Color::Hex(0xbfe6f5);

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({55.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Background");
    ground->transform().SetLocalScale({12.0f, 1.0f, 12.0f});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->mesh = MeshCache::Get("Plane");
    groundRenderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Toon, Color::Hex(0x9bd77a)));

    ModelBuilder::Load("Models/Cat")->transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
    Shape("Ball", "Sphere", {-1.0f, 0.35f, 1.3f}, {0.7f, 0.7f, 0.7f}, Color::Hex(0xff8fa3));
    Shape("Crate", "Box", {1.05f, 0.4f, 1.1f}, {0.8f, 0.8f, 0.8f}, Color::Hex(0xc8a06a));
    Shape("Post", "Cylinder", {1.0f, 0.5f, -1.2f}, {0.35f, 0.5f, 0.35f}, Color::Hex(0x8ecae6));
    Shape("Ring", "Torus", {-1.0f, 0.1f, -1.3f}, {1.0f, 1.0f, 1.0f}, Color::Hex(0xffd166));

    World::BuildScope scope;
    GameObject* sparkle = GameObject::Create("Sparkle");
    sparkle->transform().SetPosition({0.0f, 1.6f, 0.0f});
    auto* fx = sparkle->AddComponent<ParticleEffect>();
    fx->settings.loop = true;
    fx->settings.duration = 1.0f;
    fx->settings.burstCount = 14;
    fx->settings.speed = 1.6f;
    fx->settings.gravity = {0.0f, -1.5f, 0.0f};
    fx->settings.startColor = Color::Hex(0xfff3a0);
    fx->settings.endColor = Color::Hex(0xff9ecb, 0.0f);
    fx->settings.startSize = 0.22f;
    fx->settings.endSize = 0.06f;
}

} // namespace

void BuildGameScene() {
    BuildPlaceholderScene();
    engine::GameObject::Create("GameSceneMaster")->AddComponent<GameSceneMaster>();
}

void GameApp::Start(const Config& config) {
    engine::SortingLayer::SetLayers({"Default", "Tutorial"});
    engine::SceneManager::Register("Logo", [config] { BuildLogoScene(config); });
    engine::SceneManager::Register("Game", BuildGameScene);
    engine::SceneManager::LoadSceneNow("Logo");
}

} // namespace game
