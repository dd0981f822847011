/*
 * Sets up materials and looks up their named float parameters.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(ShaderKind kind, Color c) : shader(kind), color(c) {
    if (kind == ShaderKind::PlanarShadow) {
        // Queue 2500 draws the shadow after opaque geometry and before transparents.
        renderQueue = QueueShadow;
        SetFloat("planeHeight", 0.0f);
    }
}

float Material::GetFloat(const std::string& key, float fallback) const {
    auto it = m_floats.find(key);
    return it != m_floats.end() ? it->second : fallback;
}

} // namespace engine
