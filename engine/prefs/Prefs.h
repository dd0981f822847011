#pragma once
// Prefs — the game's key-value preferences (int, float, string per key). Every Set is written
// through by the current store at once; there is no save step. Before a store is set (or
// OpenDefault is called) values live in a MemoryPrefsStore. Main thread only.
#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Prefs {
public:
    // The stored value, or def when the key is absent or holds another kind.
    static std::int32_t GetInt(const std::string& key, std::int32_t def = 0);
    static float GetFloat(const std::string& key, float def = 0.f);
    static std::string GetString(const std::string& key, const std::string& def = "");

    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Replaces the store (nullptr: a fresh MemoryPrefsStore). The old store is closed.
    static void SetStore(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();
    // Opens the SQLite store at <dataDir>/prefs.sqlite3 and makes it current. Returns false when
    // it could only be kept in memory (the reason is logged).
    static bool OpenDefault(const std::string& dataDir);
};

} // namespace engine
