#pragma once
// PenDecor — the pen as a place: a textured ground, a fence around the walkable rectangle, props
// outside it, tinted by the screen's background colour. It follows the registry's spawn rectangle
// and the camera's zoom (the rectangle grows with the view), rebuilding the ground and props when
// they change, and eases the tint to a new background colour so a new kind changes the pen's mood.
// The ground's material carries the lawn's tint; the path's vertices undo most of it, so the path
// keeps its earth colour (they are recoloured only while a tint changes; once the ground is on the
// GPU alone, that means making it again).
// Four draws in all: ground, props, the props' planar shadow, and the small props (no shadow).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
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
    // The rectangle the meshes were last built for.
    const PenDecorMeshes::Area& builtArea() const { return m_built; }
    // The background colour the tint shows now (between two colours while it eases).
    engine::Color shownBackground() const { return m_shown; }
    // The colour the ground shows at vertex i: its own colour times the material's and its tint.
    engine::Color GroundShownColour(std::size_t vertex) const;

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
    // The ground mesh drawn now, and each path vertex with its share of earth and its own colour
    // (the ground's arrays go once on the GPU; these stay to recolour the path).
    struct PathVertex {
        std::uint32_t index = 0;
        float share = 0.0f;
        engine::Color colour;
    };
    std::shared_ptr<engine::Mesh> m_ground;
    std::vector<PathVertex> m_pathVertices;
};

} // namespace game
