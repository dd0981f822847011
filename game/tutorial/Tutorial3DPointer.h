#pragma once
// Tutorial3DPointer — the pointer of the guided merge: an interface element that travels back and
// forth between the screen positions of two pets, showing the drag from the first onto the
// second (speed1 on the way there, speed2 on the way back, canvas units per second). It never
// overshoots and turns round once it is within 0.1 of its goal.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialArrows.h"

namespace game {

class Tutorial3DPointer : public TutorialArrows {
public:
    // Distance to the goal below which the pointer turns round.
    static constexpr float kArriveDistance = 0.1f;
    // Offset every caller adds to the targets' travel positions.
    static constexpr engine::Vector3 kTargetOffset{0.0f, 0.5f, 0.0f};

    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::GameObject> target1;
    engine::Ref<engine::GameObject> target2;
    bool isMoving = false;
    // Heading for target2.
    bool isTarget2 = true;
    float speed1 = 500.0f;
    float speed2 = 1500.0f;

    void OnDisable() override;
    void LateUpdate() override;

    // Starts travelling from first to second.
    void Show(engine::GameObject* first, engine::GameObject* second, Direction direction);
    void Hide();
    // Where the pointer stands for a target: the target's screen point on the pointer's plane,
    // plus offset (the offset alone when the target cannot be placed).
    engine::Vector3 GetPosition(const engine::GameObject* target, engine::Vector3 offset);

private:
    void FindCameras(const engine::GameObject* target);

    engine::Ref<engine::Camera> m_targetCam;
    // Canvases are laid out in screen pixels; kept for renderers that draw the overlay through one.
    engine::Ref<engine::Camera> m_thisCam;
};

} // namespace game
