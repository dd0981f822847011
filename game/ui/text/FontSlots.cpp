/*
 * Picks the font name a language's text is drawn with. Two slots hold resource names; FontFor
 * looks up the language's row, lists candidate names from best to worst and returns the first that
 * resolves to a packaged font file. Lookups are cached in m_available and logged misses remembered
 * in m_reported, and SetFonts clears both so that new slots are judged afresh.
 */
#include "game/ui/text/FontSlots.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/LogicDataManager.h"

namespace game {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsFontFile(const std::string& file) {
    const std::string ext = Lower(std::filesystem::path(file).extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

} // namespace

void FontSlots::Initialize() {
    SetFonts(std::string(kEnglishFont), std::string(kOtherFont));
}

void FontSlots::SetFonts(std::string english, std::string other) {
    m_english = std::move(english);
    m_other = std::move(other);
    // Results are kept by font name, found or not, so a file that turns up after a failed lookup
    // is noticed only once this is cleared.
    m_available.clear();
    m_reported.clear();
}

std::string FontSlots::DefaultFontName(const LanguageRow& language) {
    return language.fontRegion.empty() ? std::string(kEnglishFont)
                                       : RegionalName(std::string(kOtherFont), language.fontRegion);
}

std::string FontSlots::RegionalName(const std::string& cjkName, std::string_view region) {
    const std::size_t at = Lower(cjkName).find("cjk");
    // Needs a two-character region and two letters right after "cjk", else the name comes back
    // untouched. In "Font/NotoSansCJKkr-Black" the match is at 13, so "JP" overwrites characters
    // 16 and 17 and gives "Font/NotoSansCJKjp-Black"; "NotoSansCJK-Black" has a dash there and
    // stays as it is.
    if (region.size() != 2 || at == std::string::npos || at + 5 > cjkName.size() ||
        !std::isalpha(static_cast<unsigned char>(cjkName[at + 3])) ||
        !std::isalpha(static_cast<unsigned char>(cjkName[at + 4]))) {
        return cjkName;
    }
    std::string name = cjkName;
    for (std::size_t i = 0; i < 2; ++i) {
        name[at + 3 + i] = static_cast<char>(std::tolower(static_cast<unsigned char>(region[i])));
    }
    return name;
}

bool FontSlots::Available(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    if (auto it = m_available.find(name); it != m_available.end()) {
        return it->second;
    }
    const std::optional<std::string> file = engine::Resources::Resolve(name);
    // The name may resolve to another kind of resource, so the extension has to be a font's too.
    const bool found = file && IsFontFile(*file);
    m_available[name] = found;
    return found;
}

std::string FontSlots::FontFor(SupportLanguage language) {
    const LanguageRow& row = LogicDataManager::Instance()->Languages().RowOrBase(language);
    // The wanted font, then the nearest stand-ins: for CJK the other slot as it is, then the
    // English font; for the Latin font the other slot.
    std::vector<std::string> choices;
    if (row.fontRegion.empty()) {
        choices = {m_english, m_other};
    } else {
        choices = {RegionalName(m_other, row.fontRegion), m_other, m_english};
    }
    const std::string& wanted = choices.front();
    for (const std::string& name : choices) {
        if (Available(name)) {
            // Keyed by the wanted name, so a missing face is logged once however many texts ask
            // for it.
            if (name != wanted && m_reported.insert(wanted).second) {
                engine::Log::Error("FontSlots: font \"" + wanted + "\" is missing; using \"" + name +
                                   "\" instead");
            }
            return name;
        }
    }
    if (m_reported.insert(wanted).second) {
        engine::Log::Error("FontSlots: font \"" + wanted +
                           "\" is missing and no packaged font stands in; using the default font");
    }
    return {};
}

} // namespace game
