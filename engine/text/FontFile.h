#pragma once
// FontFile — the bytes of a font file, mapped read-only rather than copied into the heap: a CJK
// collection is ~20 MB, of which text only ever touches a few tables and the glyphs it draws,
// and mapped pages the system can drop and read back at will. Where mapping fails the file is
// read into memory instead.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFile {
public:
    // The file's bytes, or null when it cannot be opened or is empty.
    static std::shared_ptr<const FontFile> Open(const std::string& path);
    // Bytes already in memory (tests, generated fonts).
    static std::shared_ptr<const FontFile> FromBytes(std::vector<unsigned char> bytes);

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool mapped() const { return m_mapped; }

private:
    FontFile() = default;

    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
    std::vector<unsigned char> m_copy; // when not mapped
};

} // namespace engine
