#pragma once
// UIMainPenScreen — the main screen as the pen sees it: forwards the pen's calls to UIMain.
#include <functional>

#include "game/world/PenMainScreen.h"

namespace game {

class UIMain;

class UIMainPenScreen : public PenMainScreen {
public:
    explicit UIMainPenScreen(UIMain& screen) : m_screen(screen) {}

    int GetCurrentLevelAnimalCount() const override;
    void ShowRatingPopup(std::function<void()> done) override;
    void AddCurrentCalCount(int amount) override;
    void AddFeverCount(int amount) override;
    void AddStar() override;
    void StagePairsChanged() override;
    bool IsPopupOpended() const override;
    void AddPurchasePetGuage(float amount) override;
    bool PenFreeArea(engine::Rect& area) const override;

private:
    UIMain& m_screen;
};

} // namespace game
