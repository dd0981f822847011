#pragma once
// UIResetEffect — the full-screen transition of a reset. The in-animation covers the screen and
// calls FadeInDone at its end; the out-animation uncovers it, calling FadeOutProgress1 part-way
// and FadeOutDone at its end (through the animator's marks of the same names). Each FadeIn and
// FadeOut replaces the stored actions.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class UIResetEffect : public engine::Component {
public:
    static constexpr const char* kInState = "Effect_Rebirth_in";
    static constexpr const char* kOutState = "Effect_Rebirth_out";
    static constexpr const char* kFadeInDoneMark = "FadeInDone";
    static constexpr const char* kFadeOutProgress1Mark = "FadeOutProgress1";
    static constexpr const char* kFadeOutDoneMark = "FadeOutDone";

    // The transition's full-screen object (a child, so this component keeps running).
    engine::Ref<engine::GameObject> objectCanvas;
    engine::Ref<engine::Animator> animator;
    std::function<void()> fadeInDone;
    std::function<void()> fadeOutProgress1;
    std::function<void()> fadeOutDone;

    void Awake() override;
    void OnDestroy() override;

    void Display(bool display);
    // Covers the screen, then runs done.
    void FadeIn(std::function<void()> done);
    // Uncovers it: progress1 part-way, done at the end (then hidden).
    void FadeOut(std::function<void()> progress1, std::function<void()> done);
    // Called by the animations at their marks.
    void FadeInDone();
    void FadeOutProgress1();
    void FadeOutDone();

    // Covering or uncovering right now.
    bool IsDisplayed() const;

private:
    engine::Ref<engine::Animator> m_listened;
    engine::EventToken m_markToken = 0;
};

} // namespace game
