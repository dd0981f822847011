/*
 * Turns a direction into one of four arrow objects and shows that one alone by switching each
 * arrow's active state.
 */
#include "game/tutorial/TutorialArrows.h"

namespace game {

engine::GameObject* TutorialArrows::Arrow(Direction direction) const {
    switch (direction) {
    case Direction::Up:
        return objectUp.Get();
    case Direction::Down:
        return objectDown.Get();
    case Direction::Left:
        return objectLeft.Get();
    case Direction::Right:
        return objectRight.Get();
    }
    return nullptr;
}

void TutorialArrows::SelectArrow(Direction direction) {
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        // An arrow that was never assigned is skipped, so a partial set still works.
        if (engine::GameObject* arrow = Arrow(d)) {
            arrow->SetActive(d == direction);
        }
    }
}

} // namespace game
