#pragma once
// TutorialPointer — the hand of the tutorial's button steps: one of four arrows (the one named by
// its direction) that bobs between a start point and a move point next to a control, easing in
// towards the control over 1 s and springing back over 0.5 s, until it is hidden. It can also
// follow an object of the pen through its UIFollowObject.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialArrows.h"
#include "game/tutorial/UIFollowObject.h"

namespace game {

class TutorialPointer : public TutorialArrows {
public:
    // Seconds of the move towards the control and of the way back.
    static constexpr float kMoveSeconds = 1.0f;
    static constexpr float kMoveBackSeconds = 0.5f;

    engine::Ref<engine::RectTransform> rect;
    engine::Ref<UIFollowObject> pointerFollowObject;
    engine::Vector2 startPoint;
    engine::Vector2 movePoint;

    // Puts the pointer on the anchors of a control at startPoint and starts bobbing to movePoint.
    void Show(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 start,
              engine::Vector2 move, Direction direction);
    // Keeps the pointer over a pen object (plus offset) instead of bobbing.
    void Follow(engine::GameObject* target, engine::Vector3 offset, Direction direction);
    // Stops where it is (the animation is not completed) and hides.
    void Hide();
    // The two halves of the bob; each starts the other when done.
    void Move();
    void MoveBack();
};

} // namespace game
