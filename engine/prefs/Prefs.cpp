#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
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
}

void Prefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}

void Prefs::DeleteAll() {
    Store().DeleteAll();
}

} // namespace engine
