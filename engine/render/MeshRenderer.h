#pragma once
// MeshRenderer — draws a mesh once per material. Materials are shared until material() or
// materials() is asked for, which gives this renderer its own copies (so one pet's shadow
// height or colour can change without touching the others).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MergedModel;

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    // False leaves out the PlanarShadow materials of this renderer (a lifted pet, say).
    bool castsShadow = true;
    // Set when this renderer is part `mergedPart` of a merged model, which draws its mesh
    // together with the model's other parts (as long as `mesh` is the one it merged).
    Ref<MergedModel> mergedModel;
    int mergedPart = -1;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The first material, or nullptr when there is none.
    const Material* sharedMaterial() const {
        return m_materials.empty() ? nullptr : m_materials.front().get();
    }

    // This renderer's own copy of the first material (one is made when there is none).
    Material& material();
    // This renderer's own copies of every material.
    std::vector<std::shared_ptr<Material>>& materials();
    bool HasInstancedMaterials() const { return m_instanced; }

private:
    void Instance();

    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_instanced = false;
};

} // namespace engine
