#pragma once
// AnalyticsParameter — one named parameter of an analytics event: a text or an integer.
#include <cstdint>
#include <string>
#include <variant>

namespace game {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

} // namespace game
