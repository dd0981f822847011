#pragma once
// UICanvasScaler — fits a screen canvas to the device's shape and safe area. At creation it takes
// the four safe-area margins (in design units), pushes the canvas's first child in from the
// pointType edge, and then applies the scaled or plain reference resolution; each frame it
// re-applies when useScaling changes. Sits on a root canvas next to the engine's CanvasScaler.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/CanvasPoint.h"

namespace game {

class UICanvasScaler : public engine::Component {
public:
    // Device orientations the margin table knows; the engine reports portrait or landscape, which
    // map to Portrait and LandscapeLeft.
    enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, Unknown };

    // Margins between the screen edges and the safe area, in design units.
    struct Margins {
        float top = 0.0f;
        float bottom = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        bool operator==(const Margins&) const = default;
    };

    engine::Vector2 defaultSize{750.0f, 1334.0f};
    CanvasPoint pointType = CanvasPoint::Nothing;
    bool useScaling = false;
    bool isScaled = false;
    float defaultRatio = 0.0f;
    float currentRatio = 0.0f;
    float adjustMarginRatio = 0.0f;
    engine::Ref<engine::RectTransform> childRectTransform;
    float adjustValue = 0.0f;
    float safeAreaTopMargin = 0.0f;
    float safeAreaBottomMargin = 0.0f;
    float safeAreaLeftMargin = 0.0f;
    float safeAreaRightMargin = 0.0f;
    Orientation currentOrientation = Orientation::Portrait;

    void Awake() override;
    void Update() override;

    // The margin table: the safe area (pixels, origin bottom-left) of a W × H screen in design
    // units of defaultSize; an Unknown orientation keeps `previous`.
    static Margins ComputeMargins(Orientation orientation, float width, float height, engine::ScreenRect safe,
                                  engine::Vector2 designSize, Margins previous);
    static Orientation FromScreen(engine::ScreenOrientation orientation);

    // Takes the screen and margins, pushes the child in and applies the scale (what creation does).
    void Setup(Orientation orientation, int width, int height, engine::ScreenRect safe);
    // Plain or scaled reference resolution; in scaled mode the child moves and resizes by the margins.
    void ApplyScale();

private:
    engine::Ref<engine::CanvasScaler> m_scaler;
};

} // namespace game
