#pragma once
// PetLook — lets a pet built from many part renderers be dressed through one renderer, the way the
// pen and the interface expect: the root's renderer holds the model's look material and its shadow
// material, and whatever is set there (the look alone for the interface, a grey look for locked
// kinds, the goldfish's laying look) is carried over to every part before the frame is drawn.
// The root renderer itself has no mesh and draws nothing.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class PetLook : public engine::Component {
public:
    // The root renderer that stands for the whole model; set in the template.
    engine::Ref<engine::MeshRenderer> look;

    void Awake() override;
    void LateUpdate() override;

    // Carries the root renderer's materials over to the parts now (LateUpdate does it when they change).
    void Sync();

private:
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<engine::Material> own; // the part's colour as built
        bool castsShadow = false;
    };

    // The part's material under a substitute look (grey, the goldfish's gold), made once per look.
    const std::shared_ptr<engine::Material>& Derived(const std::shared_ptr<engine::Material>& look,
                                                     std::size_t part);

    std::vector<Part> m_parts;
    std::shared_ptr<engine::Material> m_texture;
    std::vector<std::shared_ptr<engine::Material>> m_applied;
    bool m_appliedShadowFlag = true;
    std::map<std::shared_ptr<engine::Material>, std::vector<std::shared_ptr<engine::Material>>> m_derived;
};

} // namespace game
