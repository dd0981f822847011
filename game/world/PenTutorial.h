#pragma once
// PenTutorial — what the pen reads from and reports to the tutorial. Without one the pen acts as
// if no tutorial were running.
#include "engine/ui/Rect.h"

namespace game {

class AnimalComponent;

class PenTutorial {
public:
    virtual ~PenTutorial() = default;

    // A tutorial is running.
    virtual bool IsTutorial() const = 0;
    // The tutorial's 3D step runs (presses over its overlay reach the pen).
    virtual bool Is3DTutorial() const = 0;
    // The pets of the current guided merge step are set (only they may be picked and merged).
    virtual bool HasMergePets() const = 0;
    // One of those pets has this kind ID.
    virtual bool MergePetsHoldId(int id) const = 0;
    // Where the guided merge step's message stands on screen (pixels, origin bottom-left), while a
    // tutorial runs; pets laid out meanwhile stand clear of it. False: nothing to keep clear.
    virtual bool MessageArea(engine::Rect& area) const {
        (void)area;
        return false;
    }
    // Two pets begin to merge / have merged.
    virtual void PetMergeStart(AnimalComponent& pet1, AnimalComponent& pet2) = 0;
    virtual void PetMergeDone(AnimalComponent& pet1, AnimalComponent& pet2) = 0;
};

} // namespace game
