#pragma once
// FileExchange — small text files the player keeps outside the game (a saved transfer code).
// Without a backend of its own (headless, tests) a file lives in the player's documents
// folder (XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the home folder) under the name
// asked for, and Open reads it back from there. Engine singleton, main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/FileExchangeBackend.h"

namespace engine {

class FileExchange {
public:
    // nullptr: back to the documents folder.
    static void SetBackend(std::unique_ptr<FileExchangeBackend> backend);
    // done runs on the main thread, now or on a later frame (see FileExchangeBackend).
    static void Save(const std::string& name, const std::string& text,
                     std::function<void(bool saved, std::string where)> done);
    // Writes text to path beside and renamed into place; false with the reason in where.
    static bool WriteFile(const std::string& path, const std::string& text, std::string& where);
    // Reads at most maxBytes of path; nothing when it is not a readable file.
    static std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes);
    static void Open(const std::string& name, std::size_t maxBytes,
                     std::function<void(std::optional<std::string>)> done);
    // The folder files go to without a backend ("" when there is no home).
    static std::string DocumentsFolder();
};

} // namespace engine
