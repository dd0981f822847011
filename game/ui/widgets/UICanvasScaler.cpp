/*
 * Turns the screen size and safe area into margins in design units, then uses them to place the
 * first child and choose the scaler's reference resolution. Awake looks up the scaler and the
 * child before it calls Setup, which needs both. Setup stores the ratios and margins that
 * ApplyScale reads, so ApplyScale has no meaningful input before it. After that, Update calls
 * ApplyScale again only when the wanted mode differs from the applied one.
 */
#include "game/ui/widgets/UICanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void UICanvasScaler::Awake() {
    m_scaler = GetComponent<engine::CanvasScaler>();
    if (transform().childCount() > 0) {
        childRectTransform = transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
    }
    Setup(FromScreen(engine::Screen::orientation()), engine::Screen::width(), engine::Screen::height(),
          engine::Screen::safeArea());
}

void UICanvasScaler::Update() {
    // useScaling is the mode asked for and isScaled the mode last applied; ApplyScale looks only
    // at isScaled, so it is updated first.
    if (useScaling != isScaled) {
        isScaled = useScaling;
        ApplyScale();
    }
}

// The other three orientations never come from here; they reach the margin table only when a
// caller passes them directly.
UICanvasScaler::Orientation UICanvasScaler::FromScreen(engine::ScreenOrientation orientation) {
    return orientation == engine::ScreenOrientation::Portrait ? Orientation::Portrait
                                                              : Orientation::LandscapeLeft;
}

UICanvasScaler::Margins UICanvasScaler::ComputeMargins(Orientation orientation, float width, float height,
                                                       engine::ScreenRect safe, engine::Vector2 designSize,
                                                       Margins previous) {
    // Design units per pixel, so width and height must not be zero. On a 1500 by 2668 screen with
    // a 750 by 1334 design both are 0.5; a safe area from y = 68 to y = 2580 then gives a top
    // margin of 44 and a bottom margin of 34.
    const float kx = designSize.x / width;
    const float ky = designSize.y / height;
    const float xMin = safe.x;
    const float xMax = safe.x + safe.width;
    const float yMin = safe.y;
    const float yMax = safe.y + safe.height;
    Margins m = previous;
    switch (orientation) {
    case Orientation::Portrait:
    case Orientation::LandscapeLeft:
        m = {ky * (height - yMax), ky * yMin, kx * xMin, kx * (width - xMax)};
        break;
    // Upside down swaps top and bottom, while LandscapeRight below swaps left and right.
    case Orientation::PortraitUpsideDown:
        m = {ky * yMin, ky * (height - yMax), kx * xMin, kx * (width - xMax)};
        break;
    case Orientation::LandscapeRight:
        m = {ky * (height - yMax), ky * yMin, kx * (width - xMax), kx * xMin};
        break;
    case Orientation::Unknown:
        break;
    }
    return m;
}

void UICanvasScaler::Setup(Orientation orientation, int width, int height, engine::ScreenRect safe) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    currentOrientation = orientation;
    defaultRatio = defaultSize.y / defaultSize.x;
    currentRatio = h / w;
    const Margins m =
        ComputeMargins(orientation, w, h, safe, defaultSize,
                       {safeAreaTopMargin, safeAreaBottomMargin, safeAreaLeftMargin, safeAreaRightMargin});
    safeAreaTopMargin = m.top;
    safeAreaBottomMargin = m.bottom;
    safeAreaLeftMargin = m.left;
    safeAreaRightMargin = m.right;
    adjustMarginRatio = (h - m.top - m.bottom) / (w - m.left - m.right);
    switch (pointType) {
    case CanvasPoint::Top:
        adjustValue = m.top;
        break;
    case CanvasPoint::Bottom:
        adjustValue = m.bottom;
        break;
    case CanvasPoint::Left:
        adjustValue = m.left;
        break;
    case CanvasPoint::Right:
        adjustValue = m.right;
        break;
    // adjustValue keeps its old value here, which does no harm because the child is not moved for
    // Nothing either.
    case CanvasPoint::Nothing:
        break;
    }
    if (engine::RectTransform* child = childRectTransform.Get()) {
        engine::Vector2 p = child->anchoredPosition();
        // y grows upwards, so moving in from the top or right subtracts and from the bottom or
        // left adds.
        switch (pointType) {
        case CanvasPoint::Top:
            p.y -= adjustValue;
            break;
        case CanvasPoint::Right: // in from the right edge, along x
            p.x -= adjustValue;
            break;
        case CanvasPoint::Bottom:
            p.y += adjustValue;
            break;
        case CanvasPoint::Left:
            p.x += adjustValue;
            break;
        case CanvasPoint::Nothing:
            break;
        }
        child->SetAnchoredPosition(p);
    }
    ApplyScale();
}

void UICanvasScaler::ApplyScale() {
    engine::RectTransform* child = childRectTransform.Get();
    // Without a child even the reference resolution stays as it was, in both modes.
    if (child == nullptr) {
        return;
    }
    engine::CanvasScaler* scaler = m_scaler.Get();
    if (!isScaled) {
        if (scaler != nullptr) {
            scaler->SetReferenceResolution(defaultSize);
        }
        return;
    }
    const float r = currentRatio / adjustMarginRatio;
    if (scaler != nullptr) {
        // A screen proportionally taller than the design, such as 2.16 against 1334 / 750 = 1.78,
        // scales the reference width; an equal or wider one scales the height. With zero margins r
        // is 1 and the result is defaultSize.
        scaler->SetReferenceResolution(defaultRatio < currentRatio
                                           ? engine::Vector2{defaultSize.x * r, defaultSize.y}
                                           : engine::Vector2{defaultSize.x, defaultSize.y * r});
    }
    const engine::Vector2 p = child->anchoredPosition();
    child->SetAnchoredPosition({p.x + safeAreaLeftMargin, p.y - safeAreaTopMargin});
    const engine::Vector2 s = child->sizeDelta();
    child->SetSizeDelta({s.x + safeAreaRightMargin, s.y - safeAreaBottomMargin});
}

} // namespace game
