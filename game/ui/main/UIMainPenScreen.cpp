/*
 * Passes the pen's reports and questions on to the UIMain it was built with, keeping no state but
 * that reference, so the screen must outlive it.
 */
#include "game/ui/main/UIMainPenScreen.h"

#include "game/ui/main/UIMain.h"

namespace game {

int UIMainPenScreen::GetCurrentLevelAnimalCount() const {
    return m_screen.GetCurrentLevelAnimalCount();
}

void UIMainPenScreen::ShowRatingPopup(std::function<void()> done) {
    m_screen.ShowRatingPopup(std::move(done));
}

void UIMainPenScreen::AddCurrentCalCount(int amount) {
    // Changes the counter only; unlike AddFeverCount, no gauge is redrawn.
    m_screen.currentCalCount += amount;
}

void UIMainPenScreen::AddFeverCount(int amount) {
    m_screen.AddFeverCount(static_cast<float>(amount));
}

void UIMainPenScreen::AddStar() {
    m_screen.AddStar();
}

void UIMainPenScreen::StagePairsChanged() {
    // The pair count divides the clear gauge, so a new count needs a redraw even when no merge
    // happened.
    m_screen.UpdateCount();
}

bool UIMainPenScreen::IsPopupOpended() const {
    return m_screen.IsPopupOpended();
}

void UIMainPenScreen::AddPurchasePetGuage(float amount) {
    m_screen.AddPurchasePetGuage(amount);
}

bool UIMainPenScreen::PenFreeArea(engine::Rect& area) const {
    return m_screen.GetPenFreeArea(area);
}

} // namespace game
