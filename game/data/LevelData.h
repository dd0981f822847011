#pragma once
// LevelData — one stage record of the stage list.
namespace game {

struct LevelData {
    int stagetime = 0;   // time limit of the stage, seconds
    int animalcount = 0; // number of pet kinds a stage of this level uses
    int addanimal = 0;   // number of pet kinds unlocked by clearing the stage

    constexpr bool operator==(const LevelData&) const = default;
};

} // namespace game
