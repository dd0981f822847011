#pragma once
// ResetRewardModels — a row of reward models, model i (from 0) earned by the (i+1)-th reset. The
// world row shows every earned model; the reset popup's own row previews the next one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/main/MainScreenResetRewards.h"

namespace game {

class ResetRewardModels : public engine::Component, public MainScreenResetRewards {
public:
    std::vector<engine::Ref<engine::GameObject>> resetRewardModels;
    // With rowLength > 0 the shown models are laid out after each update: centred on the row's
    // origin, rowLength to a row, spacing apart, each further row rowStep nearer the camera (-z).
    // Zero leaves every model where it stands (the popup's preview).
    int rowLength = 0;
    float spacing = 0.0f;
    float rowStep = 0.0f;

    // Model i active exactly when i < the reset count; with useEffect a model that turns on gets
    // the pen's reset-reward effect.
    void UpdateModelActive(bool useEffect) override;
    // Only model modelIndex active (none when it is past the list).
    void ShowModel(int modelIndex);

private:
    void Arrange();
};

} // namespace game
