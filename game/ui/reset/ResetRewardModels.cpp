/*
 * Switches reward models on and off from the player's reset count, or shows a single one as a
 * preview. UpdateModelActive ends by calling Arrange, which lays out whatever is active at that
 * point; ShowModel moves nothing.
 */
#include "game/ui/reset/ResetRewardModels.h"

#include <algorithm>

#include "game/profile/UserManager.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

void ResetRewardModels::UpdateModelActive(bool useEffect) {
    const int resets = UserManager::Instance()->ResetCount();
    for (std::size_t i = 0; i < resetRewardModels.size(); ++i) {
        engine::GameObject* model = resetRewardModels[i].Get();
        if (model == nullptr) {
            continue;
        }
        // With 3 resets, models 0, 1 and 2 are on. A count beyond the list simply turns on every
        // model.
        const bool earned = static_cast<int>(i) < resets;
        // Models that are already on skip the effect, so a repeated update does not play it again.
        if (useEffect && earned && !model->activeSelf()) {
            model->SetActive(true);
            TumbleAnimalSystem::Instance()->ShowResetRewardEffect(model->transform());
        } else {
            model->SetActive(earned);
        }
    }
    Arrange();
}

void ResetRewardModels::Arrange() {
    // Also keeps the division and modulo below from dividing by zero.
    if (rowLength <= 0) {
        return;
    }
    std::vector<engine::GameObject*> shown;
    for (const auto& ref : resetRewardModels) {
        if (engine::GameObject* model = ref.Get(); model != nullptr && model->activeSelf()) {
            shown.push_back(model);
        }
    }
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / rowLength;
        const int inRow = std::min(rowLength, count - row * rowLength);
        // Centres each row on its own length. Seven models at five to a row, 2.2 apart: the first
        // row runs from -4.4 to 4.4, the second holds two at -1.1 and 1.1.
        const float x = (static_cast<float>(i % rowLength) - 0.5f * static_cast<float>(inRow - 1)) * spacing;
        shown[static_cast<std::size_t>(i)]->transform().SetLocalPosition(
            {x, 0.0f, -rowStep * static_cast<float>(row)});
    }
}

void ResetRewardModels::ShowModel(int modelIndex) {
    for (std::size_t i = 0; i < resetRewardModels.size(); ++i) {
        if (engine::GameObject* model = resetRewardModels[i].Get()) {
            model->SetActive(static_cast<int>(i) == modelIndex);
        }
    }
}

} // namespace game
