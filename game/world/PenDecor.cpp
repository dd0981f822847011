/*
 * Builds the renderers and materials of the pen's scenery, then compares two inputs with what it
 * holds in each late update. A changed rectangle goes to Rebuild, which replaces the meshes; a
 * changed background goes to a tween that feeds ApplyTint, which writes material colours. The two
 * paths are independent, so a colour change rebuilds no mesh. Start runs the same update once,
 * which does the first build and sets the first tint.
 */
#include "game/world/PenDecor.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/world/CameraSizeController.h"
#include "game/world/PenPalette.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// Rectangles closer than this count as the same (no rebuild for rounding noise).
constexpr float kSameArea = 0.05f;

// Tested against the rectangle last built, not last frame's, so slow drift adds up: an edge moving
// 0.01 a frame still causes a rebuild after about five frames.
bool Near(const PenDecorMeshes::Area& a, const PenDecorMeshes::Area& b) {
    return std::fabs(a.min.x - b.min.x) < kSameArea && std::fabs(a.min.y - b.min.y) < kSameArea &&
           std::fabs(a.max.x - b.max.x) < kSameArea && std::fabs(a.max.y - b.max.y) < kSameArea;
}

} // namespace

PenDecor* PenDecor::Create(engine::MeshRenderer& groundRenderer, engine::Transform* under,
                           engine::Camera* cam, TumbleAnimalSystem* pen) {
    engine::GameObject* go = engine::GameObject::Create("PenProps", under);
    go->SetLayer(groundRenderer.gameObject().layer());
    auto* propsRenderer = go->AddComponent<engine::MeshRenderer>();
    auto propsMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Toon);
    propsMaterial->name = "PenProps";
    auto propsShadow = std::make_shared<engine::Material>(engine::ShaderKind::PlanarShadow);
    propsShadow->name = "PenPropsShadow";
    propsShadow->renderQueue = engine::Material::QueueShadow;
    propsShadow->shadowColor = engine::Color(0.1f, 0.14f, 0.2f, 0.22f);
    // The toon material must stay first: ApplyTint colours the front material and leaves the
    // shadow alone.
    propsRenderer->SetSharedMaterials({propsMaterial, propsShadow});

    engine::GameObject* smallGo = engine::GameObject::Create("PenSmallProps", under);
    smallGo->SetLayer(groundRenderer.gameObject().layer());
    auto* smallRenderer = smallGo->AddComponent<engine::MeshRenderer>();
    // Shares the standing props' material, so ApplyTint reaches both renderers by writing it once
    // through `props`.
    smallRenderer->SetSharedMaterial(propsMaterial);
    smallRenderer->castsShadow = false;

    auto groundMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Toon);
    groundMaterial->name = "PenGround";
    // The lawn is lit from above; a rim on a flat ground would only wash it out.
    groundMaterial->rimColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    groundRenderer.SetSharedMaterial(groundMaterial);
    groundRenderer.castsShadow = false;

    auto* decor = go->AddComponent<PenDecor>();
    decor->camera = cam;
    decor->registry = pen;
    decor->ground = &groundRenderer;
    decor->props = propsRenderer;
    decor->smallProps = smallRenderer;
    return decor;
}

PenDecorMeshes::Area PenDecor::CurrentArea() const {
    PenDecorMeshes::Area area = fixedArea;
    if (const TumbleAnimalSystem* pen = registry.Get()) {
        area = {pen->randomSpawnMinPosition, pen->randomSpawnMaxPosition};
        // Before the first layout the rectangle is empty.
        if (area.max.x - area.min.x < 1.0f || area.max.y - area.min.y < 1.0f) {
            area = kDefaultArea;
        }
    }
    // Pets spread over the rectangle times the view's zoom; so does the fence.
    const engine::Camera* cam = camera.Get();
    if (cam != nullptr && cam->orthographic && CameraSizeController::CameraSize > 0.0f) {
        // Scales about the world origin, not the rectangle's own centre. With CameraSize 10 and a
        // present size of 12, f is 1.2, and z from -18 to 20 becomes -21.6 to 24.
        const float f = cam->orthographicSize / CameraSizeController::CameraSize;
        area = {area.min * f, area.max * f};
    }
    return area;
}

void PenDecor::Start() {
    LateUpdate();
}

void PenDecor::LateUpdate() {
    const PenDecorMeshes::Area area = CurrentArea();
    if (!m_hasBuilt || !Near(area, m_built)) {
        Rebuild(area);
    }
    const engine::Camera* cam = camera.Get();
    const engine::Color background = cam != nullptr ? cam->backgroundColor : engine::Color::White();
    // The first colour is applied at once, as there is no earlier one to ease from.
    if (!m_hasTint) {
        m_hasTint = true;
        m_target = background;
        ApplyTint(background);
    } else if (!(background == m_target)) {
        // The background is compared with the colour aimed for. Comparing it with the colour shown
        // would restart the tween in each frame of the ease.
        m_target = background;
        // Two live tweens would both write the tint. The new one starts from m_shown, so a change
        // in mid-ease goes on from the colour on screen without a jump.
        m_tint.Kill();
        // The callbacks hold this reference instead of `this` and test it, so a call after the
        // component is gone does nothing.
        engine::Ref<PenDecor> self(this);
        m_tint =
            engine::Tweens::DoColor(
                engine::Ref<engine::Object>(this), [self] { return self ? self->m_shown : engine::Color(); },
                [self](engine::Color c) {
                    if (self) {
                        self->ApplyTint(c);
                    }
                },
                background, kTintSeconds)
                .SetEase(engine::Ease::InOutSine)
                .SetUpdate(true);
    }
}

void PenDecor::Rebuild(const PenDecorMeshes::Area& area) {
    // Recorded even if a renderer below is missing; that renderer then gets no mesh until the
    // rectangle changes again.
    m_built = area;
    m_hasBuilt = true;
    // Only the renderer reads these: once on the GPU their arrays go.
    const auto drawnOnly = [](engine::Mesh mesh) {
        // A new mesh object for each build, since the arrays of the one before may already be
        // released.
        auto made = std::make_shared<engine::Mesh>(std::move(mesh));
        made->releaseAfterUpload = true;
        return made;
    };
    if (engine::MeshRenderer* g = ground.Get()) {
        g->mesh = drawnOnly(PenDecorMeshes::Ground(area));
    }
    PenDecorMeshes::PropMeshes made = PenDecorMeshes::Props(area);
    if (engine::MeshRenderer* p = props.Get()) {
        p->mesh = drawnOnly(std::move(made.standing));
    }
    if (engine::MeshRenderer* p = smallProps.Get()) {
        p->mesh = drawnOnly(std::move(made.small));
    }
}

void PenDecor::ApplyTint(engine::Color background) {
    // Kept in step with the materials, because the next tween reads it as its starting colour.
    m_shown = background;
    if (engine::MeshRenderer* g = ground.Get(); g != nullptr && !g->sharedMaterials().empty()) {
        g->sharedMaterials().front()->color = PenPalette::GroundTint(background);
    }
    if (engine::MeshRenderer* p = props.Get(); p != nullptr && !p->sharedMaterials().empty()) {
        p->sharedMaterials().front()->color = PenPalette::PropsTint(background);
    }
}

} // namespace game
