/*
 * Translates between outcome names and AdOutcome values by searching one table, so both directions
 * use the same spelling. A new outcome needs a row there and a larger array size.
 */
#include "game/services/AdOutcome.h"

#include <array>
#include <utility>

namespace game {
namespace {

constexpr std::array<std::pair<std::string_view, AdOutcome>, 5> kNames{{
    {"fill", AdOutcome::Fill},
    {"nofill", AdOutcome::NoFill},
    {"fail-load", AdOutcome::FailLoad},
    {"fail-play", AdOutcome::FailPlay},
    {"close-early", AdOutcome::CloseEarly},
}};

} // namespace

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
    for (const auto& [name, outcome] : kNames) {
        if (name == text) {
            return outcome;
        }
    }
    return std::nullopt;
}

std::string AdOutcomeName(AdOutcome outcome) {
    for (const auto& [name, value] : kNames) {
        if (value == outcome) {
            return std::string(name);
        }
    }
    // Reached when the value has no row in kNames.
    return "fill";
}

} // namespace game
