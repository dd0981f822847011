/*
 * Finds the main light, the first enabled one, and the direction it shines in.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Vector3 Light::direction() const {
    return transform().forward().Normalized();
}

Light* Light::Main() {
    for (Light* l : World::Get().FindObjectsOfType<Light>()) {
        if (l->enabled()) {
            return l;
        }
    }
    return nullptr;
}

Vector3 Light::MainDirection() {
    if (const Light* l = Main()) {
        return l->direction();
    }
    // The literal is about 1.14 long, so it has to be normalised.
    return Vector3(-0.3f, -1.0f, 0.45f).Normalized();
}

} // namespace engine
