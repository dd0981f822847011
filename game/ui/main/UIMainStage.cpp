// UIMain — stage play: starting a stage, the countdown, merge results, continue and hints.
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/data/LevelDataObject.h"
#include "game/services/ADManager.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/main/UIMain.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

// Whole minutes are cut off and the remaining seconds rounded: 75.4 gives 1 and 15, shown as
// "1:15", while 119.6 gives 1 and 60, which the carry below turns into "2:00".
std::string UIMain::FormatCountdown(float seconds) {
    int minutes = static_cast<int>(seconds / 60.0f);
    int rest = static_cast<int>(std::round(std::fmod(seconds, 60.0f)));
    // 59.5 s and more round up to a whole minute: "1:00", never "0:60".
    if (rest >= 60) {
        rest -= 60;
        ++minutes;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, rest);
    return text;
}

// Switches from the menu to a stage. currentData is read first because ResetStar takes the stage
// time from it; the stage itself starts only in AnimalsLoaded, once the pen has its animals.
void UIMain::OnClickPlay() {
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    currentData = TumbleAnimalSystem::CurrentLevelData();
    ClearText->SetText(LevelCaption());
    currentHintCount = engine::Prefs::GetInt(kPlayerHintKey, LevelDataObject::Instance().baseHint);
    // A purchase's second pet still due would land in the stage with the menu's numbering.
    StopRoutine(kAddCurrentPetRoutine);
    pen->RemoveAnimalObject();
    UpdateCameraSize();
    ResetStar();
    // ResetStar has just set CurrentTime, but its UpdateTime call draws nothing unless the state
    // is already GAME, so the full time is shown here.
    m_stageHud.ShowCountdown(CurrentTime);
    for (const auto& go : GameUI) {
        go->SetActive(true);
    }
    SetHint();
    for (const auto& go : MainUI) {
        go->SetActive(false);
    }
    // Until AnimalsLoaded sets this again, both hint handlers return early.
    isSpawn = false;
    m_loadingStage = true;
    m_popups.EnterStage();
    pen->SetRandomSpawnPositions(false);
    engine::Ref<UIMain> self(this);
    // The callback holds a Ref instead of the bare pointer, so a load that ends after the screen
    // is gone does nothing.
    pen->LoadAnimals([self] {
        if (UIMain* screen = self.Get()) {
            screen->AnimalsLoaded();
        }
    });
    if (IsTutorial()) {
        Tutorial()->DisplayTutorial(false, true);
    }
}

// The tutorial path leaves before isSpawn is set and with a state other than GAME, so hints stay
// off and UpdateTime does not count down.
void UIMain::AnimalsLoaded() {
    m_loadingStage = false;
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    if (IsTutorial()) {
        pen->State = STATE::TUTORIAL;
        Tutorial()->OnClickPlay();
        return;
    }
    pen->State = STATE::GAME;
    isSpawn = true;
    isContinue = false;
}

// Needs currentData to be set. A stage of 10 seconds or less starts in the warning colour at once.
void UIMain::ResetStar() {
    star = 0;
    m_stageHud.ShowStars(0);
    currentFeverCount = 0.0f;
    currentCalCount = 0;
    CurrentTime = static_cast<float>(currentData.stagetime);
    m_stageHud.SetTimeColor(currentData.stagetime <= 10);
    UpdateCount();
    UpdateTime();
}

void UIMain::AddStar() {
    ++star;
    m_stageHud.ShowStars(star);
}

void UIMain::AddFeverCount(float amount) {
    currentFeverCount += amount;
    UpdateCount();
}

// Inside a stage the pen's own figure counts; outside one the level's animal count stands in for
// it.
int UIMain::StagePairCount() const {
    const TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    return pen->InStage() ? pen->StagePairCount() : GetCurrentLevelAnimalCount();
}

int UIMain::StageClearTarget() const {
    const TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    return pen->InStage() ? pen->StageClearTarget() : GetCurrentLevelAnimalCount();
}

// With a target of 12, a fever count of 3 fills 0.25 of the gauge; a target of zero shows it empty
// instead of dividing by zero.
void UIMain::UpdateCount() {
    const int count = StageClearTarget();
    m_stageHud.ShowGauge(count > 0 ? currentFeverCount / static_cast<float>(count) : 0.0f);
}

// Time runs only in the GAME state. Clamping to zero makes the exact comparison further down
// reliable, and switching to FAIL makes the next call return at the top, so one run-out reports
// one failure.
void UIMain::UpdateTime() {
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    if (pen->State != STATE::GAME) {
        return;
    }
    CurrentTime -= engine::Time::deltaTime();
    if (CurrentTime <= 0.0f) {
        CurrentTime = 0.0f;
    }
    if (CurrentTime < 10.0f) {
        m_stageHud.SetTimeColor(true);
    }
    m_stageHud.ShowCountdown(CurrentTime);
    if (CurrentTime == 0.0f) {
        pen->State = STATE::FAIL;
        pen->StopAllAnimal();
        // With the LEVEL events, the fail rate of each stage.
        AnalyticsController::Instance()->LogAnalyticsEvent("stage_fail");
        m_resultPanels.ShowFail(isContinue);
    }
}

// The continue time replaces what was left, and GAME lets UpdateTime count again. With isContinue
// set, the next run-out tells the fail panel that the continue is used.
void UIMain::ContinuePlay() {
    const float continueTime = LevelDataObject::Instance().continueTime;
    CurrentTime = continueTime;
    m_stageHud.SetTimeColor(continueTime <= 10.0f);
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    pen->State = STATE::GAME;
    isContinue = true;
    pen->ContinuePlay();
}

void UIMain::SetHint() {
    m_stageHud.ShowHints(currentHintCount);
}

void UIMain::OnClickHintBt() {
    if (Is3DTutorial() || !isSpawn || IsPopupOpended()) {
        return;
    }
    // The button is hidden at zero; a stray call must not take the count below it.
    if (currentHintCount <= 0) {
        return;
    }
    // With every pair already merged a hint would be spent for nothing.
    if (currentCalCount >= StagePairCount()) {
        return;
    }
    --currentHintCount;
    engine::Prefs::SetInt(kPlayerHintKey, currentHintCount);
    TumbleAnimalSystem::Instance()->AutoMerge();
    SetHint();
}

// The checks come before the video, so nobody watches one when no pair is left. The reward only
// raises the stored count; the player still has to tap the hint button to merge.
void UIMain::OnClickHintBtAD() {
    if (Is3DTutorial() || !isSpawn) {
        return;
    }
    if (currentCalCount >= StagePairCount()) {
        return;
    }
    engine::Ref<UIMain> self(this);
    ADManager::Instance()->ShowRewardedVideo(
        "hint",
        [self](bool success) {
            UIMain* screen = self.Get();
            if (screen == nullptr || !success) {
                return;
            }
            screen->currentHintCount += LevelDataObject::Instance().ADHint;
            engine::Prefs::SetInt(kPlayerHintKey, screen->currentHintCount);
            screen->SetHint();
        },
        nullptr, 0.0f);
}

} // namespace game
