/*
 * Runs the two one-shot commands that carry progress between a data folder and a file, without
 * starting the game. Both work through Folder, which takes the lock, opens the log and the
 * preference store, and closes them again when the command returns. Export opens the folder first,
 * Import only after the file has been read and decoded. Each returns the process exit status, with
 * the reason for a failure on stderr.
 */
#include "app/SaveTransferCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/prefs/Prefs.h"
#include "game/profile/ProfileTransfer.h"
#include "game/services/AnalyticsController.h"

namespace app {
namespace {

constexpr int kExitRefused = 1;
// Same value as in Run.cpp, so a busy folder gives one status whichever way the program was
// started.
constexpr int kExitAlreadyRunning = 4;

// Holds the folder for one command; the store is opened only once the lock is held.
class Folder {
public:
    explicit Folder(const std::string& dir) : m_dir(dir), m_lock(dir) {}
    // This body runs before m_lock is destroyed, so the store closes while the folder is still
    // held. The log goes last, so it can record the store's final write.
    ~Folder() {
        engine::Prefs::SetStore(nullptr);
        engine::Log::SetFile("");
    }
    // A copy's destructor would close the process-wide store and log under the other object.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // 0 when the folder's store is open; else the exit status (the reason printed).
    int Open() {
        if (m_lock.status() == engine::DataFolderLock::Status::Busy) {
            std::fprintf(stderr,
                         "petpen: the data folder '%s' is in use by a running PetPen; close it first\n",
                         m_dir.c_str());
            return kExitAlreadyRunning;
        }
        // Stricter than a game run, which plays on when no lock can be made. SetDataDir comes
        // second in the test, so it is called only with the lock held.
        if (m_lock.status() == engine::DataFolderLock::Status::Unlockable ||
            !engine::Application::SetDataDir(m_dir)) {
            std::fprintf(stderr, "petpen: cannot use the data folder '%s'\n", m_dir.c_str());
            return kExitRefused;
        }
        engine::Log::SetFile((std::filesystem::path(m_dir) / "petpen.log").string());
        if (!engine::Prefs::OpenDefault(m_dir)) {
            std::fprintf(stderr, "petpen: cannot open the saves in '%s'\n", m_dir.c_str());
            return kExitRefused;
        }
        return 0;
    }

private:
    std::string m_dir;
    engine::DataFolderLock m_lock;
};

} // namespace

int SaveTransferCommand::Export(const std::string& dataDir, const std::string& file) {
    Folder folder(dataDir);
    if (const int rc = folder.Open(); rc != 0) {
        return rc;
    }
    std::string error;
    if (!game::ProfileTransfer::WriteFile(file, error)) {
        std::fprintf(stderr, "petpen: %s\n", error.c_str());
        return kExitRefused;
    }
    engine::Log::Info("petpen >>> progress written to " + file);
    return 0;
}

int SaveTransferCommand::Import(const std::string& dataDir, const std::string& file) {
    // The file is judged before the folder is touched: a refused one leaves it as it was.
    const game::ProfileTransfer::FileResult read = game::ProfileTransfer::ReadFile(file);
    // Two separate failures: here the file could not be read, below its content was refused by the
    // decoder.
    if (!read.error.empty()) {
        std::fprintf(stderr, "petpen: %s\n", read.error.c_str());
        return kExitRefused;
    }
    if (!read.decoded.ok()) {
        std::fprintf(stderr, "petpen: cannot import %s: %s\n", file.c_str(),
                     game::TransferCode::Describe(read.decoded.refusal));
        return kExitRefused;
    }
    Folder folder(dataDir);
    if (const int rc = folder.Open(); rc != 0) {
        return rc;
    }
    game::ProfileTransfer::Apply(read.decoded.entries);
    // Entries still unsaved after Apply mean the disk did not take them, so the import counts as
    // failed.
    if (engine::Prefs::HasUnsavedChanges()) {
        std::fprintf(stderr, "petpen: the progress could not be written to '%s'\n", dataDir.c_str());
        return kExitRefused;
    }
    const game::ProfileTransfer::Summary summary = game::ProfileTransfer::Summarise(read.decoded.entries);
    // Logged only once the progress is stored, so a failed import leaves no event.
    game::AnalyticsController::Create()->LogAnalyticsEvent(game::ProfileTransfer::kImportEvent,
                                                           summary.level);
    // Comes before folder's destructor, so objects torn down with the world still find the store
    // and log open.
    engine::World::Reset();
    std::printf("petpen: imported level %d, %d kinds, %d resets\n", summary.level, summary.kinds,
                summary.resets);
    return 0;
}

} // namespace app
