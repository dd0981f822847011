/*
 * Fills a fixed set of prebuilt rows from an achievement list, then activates the popup's object;
 * the enable and disable hooks play the sound.
 */
#include "game/ui/options/UIAchievementsPopup.h"

#include <cmath>
#include <string>

#include "game/data/LogicDataManager.h"
#include "game/sound/SoundEffect.h"

namespace game {

void UIAchievementsPopup::OnEnable() {
    SoundEffect::Play(AudioClipType::open);
}

void UIAchievementsPopup::OnDisable() {
    SoundEffect::Play(AudioClipType::open);
}

bool UIAchievementsPopup::IsOpen() const {
    return gameObject().activeSelf();
}

void UIAchievementsPopup::Show(const std::vector<LocalGameServices::Achievement>& achievements) {
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    // Loops over the rows and not the list, so achievements beyond the last row are not shown.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool used = i < achievements.size();
        row.root->SetActive(used);
        if (!used) {
            continue;
        }
        const LocalGameServices::Achievement& a = achievements[i];
        row.title->SetText(bag.GetString("ui.level", std::to_string(a.level)));
        // Rounded down, so 99.9 reads as 99% and 100% appears only once the value reaches 100.
        row.progress->SetText(std::to_string(static_cast<int>(std::floor(a.percent))) + "%");
        row.star->SetColor(a.Unlocked() ? colorUnlocked : colorLocked);
    }
    gameObject().SetActive(true);
}

void UIAchievementsPopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    gameObject().SetActive(false);
}

} // namespace game
