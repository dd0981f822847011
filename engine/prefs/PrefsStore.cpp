/*
 * Replaces the contents through separate virtual calls, which a crash could split, so
 * SqlitePrefsStore overrides it with one transaction.
 */
#include "engine/prefs/PrefsStore.h"

#include <cmath>

namespace engine {

void PrefsStore::ReplaceAll(const std::map<std::string, PrefsValue>& values) {
    DeleteAll();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            SetInt(key, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // Dropped here, so SetFloat never logs its NaN warning.
            if (!std::isnan(*f)) {
                SetFloat(key, *f);
            }
        } else {
            // Only the string alternative remains, so std::get cannot throw.
            SetString(key, std::get<std::string>(value));
        }
    }
}

} // namespace engine
