#pragma once
// UIMainStageHud — what the main screen shows over a running stage: the countdown and its clock,
// the clear gauge, the star counter and the hint buttons. Stage play (UIMain) decides the values;
// the HUD shows them.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The HUD's layout references, set by the scene builder.
struct UIMainStageHudLayout {
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Image> TimeClock;
    // [0] normal, [1] warning.
    std::vector<engine::Color> TimeTextColor;
    engine::Ref<engine::Image> ClearGauge;
    engine::Ref<engine::Text> StarCount;
    engine::Ref<engine::GameObject> HintBt;
    engine::Ref<engine::GameObject> HintBtAD;
    engine::Ref<engine::Text> HintCountText;
};

class UIMainStageHud : private UIMainStageHudLayout {
public:
    using Layout = UIMainStageHudLayout;

    void Bind(const Layout& layout) { static_cast<Layout&>(*this) = layout; }
    // What the HUD shows, for the screen's tests and tools.
    const Layout& Refs() const { return *this; }

    // The countdown's text and clock in the normal or the warning colour.
    void SetTimeColor(bool warning);
    void ShowCountdown(float seconds);
    void ShowStars(int stars);
    // fill: the share of the stage's pairs merged, 0..1.
    void ShowGauge(float fill);
    // The hint button with its count while hints remain, else the video refill.
    void ShowHints(int hints);
};

} // namespace game
