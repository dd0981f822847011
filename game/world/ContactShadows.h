#pragma once
// ContactShadows — a soft dark patch on the ground under every pet, so pets sit on the lawn
// instead of floating over it. All patches are one mesh rebuilt each frame (one draw for the
// whole pen, however many pets). A pet lifted off the ground (dragged, spinning, jumping) casts a
// smaller, fainter patch. A pet small on screen (the pen camera's pixels a unit times its size)
// gets a larger, darker blob instead of its planar shadow: at that size the silhouette shows
// little and costs a second drawing of every triangle.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace game {

class ContactShadows : public engine::Component {
public:
    // Whose direct children get a patch: those that carry a collider (pets do; effects do not).
    engine::Ref<engine::GameObject> parent;
    // Patch radius per unit of the pet's collider radius.
    float radiusScale = 1.4f;
    // Radius for a child whose collider is not a capsule or sphere.
    float defaultRadius = 1.2f;
    // Darkness at the middle of a patch (0..1).
    float strength = 0.45f;
    // Height of a pet at which its patch has faded away.
    float fadeHeight = 5.0f;
    // The pen's camera (orthographic); without one every pet keeps its planar shadow.
    engine::Ref<engine::Camera> camera;
    // A pet whose collider spans fewer pixels across than this gets the blob.
    float planarFromPixels = 28.0f;
    // A crowd: while more than crowdFrom pets would take the planar shadow, those spanning less
    // than crowdShare of the screen's height take the blob too (a share, not pixels: a phone's
    // many pixels show a pet no larger). Their silhouettes run into one another there, and each
    // costs a second drawing of its pet. The crowd ends below crowdEnds pets (no flicker as one
    // pet comes and goes).
    int crowdFrom = 24;
    int crowdEnds = 20;
    float crowdShare = 0.06f;
    // The blob against the patch: its radius and its darkness.
    float blobScale = 1.05f;
    float blobStrength = 0.55f;

    // Makes the object with its renderer under `under` (none: at the root).
    static ContactShadows* Create(engine::GameObject& pets, engine::Transform* under = nullptr);

    void Awake() override;
    void LateUpdate() override;

    // Patches drawn this frame, and how many of them are blobs.
    int patchCount() const { return m_patches; }
    int blobCount() const { return m_blobs; }
    bool crowded() const { return m_crowded; }
    const engine::Mesh& mesh() const { return *m_mesh; }

private:
    void AddPatch(engine::Vector3 foot, float radius, float alpha);

    std::shared_ptr<engine::Mesh> m_mesh = std::make_shared<engine::Mesh>();
    int m_patches = 0;
    int m_blobs = 0;
    bool m_crowded = false;
    struct Standing {
        engine::Transform* pet;
        float radius;
    };
    std::vector<Standing> m_standing; // this frame's pets with a patch (kept: no allocation a frame)
};

} // namespace game
