#pragma once
// UIIndicator — the busy overlay shown while the game waits for an outside result (a rewarded
// video). Any code shows or hides it through the static calls, without a reference. It stays up
// until every show request has been matched by a hide request, and closes itself 10 seconds after
// the last show request. Lives on a root canvas of its own, which survives scene loads.
//
// Layout: the overlay object carries this component; "Parent/Image Background" is the background
// image and "Parent/Image Background/Image" the spinner.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/ComponentSingleton.h"

namespace game {

class UIIndicator : public ComponentSingleton<UIIndicator> {
public:
    static constexpr float TimeOutSeconds = 10.0f;
    static constexpr float kBackgroundAlpha = 0.4f;
    // How fast the spinner turns (clockwise).
    static constexpr float kTurnDegreesPerSecond = 300.0f;

    // Registers the overlay parts and hides the overlay.
    void Initialize() override;
    // The time-out while the overlay is shown.
    void Update() override;

    // enable: one show request more (restarts the time-out); the spinner and a 0.4 dim only with
    // displayImage. !enable: one hide request; the overlay closes when the counts match.
    static void Display(bool enable, bool displayImage = true);
    // Closes the overlay at once and forgets every request.
    static void CloseIndicator();

    // Read-outs of the one instance (0 / false without one).
    static int DisplayTrueCallCount();
    static int DisplayFalseCallCount();
    static float RemainingTime();
    static bool IsShown();

    engine::Ref<engine::GameObject> kIndicatorObject;
    engine::Ref<engine::GameObject> kIndicatorImageObject;
    engine::Ref<engine::Image> kIndicatorBackgroundImage;
    // The spinner's turn now (degrees).
    float spin() const { return m_spin; }

private:
    void Show(bool displayImage);
    void Hide();
    void Close();

    int kDisplayTureCallCount = 0;
    int kDisplayFalseCallCount = 0;
    float remainingTime = 0.0f;
    float m_spin = 0.0f;
};

} // namespace game
