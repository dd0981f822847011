/*
 * Keeps one overlay up by counting show and hide requests. The static calls look up the single
 * instance, do nothing or answer zero or false without one, and otherwise hand over to Show, Hide
 * and Close or read its state. Update turns the spinner and runs the countdown; the overlay goes
 * when the counts meet, the time runs out or CloseIndicator is called.
 */
#include "game/ui/widgets/UIIndicator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void UIIndicator::Initialize() {
    kIndicatorObject = &gameObject();
    // A part missing from the layout leaves its Ref unset, and the code that uses it skips it.
    if (engine::Transform* image = transform().Find("Parent/Image Background/Image")) {
        kIndicatorImageObject = &image->gameObject();
    }
    if (engine::Transform* background = transform().Find("Parent/Image Background")) {
        kIndicatorBackgroundImage = background->gameObject().GetComponent<engine::Image>();
    }
    gameObject().SetActive(false);
}

void UIIndicator::Update() {
    // The spinner turns on unscaled time: a video pauses the game, not the wait.
    if (engine::GameObject* image = kIndicatorImageObject.Get(); image != nullptr && image->activeSelf()) {
        // The remainder keeps the angle above -360: a 5 degree step from -358 gives -3, not -363.
        m_spin = std::fmod(m_spin - kTurnDegreesPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
        image->transform().SetLocalEulerAngles({0.0f, 0.0f, m_spin});
    }
    // Tested before subtracting, so closing comes on the update after the time has run out.
    if (remainingTime <= 0.0f) {
        Close();
    } else {
        remainingTime -= engine::Time::deltaTime();
    }
}

void UIIndicator::Display(bool enable, bool displayImage) {
    if (!HasInstance()) {
        return;
    }
    if (enable) {
        Instance()->Show(displayImage);
    } else {
        Instance()->Hide();
    }
}

void UIIndicator::CloseIndicator() {
    if (HasInstance()) {
        Instance()->Close();
    }
}

int UIIndicator::DisplayTrueCallCount() {
    return HasInstance() ? Instance()->kDisplayTureCallCount : 0;
}

int UIIndicator::DisplayFalseCallCount() {
    return HasInstance() ? Instance()->kDisplayFalseCallCount : 0;
}

float UIIndicator::RemainingTime() {
    return HasInstance() ? Instance()->remainingTime : 0.0f;
}

bool UIIndicator::IsShown() {
    return HasInstance() && Instance()->gameObject().activeSelf();
}

void UIIndicator::Show(bool displayImage) {
    ++kDisplayTureCallCount;
    remainingTime = TimeOutSeconds;
    gameObject().SetActive(true);
    if (engine::GameObject* image = kIndicatorImageObject.Get()) {
        image->SetActive(displayImage);
    }
    if (engine::Image* background = kIndicatorBackgroundImage.Get()) {
        background->SetAlpha(displayImage ? kBackgroundAlpha : 0.0f);
    }
}

void UIIndicator::Hide() {
    if (engine::GameObject* image = kIndicatorImageObject.Get()) {
        image->SetActive(true);
    }
    // A hide with no show pending is not counted, so it cannot unbalance the next show. After two
    // shows, one hide leaves 2 against 1 and the overlay stays; the second makes 2 against 2 and
    // closes it.
    if (kDisplayTureCallCount > 0) {
        ++kDisplayFalseCallCount;
    }
    if (kDisplayTureCallCount == kDisplayFalseCallCount) {
        kDisplayTureCallCount = 0;
        kDisplayFalseCallCount = 0;
        gameObject().SetActive(false);
        remainingTime = 0.0f;
    }
}

void UIIndicator::Close() {
    kDisplayTureCallCount = 0;
    kDisplayFalseCallCount = 0;
    gameObject().SetActive(false);
    remainingTime = 0.0f;
}

} // namespace game
