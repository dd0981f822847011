#pragma once
// Material — how a mesh is shaded: the shader kind, a base colour, an optional texture and
// named float parameters (the planar shadow reads "planeHeight").
#include <map>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/DrawnTexture.h"

namespace engine {

enum class ShaderKind {
    Toon,         // soft two-tone diffuse, a rim light and a touch of ambient
    Unlit,        // base colour (× texture × vertex colour), no lighting
    PlanarShadow, // the model flattened onto y = planeHeight along the light, in shadowColor
    Grey,         // Toon with the colour washed to grey (locked pet kinds)
};

class Material {
public:
    // Render queues: lower draws first. Opaque below Transparent; shadows between them.
    static constexpr int QueueGeometry = 2000;
    static constexpr int QueueShadow = 2500;
    static constexpr int QueueTransparent = 3000;

    Material() = default;
    explicit Material(ShaderKind kind, Color color = Color::White());

    std::string name;
    ShaderKind shader = ShaderKind::Toon;
    Color color = Color::White();
    std::string texture; // resource path of an image; empty: none
    // Pixels made in memory, drawn instead of `texture` when set (clamped at its edges).
    std::shared_ptr<const DrawnTexture> drawnTexture;
    int renderQueue = QueueGeometry;
    Color shadowColor = Color(0.1f, 0.12f, 0.2f, 0.35f); // PlanarShadow only; alpha is its strength
    Color rimColor = Color(1.0f, 1.0f, 1.0f, 0.35f);     // Toon and Grey; alpha is its strength

    void SetFloat(const std::string& key, float value) { m_floats[key] = value; }
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool HasFloat(const std::string& key) const { return m_floats.count(key) != 0; }

    // Ground height of a PlanarShadow material ("planeHeight").
    float planeHeight() const { return GetFloat("planeHeight"); }
    bool IsTransparent() const { return renderQueue >= QueueTransparent; }

private:
    std::map<std::string, float> m_floats;
};

} // namespace engine
