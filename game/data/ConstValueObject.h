#pragma once
// ConstValueObject — the global tuning values, read from "Config/ConstValues". The member
// initialisers are the class defaults; in the game a field the file does not set keeps the value
// the game ships with (ConfigAsset).
#include "game/data/ConfigAsset.h"

#include <string>
#include <string_view>
#include <vector>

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

    // The pen camera's base size on the narrowest phone screen (9:21): 20 units of view at the
    // 750 × 1334 reference, widened for the narrower screen. A widest view below it zooms the
    // pen in instead of out.
    static constexpr float kSmallestPenView = 20.0f * (750.0f / 1334.0f) / (9.0f / 21.0f);

    void ReadFields(const ConfigFieldReader& fields);
    // Why these values cannot be played ("field \"MaximumAnimalCount\" is 0, it must be from 2 to
    // 10000"); empty when they can. The same ranges ReadFields refuses values outside of.
    std::vector<std::string> Problems() const;
};

} // namespace game
