/*
 * Runs the panel shown when a stage is lost. SetFailUI picks one of two layouts and, when a
 * continue is still on offer, starts a countdown that Update runs down to reveal the give-up
 * button. The two button handlers lead out: one empties the pen and returns to the menu, the other
 * resumes the stage once a rewarded video has succeeded.
 */
#include "game/ui/main/UIFail.h"

#include <charconv>

#include "engine/core/Time.h"
#include "game/data/LevelDataObject.h"
#include "game/data/LogicDataManager.h"
#include "game/data/TextKeys.h"
#include "game/services/ADManager.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/main/UIMain.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

std::string UIFail::ShortestNumber(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end pointer bounds the string.
    return std::string(text, result.ptr);
}

void UIFail::Update() {
    // Once the timer has run out this block is skipped, so each countdown switches the button on a
    // single time.
    if (continueWaitTime > 0.0f) {
        continueWaitTime -= engine::Time::deltaTime();
        if (continueWaitTime <= 0.0f) {
            NoBt->SetActive(true);
        }
    }
}

void UIFail::SetFailUI(bool isContinue) {
    gameObject().SetActive(true);
    NoBt->SetActive(false);
    if (ContinueMessage) {
        ContinueMessage->SetActive(!isContinue);
    }
    if (NoContinueMessage) {
        NoContinueMessage->SetActive(isContinue);
    }
    if (isContinue) {
        ContinueADBt->SetActive(false);
        NoBt->SetActive(true);
        // A zero timer keeps Update idle, as the button already shows.
        continueWaitTime = 0.0f;
        return;
    }
    ContinueADBt->SetActive(true);
    continueWaitTime = kContinueWaitSeconds;
    ContinueTimeText->SetText(ContinueSecondsText(LevelDataObject::Instance().continueTime));
}

std::string UIFail::ContinueSecondsText(float seconds) {
    // The unit is the language's own (30초, 30秒); a bag without the key keeps the Latin "s".
    const std::string number = ShortestNumber(seconds);
    const std::string text =
        LogicDataManager::Instance()->StringBag().GetString(TextKeys::kContinueSeconds, number);
    return text == StringBagStorage::kKeyNotFound ? number + "s" : text;
}

void UIFail::OnClickNoBt() {
    SoundEffect::Play(AudioClipType::touch);
    TumbleAnimalSystem::Instance()->RemoveAllAnimals();
    uiMain->SetMenu();
}

void UIFail::OnClickContinueBt() {
    SoundEffect::Play(AudioClipType::touch);
    engine::Ref<UIFail> self(this);
    ADManager::Instance()->ShowRewardedVideo(
        "continue",
        [self](bool success) {
            UIFail* panel = self.Get();
            // The panel may be destroyed while the video runs; an unsuccessful video leaves it
            // open as it was.
            if (panel == nullptr || !success) {
                return;
            }
            panel->gameObject().SetActive(false);
            panel->uiMain->ContinuePlay();
        },
        nullptr, 0.0f);
}

} // namespace game
