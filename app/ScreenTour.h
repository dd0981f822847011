#pragma once
// ScreenTour — walks a window run through the screens the layout test looks at (menu, every popup the main
// screen has registered to be toured, the three pages of moving progress, a stage, the clear panel), and on
// each one, once it has settled, saves the frame as DIR/<screen>.png and its boxes (LayoutReport) as
// DIR/<screen>.json, and lists the screens shot in DIR/tour.txt. It opens screens the way the game's own
// buttons do (Button::Press), waits with a frame budget for every step, and ends the run when done or when a
// step never comes (reported in failure()).
//
// "tutorial" (a tour of its own, on a fresh data folder) is a first-time player's guided merge.
// Otherwise Prepare() writes a returning player's profile (tutorial seen, a few levels played, the rating
// prompt answered) into the preference store before the game starts, so the menu opens unguided.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/main/MainScreenPopups.h"

namespace engine {
class UiRenderer;
}
namespace game {
class UIMoveProgressPopup;
}

namespace app {

class ScreenTour {
public:
    // Every screen, popups from the registry: menu, each toured popup (the options popup with its
    // pages of moving progress), a stage, its fail (the toast or the video) and its clear.
    static std::vector<std::string> AllScreens(const game::MainScreenPopups& popups);
    static void Prepare();

    // screens empty: AllScreens, once the game scene is up.
    ScreenTour(std::string folder, std::vector<std::string> screens);

    // Called after each world step: whether this frame is to be drawn (the shot of a screen).
    bool WantsFrame();
    // Called with the drawn frame; true when the tour is over.
    bool AfterDraw(engine::UiRenderer* ui, int width, int height);

    const std::string& failure() const { return m_failure; }
    bool done() const { return m_done; }

private:
    enum class Phase { Start, Open, Settle, Shoot, Close };
    bool Advance();
    bool OpenScreen(const std::string& screen);
    bool IsOpen(const std::string& screen) const;
    bool CloseScreen(const std::string& screen);
    bool MenuReady() const;
    bool OptionsOpen() const;
    static const game::MainScreenPopups::Entry* TouredPopup(const std::string& screen);
    const game::UIMoveProgressPopup* MovePopup() const;
    void Fail(const std::string& why);

    std::string m_folder;
    std::vector<std::string> m_screens;
    std::vector<std::string> m_shot;
    std::size_t m_index = 0;
    Phase m_phase = Phase::Start;
    int m_wait = 0;    // frames spent in the phase
    int m_settled = 0; // frames the open screen has stood
    bool m_done = false;
    std::string m_failure;
};

} // namespace app
