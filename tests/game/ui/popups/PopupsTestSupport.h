#pragma once
// Shared set-up of the popup tests: the main screen of the interface tests with the new-pet,
// upgrade and collection popups built into its slot, sheet names for the test kinds, and the local
// ad SDK with short videos and a scripted outcome.
#include <string>
#include <vector>

#include "game/data/LogicDataManager.h"
#include "game/services/AdMediationController.h"
#include "game/services/LocalAdSdk.h"
#include "game/ui/popups/PopupsBuilder.h"
#include "game/ui/popups/UICollectionPopup.h"
#include "game/ui/popups/UINewPetPopup.h"
#include "game/ui/popups/UIUpgradePopup.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::testing {

// Records what the upgrade popup tells the tutorial.
class FakeUpgradeTutorial : public UpgradePopupTutorial {
public:
    std::vector<std::string> calls;
    void UpgradePopupOpened() override { calls.push_back("UpgradePopupOpened"); }
    void UpgradePetButtonClicked() override { calls.push_back("UpgradePetButtonClicked"); }
};

class PopupsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UICollectionPopup::isFirstOpen = true;
    }

    // The screen and the popups; the sheet names kind k "Sheet Kind k".
    void MakePopups() {
        MakeScreen();
        popups = PopupsBuilder::Build(screen);
        LocalizationSheet& sheet = LogicDataManager::Instance()->Sheet();
        sheet.Read("Localization");
        std::string csv = "key,ko,en,ja,sc,tc\n";
        for (int k = 1; k <= config.kinds; ++k) {
            csv += "pet.kind" + std::to_string(k) + ",k,Sheet Kind " + std::to_string(k) + ",j,s,t\n";
        }
        sheet.AddSheet("Pets", csv);
        Step();
    }

    // The local ad SDK whose rewarded videos pay out (Fill) or fail as scripted.
    void StartAds(AdOutcome outcome) {
        AdSettings s;
        s.rewardedVideoUnit = "9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8";
        s.outcome = outcome;
        s.loadSeconds = 0.1f;
        s.videoSeconds = 0.5f;
        s.autoCloseSeconds = 0.1f;
        auto* controller = AdMediationController::Instance();
        sdk = LocalAdSdk::Create(s);
        controller->SetSdk(sdk);
        controller->InitializeAdBroker("", "", s.rewardedVideoUnit,
                                       AdMediationController::BannerPosition::BottomCenter);
        Step(30);
    }

    // Live children of an anchor (a destroyed copy lingers until the end of its frame).
    static std::vector<engine::GameObject*> LiveChildren(const engine::GameObject& anchor) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : anchor.transform().children()) {
            if (!child->gameObject().IsDestroying()) {
                out.push_back(&child->gameObject());
            }
        }
        return out;
    }
    static std::string OnlyChildName(const engine::GameObject& anchor) {
        const auto children = LiveChildren(anchor);
        return children.size() == 1 ? children.front()->name() : "<" + std::to_string(children.size()) + ">";
    }

    PopupsBuilder::Popups popups;
    LocalAdSdk* sdk = nullptr;
};

} // namespace game::testing
