#pragma once
// ModelDescription — a cartoon model made of primitives, read from a small text format
// (docs/model-format.md): one `part` line per named piece, each placed relative to its parent.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

struct ModelPart {
    std::string name;
    std::string primitive;          // a MeshCache primitive ("Sphere"), or "Empty" for a pivot
    std::string parent;             // empty: the model's root
    Vector3 position;               // local, relative to the parent part
    Vector3 rotation;               // local Euler angles, degrees
    Vector3 scale = Vector3::One(); // local
    Color color = Color::White();
    ShaderKind shader = ShaderKind::Toon;
    std::string texture;
    bool castsShadow = true;
};

struct ModelParseResult;

struct ModelDescription {
    std::string name;
    std::vector<ModelPart> parts;      // parents come before their children
    std::optional<float> shadowHeight; // set: every shadow-casting part gets a planar shadow here
    Color shadowColor = Material().shadowColor;

    const ModelPart* Find(const std::string& partName) const;

    // Limits past which a description is refused: a model is a handful of parts, and each level
    // of parents is one more level of transform updates.
    static constexpr std::size_t kMaxParts = 1000;
    static constexpr int kMaxNesting = 32;
    static constexpr float kMaxScale = 100.0f;

    // Parses the text; `fallbackName` names a model without a `model` line.
    static ModelParseResult Parse(const std::string& text, const std::string& fallbackName = "Model");
};

struct ModelParseResult {
    std::optional<ModelDescription> model; // nothing when there were errors
    std::vector<std::string> errors;       // "line N: what is wrong"
};

} // namespace engine
