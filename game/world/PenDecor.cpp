/*
 * Keeps the pen's ground and props in step with the walkable rectangle, the main light and the
 * camera. Each LateUpdate compares those inputs with the values stored at the last build and calls
 * Rebuild when one differs. Rebuild makes the props first, since their casters and marks go into
 * the ground's bake, then fills a new texture and hands out the meshes. Background changes take a
 * cheaper way: a tween feeds ApplyTint, which sets material colours and repaints the path's
 * texels. The baked look stays unchanged between builds, so texels can be recomputed from it at
 * each tint step.
 */
#include "game/world/PenDecor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Light.h"
#include "engine/tween/Tweens.h"
#include "game/world/CameraSizeController.h"
#include "game/world/PenPalette.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// Rectangles closer than this count as the same (no rebuild for rounding noise).
constexpr float kSameArea = 0.05f;

// Compared with the last built rectangle, not the last frame's, so a slow zoom still triggers a
// rebuild once an edge has drifted 0.05 in total.
bool Near(const PenDecorMeshes::Area& a, const PenDecorMeshes::Area& b) {
    return std::fabs(a.min.x - b.min.x) < kSameArea && std::fabs(a.min.y - b.min.y) < kSameArea &&
           std::fabs(a.max.x - b.max.x) < kSameArea && std::fabs(a.max.y - b.max.y) < kSameArea;
}

// A colour as the ground's texels hold it.
engine::Color Stored(engine::Color c) {
    constexpr float r = PenDecorMeshes::kTexelRange;
    // The ground mesh's vertex colours carry the factor kTexelRange, which cancels this division
    // when drawn. Alpha is left unscaled.
    return {c.r / r, c.g / r, c.b / r, c.a};
}

} // namespace

PenDecor* PenDecor::Create(engine::MeshRenderer& groundRenderer, engine::Transform* under,
                           engine::Camera* cam, TumbleAnimalSystem* pen) {
    engine::GameObject* go = engine::GameObject::Create("PenProps", under);
    go->SetLayer(groundRenderer.gameObject().layer());
    auto* propsRenderer = go->AddComponent<engine::MeshRenderer>();
    auto propsMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Toon);
    propsMaterial->name = "PenProps";
    // Their shadows are baked into the ground's picture.
    propsRenderer->SetSharedMaterial(propsMaterial);
    propsRenderer->castsShadow = false;

    engine::GameObject* smallGo = engine::GameObject::Create("PenSmallProps", under);
    smallGo->SetLayer(groundRenderer.gameObject().layer());
    auto* smallRenderer = smallGo->AddComponent<engine::MeshRenderer>();
    // Both prop renderers share one material, so ApplyTint colours them together through `props`
    // alone.
    smallRenderer->SetSharedMaterial(propsMaterial);
    smallRenderer->castsShadow = false;

    auto groundMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Toon);
    groundMaterial->name = "PenGround";
    // The lawn is lit from above; a rim on a flat ground would only wash it out.
    groundMaterial->rimColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    groundRenderer.SetSharedMaterial(groundMaterial);
    groundRenderer.castsShadow = false;

    // The component lives on the standing props' object and refers to the ground and small props
    // by Ref.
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
        // Scales about the world origin, not the rectangle's middle. With a zoom of 12 over a
        // CameraSize of 10, f is 1.2 and x from -7 to 7 becomes -8.4 to 8.4.
        const float f = cam->orthographicSize / CameraSizeController::CameraSize;
        area = {area.min * f, area.max * f};
    }
    return area;
}

bool PenDecor::WantsFine() const {
    const engine::Camera* cam = camera.Get();
    if (cam == nullptr || !cam->orthographic || cam->orthographicSize <= 0.0f) {
        return true;
    }
    // orthographicSize is half the view's height, so a screen 1920 pixels high at size 20 gives
    // 1920 / 40 = 48 pixels a unit.
    const float pixels = static_cast<float>(engine::Screen::height()) / (2.0f * cam->orthographicSize);
    return pixels >= PenDecorMeshes::kFinePixels;
}

float PenDecor::ViewHalfWidth() const {
    const engine::Camera* cam = camera.Get();
    if (cam == nullptr || !cam->orthographic || engine::Screen::height() <= 0) {
        return 0.0f;
    }
    const float half = cam->orthographicSize * static_cast<float>(engine::Screen::width()) /
                       static_cast<float>(engine::Screen::height());
    // Rounded up, so the built width covers the view: size 20 on a 1080 by 1920 screen gives
    // 11.25, which becomes 12.
    return std::ceil(half / kViewStep) * kViewStep;
}

void PenDecor::Start() {
    // Builds and tints at once instead of waiting for the first regular LateUpdate.
    LateUpdate();
}

void PenDecor::LateUpdate() {
    const PenDecorMeshes::Area area = CurrentArea();
    const engine::Vector3 light = engine::Light::MainDirection();
    // The view widths can be compared exactly because both are whole multiples of kViewStep.
    if (!m_hasBuilt || !Near(area, m_built) || (light - m_builtLight).Magnitude() > 1e-3f ||
        WantsFine() != m_builtFine || ViewHalfWidth() != m_builtView) {
        Rebuild(area);
    }
    const engine::Camera* cam = camera.Get();
    const engine::Color background = cam != nullptr ? cam->backgroundColor : engine::Color::White();
    // The first colour is applied without easing. Rebuild has skipped the path's tint until now,
    // so this call also paints it.
    if (!m_hasTint) {
        m_hasTint = true;
        m_target = background;
        ApplyTint(background);
    } else if (!(background == m_target)) {
        // The test above uses the target, not the shown colour; otherwise the tween would restart
        // on every frame while it eases.
        m_target = background;
        // The old tween must stop, or two would write the tint. The new one starts from m_shown,
        // so a change halfway through continues from the colour on screen.
        m_tint.Kill();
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
    m_built = area;
    m_hasBuilt = true;
    m_builtLight = engine::Light::MainDirection();
    m_builtFine = WantsFine();
    m_builtView = ViewHalfWidth();
    // Only the renderer reads these: once on the GPU their arrays go.
    const auto drawnOnly = [](engine::Mesh mesh) {
        auto made = std::make_shared<engine::Mesh>(std::move(mesh));
        made->releaseAfterUpload = true;
        return made;
    };
    PenDecorMeshes::PropMeshes made = PenDecorMeshes::Props(area, m_builtFine, m_builtView);
    m_ponds = made.ponds;
    ++m_builds;
    if (engine::MeshRenderer* g = ground.Get()) {
        m_look = PenDecorMeshes::BakeGround(area, made.casters, m_builtLight, kPropShadow, m_builtFine,
                                            made.marks);
        m_texture = std::make_shared<engine::DrawnTexture>(m_look.width, m_look.height);
        // These indices belong to the previous picture, whose size may differ.
        m_pathTexels.clear();
        for (std::size_t i = 0; i < m_look.colours.size(); ++i) {
            if (m_look.pathShare[i] > 0.0f) {
                m_pathTexels.push_back(static_cast<std::uint32_t>(i));
            }
            const auto w = static_cast<std::size_t>(m_look.width);
            // Texels are stored row by row: with a width of 300, index 650 is x 50, y 2.
            m_texture->Set(static_cast<int>(i % w), static_cast<int>(i / w), Stored(m_look.colours[i]));
        }
        g->mesh = drawnOnly(PenDecorMeshes::Ground(m_look));
        if (!g->sharedMaterials().empty()) {
            g->sharedMaterials().front()->drawnTexture = m_texture;
        }
        if (m_hasTint) {
            // The new texture holds the path without its tint correction. Using the shown colour,
            // not the target, keeps a running ease from jumping.
            TintPath(m_shown);
        }
    }
    if (engine::MeshRenderer* p = props.Get()) {
        p->mesh = drawnOnly(std::move(made.standing));
    }
    if (engine::MeshRenderer* p = smallProps.Get()) {
        p->mesh = drawnOnly(std::move(made.small));
    }
}

void PenDecor::ApplyTint(engine::Color background) {
    // Stored even when no renderer is left, since the next tween reads its start from here.
    m_shown = background;
    if (engine::MeshRenderer* g = ground.Get(); g != nullptr && !g->sharedMaterials().empty()) {
        g->sharedMaterials().front()->color = PenPalette::GroundTint(background);
        TintPath(background);
    }
    if (engine::MeshRenderer* p = props.Get(); p != nullptr && !p->sharedMaterials().empty()) {
        p->sharedMaterials().front()->color = PenPalette::PropsTint(background);
    }
}

void PenDecor::TintPath(engine::Color background) {
    if (m_texture == nullptr || m_pathTexels.empty()) {
        return;
    }
    // Each path texel is multiplied by the lawn's tint in the material: it carries that tint's
    // inverse toward the path's own, as far as it is earth.
    const engine::Color lawn = PenPalette::GroundTint(background);
    const engine::Color path = PenPalette::PathTint(background);
    // With a lawn channel of 0.8 and a path channel of 1.0 this is 1.25. A full share then shows
    // 1.25 * 0.8 = 1.0 times the baked colour, and a half share 1.125 * 0.8 = 0.9. GroundTint must
    // not return a zero channel.
    const engine::Color undo{path.r / lawn.r, path.g / lawn.g, path.b / lawn.b, 1.0f};
    const auto w = static_cast<std::uint32_t>(m_look.width);
    for (const std::uint32_t i : m_pathTexels) {
        const engine::Color k = engine::Color::Lerp(engine::Color::White(), undo, m_look.pathShare[i]);
        // Read from the bake, not from the texture, so repeated tints don't multiply up.
        const engine::Color c = m_look.colours[i];
        m_texture->Set(static_cast<int>(i % w), static_cast<int>(i / w),
                       Stored({c.r * k.r, c.g * k.g, c.b * k.b, c.a}));
    }
    // Raised once after all the writes, so a repaint counts as one change.
    ++m_texture->revision;
}

engine::Color PenDecor::GroundShownColour(engine::Vector2 at) const {
    const engine::MeshRenderer* g = ground.Get();
    if (m_texture == nullptr || g == nullptr || g->sharedMaterials().empty()) {
        return engine::Color::White();
    }
    // With min.x at -45 and a texel of 0.25, x = 1.1 falls in column 184. Points beyond the
    // picture take its edge texel, as the ground mesh's clamped UVs do.
    const int x =
        std::clamp(static_cast<int>(std::floor((at.x - m_look.min.x) / m_look.texel)), 0, m_look.width - 1);
    const int y =
        std::clamp(static_cast<int>(std::floor((at.y - m_look.min.y) / m_look.texel)), 0, m_look.height - 1);
    const engine::Color t = m_texture->Get(x, y);
    constexpr float r = PenDecorMeshes::kTexelRange;
    // Reverses Stored before the material's tint is applied.
    const engine::Color v{t.r * r, t.g * r, t.b * r, t.a};
    const engine::Color m = g->sharedMaterials().front()->color;
    return {v.r * m.r, v.g * m.g, v.b * m.b, v.a * m.a};
}

} // namespace game
