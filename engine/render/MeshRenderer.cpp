/*
 * Holds a renderer's material list and swaps shared materials for private copies the first time a
 * caller asks for changeable ones.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    // The new list counts as shared, so the next material() call copies it afresh.
    m_instanced = false;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterials({std::move(material)});
}

void MeshRenderer::Instance() {
    if (m_instanced) {
        return;
    }
    for (auto& m : m_materials) {
        // An empty slot becomes a default material, so material() can dereference it.
        m = std::make_shared<Material>(m ? *m : Material());
    }
    m_instanced = true;
}

Material& MeshRenderer::material() {
    if (m_materials.empty()) {
        m_materials.push_back(std::make_shared<Material>());
    }
    Instance();
    return *m_materials.front();
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    Instance();
    return m_materials;
}

} // namespace engine
