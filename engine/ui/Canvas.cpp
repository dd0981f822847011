/*
 * Answers a canvas's questions by walking up the hierarchy on each call, so re-parenting takes
 * effect at once with no cache to refresh. Render mode, scale and size come from the root canvas;
 * sorting comes from the nearest canvas that overrides it, or the root if none does.
 * ApplyRootTransform turns the scale factor and screen size into the root's transform.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"

namespace engine {

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
    EventSystem::Get(); // a canvas without pointer dispatch would be dead to touches
    if (isRootCanvas()) {
        ApplyRootTransform();
    }
}

Canvas* Canvas::parentCanvas() const {
    Transform* parent = transform().parent();
    return parent != nullptr ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) {
        c = p;
    }
    return const_cast<Canvas*>(c);
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Sorting order and layer set on a nested canvas have no effect until it overrides sorting,
    // because the walk passes it by.
    while (!c->m_overrideSorting) {
        Canvas* p = c->parentCanvas();
        if (p == nullptr) {
            break;
        }
        c = p;
    }
    return c;
}

int Canvas::sortingLayerValue() const {
    return SortingLayer::Value(sortingCanvas()->m_sortingLayerName);
}

Canvas::RenderMode Canvas::renderMode() const {
    return rootCanvas()->m_renderMode;
}

void Canvas::SetSortingLayerName(std::string name) {
    if (!SortingLayer::Exists(name)) {
        Log::Warning("Canvas '" + this->name() + "': unknown sorting layer '" + name +
                     "', sorting as Default");
    }
    // The name is stored even when unknown, and sortingLayerValue() looks it up afresh on each
    // call.
    m_sortingLayerName = std::move(name);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Only a scaler on the root counts; one on a nested canvas is never consulted here.
    if (const auto* scaler = root->GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
        return scaler->ComputeScaleFactor(Screen::width(), Screen::height());
    }
    return root->m_scaleFactor;
}

Vector2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::ApplyRootTransform() {
    if (!isRootCanvas()) {
        return;
    }
    const float s = scaleFactor();
    Transform& t = transform();
    Vector3 parentScale = t.parent() != nullptr ? t.parent()->lossyScale() : Vector3::One();
    // A parent scaled to zero on an axis would give an infinite local scale, so the factor is then
    // used undivided.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    // Cancels the scale inherited from plain parents: factor 3 under a parent scaled by 2 gives
    // local 1.5, hence 3 in world space.
    t.SetLocalScale({div(s, parentScale.x), div(s, parentScale.y), div(s, parentScale.z)});
    t.SetRotation(Quaternion::Identity());
    t.SetPosition(
        {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f});
}

} // namespace engine
