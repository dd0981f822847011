#pragma once
// ProgramVersion — the version this program was built as (the project's version), for labels
// that show it to the player.
#include <string_view>

namespace game {

std::string_view ProgramVersion();

} // namespace game
