/*
 * Runs the bob as two tweens whose completion callbacks start each other, so the motion has no end
 * of its own and lasts until the tweens on the pointer's object are killed. Show kills them to
 * start over, and Hide kills them before switching the object off. Follow leaves the position to
 * the follower component instead.
 */
#include "game/tutorial/TutorialPointer.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace game {

void TutorialPointer::Show(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 start,
                           engine::Vector2 move, Direction direction) {
    // A playing follower would keep rewriting the position after each frame's updates and fight
    // the bob.
    if (UIFollowObject* follow = pointerFollowObject.Get()) {
        follow->Stop();
    }
    // A pointer shown again while bobbing starts over from the new start point.
    engine::Tweens::KillTweensOf(&rect->gameObject());
    startPoint = start;
    movePoint = move;
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(startPoint);
    SelectArrow(direction);
    gameObject().SetActive(true);
    Move();
}

void TutorialPointer::Move() {
    // The callback checks this Ref, so a tween that ends after the pointer is destroyed does
    // nothing.
    engine::Ref<TutorialPointer> self(this);
    engine::UITweens::DoAnchorPos(*rect, movePoint, kMoveSeconds)
        .SetEase(engine::Ease::InCubic)
        .SetSnapping(true)
        .OnComplete([self] {
            if (TutorialPointer* pointer = self.Get()) {
                pointer->MoveBack();
            }
        });
}

void TutorialPointer::MoveBack() {
    engine::Ref<TutorialPointer> self(this);
    engine::UITweens::DoAnchorPos(*rect, startPoint, kMoveBackSeconds)
        .SetEase(engine::Ease::OutCirc)
        .SetSnapping(true)
        .OnComplete([self] {
            if (TutorialPointer* pointer = self.Get()) {
                pointer->Move();
            }
        });
}

void TutorialPointer::Follow(engine::GameObject* target, engine::Vector3 offset, Direction direction) {
    SelectArrow(direction);
    gameObject().SetActive(true);
    if (UIFollowObject* follow = pointerFollowObject.Get()) {
        follow->SetTarget(target, offset, false);
        follow->Play();
    }
}

void TutorialPointer::Hide() {
    engine::Tweens::KillTweensOf(&rect->gameObject());
    gameObject().SetActive(false);
}

} // namespace game
