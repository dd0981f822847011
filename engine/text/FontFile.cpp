/*
 * Turns a path or a byte vector into one shared, read-only view of font bytes. Open tries a
 * mapping first and otherwise reads the file into a vector that FromBytes takes over. The mapped
 * flag records which of the two backs the data pointer, so the destructor unmaps only a mapping.
 */
#include "engine/text/FontFile.h"

#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::shared_ptr<const FontFile> FontFile::Open(const std::string& path) {
    std::shared_ptr<FontFile> file(new FontFile());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            file->m_data = static_cast<const unsigned char*>(at);
            file->m_size = static_cast<std::size_t>(info.st_size);
            file->m_mapped = true;
        }
    }
    ::close(fd);
    // A mapping stays valid after its descriptor is closed. An empty file is never mapped and ends
    // as null below.
    if (file->m_mapped) {
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.empty() ? nullptr : FromBytes(std::move(bytes));
}

std::shared_ptr<const FontFile> FontFile::FromBytes(std::vector<unsigned char> bytes) {
    std::shared_ptr<FontFile> file(new FontFile());
    file->m_copy = std::move(bytes);
    // Taken after the move, so it points into the member's own buffer.
    file->m_data = file->m_copy.data();
    file->m_size = file->m_copy.size();
    return file;
}

FontFile::~FontFile() {
    if (m_mapped) {
        ::munmap(const_cast<unsigned char*>(m_data), m_size);
    }
}

} // namespace engine
