#pragma once
// IndexedDbPrefsStore — the preferences of the browser build. The page's loader reads every saved
// record from IndexedDB before main() runs; this store keeps them in memory and sends each Set,
// Delete and DeleteAll to IndexedDB at once, one transaction each, so a write is on disk a few
// milliseconds later (the loader counts the transactions still open). Strings are stored as their
// bytes, floats and ints as numbers with their kind, so every value reads back as it was set.
// A write the browser refused (storage full) leaves the store unsaved until Save, which writes
// every value again in one transaction. Without a database (storage blocked) values live in
// memory only and count as unsaved, as a SQLite store that could not open its file.
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

class IndexedDbPrefsStore : public PrefsStore {
public:
    // The store over the records the loader read; memory only (logged) when the browser gave it
    // no database.
    static std::unique_ptr<IndexedDbPrefsStore> Open();
    bool IsPersistent() const { return m_persistent; }

    std::optional<std::int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, PrefsValue> Snapshot() const override { return m_values.Values(); }
    void ReplaceAll(const std::map<std::string, PrefsValue>& values) override;
    bool Save() override;
    bool HasUnsavedChanges() const override;

    // Every value, ordered by key (what a reload will read back).
    const std::map<std::string, PrefsValue>& Values() const { return m_values.Values(); }

private:
    IndexedDbPrefsStore() = default;
    void Changed();
    // Clears the stored records and puts every value held in memory, in one transaction.
    void RewriteAll();
    MemoryPrefsStore m_values;
    bool m_persistent = false;
    bool m_changedInMemory = false; // something was set while there is no database
};

} // namespace engine
