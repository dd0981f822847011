#pragma once
// PetTemplates — the pet model templates the pen and the interface instantiate by path
// ("Models/Cat"). Each is built from its description under assets/Models (so a designer changes a
// pet without code), scaled to the pen, tagged "Animal" on the "Animal" layer, with a capsule
// collider around the model, a root renderer holding the look and shadow materials (PetLook
// carries them to the parts), and an animator whose procedural clips move the named parts for
// every state the pets play. Parts a model lacks are left out of the clips.
#include <string>

#include "engine/core/Prefab.h"

namespace game {

class PetTemplates {
public:
    PetTemplates() = delete;

    // World size of one model unit: a pet stands about this wide, well inside the merge sweep's
    // radius, so two fit side by side.
    static constexpr float kPetScale = 3.2f;
    // Highest top of a pet's collider, world units: the drop test sweeps a sphere of radius 3 down
    // from 10 units above a pet, and a collider already inside that sphere at the start is missed.
    static constexpr float kColliderTop = 6.5f;
    // Name of the scaled object under the template root that holds the model's parts.
    static constexpr const char* kModelName = "Model";

    enum class Kind {
        Pet,       // carries an AnimalComponent
        Goldfish,  // no component (the pen's goldfish factory adds it), plus a "SpawnPoint" child
        Interface, // an AnimalComponent, but no shadow
    };

    // Registers a template for every model and modelOnUI path of the pet list and the goldfish.
    // Running it again rebuilds the same templates (a changed description is read after
    // ModelBuilder::ClearCache).
    static void RegisterAll();

    // The template of one model path.
    static engine::Prefab Make(const std::string& path, Kind kind);
};

} // namespace game
