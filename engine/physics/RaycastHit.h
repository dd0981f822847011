#pragma once
// RaycastHit — where a ray or sweep touched a collider. Valid for the frame it was made in.
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    // Contact point on the collider's surface, world space.
    Vector3 point;
    // Surface normal at the contact, unit length, pointing out of the collider.
    Vector3 normal;
    // How far the ray origin (or the swept sphere's centre) travelled to the contact.
    float distance = 0.0f;
};

} // namespace engine
