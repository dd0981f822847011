#pragma once
// LevelDataObject — the stage list and the hint settings, read from "Config/LevelDataObject".
#include "game/data/ConfigAsset.h"
#include "game/data/LevelData.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelDataObject : public ConfigAsset<LevelDataObject> {
public:
    static constexpr std::string_view kClassName = "LevelDataObject";
    static constexpr std::string_view kResourceName = "LevelDataObject";

    int basicAnimal = 0;          // pet kinds available on level 1
    std::vector<LevelData> Datas; // stage records; levels beyond the list cycle through it
    int baseHint = 0;             // hints a new player starts with
    int ADHint = 0;               // hints granted by one rewarded video
    float continueTime = 0.0f;    // stage seconds granted by a continue

    // The record of a level (1-based): record k of Datas with k = level mod N, and k = N when the
    // remainder is 0. Levels below 1 count as 1. An empty list gives an all-zero record.
    LevelData RecordForLevel(int level) const;

    void ReadFields(const ConfigFieldReader& fields);
    // Why no stage can be played ("no stages", "Datas[2]: field \"stagetime\" is 0, …"); empty
    // when every stage can. The same ranges ReadFields refuses values outside of.
    std::vector<std::string> Problems() const;
};

} // namespace game
