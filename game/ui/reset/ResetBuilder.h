#pragma once
// ResetBuilder — lays out the reset: the popup (title, a preview of the next reward model, the
// rebirth and close buttons), the full-screen transition with its two animations, and the world
// row of reward models behind the pen. Everything starts hidden.
//
// Names the tests and the bot look for: "UIResetPopup", "Button Rebirth", "Button Reset Close",
// "UIResetEffect", "ResetRewardModels", "Reward Model <i>".
#include "engine/core/GameObject.h"

namespace game {

class ResetRewardModels;
class UIMain;
class UIResetEffect;
class UIResetPopup;

class ResetBuilder {
public:
    ResetBuilder() = delete;

    // How many reward models there are.
    static constexpr int kRewardModelCount = 10;
    // Seconds of the two transition animations, and where the out-animation reveals the reward.
    static constexpr float kFadeInSeconds = 0.6f;
    static constexpr float kFadeOutSeconds = 0.8f;
    static constexpr float kFadeOutProgressMark = 0.35f;

    struct Parts {
        UIResetPopup* popup = nullptr;
        UIResetEffect* effect = nullptr;
        ResetRewardModels* worldRow = nullptr;
    };

    // popupParent: where the popup and the transition go (the transition last, above it).
    static Parts Build(UIMain& uiMain, engine::GameObject& popupParent);
    // Reward model index (0-based) under parent, on layer.
    static engine::GameObject* MakeRewardModel(int index, engine::GameObject& parent, int layer);
};

} // namespace game
