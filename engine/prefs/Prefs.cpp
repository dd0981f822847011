/*
 * Forwards preference calls to one current store, created in memory on first use if none was set.
 * Changes, saves and syncs end in Noted, which compares the store's unsaved state with the last
 * one seen and raises SavingFailed on the change to unsaved. Tick, called each frame, starts a
 * requested sync and paces the retries.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPrefsStore.h"

#include <utility>

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// Whether the last look found unsaved values; SavingFailed fires on the way from false to true.
bool& Unsaved() {
    static bool unsaved = false;
    return unsaved;
}

// A Sync asked for in this frame, started by Tick.
bool& SyncWanted() {
    static bool wanted = false;
    return wanted;
}

void Noted() {
    const bool unsaved = Prefs::Store().HasUnsavedChanges();
    // The flag is updated before the event is raised, so a handler that sets a preference comes
    // back here with was already true and does not raise it again.
    const bool was = std::exchange(Unsaved(), unsaved);
    if (unsaved && !was) {
        Prefs::SavingFailed.Raise();
    }
}

} // namespace

PrefsStore& Prefs::Store() {
    std::unique_ptr<PrefsStore>& store = Current();
    if (store == nullptr) {
        store = std::make_unique<MemoryPrefsStore>();
    }
    return *store;
}

void Prefs::SetStore(std::unique_ptr<PrefsStore> store) {
    Current().reset(); // close the old database before a new one may open the same file
    Current() = std::move(store);
    // Both flags described the old store; a sync still waiting for Tick is dropped with it.
    Unsaved() = false;
    SyncWanted() = false;
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t def) {
    return Store().GetInt(key).value_or(def);
}

float Prefs::GetFloat(const std::string& key, float def) {
    return Store().GetFloat(key).value_or(def);
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key).value_or(def);
}

void Prefs::SetInt(const std::string& key, std::int32_t value) {
    Store().SetInt(key, value);
    Noted();
}

void Prefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
    Noted();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
    Noted();
}

bool Prefs::Save() {
    const bool saved = Store().Save();
    Noted();
    return saved;
}

void Prefs::Sync() {
    SyncWanted() = true;
}

bool Prefs::SyncNow() {
    // This sync covers any request made earlier in the frame, so Tick need not start another.
    SyncWanted() = false;
    const bool synced = Store().Sync(PrefsStore::SyncMode::Wait);
    Noted();
    return synced;
}

void Prefs::Tick(double nowSeconds) {
    constexpr double kRetrySeconds = 1.0;
    static double nextTry = 0.0;
    // Reading and clearing in one step turns several Sync calls in a frame into a single store
    // sync.
    if (std::exchange(SyncWanted(), false)) {
        Store().Sync(PrefsStore::SyncMode::Later);
        Noted();
    }
    if (!HasUnsavedChanges()) {
        nextTry = nowSeconds + kRetrySeconds; // a fresh failure waits a second before its retry
        return;
    }
    // If the last clean tick was at 10.0, nextTry is 11.0: a write failing at 10.2 is retried from
    // 11.0, then from 12.0 if that fails too.
    if (nowSeconds >= nextTry) {
        nextTry = nowSeconds + kRetrySeconds;
        Save();
    }
}

bool Prefs::HasUnsavedChanges() {
    return Store().HasUnsavedChanges();
}

bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
    Noted();
}

void Prefs::DeleteAll() {
    Store().DeleteAll();
    Noted();
}

std::map<std::string, PrefsValue> Prefs::Snapshot() {
    return Store().Snapshot();
}

void Prefs::ReplaceAll(const std::map<std::string, PrefsValue>& values) {
    Store().ReplaceAll(values);
    Noted();
}

} // namespace engine
