/*
 * Loads and checks the tuning values through two tables that tie a key to a member and its
 * inclusive range. ReadFields and Problems walk the same tables, so the limits applied on loading
 * and those checked afterwards cannot drift apart. Problems is still needed after a load, because
 * a refused or absent field keeps its earlier value, and that value may itself be out of range. A
 * new field needs a table row and also its key in the WarnUnknownKeys list.
 */
#include "game/data/ConstValueObject.h"

#include <cstdio>

namespace game {
namespace {

// The ranges are generous; what lies outside them breaks the pen (no room for a pair of pets, a
// charge that never fills, a view that zooms in as the pen fills, a goldfish laying every frame).
struct IntField {
    const char* key;
    // A pointer to member, so one constant table serves any record: this->*f.field picks the field
    // of the object at hand.
    int ConstValueObject::*field;
    int min;
    int max;
};
struct FloatField {
    const char* key;
    float ConstValueObject::*field;
    float min;
    float max;
};

constexpr IntField kInts[] = {
    {"cameraSizeStart", &ConstValueObject::cameraSizeStart, 0, 10000},
    {"petUpgradeValue", &ConstValueObject::petUpgradeValue, 0, 10000},
    {"MaximumAnimalCount", &ConstValueObject::MaximumAnimalCount, 2, 10000},
    {"MaximumPurchaseAnimalCount", &ConstValueObject::MaximumPurchaseAnimalCount, 1, 10000},
    {"ratingPopupEnabledPetID", &ConstValueObject::ratingPopupEnabledPetID, 1, 10000},
    {"goldfishSummonCooltime", &ConstValueObject::goldfishSummonCooltime, 1, 86400},
};
// kSmallestPenView works out to about 26.24, so the class default of 0.1 for
// maximumCameraSizeValue lies below its own minimum.
constexpr FloatField kFloats[] = {
    {"adjustCameraSizeValue", &ConstValueObject::adjustCameraSizeValue, 0.0f, 100.0f},
    {"maximumCameraSizeValue", &ConstValueObject::maximumCameraSizeValue, ConstValueObject::kSmallestPenView,
     10000.0f},
    {"AnimalCooltime", &ConstValueObject::AnimalCooltime, 0.01f, 86400.0f},
    {"adButtonCondition", &ConstValueObject::adButtonCondition, 0.0f, 10000.0f},
};

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

void ConstValueObject::ReadFields(const ConfigFieldReader& fields) {
    for (const IntField& f : kInts) {
        fields.Int(f.key, this->*f.field, f.min, f.max);
    }
    for (const FloatField& f : kFloats) {
        fields.Float(f.key, this->*f.field, f.min, f.max);
    }
    // This list is kept by hand beside the tables; a key left out of it would still be read, yet
    // be logged as ignored.
    fields.WarnUnknownKeys({"cameraSizeStart", "adjustCameraSizeValue", "maximumCameraSizeValue",
                            "petUpgradeValue", "MaximumAnimalCount", "MaximumPurchaseAnimalCount",
                            "AnimalCooltime", "adButtonCondition", "ratingPopupEnabledPetID",
                            "goldfishSummonCooltime"});
}

// A record holding only class defaults yields four entries: MaximumAnimalCount,
// MaximumPurchaseAnimalCount, maximumCameraSizeValue and AnimalCooltime, in table order with the
// integers first.
std::vector<std::string> ConstValueObject::Problems() const {
    std::vector<std::string> problems;
    for (const IntField& f : kInts) {
        const int value = this->*f.field;
        if (value < f.min || value > f.max) {
            problems.push_back("field \"" + std::string(f.key) + "\" is " + std::to_string(value) +
                               ", it must be from " + std::to_string(f.min) + " to " + std::to_string(f.max));
        }
    }
    for (const FloatField& f : kFloats) {
        const float value = this->*f.field;
        // Written as a negated in-range test so that NaN, for which both comparisons are false, is
        // reported too.
        if (!(value >= f.min && value <= f.max)) {
            problems.push_back("field \"" + std::string(f.key) + "\" is " + Number(value) +
                               ", it must be from " + Number(f.min) + " to " + Number(f.max));
        }
    }
    return problems;
}

} // namespace game
