#pragma once
// LanguageTable — the interface languages, one LanguageRow each, in the order the language
// popup lists them. The game's own table is Shipped(); a world may run with another one
// (LogicDataManager::SetLanguages), and every reader of languages asks the table in use.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/LanguageRow.h"

namespace game {

class LanguageTable {
public:
    // rows in popup order; base: the language of a value no row has and of every device language
    // no row claims. A base without a row gives way to the first row; rows must not be empty.
    LanguageTable(std::vector<LanguageRow> rows, SupportLanguage base);

    // The five languages the game ships, English the base.
    static const LanguageTable& Shipped();

    const std::vector<LanguageRow>& Rows() const { return m_rows; }
    std::size_t Size() const { return m_rows.size(); }
    const LanguageRow& Base() const { return *Find(m_base); }

    // The row of a language; null when the table has none.
    const LanguageRow* Find(SupportLanguage language) const;
    // The row of a language, or the base's when the table has none.
    const LanguageRow& RowOrBase(SupportLanguage language) const;
    // The row of a sheet code ("ja"); null when none.
    const LanguageRow* FindSheetCode(std::string_view code) const;
    // The row a device language chooses; the base's when no row claims it.
    const LanguageRow& ForDevice(engine::SystemLanguage language) const;
    // The language a stored "StringBagLanguage" value names; none when no row has that value.
    std::optional<SupportLanguage> FromStored(std::int32_t value) const;
    // Position in popup order; Size() when the table has no such language.
    std::size_t IndexOf(SupportLanguage language) const;
    // The sheet codes in popup order.
    std::vector<std::string> SheetCodes() const;

private:
    std::vector<LanguageRow> m_rows;
    SupportLanguage m_base;
};

} // namespace game
