#include "game/data/LocalizationSheet.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/TextFormat.h"

#include <set>

namespace game {

void LocalizationSheet::Read(const std::string& path) {
    // Once languages are present, a further call changes nothing, not even the chosen language.
    // After a read that found none, the next call tries again.
    if (HasLanguages()) {
        return;
    }
    std::set<std::string> seen; // two files of one stem resolve to the same resource
    for (const engine::ResourceEntry& entry : engine::Resources::LoadAll(path)) {
        if (!seen.insert(entry.path).second) {
            continue;
        }
        std::optional<std::string> text = engine::Resources::LoadText(entry.path);
        if (text) {
            AddSheet(entry.path, *text);
        }
    }
    if (!HasLanguages()) {
        engine::Log::Warning("LocalizationSheet! Read >>> no sheet with languages in \"" + path + "\"");
    }
    ChooseLanguage(engine::Device::Language());
}

std::vector<SheetProblem> LocalizationSheet::AddSheet(std::string_view sheetName, std::string_view text) {
    std::vector<SheetProblem> problems = Merge(m_texts, SheetParser::Parse(sheetName, text));
    for (const SheetProblem& problem : problems) {
        engine::Log::Error("LocalizationSheet >>> " + problem.ToString());
    }
    return problems;
}

std::vector<SheetProblem> LocalizationSheet::Merge(Texts& texts, ParsedSheet sheet) {
    // The parser's problems come first in the result, followed by the duplicates found while
    // merging.
    std::vector<SheetProblem> problems = std::move(sheet.problems);
    for (const std::string& language : sheet.languages) {
        texts[language]; // a language of the header exists even with no keys
    }
    for (const SheetRow& row : sheet.rows) {
        for (std::size_t j = 0; j < sheet.languages.size(); ++j) {
            // Texts are matched to languages by column, so a row needs a slot for each language of
            // the sheet. An empty slot adds no entry, which leaves another sheet free to supply
            // that text.
            if (!row.texts[j]) {
                continue;
            }
            // emplace leaves an existing entry alone and reports false, whether the key repeats
            // within this sheet or came from an earlier one.
            if (!texts[sheet.languages[j]].emplace(row.key, *row.texts[j]).second) {
                problems.push_back({sheet.name, row.line,
                                    "key \"" + row.key + "\" is defined twice for \"" + sheet.languages[j] +
                                        "\"; the first text is kept"});
            }
        }
    }
    return problems;
}

std::string LocalizationSheet::Localize(const std::string& key) {
    if (!HasLanguages()) {
        Read(std::string(kFolder));
    }
    auto language = m_texts.find(m_currentLanguage);
    if (language == m_texts.end()) {
        m_currentLanguage = FallbackLanguage();
        language = m_texts.find(m_currentLanguage);
        if (language == m_texts.end()) {
            return {};
        }
    }
    auto entry = language->second.find(key);
    return entry == language->second.end() ? std::string() : entry->second;
}

// The pattern is found with the same loading and fallback as above, so an unknown key hands the
// formatter an empty pattern.
std::string LocalizationSheet::Localize(const std::string& key, std::span<const std::string> args) {
    return TextFormat::Format(Localize(key), args);
}

} // namespace game
