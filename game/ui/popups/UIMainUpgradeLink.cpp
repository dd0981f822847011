#include "game/ui/popups/UIMainUpgradeLink.h"

#include "game/ui/main/UIMain.h"
#include "game/ui/popups/UIUpgradePopup.h"

namespace game {

void UIMainUpgradeLink::OnEnable() {
    // Unsubscribed in OnDisable, which runs before the component goes.
    m_token = UIUpgradePopup::CurrentPetChanged.Subscribe([this](int number) {
        if (UIMain* main = uiMain.Get()) {
            main->CurrentPetChanged(number);
        }
    });
}

void UIMainUpgradeLink::OnDisable() {
    UIUpgradePopup::CurrentPetChanged.Unsubscribe(m_token);
    m_token = 0;
}

} // namespace game
