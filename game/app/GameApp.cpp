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

// Until the real scenes land: a pen camera, a light, the ground, a model and a few shapes, so
// a window shows something.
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

void GameApp::Start(const Config& /*config*/) {
    // The start-up scenes are registered here as they land.
    engine::SceneManager::Register("Logo", BuildPlaceholderScene);
    engine::SceneManager::LoadSceneNow("Logo");
}

} // namespace game
