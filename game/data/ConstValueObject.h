#pragma once
// ConstValueObject — the global tuning values, read from "Config/ConstValues". The member
// initialisers are the class defaults a field keeps when the file does not set it.
#include "game/data/ConfigAsset.h"

#include <string_view>

namespace game {

class ConstValueObject : public ConfigAsset<ConstValueObject> {
public:
    static constexpr std::string_view kClassName = "ConstValueObject";
    static constexpr std::string_view kResourceName = "ConstValues";

    int cameraSizeStart = 10;            // pet count from which the pen view widens
    float adjustCameraSizeValue = 0.1f;  // widening of the pen view per pet beyond cameraSizeStart
    float maximumCameraSizeValue = 0.1f; // upper bound of the widened pen view (orthographic size)
    int petUpgradeValue = 10;            // allowed lag of the purchase kind behind the highest kind
    int MaximumAnimalCount = 0;          // pen capacity, compared with the profile's pet list
    int MaximumPurchaseAnimalCount = 0;  // maximum stock of the purchase button
    float AnimalCooltime = 0.0f;         // seconds to gather one purchase charge
    float adButtonCondition = 2.0f;      // highest kind reached from which the ad-pet button is offered
    int ratingPopupEnabledPetID = 2;     // kind whose new-pet popup raises the rating prompt
    int goldfishSummonCooltime = 5;      // seconds between the goldfish's summons

    void ReadFields(const ConfigFieldReader& fields);
};

} // namespace game
