#pragma once
// ShippedConfig — the configuration records as the game ships them ("Config/<name>" of the
// packaged assets), compiled in at build time. A record whose packaged file is missing or broken,
// or a field that leaves the game unplayable, falls back to these values.
#include <optional>
#include <string_view>

namespace game {

class ShippedConfig {
public:
    ShippedConfig() = delete;
    // The shipped text of "Config/<resourceName>" ("ConstValues"), or nothing for another name.
    static std::optional<std::string_view> Text(std::string_view resourceName);
};

} // namespace game
