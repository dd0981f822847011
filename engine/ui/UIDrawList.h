#pragma once
// UIDrawList — what the interface looks like this frame, for a renderer: every visible graphic in
// draw order (back to front). Graphics whose combined alpha is 0 or that lie wholly outside their
// mask are left out.
#include <vector>

#include "engine/ui/UIDrawItem.h"

namespace engine {

class UIDrawList {
public:
    static std::vector<UIDrawItem> Collect();
};

} // namespace engine
