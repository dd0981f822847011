/*
 * Builds the pen's cameras, sun, ground, pet parent and registry with its effects, then the decor,
 * ambient life and contact shadows that hang on them. Build runs in dependency order: the registry
 * takes the pen camera and the pets' parent, the decor takes the ground's renderer and the
 * registry, and the life takes the decor. Every effect is a prefab whose recipe fills an empty
 * root object; all of them go through AddBurst, and the merge and summon effects then add children
 * of their own. The returned PenScene holds plain pointers to what was made.
 */
#include "game/world/PenSceneBuilder.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/GameLayers.h"
#include "game/world/CameraSizeController.h"
#include "game/world/ContactShadows.h"
#include "game/world/EffectComponent.h"
#include "game/world/PenDecor.h"
#include "game/world/PenLife.h"
#include "game/world/PopScale.h"
#include "game/world/StarFlight.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr const char* kBackground = "Background"; // the ground's tag
// Where the camera looks: the middle of the menu's spawn rectangle.
constexpr Vector3 kPenCentre{0.0f, 0.0f, 1.0f};
// The projection is orthographic, so this distance does not change how large the pets look. It
// only has to keep the scene between the clip planes: the point looked at lies 60 units deep,
// inside the range 1 to 200.
constexpr float kCameraDistance = 60.0f;

// Filled by position in braces below, so the order of the fields is part of every call. The speed,
// lifetime and size are floats side by side, and swapping two of them would still compile.
struct Burst {
    int count;
    float speed;
    float lifetime;
    Color from;
    Color to;
    float size;
    engine::ParticleShape shape;
    float seconds; // lifetime of the whole effect object
};

void AddBurst(GameObject& root, const Burst& burst) {
    {
        auto* particles = root.AddComponent<engine::ParticleEffect>();
        engine::ParticleSettings& s = particles->settings;
        s.burstCount = burst.count;
        s.duration = burst.lifetime;
        s.lifetime = burst.lifetime;
        s.lifetimeJitter = burst.lifetime * 0.2f;
        s.speed = burst.speed;
        s.speedJitter = burst.speed * 0.3f;
        s.startColor = burst.from;
        s.endColor = burst.to;
        s.startSize = burst.size;
        s.endSize = burst.size * 0.3f;
        s.shape = burst.shape;
        s.radius = 0.3f;
        // Keep this above lifetime plus jitter, or the last particles are cut short. The spin
        // burst's particles live up to 0.6 + 0.12 = 0.72 seconds and its object 1.0.
        root.AddComponent<EffectComponent>()->autoDisableTime = burst.seconds;
    }
}

engine::Prefab BurstEffect(const std::string& name, const Burst& burst) {
    // The burst is captured by value because the recipe can run after this call has returned, when
    // the caller's braced temporary is gone.
    return engine::Prefab(name, [burst](GameObject& root) { AddBurst(root, burst); });
}

engine::Camera* MakeCamera(const std::string& name, std::uint32_t cullingMask, float depth) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetEulerAngles({PenSceneBuilder::kCameraPitch, 0.0f, 0.0f});
    // The rotation must be set first, since forward is read from it. At a pitch of 42 degrees,
    // stepping back 60 units puts the camera about 40 units above the centre and 45 behind it.
    go->transform().SetPosition(kPenCentre - go->transform().forward() * kCameraDistance);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = PenSceneBuilder::kCameraSize;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 200.0f;
    camera->cullingMask = cullingMask;
    camera->depth = depth;
    return camera;
}

} // namespace

// The order of the steps matters: each later piece is handed pointers to earlier ones, so moving a
// block up would pass on a null from the still empty scene.
PenScene PenSceneBuilder::Build() {
    PenScene scene;
    const int backgroundLayer = GameLayers::kBackground;
    const int animalLayer = GameLayers::kAnimal;
    {
        // The controller reads the camera's size when it is created.
        engine::World::BuildScope scope;
        // Everything but the UI layer is drawn here.
        scene.camera = MakeCamera("PenCamera", ~engine::LayerMask::Of(engine::Layers::UI).value, 0.0f);
        scene.camera->gameObject().SetTag("MainCamera");
        scene.camera->backgroundColor = Color::Hex(0xbfe6f5);
        scene.camera->gameObject().AddComponent<CameraSizeController>()->defaultScreenSize = {750.0f,
                                                                                              1334.0f};
    }
    // Starts with the same pose and size as the pen camera, so a pet it draws covers the same pet
    // in the pen's picture. Its mask holds the pets' layer alone.
    scene.tutorialCamera = MakeCamera("TutorialCamera", engine::LayerMask::Of(animalLayer).value, 10.0f);
    // Clearing depth but not colour keeps the picture already drawn and lets the pets land on top
    // of it.
    scene.tutorialCamera->clearFlags = engine::CameraClearFlags::Depth;
    scene.tutorialCamera->SetEnabled(false);

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({55.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>();

    // The ground: what the touch ray lands on; its look is a child so the collider keeps unit scale.
    scene.ground = GameObject::Create("Ground");
    scene.ground->SetTag(kBackground);
    scene.ground->SetLayer(backgroundLayer);
    auto* box = scene.ground->AddComponent<engine::BoxCollider>();
    box->size = {kGroundHalfWidth * 2.0f, 0.2f, kGroundHalfDepth * 2.0f};
    // Half the box's height of 0.2 below zero, so its top face lies exactly at y = 0. Change the
    // height and this offset must follow.
    box->center = {0.0f, -0.1f, 0.0f};
    GameObject* look = GameObject::Create("GroundMesh", &scene.ground->transform());
    look->SetTag(kBackground);
    look->SetLayer(backgroundLayer);
    // Left without mesh or material here; it is handed to PenDecor::Create below.
    auto* groundRenderer = look->AddComponent<engine::MeshRenderer>();

    scene.animalParent = GameObject::Create("AnimalParent");
    scene.animalParent->SetLayer(animalLayer);

    {
        // The scope spans the creation and the assignments, so the parent, camera and templates
        // are all in place by the time it closes.
        engine::World::BuildScope scope;
        scene.registry = GameObject::Create("TumbleAnimalSystem")->AddComponent<TumbleAnimalSystem>();
        scene.registry->animalParent = scene.animalParent;
        scene.registry->penCamera = scene.camera;
        PenEffects::Templates effects;
        effects.spinEffectTemplate = SpinEffect();
        effects.mergeAnimalEffectTemplate = MergeAnimalEffect();
        effects.mergeEffectTemplate = MergeEffect();
        effects.summonEffectTemplate = SummonEffect();
        effects.specialSummonEffectTemplate = SpecialSummonEffect();
        effects.resetRewardEffectTemplate = ResetRewardEffect();
        scene.registry->Effects().Bind(effects);
    }
    {
        // The decor follows the registry's spawn rectangle; built after it so it reads the first one.
        engine::World::BuildScope scope;
        scene.decor =
            PenDecor::Create(*groundRenderer, &scene.ground->transform(), scene.camera, scene.registry);
        scene.life = PenLife::Create(&scene.ground->transform(), scene.decor);
        scene.contactShadows = ContactShadows::Create(*scene.animalParent);
        scene.contactShadows->camera = scene.camera;
    }
    return scene;
}

engine::Prefab PenSceneBuilder::SpinEffect() {
    return BurstEffect("SpinEffect", {14, 3.0f, 0.6f, Color::Hex(0xfff3a0), Color::Hex(0xffffff, 0.0f), 0.3f,
                                      engine::ParticleShape::Sphere, 1.0f});
}

engine::Prefab PenSceneBuilder::MergeAnimalEffect() {
    return BurstEffect("MergeAnimalEffect", {10, 1.2f, 0.8f, Color::Hex(0xff9ecb), Color::Hex(0xffd6e8, 0.0f),
                                             0.35f, engine::ParticleShape::Cone, 2.5f});
}

engine::Prefab PenSceneBuilder::MergeEffect() {
    return engine::Prefab("MergeEffect", [](GameObject& root) {
        AddBurst(root, {40, 11.0f, 0.9f, Color::Hex(0xff5fa2), Color::Hex(0xffd23f, 0.0f), 1.4f,
                        engine::ParticleShape::Cone, 1.5f});
        // Sparks thrown up and out that fall back: a fountain, none lost under the ground.
        engine::ParticleSettings& sparks = root.GetComponent<engine::ParticleEffect>()->settings;
        // AddBurst must have run already, as the component fetched above is the one it added. A
        // spark going straight up at speed 11 against a pull of 16 peaks after about 0.69 seconds,
        // some 3.8 units up, within its 0.9 second life.
        sparks.coneAngle = 65.0f;
        sparks.gravity = {0.0f, -16.0f, 0.0f};
        // A soft puff where the pets met, rising a little.
        GameObject* puff = GameObject::Create("Puff", &root.transform());
        puff->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        engine::ParticleSettings& p = puff->AddComponent<engine::ParticleEffect>()->settings;
        // The puff has no timer of its own and goes with the root. It is over after at most 0.55
        // seconds, well before the root's 1.5.
        p.burstCount = 12;
        p.duration = 0.45f;
        p.lifetime = 0.45f;
        p.lifetimeJitter = 0.1f;
        p.speed = 3.0f;
        p.speedJitter = 0.8f;
        p.gravity = {0.0f, 2.0f, 0.0f};
        p.startColor = Color::Hex(0xffffff, 0.95f);
        p.endColor = Color::Hex(0xffe3f0, 0.0f);
        p.startSize = 2.6f;
        p.endSize = 0.8f;
        p.radius = 0.5f;
        // The star the merge earns: it pops, then flies into the star counter.
        GameObject* star = GameObject::Create("Star", &root.transform());
        star->transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
        // Tilted by the camera's own pitch so that the flat of the star faces the viewer.
        star->transform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
        auto* renderer = star->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::MeshCache::Get("Star");
        // Each run of the recipe makes its own material, so changing one star's colour leaves the
        // others alone.
        auto gold = std::make_shared<engine::Material>(engine::ShaderKind::Toon, Color::Hex(0xffd23f));
        gold->rimColor = Color(1.0f, 0.98f, 0.8f, 0.6f);
        renderer->SetSharedMaterial(std::move(gold));
        renderer->castsShadow = false;
        auto* pop = star->AddComponent<PopScale>();
        pop->size = Vector3::One() * 2.3f;
        pop->holdSeconds = -1.0f;
        star->AddComponent<StarFlight>();
    });
}

engine::Prefab PenSceneBuilder::SummonEffect() {
    return engine::Prefab("SummonEffect", [](GameObject& root) {
        AddBurst(root, {18, 2.5f, 0.7f, Color::Hex(0xa0e7ff), Color::Hex(0xffffff, 0.0f), 0.3f,
                        engine::ParticleShape::Cone, 1.2f});
        // The landing's dust: soft white puffs thrown out low along the ground, slowing as they grow thin.
        GameObject* puff = GameObject::Create("Puff", &root.transform());
        puff->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
        engine::ParticleSettings& p = puff->AddComponent<engine::ParticleEffect>()->settings;
        p.burstCount = 26;
        p.duration = 0.6f;
        p.lifetime = 0.6f;
        p.lifetimeJitter = 0.1f;
        p.speed = 6.5f;
        p.speedJitter = 1.5f;
        // Points upward, against the usual pull: over 0.6 seconds it lifts a puff by about 0.27
        // units.
        p.gravity = {0.0f, 1.5f, 0.0f};
        p.shape = engine::ParticleShape::Cone;
        p.coneAngle = 82.0f;
        // Warm dust, not white: white puffs vanish on the light lawn of the pen.
        p.startColor = Color::Hex(0xfff1d6, 1.0f);
        p.endColor = Color::Hex(0xd9c08e, 0.0f);
        p.startSize = 3.6f;
        p.endSize = 1.4f;
        p.radius = 1.0f;
    });
}

engine::Prefab PenSceneBuilder::SpecialSummonEffect() {
    return BurstEffect("SpecialSummonEffect",
                       {28, 3.0f, 1.0f, Color::Hex(0xffb703), Color::Hex(0xfff3a0, 0.0f), 0.4f,
                        engine::ParticleShape::Cone, 1.5f});
}

engine::Prefab PenSceneBuilder::ResetRewardEffect() {
    return BurstEffect("ResetRewardEffect", {40, 4.0f, 1.2f, Color::Hex(0xc77dff), Color::Hex(0xffd6ff, 0.0f),
                                             0.4f, engine::ParticleShape::Sphere, 2.0f});
}

} // namespace game
