/*
 * Gives a test a scratch folder that lives as long as its TempDir object, and helpers that read
 * and write whole files as raw bytes.
 */
#pragma once
// TempDir — a fresh folder under /tmp for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace testutil {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
        // real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "petpen-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
        chmod(m_path.c_str(), 0755); // other users may need to traverse it
    }
    ~TempDir() {
        std::error_code ec;
        // A folder whose write permission a test took away could not be emptied, so the owner's
        // rights come back first. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const {
        return (std::filesystem::path(m_path) / name).string();
    }

private:
    std::string m_path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace testutil
