#pragma once
// UIAchievementsPopup — the achievements screen of the local game services: one row per
// achievement with its title ("Level 10"), a star lit once it is unlocked, and its progress.
// Opening and closing play the "open" sound.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/options/LocalGameServices.h"

namespace game {

class UIAchievementsPopup : public engine::Component {
public:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> title;
        engine::Ref<engine::Text> progress;
        engine::Ref<engine::Image> star;
    };
    // Rows in display order; rows past the list are hidden.
    std::vector<Row> rows;
    engine::Color colorUnlocked = engine::Color::White();
    engine::Color colorLocked = engine::Color::White();

    void OnEnable() override;
    void OnDisable() override;

    bool IsOpen() const;
    // Fills the rows and opens the screen.
    void Show(const std::vector<LocalGameServices::Achievement>& achievements);
    void OnClickCloseButton();
};

} // namespace game
