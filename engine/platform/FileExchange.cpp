/*
 * Saves and opens small text files either through a plugged-in backend or, with none set, straight
 * in a folder found from the environment. In the second case the name is checked, joined to the
 * folder and handed to WriteFile or ReadFile, and done runs before Save or Open returns.
 */
#include "engine/platform/FileExchange.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<FileExchangeBackend>& Backend() {
    static std::unique_ptr<FileExchangeBackend> backend;
    return backend;
}

// A plain name: no folder of its own, nothing that climbs out of the documents folder.
bool PlainName(const std::string& name) {
    // Guards the path join in Save and Open: "code.txt" passes, while "../code.txt" fails on its
    // slash. A NUL is refused because C file calls would end the path there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

void FileExchange::SetBackend(std::unique_ptr<FileExchangeBackend> backend) {
    Backend() = std::move(backend);
}

std::string FileExchange::DocumentsFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A relative or missing folder falls through to HOME. Passing ec makes is_directory answer
    // false on an error instead of throwing.
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
        documents != nullptr && *documents == '/' && fs::is_directory(documents, ec)) {
        return documents;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') {
        return "";
    }
    const fs::path inHome = fs::path(home) / "Documents";
    return fs::is_directory(inHome, ec) ? inHome.string() : std::string(home);
}

bool FileExchange::WriteFile(const std::string& path, const std::string& text, std::string& where) {
    // The text goes to a sibling file first, so a failed write leaves an existing file at path
    // untouched; being in the same folder keeps the rename on one filesystem.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // Tested after the flush, so a full disk that only shows when buffered text is written out
        // is caught before the rename.
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            where = "cannot write " + path;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        where = "cannot write " + path + " (" + ec.message() + ")";
        return false;
    }
    where = path;
    return true;
}

std::optional<std::string> FileExchange::ReadFile(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Info("FileExchange >>> no file " + path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return std::nullopt;
    }
    // Cuts the zero-filled buffer to what was read: a 12-byte file gives 12 characters.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

void FileExchange::Save(const std::string& name, const std::string& text,
                        std::function<void(bool saved, std::string where)> done) {
    if (Backend() != nullptr) {
        // done has been moved away here, so the branch must return before the code below calls it.
        Backend()->Save(name, text, std::move(done));
        return;
    }
    const std::string folder = DocumentsFolder();
    if (folder.empty() || !PlainName(name)) {
        done(false, "no folder for files");
        return;
    }
    std::string where;
    const bool saved = WriteFile((std::filesystem::path(folder) / name).string(), text, where);
    done(saved, where);
}

void FileExchange::Open(const std::string& name, std::size_t maxBytes,
                        std::function<void(std::optional<std::string>)> done) {
    if (Backend() != nullptr) {
        Backend()->Open(name, maxBytes, std::move(done));
        return;
    }
    const std::string folder = DocumentsFolder();
    if (folder.empty() || !PlainName(name)) {
        done(std::nullopt);
        return;
    }
    done(ReadFile((std::filesystem::path(folder) / name).string(), maxBytes));
}

} // namespace engine
