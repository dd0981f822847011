#pragma once
// PenMainScreen — what the pen asks of the main screen. The main screen implements it and hands
// itself to TumbleAnimalSystem::SetMainScreen; without one the pen behaves as if no popup were
// open and the stage counters were not shown.
#include <functional>

#include "engine/ui/Rect.h"

namespace game {

class PenMainScreen {
public:
    virtual ~PenMainScreen() = default;

    // min(current stage record's animalcount, maxPetId): the pet kinds a stage of this level uses.
    virtual int GetCurrentLevelAnimalCount() const = 0;
    // Offers the rating prompt (whose decline runs done) or runs done at once.
    virtual void ShowRatingPopup(std::function<void()> done) = 0;
    // currentCalCount += amount: merges started in this stage.
    virtual void AddCurrentCalCount(int amount) = 0;
    // Completed merges: fills the stage's clear gauge.
    virtual void AddFeverCount(int amount) = 0;
    // One star more.
    virtual void AddStar() = 0;
    // True while any popup of the main screen is open.
    virtual bool IsPopupOpended() const = 0;
    // The running stage gained a pair (the goldfish laid one): the clear gauge counts it.
    virtual void StagePairsChanged() {}
    // Seconds of refill progress for the purchase button (a tap that spins a pet gives 1).
    virtual void AddPurchasePetGuage(float amount) = 0;
    // The part of the screen (pixels, origin bottom-left) where the pen shows between the
    // interface's bands and controls, as laid out now; false when the screen cannot tell.
    virtual bool PenFreeArea(engine::Rect& area) const {
        (void)area;
        return false;
    }
};

} // namespace game
