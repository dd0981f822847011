/*
 * Builds the objects that interface tests need and drives the world in fixed frames. MakeRect is
 * the base for elements: the image builders add an Image to its rectangle, and MakeButton adds a
 * Button to such an image. The objects live in the global world, so a returned pointer is good
 * until the object is destroyed or the world is reset.
 */
#pragma once
// Small builders for interface tests: a world with canvases, images and buttons.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"

namespace uitest {

inline engine::Canvas* MakeCanvas(const std::string& name, const std::string& layer = "Default",
                                  int order = 0, bool raycaster = true) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::RectTransform>();
    auto* canvas = o->AddComponent<engine::Canvas>();
    o->AddComponent<engine::CanvasScaler>();
    if (raycaster) {
        o->AddComponent<engine::GraphicRaycaster>();
    }
    canvas->SetSortingLayerName(layer);
    canvas->SetSortingOrder(order);
    return canvas;
}

// An element under `parent` placed by anchors (both at `anchor`), pivot 0.5, position and size.
inline engine::RectTransform* MakeRect(const std::string& name, engine::Component* parent,
                                       engine::Vector2 position, engine::Vector2 size,
                                       engine::Vector2 anchor = {0.5f, 0.5f}) {
    // `parent` is dereferenced, so it must not be null; a tree starts from MakeCanvas.
    engine::GameObject* o = engine::GameObject::Create(name, &parent->transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    // With both anchors at one point, the size delta is the element's full size and the position
    // counts from that point.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

inline engine::Image* MakeImage(const std::string& name, engine::Component* parent, engine::Vector2 position,
                                engine::Vector2 size) {
    return MakeRect(name, parent, position, size)->gameObject().AddComponent<engine::Image>();
}

inline engine::Image* MakeFullImage(const std::string& name, engine::Component* parent) {
    auto* rt = MakeRect(name, parent, {}, {});
    rt->StretchToParent();
    return rt->gameObject().AddComponent<engine::Image>();
}

inline engine::Button* MakeButton(const std::string& name, engine::Component* parent,
                                  engine::Vector2 position, engine::Vector2 size, int* clicks) {
    engine::Image* image = MakeImage(name, parent, position, size);
    auto* button = image->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    // `clicks` is kept as a plain pointer, so the counter must outlive the button's use.
    button->onClick.Subscribe([clicks] { ++*clicks; });
    return button;
}

inline void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        // The step length is fixed, so 6 frames are 0.1 s however fast the test runs.
        engine::World::Get().Step(1.0f / 60.0f);
    }
}

// Press and release at one point, a frame each.
inline void Tap(engine::Vector2 p) {
    engine::Input::QueuePointerDown(0, p);
    // This step lets the press be handled in its own frame before the release is queued.
    Step();
    engine::Input::QueuePointerUp(0, p);
    Step();
}

} // namespace uitest
