/*
 * Keeps preferences in one map from key to variant, so a key has a single value and its kind is
 * whichever alternative the variant holds. The typed getters share Find, and setters overwrite the
 * entry whatever it held.
 */
#include "engine/prefs/MemoryPrefsStore.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {
namespace {

// An absent key and a value of another kind both give nothing. Kinds are not converted: an int 1
// read as float is not found.
template <typename T>
std::optional<T> Find(const std::map<std::string, PrefsValue>& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) {
        return std::nullopt;
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> MemoryPrefsStore::GetInt(const std::string& key) const {
    return Find<std::int32_t>(m_values, key);
}

std::optional<float> MemoryPrefsStore::GetFloat(const std::string& key) const {
    return Find<float>(m_values, key);
}

std::optional<std::string> MemoryPrefsStore::GetString(const std::string& key) const {
    return Find<std::string>(m_values, key);
}

void MemoryPrefsStore::SetInt(const std::string& key, std::int32_t value) {
    m_values[key] = value;
}

// NaN returns before the map is touched, so an earlier value under the key stays.
void MemoryPrefsStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        Log::Warning("Prefs: SetFloat(\"" + key + "\") ignores NaN");
        return;
    }
    m_values[key] = value;
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
    m_values[key] = value;
}

bool MemoryPrefsStore::HasKey(const std::string& key) const {
    return m_values.contains(key);
}

void MemoryPrefsStore::DeleteKey(const std::string& key) {
    m_values.erase(key);
}

void MemoryPrefsStore::DeleteAll() {
    m_values.clear();
}

// Takes the variant as it is, without SetFloat's NaN check.
void MemoryPrefsStore::Put(const std::string& key, PrefsValue value) {
    m_values[key] = std::move(value);
}

} // namespace engine
