#pragma once
// UnplayableDataScreen — what the game shows instead of the pen when its packaged configuration
// cannot be played even with the values it ships with (no stages, no pet kinds, a pen with no
// room): a plain card in the device language asking the player to reinstall, and every reason in
// the log once.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/TextKeys.h"

namespace game {

class UnplayableDataScreen {
public:
    UnplayableDataScreen() = delete;

    // Sheet key of the card's text.
    static constexpr std::string_view kMessageKey = TextKeys::kDataUnplayable;
    // The card's text when not even the sheets can give it.
    static constexpr const char* kFallbackMessage =
        "PetPen cannot start: its game data is damaged. Please reinstall the game.";

    // Why the loaded configuration records cannot be played, one line each ("Config/ConstValues:
    // field …"); empty when they can.
    static std::vector<std::string> Problems();
    // The card's text in the sheet's language.
    static std::string Message();
    // Logs every problem once and builds the card in the current world.
    static void Build(const std::vector<std::string>& problems);
};

} // namespace game
