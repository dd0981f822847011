#pragma once
// UIMainPart — the base of a part of the main screen (purchase button, boosters, next-kind bar,
// stage HUD): the screen it belongs to and what every part asks of it (the tutorial, the popup
// queue, its timed routines). A part keeps its own layout references; UIMain owns it and delegates
// the operations of that concern to it.
#include <functional>
#include <string>
#include <utility>

#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class UIMain;
class UIMainTutorial;

class UIMainPart {
public:
    UIMainPart(const UIMainPart&) = delete;
    UIMainPart& operator=(const UIMainPart&) = delete;

    // Replaces the children of anchor by an interface-mode copy of kind's interface model.
    static void PlaceKindModel(engine::GameObject& anchor, int kind);

protected:
    explicit UIMainPart(UIMain& screen) : m_screen(screen) {}
    ~UIMainPart() = default;

    UIMain& Screen() const { return m_screen; }
    bool IsTutorial() const;
    bool Is3DTutorial() const;
    UIMainTutorial* Tutorial() const;
    void ShowPopup(std::function<void()> action, int index = -1) const;
    // Routines run on the screen's component, so they stop with it.
    void StartRoutine(const std::string& name, engine::Routine routine) const;

private:
    UIMain& m_screen;
};

} // namespace game
