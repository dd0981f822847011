#pragma once
// UIMainBoosters — the booster buttons of the main screen: the speed button of the always-on double
// summon, the auto button (ends a running tutorial) and the ad-pet button, which stays hidden.
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/main/UIMainPart.h"

namespace game {

// The booster buttons' layout references, set by the scene builder.
struct UIMainBoostersLayout {
    engine::Ref<engine::Image> imageSpeedBackground;
    engine::Ref<engine::Text> textSpeedDuration;
    engine::Ref<engine::Text> textSpeedInfinite;
    engine::Ref<engine::Image> imageSpeedADIcon;
    engine::Color colorFeverSlider = engine::Color::White();
    engine::Ref<engine::GameObject> objectADAnimalButton;
    engine::Ref<engine::GameObject> parentADAnimalButton;
};

class UIMainBoosters : public UIMainPart, private UIMainBoostersLayout {
public:
    using Layout = UIMainBoostersLayout;
    explicit UIMainBoosters(UIMain& screen) : UIMainPart(screen) {}

    void Bind(const Layout& layout) { static_cast<Layout&>(*this) = layout; }
    // What the buttons show, for the screen's tests and tools.
    const Layout& Refs() const { return *this; }
    // The double summon is on (from the screen's first frame).
    bool Is2XModeEnabled() const { return is2XModeEnabled; }

    void UpdateSpeedButton();
    void DisplaySpeedButtonADIcon(bool display);
    void OnClickSpeedButton();
    void OnClickAutoButton();
    void SetADAnimalButton();
    void CheckADAnimalButton();

private:
    // The string-bag text of key as a toast (what an always-on booster does).
    static void ShowBoosterToast(const char* key);

    bool is2XModeEnabled = false;
};

} // namespace game
