#include "tools/petpen-data/DataCheck.h"

#include "engine/resources/Resources.h"
#include "game/data/LogicDataManager.h"
#include "game/data/PlistReader.h"
#include "game/data/SheetParser.h"
#include "game/data/StringBagStorage.h"
#include "game/data/TextKeys.h"

namespace datatool {
namespace {

constexpr game::SupportLanguage kBagLanguages[] = {
    game::SupportLanguage::kKorean,    game::SupportLanguage::kEnglish,   game::SupportLanguage::kJapanese,
    game::SupportLanguage::kChineseCn, game::SupportLanguage::kChineseTw,
};

std::string BagPath(game::SupportLanguage language) {
    return std::string(game::LogicDataManager::kDatabasePath) + game::StringBagStorage::FileName(language);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

void DataCheck::Context::Add(std::string_view where, std::string_view what) {
    problems.push_back(std::string(where) + ": " + std::string(what));
}

const std::vector<DataCheck::Check>& DataCheck::Checks() {
    static const std::vector<Check> checks{
        {"string bags", &DataCheck::CheckStringBags},
        {"localization sheets", &DataCheck::CheckSheets},
        {"string bags and sheets agree", &DataCheck::CheckSourcesAgree},
    };
    return checks;
}

std::vector<std::string> DataCheck::Run(const std::string& root) {
    engine::Resources::SetRoot(root);
    Context context;
    for (const Check& check : Checks()) {
        check.run(context);
    }
    return std::move(context.problems);
}

const std::vector<std::string>& DataCheck::SheetLanguages() {
    static const std::vector<std::string> codes{"ko", "en", "ja", "sc", "tc"};
    return codes;
}

const std::map<game::SupportLanguage, DataCheck::BagTexts>& DataCheck::Bags(Context& context) {
    if (context.bags) {
        return *context.bags;
    }
    context.bags.emplace();
    for (game::SupportLanguage language : kBagLanguages) {
        const std::string path = BagPath(language);
        const auto bytes = engine::Resources::LoadBytes(path);
        if (!bytes) {
            context.Add(path, "missing");
            continue;
        }
        // Tables are written in the invariant format; the checker must not depend on its locale.
        const game::PlistReader::Result parsed =
            game::PlistReader::Read(*bytes, game::NumberFormat::Invariant());
        if (!parsed) {
            context.Add(path, "does not load: " + parsed.error + " (" + parsed.where + ")");
            continue;
        }
        game::StringBagStorage::BuiltBag built = game::StringBagStorage::BuildBag(*parsed.dictionary);
        for (const std::string& problem : built.problems) {
            context.Add(path, problem);
        }
        BagTexts& texts = (*context.bags)[language];
        for (auto& [hash, entry] : built.bag) {
            texts.emplace(entry.key, entry.text);
        }
    }
    return *context.bags;
}

const game::LocalizationSheet::Texts& DataCheck::Sheets(Context& context) {
    if (context.sheets) {
        return *context.sheets;
    }
    context.sheets.emplace();
    const std::string folder(game::LocalizationSheet::kFolder);
    std::set<std::string> seen;
    for (const engine::ResourceEntry& entry : engine::Resources::LoadAll(folder)) {
        if (!seen.insert(entry.path).second) {
            continue;
        }
        const auto text = engine::Resources::LoadText(entry.path);
        if (!text) {
            context.Add(entry.path, "cannot be read");
            continue;
        }
        for (const game::SheetProblem& problem :
             game::LocalizationSheet::Merge(*context.sheets, game::SheetParser::Parse(entry.path, *text))) {
            context.problems.push_back(problem.ToString());
        }
    }
    if (seen.empty()) {
        context.Add(folder, "no sheet");
    }
    return *context.sheets;
}

void DataCheck::CheckStringBags(Context& context) {
    const auto& bags = Bags(context);
    std::set<std::string> allKeys;
    for (const auto& [language, texts] : bags) {
        for (const auto& [key, text] : texts) {
            allKeys.insert(key);
            if (text.empty()) {
                context.Add(BagPath(language), "key " + Quoted(key) + " has an empty text");
            }
        }
    }
    for (std::string_view key : game::TextKeys::kStringBagKeys) {
        allKeys.insert(std::string(key)); // the code looks these up: every bag needs them
    }
    for (const auto& [language, texts] : bags) {
        for (const std::string& key : allKeys) {
            if (!texts.contains(key)) {
                context.Add(BagPath(language), "key " + Quoted(key) + " is missing");
            }
        }
    }
}

void DataCheck::CheckSheets(Context& context) {
    const auto& sheets = Sheets(context);
    const std::string folder(game::LocalizationSheet::kFolder);
    std::set<std::string> allKeys;
    for (const auto& [language, texts] : sheets) {
        for (const auto& [key, text] : texts) {
            allKeys.insert(key);
        }
    }
    for (std::string_view key : game::TextKeys::kSheetKeys) {
        allKeys.insert(std::string(key));
    }
    for (const std::string& code : SheetLanguages()) {
        auto language = sheets.find(code);
        if (language == sheets.end()) {
            context.Add(folder, "no column " + Quoted(code));
            continue;
        }
        for (const std::string& key : allKeys) {
            auto entry = language->second.find(key);
            if (entry == language->second.end() || entry->second.empty()) {
                context.Add(folder, "key " + Quoted(key) + " has no text for " + Quoted(code));
            }
        }
    }
}

void DataCheck::CheckSourcesAgree(Context& context) {
    std::set<std::string> bagKeys;
    for (const auto& [language, texts] : Bags(context)) {
        for (const auto& [key, text] : texts) {
            bagKeys.insert(key);
        }
    }
    std::set<std::string> sheetKeys;
    for (const auto& [language, texts] : Sheets(context)) {
        for (const auto& [key, text] : texts) {
            sheetKeys.insert(key);
        }
    }
    if (bagKeys.empty() || sheetKeys.empty()) {
        return; // already reported as missing files
    }
    for (const std::string& key : bagKeys) {
        if (!sheetKeys.contains(key)) {
            context.Add("LogicData", "key " + Quoted(key) + " is in the string bags but in no sheet");
        }
    }
    for (const std::string& key : sheetKeys) {
        if (!bagKeys.contains(key)) {
            context.Add(std::string(game::LocalizationSheet::kFolder),
                        "key " + Quoted(key) + " is in the sheets but in no string bag");
        }
    }
}

} // namespace datatool
