#include "game/ui/reset/ResetRewardModels.h"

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
        const bool earned = static_cast<int>(i) < resets;
        if (useEffect && earned && !model->activeSelf()) {
            model->SetActive(true);
            TumbleAnimalSystem::Instance()->ShowResetRewardEffect(model->transform());
        } else {
            model->SetActive(earned);
        }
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
