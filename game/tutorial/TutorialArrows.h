#pragma once
// TutorialArrows — the four arrows a tutorial pointer carries, one per direction, of which it shows
// the one that points the way it is told. The base of the hand (TutorialPointer) and of the merge
// pointer (Tutorial3DPointer).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class TutorialArrows : public engine::Component {
public:
    enum class Direction : int { Up = 0, Down = 1, Left = 2, Right = 3 };

    engine::Ref<engine::GameObject> objectUp;
    engine::Ref<engine::GameObject> objectDown;
    engine::Ref<engine::GameObject> objectLeft;
    engine::Ref<engine::GameObject> objectRight;

    // The arrow shown for a direction (none when it was never given).
    engine::GameObject* Arrow(Direction direction) const;

protected:
    // Shows the arrow of that direction and hides the other three.
    void SelectArrow(Direction direction);
};

} // namespace game
