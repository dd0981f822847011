/*
 * Ensures a graphic has the RectTransform that layout needs, and looks up its canvas on each call
 * so re-parenting needs no notice.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // A disabled canvas is passed over for an enabled one higher up.
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->enabled()) {
            return c;
        }
    }
    return nullptr;
}

} // namespace engine
