#include "app/PetPressPoint.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"

namespace app {
namespace {

// Heights above a pet's feet a press aims at, in its own units, low first: small pets are about one
// unit tall, the pen's models a few. The pick ray confirms each one hits the pet.
constexpr float kAimHeights[] = {0.5f, 0.3f, 0.8f, 1.2f, 2.0f, 3.0f, 0.1f};

} // namespace

bool PetPressPoint::OnScreen(engine::Vector2 p) {
    return p.x >= kEdge && p.y >= kEdge && p.x <= static_cast<float>(engine::Screen::width()) - kEdge &&
           p.y <= static_cast<float>(engine::Screen::height()) - kEdge;
}

std::optional<engine::Vector2> PetPressPoint::Find(game::AnimalComponent& pet, const engine::Camera& camera,
                                                   bool tutorialMergeStep) {
    const engine::Vector3 base = pet.transform().position();
    const float scale = std::max(pet.transform().lossyScale().y, 0.01f);
    for (const float height : kAimHeights) {
        const engine::Vector3 s =
            camera.WorldToScreenPoint(base + engine::Vector3{0.0f, height * scale, 0.0f});
        const engine::Vector2 p{s.x, s.y};
        if (s.z <= 0.0f || !OnScreen(p)) {
            continue;
        }
        // A press over the interface never reaches the pen.
        if (!engine::EventSystem::Get().RaycastAll(p).empty() && !tutorialMergeStep) {
            continue;
        }
        const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(camera.ScreenPointToRay(p));
        if (hit && hit->gameObject == &pet.gameObject()) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace app
