#pragma once
// UIMainNextKindBar — the main screen's bar toward the next pet kind: how close the pen is to
// producing it, with the models of the current top kind and of the (greyed) next kind beside it.
// Hidden once every kind is found.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/UIProgressFill.h"

namespace game {

// The bar's layout references, set by the scene builder.
struct UIMainNextKindBarLayout {
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> textProgress;
    // Fills the bar over a moment (and the text with it); without it the bar jumps.
    engine::Ref<UIProgressFill> progressFill;
    engine::Ref<engine::GameObject> parentCurrentPet;
    engine::Ref<engine::GameObject> parentNextPet;
    std::shared_ptr<engine::Material> materialGrayscale;
};

class UIMainNextKindBar : private UIMainNextKindBarLayout {
public:
    using Layout = UIMainNextKindBarLayout;

    void Bind(const Layout& layout) { static_cast<Layout&>(*this) = layout; }
    // What the bar shows, for the screen's tests and tools.
    const Layout& Refs() const { return *this; }

    void DisplaySlider(bool display);
    void UpdateProgressPets();
    void UpdateProgressSlider();
    // Both models beside the bar and its value, from the profile and the pen as they are now.
    void RefreshProgress();
};

} // namespace game
