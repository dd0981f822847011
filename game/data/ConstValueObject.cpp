#include "game/data/ConstValueObject.h"

namespace game {

void ConstValueObject::ReadFields(const ConfigFieldReader& fields) {
    // The ranges are generous; what lies outside them breaks the pen (no room for a pet, a
    // charge that never fills, a view that shrinks to nothing, a goldfish laying every frame).
    fields.Int("cameraSizeStart", cameraSizeStart, 0, 10000);
    fields.Float("adjustCameraSizeValue", adjustCameraSizeValue, 0.0f, 100.0f);
    fields.Float("maximumCameraSizeValue", maximumCameraSizeValue, 0.001f, 10000.0f);
    fields.Int("petUpgradeValue", petUpgradeValue, 0, 10000);
    fields.Int("MaximumAnimalCount", MaximumAnimalCount, 1, 10000);
    fields.Int("MaximumPurchaseAnimalCount", MaximumPurchaseAnimalCount, 1, 10000);
    fields.Float("AnimalCooltime", AnimalCooltime, 0.01f, 86400.0f);
    fields.Float("adButtonCondition", adButtonCondition, 0.0f, 10000.0f);
    fields.Int("ratingPopupEnabledPetID", ratingPopupEnabledPetID, 1, 10000);
    fields.Int("goldfishSummonCooltime", goldfishSummonCooltime, 1, 86400);
    fields.WarnUnknownKeys({"cameraSizeStart", "adjustCameraSizeValue", "maximumCameraSizeValue",
                            "petUpgradeValue", "MaximumAnimalCount", "MaximumPurchaseAnimalCount",
                            "AnimalCooltime", "adButtonCondition", "ratingPopupEnabledPetID",
                            "goldfishSummonCooltime"});
}

} // namespace game
