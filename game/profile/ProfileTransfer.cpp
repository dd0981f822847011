/*
 * Connects the preference store, the transfer code and files. Export goes from a snapshot of the
 * store through TransferCode::Encode to a text or file; import reads and decodes a file, and the
 * store changes only when Apply is called with the decoded entries. Summarise works on either
 * side's entries, so both profiles can be compared before that step.
 */
#include "game/profile/ProfileTransfer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/prefs/Prefs.h"
#include "game/profile/UserManager.h"

namespace game {
namespace {

// A missing key and a value of another type both give the fallback, so odd entries cannot break a
// summary.
int IntOf(const TransferCode::Entries& entries, std::string_view key, int fallback) {
    const auto found = entries.find(std::string(key));
    if (found == entries.end()) {
        return fallback;
    }
    if (const auto* value = std::get_if<std::int32_t>(&found->second)) {
        return *value;
    }
    return fallback;
}

} // namespace

TransferCode::Entries ProfileTransfer::Current() {
    return engine::Prefs::Snapshot();
}

std::string ProfileTransfer::ExportCode() {
    return TransferCode::Encode(Current());
}

ProfileTransfer::Summary ProfileTransfer::Summarise(const TransferCode::Entries& entries) {
    Summary summary;
    summary.level = IntOf(entries, UserManager::kLevelKey, 1);
    // The kinds the level has unlocked, or more when summons reached further.
    summary.kinds = std::max(IntOf(entries, UserManager::kMaxPetIdKey, 1),
                             IntOf(entries, UserManager::kLastEnabledPetIdKey, 1));
    summary.resets = IntOf(entries, UserManager::kResetCountKey, 0);
    return summary;
}

void ProfileTransfer::Apply(const TransferCode::Entries& entries) {
    engine::Prefs::ReplaceAll(entries);
    engine::Prefs::Save();
}

bool ProfileTransfer::WriteFileText(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // Flushing brings a late write error, such as a full disk, into the stream state before it
        // is tested.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary;
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The stream's scope has ended here, so the file is closed; some platforms refuse to rename an
    // open one.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write " + path + " (" + ec.message() + ")";
        // The message already holds the rename's reason, so `ec` may be overwritten, and a failed
        // removal is not reported.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool ProfileTransfer::WriteFile(const std::string& path, std::string& error) {
    return WriteFileText(path, ExportCode(), error);
}

ProfileTransfer::FileResult ProfileTransfer::ReadFile(const std::string& path) {
    FileResult result;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.error = "cannot read " + path + " (no such file)";
        result.decoded.refusal = TransferCode::Refusal::Damaged;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    // One byte above the limit, so a file that is too long still looks too long to Decode and is
    // refused instead of being cut to fit.
    text.resize(TransferCode::kMaxTextLength + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Only bad() counts as an error: a file shorter than the buffer sets the end and fail bits in
    // normal use.
    if (in.bad()) {
        result.error = "cannot read " + path;
        result.decoded.refusal = TransferCode::Refusal::Damaged;
        return result;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    result.decoded = TransferCode::Decode(text);
    return result;
}

} // namespace game
