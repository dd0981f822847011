#pragma once
// PenDecor — the pen as a place: a textured ground, a fence around the walkable rectangle, props
// outside it, tinted by the screen's background colour. It follows the registry's spawn rectangle
// and the camera's zoom (the rectangle grows with the view), rebuilding the ground and props when
// they change, and eases the tint to a new background colour so a new kind changes the pen's mood.
// The ground is one picture baked at each rebuild (lawn, path and the standing props' shadows)
// on a few quads. Its material carries the lawn's tint; the path's texels undo most of it, so the
// path keeps its earth colour (recoloured only while a tint changes).
// Three draws in all: ground, props, and the small props.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnTexture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/world/PenDecorMeshes.h"

namespace game {

class TumbleAnimalSystem;

class PenDecor : public engine::Component {
public:
    // Seconds the tint takes to reach a new background colour (unscaled: it also runs while paused).
    static constexpr float kTintSeconds = 0.8f;
    // The rectangle used before the registry has set one (the reference screen's menu area).
    static constexpr PenDecorMeshes::Area kDefaultArea{{-7.0f, -18.0f}, {7.0f, 20.0f}};

    // Background colour and zoom come from here.
    engine::Ref<engine::Camera> camera;
    // The walkable rectangle comes from here; without one, `fixedArea`.
    engine::Ref<TumbleAnimalSystem> registry;
    PenDecorMeshes::Area fixedArea = kDefaultArea;
    engine::Ref<engine::MeshRenderer> ground;
    engine::Ref<engine::MeshRenderer> props;
    engine::Ref<engine::MeshRenderer> smallProps;

    // Makes the props object (under `under`) and puts the ground mesh on `groundRenderer`.
    static PenDecor* Create(engine::MeshRenderer& groundRenderer, engine::Transform* under,
                            engine::Camera* camera, TumbleAnimalSystem* registry);

    void Start() override;
    void LateUpdate() override;

    // The walkable rectangle at the camera's present zoom.
    PenDecorMeshes::Area CurrentArea() const;
    // Whether the pen is built fine for the pixels a unit spans now (see PenDecorMeshes).
    bool WantsFine() const;
    bool builtFine() const { return m_builtFine; }
    // How far the view reaches either side of the pen's middle, in whole steps of kViewStep
    // units (so a window resized by a few pixels builds nothing again); 0 without a camera.
    float ViewHalfWidth() const;
    static constexpr float kViewStep = 4.0f;
    float builtViewHalfWidth() const { return m_builtView; }
    // The ponds of the last build, and how many builds there have been (a change of either lays
    // the water's life out again).
    const std::vector<PenDecorMeshes::Pond>& ponds() const { return m_ponds; }
    int builds() const { return m_builds; }
    // The rectangle the meshes were last built for.
    const PenDecorMeshes::Area& builtArea() const { return m_built; }
    // The background colour the tint shows now (between two colours while it eases).
    engine::Color shownBackground() const { return m_shown; }
    // The colour the ground shows at world (x, z): its picture's texel times the material's tint.
    engine::Color GroundShownColour(engine::Vector2 at) const;
    // The ground's baked look and the texture drawn from it.
    const PenDecorMeshes::GroundLook& groundLook() const { return m_look; }
    const std::shared_ptr<engine::DrawnTexture>& groundTexture() const { return m_texture; }
    // Colour and strength of the standing props' shadows baked into the ground.
    static constexpr engine::Color kPropShadow{0.1f, 0.14f, 0.2f, 0.22f};

private:
    void Rebuild(const PenDecorMeshes::Area& area);
    void ApplyTint(engine::Color background);
    void TintPath(engine::Color background);

    PenDecorMeshes::Area m_built{};
    bool m_hasBuilt = false;
    engine::Color m_shown;
    engine::Color m_target;
    bool m_hasTint = false;
    engine::Tween m_tint;
    engine::Vector3 m_builtLight;
    bool m_builtFine = false;
    float m_builtView = 0.0f;
    std::vector<PenDecorMeshes::Pond> m_ponds;
    int m_builds = 0;
    PenDecorMeshes::GroundLook m_look;
    std::shared_ptr<engine::DrawnTexture> m_texture;
    // Texels the path covers: where the tint must be undone.
    std::vector<std::uint32_t> m_pathTexels;
};

} // namespace game
