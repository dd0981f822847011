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

bool FileExchange::Save(const std::string& name, const std::string& text, std::string& where) {
    if (Backend() != nullptr) {
        return Backend()->Save(name, text, where);
    }
    const std::string folder = DocumentsFolder();
    if (folder.empty() || !PlainName(name)) {
        where = "no folder for files";
        return false;
    }
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    const std::string temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            where = "cannot write " + path.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        where = "cannot write " + path.string();
        return false;
    }
    where = path.string();
    return true;
}

void FileExchange::Open(const std::string& name, std::size_t maxBytes,
                        std::function<void(std::optional<std::string>)> done) {
    if (Backend() != nullptr) {
        Backend()->Open(maxBytes, std::move(done));
        return;
    }
    const std::string folder = DocumentsFolder();
    if (folder.empty() || !PlainName(name)) {
        done(std::nullopt);
        return;
    }
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Info("FileExchange >>> no " + path.string());
        done(std::nullopt);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        done(std::nullopt);
        return;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    done(std::move(text));
}

} // namespace engine
