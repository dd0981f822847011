/*
 * Plays the two transition animations and turns the animator's marks into the callers' actions.
 * FadeIn and FadeOut store their actions and start a state; the marks then arrive by name through
 * the subscription made in Awake.
 */
#include "game/ui/reset/UIResetEffect.h"

#include <string>

namespace game {

void UIResetEffect::Awake() {
    if (engine::Animator* anim = animator.Get()) {
        // Remembered apart from the public field, so OnDestroy unsubscribes from this same
        // animator even if the field is changed later.
        m_listened = anim;
        m_markToken = anim->onEvent.Subscribe([this](const std::string& mark) {
            if (mark == kFadeInDoneMark) {
                FadeInDone();
            } else if (mark == kFadeOutProgress1Mark) {
                FadeOutProgress1();
            } else if (mark == kFadeOutDoneMark) {
                FadeOutDone();
            }
        });
    }
}

void UIResetEffect::OnDestroy() {
    if (engine::Animator* anim = m_listened.Get()) {
        anim->onEvent.Unsubscribe(m_markToken);
    }
}

void UIResetEffect::Display(bool display) {
    if (objectCanvas) {
        objectCanvas->SetActive(display);
    }
}

bool UIResetEffect::IsDisplayed() const {
    return objectCanvas && objectCanvas->activeSelf();
}

void UIResetEffect::FadeIn(std::function<void()> done) {
    Display(true);
    fadeInDone = std::move(done);
    animator->Play(kInState, 0, 0.0f);
}

// Does not switch the canvas on itself, so it relies on a FadeIn before it.
void UIResetEffect::FadeOut(std::function<void()> progress1, std::function<void()> done) {
    fadeOutProgress1 = std::move(progress1);
    fadeOutDone = std::move(done);
    animator->Play(kOutState, 0, 0.0f);
}

void UIResetEffect::FadeInDone() {
    // Copied first: the action usually starts the out-animation, which replaces the stored ones.
    if (auto action = fadeInDone) {
        action();
    }
}

void UIResetEffect::FadeOutProgress1() {
    if (auto action = fadeOutProgress1) {
        action();
    }
}

void UIResetEffect::FadeOutDone() {
    if (auto action = fadeOutDone) {
        action();
    }
    // Runs even without a stored action. It also comes after the action, so a FadeIn started from
    // there would be hidden at once.
    Display(false);
}

} // namespace game
