#pragma once
// MainScreenNewPetPopup — the new-pet popup as the main screen uses it.
#include "game/ui/main/MainScreenPopup.h"

namespace game {

class MainScreenNewPetPopup : public MainScreenPopup {
public:
    // Fills the popup with kind id (1-based) and opens it.
    virtual void ShowNewAnimal(int id) = 0;
};

} // namespace game
