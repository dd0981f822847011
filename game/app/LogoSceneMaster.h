#pragma once
// LogoSceneMaster — the first scene's start-up: frame rate and screen sleep, the ad and
// analytics SDKs, the managers, the clip table, the logo fade, the localization sheet, and
// finally the load of "Game" once every clip has loaded.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "game/sound/AudioClipBox.h"

namespace game {

class LogoSceneMaster : public engine::Component {
public:
    engine::Ref<engine::Image> logo;
    engine::Ref<AudioClipBox> audioClipBox;
    // Seconds of each fade.
    float fadeInOutDelay = 0.7f;
    // The command line's --ads outcome for the local ad SDK; empty: the settings file's.
    std::string adsOutcome;
    std::string analyticsUrl; // overrides the settings' collector; empty: theirs

    void Start() override;

    // Set once the clip box has reported success.
    bool audioClipLoaded() const { return m_audioClipLoaded; }

    engine::Routine StartUpRoutine();
    engine::Routine LogoAnimation();

private:
    void ApplyLogoAlpha(float alpha);
    bool m_audioClipLoaded = false;
};

} // namespace game
