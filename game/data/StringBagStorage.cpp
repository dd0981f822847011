/*
 * Fills an in-memory bag with one language's texts and answers key lookups from it. The language
 * comes from the stored preference or the device, and every change runs through the private Load,
 * which fetches the file, stores the choice if asked and then raises LanguageChanged. The Load
 * override turns the parsed dictionary into a new bag and swaps it in whole. GetString reads that
 * bag, and asks the fallback only while the bag is empty.
 */
#include "game/data/StringBagStorage.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/data/KeyHash.h"
#include "game/data/TextFormat.h"

#include <algorithm>
#include <optional>
#include <string>

namespace game {

// One event for the whole class: a listener hears every bag and receives the language, not the bag
// that changed.
engine::Event<SupportLanguage> StringBagStorage::LanguageChanged;

namespace {

// The search resumes behind the inserted text, so a replacement is never scanned again. `from`
// must not be empty, since an empty match would never advance past itself.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

} // namespace

StringBagStorage::StringBagStorage(std::string folderPath, bool loadNow, const LanguageTable& languages)
    : m_folderPath(std::move(folderPath)), m_languages(&languages) {
    // Without loadNow the bag is empty and the language kInvalid until LoadInitialLanguage or
    // ChangeLanguage runs.
    if (loadNow) {
        LoadInitialLanguage();
    }
}

void StringBagStorage::LoadInitialLanguage() {
    const std::string prefKey(kLanguagePrefKey);
    const SupportLanguage device = LanguageForDevice(engine::Device::Language());
    SupportLanguage language = device;
    // With no stored value, the device's language is stored too once it loads, so later starts
    // keep it even if the device changes.
    bool store = true;
    if (engine::Prefs::HasKey(prefKey)) {
        const std::optional<std::int32_t> stored = engine::Prefs::Store().GetInt(prefKey);
        const std::optional<SupportLanguage> known = stored ? m_languages->FromStored(*stored) : std::nullopt;
        if (known) {
            language = *known;
        } else {
            // Left as it is: a later build may know the value, and the player's next choice replaces it.
            engine::Log::Warning(
                std::string("StringBagStorage >>> stored \"") + prefKey + "\" is no language (" +
                (stored ? std::to_string(*stored) : std::string("not an integer")) + "); using the device's");
            store = false;
        }
    }
    if (Load(language, store)) {
        return;
    }
    const SupportLanguage base = m_languages->Base().language;
    if (language != base) {
        engine::Log::Warning(std::string("StringBagStorage >>> the bag of language ") +
                             std::to_string(static_cast<int>(language)) + " does not load; using " +
                             m_languages->Base().BagFileName());
        // Not stored, so the next start tries the player's own choice again.
        Load(base, false);
    }
}

DataLoadResult StringBagStorage::ChangeLanguage(SupportLanguage language) {
    return Load(language, true);
}

DataLoadResult StringBagStorage::Load(SupportLanguage language, bool store) {
    // Set before the file is read, because the Load override names the current language's file
    // when it logs problems.
    m_currentLanguage = language;
    DataLoadResult result = LogicDataStorageBase::Load(m_folderPath + FileName(language));
    if (!result) {
        return result;
    }
    if (store) {
        engine::Prefs::SetInt(std::string(kLanguagePrefKey), static_cast<std::int32_t>(language));
    }
    // Raised last, when the new bag is in place and the choice is stored, so a listener that reads
    // texts gets the new language.
    if (LanguageChanged.Count() > 0) {
        LanguageChanged.Raise(language);
    }
    return result;
}

std::string StringBagStorage::GetString(std::string_view key) const {
    auto it = m_bag.find(KeyHash::Of(key));
    if (it == m_bag.end() || it->second.key != key) {
        if (m_bag.empty() && m_fallback) {
            if (std::optional<std::string> text = m_fallback(key, m_currentLanguage)) {
                // The warning appears once per bag, and only after the fallback has really
                // supplied a text.
                if (!m_toldFallback) {
                    m_toldFallback = true;
                    engine::Log::Warning("StringBagStorage >>> no string bag is loaded; texts come from the "
                                         "localization sheet");
                }
                return *text;
            }
        }
        engine::Log::Warning("Key : " + std::string(key));
        return std::string(kKeyNotFound);
    }
    return it->second.text;
}

std::string StringBagStorage::GetString(std::string_view key, const std::string& item) const {
    // For an unknown key this formats the "not found" text, which has no place to fill and so
    // comes back unchanged.
    return TextFormat::Format(GetString(key), item);
}

std::string StringBagStorage::Unescape(std::string text) {
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "%vl", "<");
    ReplaceAll(text, "%vr", ">");
    return text;
}

StringBagStorage::BuiltBag StringBagStorage::BuildBag(const PlistDictionary& dictionary) {
    BuiltBag built;
    built.bag.reserve(dictionary.Size());
    for (const std::string& key : dictionary.SortedKeys()) {
        const std::string* text = dictionary.Find(key)->AsString();
        if (text == nullptr) {
            built.problems.push_back("key \"" + key + "\" is not a <string>; it is left out");
            continue;
        }
        // try_emplace leaves an existing entry alone, so on a clash `it` points at the earlier key
        // and the message can name both.
        auto [it, added] = built.bag.try_emplace(KeyHash::Of(key), Entry{key, Unescape(*text)});
        if (!added) {
            built.problems.push_back("keys \"" + it->second.key + "\" and \"" + key +
                                     "\" have the same hash; \"" + key + "\" is left out");
        }
    }
    return built;
}

DataLoadResult StringBagStorage::Load(const PlistDictionary& dictionary) {
    BuiltBag built = BuildBag(dictionary);
    for (const std::string& problem : built.problems) {
        engine::Log::Error("StringBagStorage >>> " + FileName(m_currentLanguage) + ": " + problem);
    }
    // Replacing the whole bag leaves no text of the former language behind. Entries that were left
    // out do not fail the load.
    m_bag = std::move(built.bag);
    return DataLoadResult::Success();
}

} // namespace game
