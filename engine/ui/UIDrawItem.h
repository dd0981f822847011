#pragma once
// UIDrawItem — one graphic as a renderer draws it: where on screen, in what colour, what to draw.
// A Model item is a MeshRenderer below a rectangle of the canvas (a 3D picture on a button),
// drawn at its place in the list so the graphics before it are behind and those after in front.
#include <array>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class MeshRenderer;

struct UIDrawItem {
    enum class Kind { Image, Text, Model };

    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;   // valid until the end of the frame; null for a Model
    const GameObject* object = nullptr; // the graphic's (or the model's) object
    // Screen pixels, origin bottom-left: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> corners{};
    Rect screenRect;      // bounds of the corners
    float pixelScale = 1; // screen pixels per local unit along x (for font sizes, borders)
    Color color;          // graphic colour with alpha multiplied by every CanvasGroup above
    bool clipped = false; // when set, draw only inside clipRect (a RectMask2D above)
    Rect clipRect;

    // Canvas the item sorts with.
    const Canvas* canvas = nullptr;
    bool overlay = true; // ScreenSpaceOverlay; otherwise drawn by `camera`
    Ref<Object> camera;
    int sortingLayer = 0; // SortingLayer::Value
    int sortingOrder = 0;

    // Image
    std::string sprite;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    float fillAmount = 1.0f; // 1 unless the image is Filled
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Text
    std::string text;
    std::string font;
    int fontSize = 0; // canvas units; multiply by pixelScale for pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int bestFitMinSize = 0;
    int bestFitMaxSize = 0;
    float lineSpacing = 1.0f;

    // Model: the renderer, and its object's matrix in screen pixels (x, y from the bottom-left,
    // z towards the far side). screenRect bounds its mesh; color.a is the groups' alpha.
    const MeshRenderer* model = nullptr; // valid until the end of the frame
    Matrix4x4 modelMatrix;
    // Nearest object above the model with a RectTransform: models of one anchor are depth-tested
    // together, models of different anchors never.
    const GameObject* anchor = nullptr;
};

} // namespace engine
