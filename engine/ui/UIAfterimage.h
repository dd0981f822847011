#pragma once
// UIAfterimage — a closed window's last look, drawn for a moment after the window itself has gone:
// its images and texts fade out, those of one part (a card) shrinking toward a point as they do,
// on unscaled time. It is only drawn: nothing can tap it, nothing waits for it, and the window is
// closed for every other purpose the moment it closes. Interface models are drawn from their
// renderers while those exist. Engine singleton, main thread.
#include <cstddef>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {

class GameObject;

class UIAfterimage {
public:
    // Shows `items` (as UIDrawList gives them) for `seconds`: all fade to nothing, and those of
    // objects under `shrinking` (when set) scale toward `centre` (screen pixels) down to `endScale`.
    static void Start(std::vector<UIDrawItem> items, const GameObject* shrinking, Vector2 centre,
                      float seconds, float endScale);
    // Adds this frame's look of every afterimage still showing, each over what shares its canvas
    // order; drops the ones that are done.
    static void AppendTo(std::vector<UIDrawItem>& items);
    // Afterimages still showing.
    static std::size_t Count();
    // Afterimages kept in memory, showing or done but not yet dropped: at most those started
    // within the last few seconds, drawn or not.
    static std::size_t Held();
    static void Clear();
};

} // namespace engine
