/*
 * Writes the values it is given straight into the bound widgets and keeps no stage state, so Bind
 * must come first.
 */
#include "game/ui/main/UIMainStageHud.h"

#include <string>

#include "game/ui/main/UIMain.h"

namespace game {

void UIMainStageHud::SetTimeColor(bool warning) {
    const engine::Color colour = TimeTextColor.at(warning ? 1 : 0);
    TimeText->SetColor(colour);
    TimeClock->SetColor(colour);
}

void UIMainStageHud::ShowCountdown(float seconds) {
    TimeText->SetText(UIMain::FormatCountdown(seconds));
}

void UIMainStageHud::ShowStars(int stars) {
    StarCount->SetText(std::to_string(stars));
}

void UIMainStageHud::ShowGauge(float fill) {
    ClearGauge->SetFillAmount(fill);
}

void UIMainStageHud::ShowHints(int hints) {
    HintCountText->SetText(std::to_string(hints));
    // A negative count would hide both buttons, so callers keep it at zero or above.
    HintBt->SetActive(hints > 0);
    HintBtAD->SetActive(hints == 0);
}

} // namespace game
