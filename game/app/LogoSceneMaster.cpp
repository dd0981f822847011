/*
 * Runs start-up as one coroutine: services and managers first, then a request for the audio clips,
 * then the logo fades, and at the end the change of scene. The clip box's callback and the
 * coroutine meet in m_audioClipLoaded, which the closing loop tests once a frame.
 */
#include "game/app/LogoSceneMaster.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "game/data/LogicDataManager.h"
#include "game/services/ADManager.h"
#include "game/services/AdStartup.h"
#include "game/services/AnalyticsController.h"
#include "game/services/LocalNotification.h"
#include "game/sound/SoundManager.h"
#include "game/ui/text/FontChanger.h"

namespace game {

void LogoSceneMaster::Start() {
    StartRoutine("StartUpRoutine", StartUpRoutine());
}

engine::Routine LogoSceneMaster::StartUpRoutine() {
    engine::Time::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    engine::Time::SetNeverSleep(true);

    AdStartup::Start(adsOutcome);
    AnalyticsController::Instance()->InitializeProgression();

    AnalyticsController::Create();
    AnalyticsController::Instance()->StartUpload(analyticsUrl);
    LogicDataManager::Create();
    ADManager::Create();
    SoundManager::Create();

    // Cleared before the request, so a success reported from within LoadAudioClips is not wiped
    // out.
    m_audioClipLoaded = false;
    if (audioClipBox) {
        audioClipBox->LoadAudioClips([this](bool success, float /*progress*/) {
            if (success) {
                m_audioClipLoaded = true;
            }
        });
    } else {
        engine::Log::Error("LogoSceneMaster >>> no clip box in the logo scene; the game cannot start");
    }

    co_await LogoAnimation();

    FontChanger::SetDefaultFontFile();
    LogicDataManager::Instance()->Sheet().Read("Localization");

    for (;;) {
        // Tested before the wait, so clips that finished during the logo lead on without an extra
        // frame.
        if (m_audioClipLoaded) {
            engine::SceneManager::LoadScene("Game");
            LocalNotification::CancelAllNotifications();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void LogoSceneMaster::ApplyLogoAlpha(float alpha) {
    if (logo) {
        logo->SetColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
    }
}

// With the default delay of 0.7 and 60 frames a second, a step is (1/60) / 0.7, about 0.024, so a
// fade takes about 42 frames. Two fades and the half-second hold come to roughly 1.9 seconds,
// which start-up waits out even when the clips are ready sooner.
engine::Routine LogoSceneMaster::LogoAnimation() {
    float alpha = 0.0f;
    ApplyLogoAlpha(alpha);
    // The step is applied before the test, so the last frame may overshoot; the next sets it exactly.
    for (;;) {
        if (alpha < 1.0f) {
            alpha += engine::Time::deltaTime() / fadeInOutDelay;
            ApplyLogoAlpha(alpha);
            co_await engine::NextFrame{};
        } else {
            alpha = 1.0f;
            ApplyLogoAlpha(alpha);
            break;
        }
    }
    co_await engine::WaitSeconds{0.5f};
    for (;;) {
        if (alpha > 0.0f) {
            // The last step may fall below 0; the next pass sets exactly 0 and leaves the loop.
            alpha -= engine::Time::deltaTime() / fadeInOutDelay;
            ApplyLogoAlpha(alpha);
            co_await engine::NextFrame{};
        } else {
            alpha = 0.0f;
            ApplyLogoAlpha(alpha);
            break;
        }
    }
}

} // namespace game
