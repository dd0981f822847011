#pragma once
// PrefsValue — one stored preference: an int, a float or a string. Shared by the stores.
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

using PrefsValue = std::variant<std::int32_t, float, std::string>;

} // namespace engine
