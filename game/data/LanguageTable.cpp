/*
 * Answers language lookups by scanning a short list of rows, whose order is also the popup order.
 * Find is the central search: Base, RowOrBase and IndexOf build on it, while the other lookups
 * match on a different column. The pointers and references handed out lead into the table's own
 * rows, so they last no longer than the table does.
 */
#include "game/data/LanguageTable.h"

#include <algorithm>

namespace game {

using engine::SystemLanguage;

LanguageTable::LanguageTable(std::vector<LanguageRow> rows, SupportLanguage base)
    : m_rows(std::move(rows)), m_base(base) {
    // Base() dereferences what Find returns, so m_base must name an existing row before the
    // constructor ends.
    if (Find(m_base) == nullptr && !m_rows.empty()) {
        m_base = m_rows.front().language; // a table without its base row still answers
    }
}

const LanguageTable& LanguageTable::Shipped() {
    // Built on the first call and kept for the rest of the run, so references to its rows may be
    // held.
    static const LanguageTable table(
        {
            {SupportLanguage::kEnglish, "en", "en", "", {SystemLanguage::English}, "en"},
            {SupportLanguage::kKorean, "kr", "ko", "KR", {SystemLanguage::Korean}, "ko"},
            {SupportLanguage::kJapanese, "jp", "ja", "JP", {SystemLanguage::Japanese}, "ja"},
            {SupportLanguage::kChineseCn,
             "cn",
             "sc",
             "SC",
             {SystemLanguage::Chinese, SystemLanguage::ChineseSimplified},
             "zh-Hans"},
            {SupportLanguage::kChineseTw, "tw", "tc", "TC", {SystemLanguage::ChineseTraditional}, "zh-Hant"},
        },
        SupportLanguage::kEnglish);
    return table;
}

const LanguageRow* LanguageTable::Find(SupportLanguage language) const {
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [language](const LanguageRow& row) { return row.language == language; });
    return it == m_rows.end() ? nullptr : &*it;
}

const LanguageRow& LanguageTable::RowOrBase(SupportLanguage language) const {
    const LanguageRow* row = Find(language);
    return row != nullptr ? *row : Base();
}

const LanguageRow* LanguageTable::FindSheetCode(std::string_view code) const {
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [code](const LanguageRow& row) { return row.sheetCode == code; });
    return it == m_rows.end() ? nullptr : &*it;
}

const LanguageRow& LanguageTable::ForDevice(SystemLanguage language) const {
    // Rows are tried in popup order, so if two claimed the same device language the earlier would
    // win.
    for (const LanguageRow& row : m_rows) {
        if (std::find(row.deviceLanguages.begin(), row.deviceLanguages.end(), language) !=
            row.deviceLanguages.end()) {
            return row;
        }
    }
    return Base();
}

std::optional<SupportLanguage> LanguageTable::FromStored(std::int32_t value) const {
    for (const LanguageRow& row : m_rows) {
        // Each row's language is cast to a number, not the stored value to the enum, so an unknown
        // number gives nullopt and never an enum value without a row.
        if (static_cast<std::int32_t>(row.language) == value) {
            return row.language;
        }
    }
    return std::nullopt;
}

std::size_t LanguageTable::IndexOf(SupportLanguage language) const {
    const LanguageRow* row = Find(language);
    // Find returns the address of an element of m_rows, so subtracting the start gives its index:
    // in the shipped table Korean is 1, and a language without a row gives 5.
    return row == nullptr ? m_rows.size() : static_cast<std::size_t>(row - m_rows.data());
}

// Entry i belongs to row i, so positions here agree with IndexOf.
std::vector<std::string> LanguageTable::SheetCodes() const {
    std::vector<std::string> codes;
    codes.reserve(m_rows.size());
    for (const LanguageRow& row : m_rows) {
        codes.push_back(row.sheetCode);
    }
    return codes;
}

} // namespace game
