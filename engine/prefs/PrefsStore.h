#pragma once
// PrefsStore — where the key-value preferences live. A key holds one int, float or string;
// reading it as another kind gives nothing (the Prefs facade then returns the caller's default).
// Setting a key to another kind replaces the old value and its kind. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/prefs/PrefsValue.h"

namespace engine {

class PrefsStore {
public:
    enum class SyncMode {
        Later, // returns at once; the sync runs off the calling thread
        Wait   // returns once it is done
    };

    virtual ~PrefsStore() = default;

    // The value under key when it exists and has this kind, else nothing.
    virtual std::optional<std::int32_t> GetInt(const std::string& key) const = 0;
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;

    // Stores the value under key, replacing any value of any kind. NaN floats are refused with a warning.
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // True when key holds a value of any kind.
    virtual bool HasKey(const std::string& key) const = 0;
    // Removes key; an absent key is ignored.
    virtual void DeleteKey(const std::string& key) = 0;
    // Removes every key.
    virtual void DeleteAll() = 0;

    // Every value with its kind, ordered by key.
    virtual std::map<std::string, PrefsValue> Snapshot() const = 0;
    // Makes the store hold exactly these values, at once: a store that writes to disk does it in
    // one write, so a crash leaves the old values or the new ones, never a mix. NaN floats are
    // left out.
    virtual void ReplaceAll(const std::map<std::string, PrefsValue>& values);

    // Writes whatever an earlier write could not; true when nothing is left unsaved. Stores that
    // never fail (memory) have nothing to do.
    virtual bool Save() { return true; }
    // True while some value set in this run is not on disk: a write failed, or the store could
    // only be kept in memory. Reads see those values all the same.
    virtual bool HasUnsavedChanges() const { return false; }
    // Makes every value written so far survive a power cut, not only a killed process. True when
    // that is done (Wait) or under way (Later). Here: what Save does (a store that commits each
    // write durably, or keeps none, has nothing more to do).
    virtual bool Sync(SyncMode /*mode*/) { return Save(); }
};

} // namespace engine
