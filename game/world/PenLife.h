#pragma once
// PenLife — the pen's ambient life: butterflies that wander round the fence and over the side
// lawns, tall grass that sways in a wind running across the pen, and rings that spread over the
// ponds' water. Each is a lone object on a shared mesh (the renderer draws all of a kind in one
// instanced call), moved by this one component from the clock, so the cost stays the same
// however many pets walk the pen. Nothing here draws from the game's random source or touches
// the pets; placements come from the decor's build (its area, ponds and view).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/world/PenDecor.h"

namespace game {

class PenLife : public engine::Component {
public:
    static constexpr int kButterflies = 5;
    static constexpr int kGrassClumps = 14;
    static constexpr int kRipplesPerPond = 2;
    // Seconds one ring takes to spread over its pond.
    static constexpr float kRippleSeconds = 2.6f;

    engine::Ref<PenDecor> decor;

    // Made under `under` (the ground), laid out from `decor` whenever it builds again.
    static PenLife* Create(engine::Transform* under, PenDecor* decor);

    void LateUpdate() override;

    // What was laid out: the objects each kind moves.
    const std::vector<engine::Ref<engine::GameObject>>& butterflies() const { return m_butterflies; }
    const std::vector<engine::Ref<engine::GameObject>>& grass() const { return m_grass; }
    const std::vector<engine::Ref<engine::GameObject>>& ripples() const { return m_ripples; }

    // Where butterfly `index` flies at `time` seconds round `centre` (its loop's middle): a
    // looping figure, never below `kFlightFloor`.
    static engine::Vector3 FlightAt(int index, double time, engine::Vector2 centre);
    static constexpr float kFlightFloor = 1.6f;

private:
    struct Ripple {
        engine::Vector2 at;
        engine::Vector2 radii;
        float phase = 0.0f;
    };

    void Layout();
    void Animate(double time);
    engine::GameObject* Make(const char* name, const std::shared_ptr<const engine::Mesh>& mesh,
                             engine::Color colour);

    int m_laidFor = -1;
    std::shared_ptr<const engine::Mesh> m_butterflyMesh;
    std::shared_ptr<const engine::Mesh> m_grassMesh;
    std::shared_ptr<const engine::Mesh> m_rippleMesh;
    std::vector<engine::Ref<engine::GameObject>> m_butterflies;
    std::vector<engine::Vector2> m_flightCentres;
    std::vector<engine::Ref<engine::GameObject>> m_grass;
    std::vector<engine::Ref<engine::GameObject>> m_ripples;
    std::vector<Ripple> m_rippleSpots;
};

} // namespace game
