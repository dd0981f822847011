#pragma once
// LogicDataTextLoader — fetches the raw text of a table file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class LogicDataTextLoader {
public:
    virtual ~LogicDataTextLoader() = default;

    // Loads the text at `fileName` into TextAsset(); false (and no text kept) when it cannot.
    virtual bool LoadTextAsset(const std::string& fileName) = 0;

    // The raw bytes of the last successful load; nothing before one.
    const std::optional<std::vector<std::uint8_t>>& TextAsset() const { return m_textAsset; }

protected:
    std::optional<std::vector<std::uint8_t>> m_textAsset;
};

} // namespace game
