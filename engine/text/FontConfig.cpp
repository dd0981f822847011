/*
 * Parses a font resource name, compared in lower case, into the family, weight and region it asks
 * for.
 */
#include "engine/text/FontConfig.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::string FontConfig::RegionCode(const std::string& code) const {
    const auto it = regions.find(Lower(code));
    return it == regions.end() ? std::string() : it->second;
}

FontConfig::Request FontConfig::Parse(const std::string& fontName) const {
    const std::string name = Lower(fontName);
    Request r;
    r.bold = name.find("bold") != std::string::npos || name.find("black") != std::string::npos ||
             name.find("heavy") != std::string::npos;
    if (const std::size_t at = name.find("cjk"); at != std::string::npos) {
        r.family = Family::Cjk;
        // Two characters must follow "cjk": in "Font/NotoSansCJKkr-Black" it starts at 13, so
        // substr(16, 2) gives "kr", which the default table maps to "KR". Otherwise the region
        // stays empty.
        if (at + 5 <= name.size()) {
            r.region = RegionCode(name.substr(at + 3, 2));
        }
    }
    return r;
}

} // namespace engine
