#pragma once
// A file in a private temporary folder holding one fuzz input, for readers that open a path.
// The folder (and whatever the reader left beside the file) is removed afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

class TempFile {
public:
    TempFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
        // Memory-backed when the machine has it: the store syncs, and a disk would set the pace.
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ignored;
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ignored) ? shm : std::filesystem::temp_directory_path();
        m_dir = base / ("petpen-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / name).string();
        std::ofstream out(m_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::filesystem::path m_dir;
    std::string m_path;
};

} // namespace fuzz
