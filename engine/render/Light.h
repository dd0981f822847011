#pragma once
// Light — a directional light shining along its transform's forward.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;

    // Unit direction the light travels in.
    Vector3 direction() const;

    // The first enabled, active light, or nullptr.
    static Light* Main();
    // Where the main light shines, or a default from above and in front when there is none.
    static Vector3 MainDirection();
};

} // namespace engine
