#pragma once
// Prefs — the game's key-value preferences (int, float, string per key). Every Set is written
// through by the current store at once; there is no save step. Before a store is set (or
// OpenDefault is called) values live in a MemoryPrefsStore. Main thread only.
#include "engine/core/Event.h"
#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <map>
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

    // Writes what earlier writes could not (the app calls it on pause, on quit and now and then
    // while anything is unsaved). True when everything is saved.
    static bool Save();
    // True while a value set in this run is not on disk.
    static bool HasUnsavedChanges();
    // Asks for everything written so far to survive a power cut (a stage cleared, a purchase):
    // at the end of this frame (Tick), so the frame's other writes go with it, and off the main
    // thread. Writes made between such moments may be lost to a power cut, never to a crash.
    static void Sync();
    // The same at once, waiting until it is done (pausing, quitting, the end of an import); true
    // when everything is on disk.
    static bool SyncNow();
    // Once per frame, with the unscaled game time: while anything is unsaved, Save is tried about
    // once a second, so values reach the disk soon after it has room again; a Sync asked for
    // during the frame is started.
    static void Tick(double nowSeconds);
    // Raised when values start to go unsaved (after a run of good writes, or the first set of a
    // store that could not be opened for writing); raised again only after saving worked again.
    static inline Event<> SavingFailed;

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Every value with its kind, and the whole store replaced at once (see PrefsStore).
    static std::map<std::string, PrefsValue> Snapshot();
    static void ReplaceAll(const std::map<std::string, PrefsValue>& values);

    // Replaces the store (nullptr: a fresh MemoryPrefsStore). The old store is closed (a SQLite
    // store makes a last attempt at what is unsaved).
    static void SetStore(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();
    // Opens the SQLite store at <dataDir>/prefs.sqlite3 and makes it current. Returns false when
    // it could only be kept in memory (the reason is logged).
    static bool OpenDefault(const std::string& dataDir);
};

} // namespace engine
