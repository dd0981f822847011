#include "game/data/ConstValueObject.h"

namespace game {

void ConstValueObject::ReadFields(const ConfigFieldReader& fields) {
    fields.Int("cameraSizeStart", cameraSizeStart);
    fields.Float("adjustCameraSizeValue", adjustCameraSizeValue);
    fields.Float("maximumCameraSizeValue", maximumCameraSizeValue);
    fields.Int("petUpgradeValue", petUpgradeValue);
    fields.Int("MaximumAnimalCount", MaximumAnimalCount);
    fields.Int("MaximumPurchaseAnimalCount", MaximumPurchaseAnimalCount);
    fields.Float("AnimalCooltime", AnimalCooltime);
    fields.Float("adButtonCondition", adButtonCondition);
    fields.Int("ratingPopupEnabledPetID", ratingPopupEnabledPetID);
    fields.Int("goldfishSummonCooltime", goldfishSummonCooltime);
    fields.WarnUnknownKeys({"cameraSizeStart", "adjustCameraSizeValue", "maximumCameraSizeValue",
                            "petUpgradeValue", "MaximumAnimalCount", "MaximumPurchaseAnimalCount",
                            "AnimalCooltime", "adButtonCondition", "ratingPopupEnabledPetID",
                            "goldfishSummonCooltime"});
}

} // namespace game
