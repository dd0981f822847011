#pragma once
// FontSlots — the two shared font slots: the English font and the font of every other language.
// A language whose row in the language table names a font region (Korean "KR", Japanese "JP",
// ...) uses the other slot's Noto Sans CJK face of that region, so each language gets its own
// glyph forms; one that names none uses the English font. A font that is not packaged is logged once as an
// error and replaced by the nearest one that is, and by the renderer's default font when none is.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "game/core/ComponentSingleton.h"
#include "game/data/LanguageRow.h"
#include "game/data/SupportLanguage.h"

namespace game {

class FontSlots : public ComponentSingleton<FontSlots> {
public:
    static constexpr std::string_view kEnglishFont = "Font/BALOO-REGULAR";
    static constexpr std::string_view kOtherFont = "Font/NotoSansCJKkr-Black";

    // Fills both slots with the default fonts.
    void Initialize() override;

    // Puts fonts into the slots (resource names without extension) and forgets earlier lookups.
    void SetFonts(std::string english, std::string other);
    const std::string& EnglishFont() const { return m_english; }
    const std::string& OtherFont() const { return m_other; }

    // The font name a text of that language (of the data manager's table; the base language's
    // row for one it lacks) shows with; empty: the renderer's default font.
    std::string FontFor(SupportLanguage language);

    // The font the default slots give a language, before any stand-in for a missing file.
    static std::string DefaultFontName(const LanguageRow& language);
    // The other slot's name with its CJK region replaced by region in lower case ("...CJKkr..."
    // with "JP" → "...CJKjp..."); the name itself when it names no region or region is empty.
    static std::string RegionalName(const std::string& cjkName, std::string_view region);

private:
    // Whether a packaged font file of that resource name exists; a missing one is logged once.
    bool Available(const std::string& name);

    std::string m_english;
    std::string m_other;
    std::map<std::string, bool> m_available;
    std::set<std::string> m_reported;
};

} // namespace game
