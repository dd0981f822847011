/*
 * Splits settings text into lines and hands each "key = value" pair to the caller's callback,
 * along with a reporter that adds the owner and line number to a message.
 */
#include "game/data/SettingsText.h"

#include "engine/core/Log.h"

namespace game {

std::string_view SettingsText::Trim(std::string_view text) {
    // '\r' is included so that Windows line ends do not stay in the values.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void SettingsText::Read(std::string_view text, const std::string& owner, std::vector<std::string>* problems,
                        const Entry& entry) {
    int lineNumber = 0;
    const Problem problem = [&](const std::string& what) {
        std::string message = owner + " line " + std::to_string(lineNumber) + " >>> " + what;
        engine::Log::Warning(message);
        if (problems != nullptr) {
            problems->push_back(message);
        }
    };
    while (!text.empty()) {
        // Counted before anything is skipped, so blank and comment lines keep the reported numbers
        // right.
        ++lineNumber;
        const auto newline = text.find('\n');
        const std::string_view line = Trim(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c". An empty key or
        // value is still passed on.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem("no '=' in \"" + std::string(line) + "\"");
            continue;
        }
        entry(std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))), problem);
    }
}

} // namespace game
