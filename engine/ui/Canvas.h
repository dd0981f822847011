#pragma once
// Canvas — root of an interface tree. A root canvas covers the screen: its rectangle is the screen
// size divided by the scale factor (from a CanvasScaler on the same object, else scaleFactor), its
// pivot sits at the screen centre and its scale is the scale factor, so canvas world space is
// screen pixels with the origin at the bottom left. Both render modes lay out the same way; a
// ScreenSpaceCamera canvas only names the camera (worldCamera) that a renderer draws it with.
//
// Front-to-back order of canvases: overlay canvases before camera canvases, then the later
// sorting layer (SortingLayer order), then the higher sortingOrder, then the one later in the
// hierarchy. A nested canvas with overrideSorting sorts on its own; without it, it draws as part
// of its parent canvas.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {

class CanvasScaler;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    void Awake() override;

    RenderMode renderMode() const;
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    // The camera of a ScreenSpaceCamera canvas; opaque here, for the renderer.
    const Ref<Object>& worldCamera() const { return m_worldCamera; }
    void SetWorldCamera(Ref<Object> camera) { m_worldCamera = camera; }

    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    // An unknown layer logs a warning and sorts as "Default".
    void SetSortingLayerName(std::string name);
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool on) { m_overrideSorting = on; }

    // Scale factor used when the canvas has no enabled CanvasScaler.
    void SetScaleFactor(float factor) { m_scaleFactor = factor > 0.0f ? factor : 1.0f; }
    // Screen pixels per canvas unit (of the root canvas).
    float scaleFactor() const;

    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting this one uses: itself when root or overriding, else its parent's.
    const Canvas* sortingCanvas() const;
    // Sorting layer position (SortingLayer::Value) of sortingCanvas().
    int sortingLayerValue() const;
    // Size of the root canvas rectangle in canvas units (screen size / scale factor).
    Vector2 canvasSize() const;

    // Puts a root canvas's transform over the screen; called by layout.
    void ApplyRootTransform();

private:
    Canvas* parentCanvas() const;

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Object> m_worldCamera;
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    float m_scaleFactor = 1.0f;
};

} // namespace engine
