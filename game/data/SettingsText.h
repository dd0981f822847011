#pragma once
// SettingsText — reads the deployment's small "key = value" settings files (Config/*.settings):
// one pair a line, blank lines and lines starting with '#' skipped, white space around keys and
// values trimmed. A line without '=' is a problem; so is whatever the caller refuses.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SettingsText {
public:
    SettingsText() = delete;

    // Reports a problem with the current line; it is logged as "<owner> line N >>> what" and
    // appended to problems when given.
    using Problem = std::function<void(const std::string& what)>;
    using Entry =
        std::function<void(const std::string& key, const std::string& value, const Problem& problem)>;

    static void Read(std::string_view text, const std::string& owner, std::vector<std::string>* problems,
                     const Entry& entry);
    static std::string_view Trim(std::string_view text);
};

} // namespace game
