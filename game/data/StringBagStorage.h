#pragma once
// StringBagStorage — the string bag: the interface texts of one language, loaded from
// "LogicData/StringBag_<lang>". Its language is the player's choice ("StringBagLanguage"), or
// the device language before any choice.
#include "engine/core/Event.h"
#include "engine/platform/Device.h"
#include "game/data/LanguageTable.h"
#include "game/data/LogicDataStorageBase.h"
#include "game/data/SupportLanguage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

class StringBagStorage : public LogicDataStorageBase {
public:
    static constexpr std::string_view kLanguagePrefKey = "StringBagLanguage";
    static constexpr std::string_view kKeyNotFound = "String Bag Key Not Found";

    // Raised after every language change that loaded, with the new language.
    static engine::Event<SupportLanguage> LanguageChanged;

    // One bag entry; the key is kept so that an unknown key with the same hash is not mistaken
    // for a known one.
    struct Entry {
        std::string key;
        std::string text; // escapes already turned into characters
    };
    using Bag = std::unordered_map<std::uint32_t, Entry>;

    // Takes the language from "StringBagLanguage" when it is set, else from the device, and
    // loads it. `folderPath` ends with '/', e.g. "LogicData/". The languages (which must outlive
    // the bag) give the file names, the device choice and the values a stored choice may take.
    explicit StringBagStorage(std::string folderPath, bool loadNow = true,
                              const LanguageTable& languages = LanguageTable::Shipped());
    // The language choice of creation: "StringBagLanguage" when set, else the device's; loads it.
    // An owner that hands the bag out calls this after storing it, so listeners of
    // LanguageChanged can already reach the bag. A stored value that is no language of the table
    // (or not an integer) is logged and the device's language used without storing it; a
    // language whose bag does not load falls back to the base language (not stored either), so
    // labels never all read "String Bag Key Not Found".
    void LoadInitialLanguage();

    // Sets the current language and loads its file. When the file does not load, the previous
    // bag stays, nothing is stored and LanguageChanged is not raised; the error is returned.
    DataLoadResult ChangeLanguage(SupportLanguage language);

    // The text of key with its escapes turned into characters, or "String Bag Key Not Found"
    // (and a log line "Key : <key>"). While no bag at all is loaded (not even English's), the
    // fallback's text of the key comes first.
    std::string GetString(std::string_view key) const;

    // Where texts come from while no bag is loaded: the text of a key in a language, if any.
    using Fallback =
        std::function<std::optional<std::string>(std::string_view key, SupportLanguage language)>;
    void SetFallback(Fallback fallback) { m_fallback = std::move(fallback); }
    // GetString(key) with "{0}" filled by item.
    std::string GetString(std::string_view key, const std::string& item) const;

    SupportLanguage CurrentLanguage() const { return m_currentLanguage; }
    const std::string& FolderPath() const { return m_folderPath; }
    const Bag& Entries() const { return m_bag; }

    const LanguageTable& Languages() const { return *m_languages; }
    // The file name of a language ("StringBag_en"); the base language's for one without a row.
    std::string FileName(SupportLanguage language) const {
        return m_languages->RowOrBase(language).BagFileName();
    }
    // The language a device language selects.
    SupportLanguage LanguageForDevice(engine::SystemLanguage language) const {
        return m_languages->ForDevice(language).language;
    }
    // "\n" written as backslash-n becomes a line feed, "%vl" '<' and "%vr" '>', in that order.
    static std::string Unescape(std::string text);
    struct BuiltBag {
        Bag bag;
        std::vector<std::string> problems; // faults of the data, one line each
    };
    // Builds a bag from a parsed file. A value that is not a <string> is left out; of two keys
    // with the same hash only the first in byte order is kept. Both are problems of the data.
    static BuiltBag BuildBag(const PlistDictionary& dictionary);

    using LogicDataStorageBase::Load;

protected:
    DataLoadResult Load(const PlistDictionary& dictionary) override;

private:
    DataLoadResult Load(SupportLanguage language, bool store);

    std::string m_folderPath;
    const LanguageTable* m_languages;
    SupportLanguage m_currentLanguage = SupportLanguage::kInvalid;
    Bag m_bag;
    Fallback m_fallback;
    mutable bool m_toldFallback = false;
};

} // namespace game
