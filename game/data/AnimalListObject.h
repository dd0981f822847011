#pragma once
// AnimalListObject — the pet kinds, read from "Config/AnimalListObject". Entry k − 1 of
// animalObjects describes kind k; the goldfish is separate and not an entry of that list.
#include "game/data/AnimalObject.h"
#include "game/data/ConfigAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class AnimalListObject : public ConfigAsset<AnimalListObject> {
public:
    static constexpr std::string_view kClassName = "AnimalListObject";
    static constexpr std::string_view kResourceName = "AnimalListObject";

    std::vector<AnimalObject> animalObjects; // entry k − 1 is kind k
    AnimalObject goldfish;                   // the goldfish (kind ID 999)

    // Number of pet kinds.
    int KindCount() const { return static_cast<int>(animalObjects.size()); }
    // Kind k (1-based), or nullptr outside 1..KindCount().
    const AnimalObject* Kind(int kind) const;

    void ReadFields(const ConfigFieldReader& fields);
    // Why the pen cannot be played ("no pet kinds"); empty when it can.
    std::vector<std::string> Problems() const;
};

} // namespace game
