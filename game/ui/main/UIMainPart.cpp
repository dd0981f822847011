/*
 * Passes each request of a part on to the UIMain it holds by reference. The bodies sit here
 * because the header only forward-declares UIMain; actions and routines are moved through.
 */
#include "game/ui/main/UIMainPart.h"

#include "game/ui/main/UIMain.h"

namespace game {

bool UIMainPart::IsTutorial() const {
    return m_screen.IsTutorial();
}

bool UIMainPart::Is3DTutorial() const {
    return m_screen.Is3DTutorial();
}

UIMainTutorial* UIMainPart::Tutorial() const {
    return m_screen.Tutorial();
}

void UIMainPart::ShowPopup(std::function<void()> action, int index) const {
    m_screen.ShowPopup(std::move(action), index);
}

void UIMainPart::StartRoutine(const std::string& name, engine::Routine routine) const {
    m_screen.StartRoutine(name, std::move(routine));
}

} // namespace game
