#pragma once
// IndexedDbPrefsStore — the preferences of the browser build. The page's loader reads every saved
// record from IndexedDB before main() runs; this store keeps them in memory and sends each Set,
// Delete and DeleteAll to IndexedDB at once, one transaction each, so a write is on disk a few
// milliseconds later (the loader counts the transactions still open). Strings are stored as their
// bytes, floats and ints as numbers with their kind, so every value reads back as it was set.
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

class IndexedDbPrefsStore : public PrefsStore {
public:
    // The store over the records the loader read; nullptr when the browser gave it no database
    // (storage blocked or full): the caller keeps a memory store and says progress is not kept.
    static std::unique_ptr<IndexedDbPrefsStore> Open();

    std::optional<std::int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // Every value, ordered by key (what a reload will read back).
    const std::map<std::string, PrefsValue>& Values() const { return m_values.Values(); }

private:
    IndexedDbPrefsStore() = default;
    MemoryPrefsStore m_values;
};

} // namespace engine
