// Prefs::OpenDefault on its own, so a build without SQLite (the browser's) can leave it out.
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <filesystem>

namespace engine {

bool Prefs::OpenDefault(const std::string& dataDir) {
    SetStore(nullptr);
    const std::string path = (std::filesystem::path(dataDir) / SqlitePrefsStore::kFileName).string();
    auto store = std::make_unique<SqlitePrefsStore>(path);
    const bool persistent = store->IsPersistent();
    SetStore(std::move(store));
    return persistent;
}

} // namespace engine
