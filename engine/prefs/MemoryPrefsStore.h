#pragma once
// MemoryPrefsStore — preferences kept in memory only: the default store before a data folder is
// known, and the store of tests.
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsValue.h"

#include <map>
#include <string>

namespace engine {

class MemoryPrefsStore : public PrefsStore {
public:
    std::optional<std::int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, PrefsValue> Snapshot() const override { return m_values; }

    // Every stored value, ordered by key.
    const std::map<std::string, PrefsValue>& Values() const { return m_values; }
    // Stores a value of any kind (used by the SQLite store for its in-memory copy).
    void Put(const std::string& key, PrefsValue value);

private:
    std::map<std::string, PrefsValue> m_values;
};

} // namespace engine
