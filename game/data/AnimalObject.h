#pragma once
// AnimalObject — one pet kind of the pet list: the model templates it is drawn with, named by
// their template paths ("Models/Cat"). The template's own name ("Cat"), lower-cased, forms the
// kind's text key.
#include <string>

namespace game {

struct AnimalObject {
    std::string model;     // template of the pet in the pen
    std::string modelOnUI; // template shown in interface elements

    bool operator==(const AnimalObject&) const = default;
};

} // namespace game
