#pragma once
// PenFreeArea — the largest-looking rectangle of the screen left when the interface's boxes are
// cut away: each box, widest first, takes away the side of the rectangle that loses the least
// (a top bar takes the top, a button column on an edge that edge's strip). Pixels, origin
// bottom-left. Kept to one rectangle so that a pet walking in a straight line between two
// points of it never passes under the interface.
#include <vector>

#include "engine/ui/Rect.h"

namespace game {

class PenFreeArea {
public:
    static engine::Rect Carve(engine::Rect screen, std::vector<engine::Rect> boxes);
};

} // namespace game
