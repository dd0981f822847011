/*
 * Reads the game's data from a resource folder and lists what is wrong with it as lines of text.
 * Run passes one Context through a fixed list of checks, and a fault adds a line there instead of
 * ending the run, so one call covers all the data. Bags and Sheets parse the localized texts on
 * first use and keep them in the Context, so later checks share them and a loading fault is listed
 * once. Checks often stay silent where another one reports the same fault. The parsers and records
 * are the game's own classes; style findings become warnings, the other faults problems.
 */
#include "tools/petpen-data/DataCheck.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"
#include "engine/render/ModelDescription.h"
#include "engine/resources/ImageFile.h"
#include "engine/resources/Resources.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LanguageTable.h"
#include "game/data/LevelDataObject.h"
#include "game/data/LogicDataManager.h"
#include "game/data/PlistReader.h"
#include "game/data/SheetParser.h"
#include "game/data/StringBagStorage.h"
#include "game/data/TextFormat.h"
#include "game/data/TextKeys.h"
#include "game/services/AdSettings.h"
#include "game/sound/AudioClipType.h"
#include "game/ui/options/OptionSettings.h"
#include "game/ui/text/FontSlots.h"
#include "tools/petpen-data/FontCoverage.h"
#include "tools/petpen-data/TextStyle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace datatool {
namespace {

const game::LanguageTable& Languages() {
    return game::LanguageTable::Shipped();
}

// Serves both as the path to load and as the place named in a problem line. It has no file
// extension: StringBag_jp stands for StringBag_jp.xml.
std::string BagPath(game::SupportLanguage language) {
    return std::string(game::LogicDataManager::kDatabasePath) + Languages().RowOrBase(language).BagFileName();
}

// The languages in the order of their stored values, the order the checks report in.
std::vector<game::SupportLanguage> ByStoredValue() {
    std::vector<game::SupportLanguage> languages;
    for (const game::LanguageRow& row : Languages().Rows()) {
        languages.push_back(row.language);
    }
    // Sorting by enum value makes the order of the report independent of the order of the table's
    // rows.
    std::sort(languages.begin(), languages.end());
    return languages;
}

// Whether key is the name of a language, which the language popup draws in that language's own font.
const game::LanguageRow* NamedLanguage(const std::string& key) {
    for (const game::LanguageRow& row : Languages().Rows()) {
        if (key == row.NameKey()) {
            return &row;
        }
    }
    return nullptr;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Works byte by byte. The parameter is unsigned char because tolower is undefined for negative
// values, which UTF-8 bytes would give where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The template's own name: the last part of its path ("Models/Cat" → "Cat").
std::string TemplateName(std::string_view path) {
    // A path without a slash comes back whole; one that ends in a slash gives an empty name.
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The clips the game loads: every entry of the table but the two markers.
bool IsMarker(game::AudioClipType type) {
    return type == game::AudioClipType::BGM_Start || type == game::AudioClipType::SFX_Start;
}

std::string Seconds(double seconds) {
    char buffer[32];
    // Two decimals, so 1.5 becomes 1.50. snprintf cuts a longer text to fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
    return buffer;
}

// The code points of UTF-8 text; false (and what decoded so far) when it is not valid UTF-8.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    // i moves on only after a sequence has passed all tests, so on failure out holds the
    // characters before the bad one.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading one bits of the first byte give the length: 110xxxxx starts two bytes,
        // 1110xxxx three, 11110xxx four. A stray continuation byte, 10xxxxxx, or a byte from F8 up
        // gives 0 and is refused.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // This also refuses a sequence cut off by the end of the text, which is why the loop below
        // can read ahead without a bounds test.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            return false;
        }
        // The mask removes the length bits and keeps five, four or three bits for two, three or
        // four bytes. For é, bytes C3 A9, C3 & 1F is 3, and the loop then makes (3 << 6) | 29 =
        // E9, all in hex.
        char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. A lower value is an
        // overlong form, such as C0 80 for U+0000. Surrogates and values above 10FFFF are not
        // characters, so they are refused as well.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// "U+00E9 'é'" — the code point and, when it is printable, the character itself.
std::string DescribeCharacter(char32_t cp) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
    std::string out = hex;
    // Control characters get the number alone, since printing them could break up the report line.
    // The others are encoded back into UTF-8, the reverse of DecodeUtf8, whose range checks keep
    // the value within four bytes.
    if (cp >= 0x20 && cp != 0x7F) {
        std::string utf8;
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // For U+00E9, C0 | 3 gives C3 and 80 | 29 gives A9, in hex.
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
        out += " '" + utf8 + "'";
    }
    return out;
}

// Font files loaded once per check run; null for one that is missing or no font (reported once).
class FontFiles {
public:
    explicit FontFiles(DataCheck::Context& context) : m_context(context) {}

    // A failed font is stored as a null pointer, so the next request finds it in the map and
    // returns null without a second report. The pointer returned belongs to the map and lives as
    // long as this object.
    const FontCoverage* Get(const std::string& name) {
        if (auto it = m_fonts.find(name); it != m_fonts.end()) {
            return it->second.get();
        }
        std::unique_ptr<FontCoverage> font;
        const auto file = engine::Resources::Resolve(name);
        // A name can resolve to a file that has another extension. Such a file is treated as a
        // missing font.
        const std::string ext = file ? Lower(std::filesystem::path(*file).extension().string()) : "";
        if (!file || (ext != ".ttf" && ext != ".otf" && ext != ".ttc")) {
            m_context.Add(name, "font missing (make it with the font-subsets target)");
            return (m_fonts[name] = nullptr).get();
        }
        const std::string fileName = std::filesystem::path(*file).filename().string();
        auto bytes = engine::Resources::LoadBytes(name);
        if (!bytes) {
            // Three faults are kept apart: unreadable bytes, a file in which no face is found, and
            // a font that cannot be loaded.
            m_context.Add(name, "font cannot be read");
        } else if (FontCoverage::FaceCount(*bytes) == 0) {
            m_context.Add(name, fileName + " is not a font");
        } else {
            std::string why;
            // The bytes are moved away here, so FaceCount has to look at them first.
            if (auto coverage = FontCoverage::FromBytes(std::move(*bytes), &why)) {
                font = std::make_unique<FontCoverage>(std::move(*coverage));
            } else {
                m_context.Add(name, fileName + " is damaged: " + why);
            }
        }
        return (m_fonts[name] = std::move(font)).get();
    }

private:
    // Held by reference, so the context must outlive this object.
    DataCheck::Context& m_context;
    std::map<std::string, std::unique_ptr<FontCoverage>> m_fonts;
};

// The font a text of key in language is drawn with: its language's, except for the names of the
// languages, which the language popup draws each in its own font.
std::string FontOfText(const std::string& key, game::SupportLanguage language) {
    // The name of Japanese in the Korean bag, for example, is tested against the Japanese font.
    const game::LanguageRow* named = NamedLanguage(key);
    return game::FontSlots::DefaultFontName(named != nullptr ? *named : Languages().RowOrBase(language));
}

// One line per key and missing character of a text drawn with fontName.
void CheckText(DataCheck::Context& context, FontFiles& fonts, const std::string& where,
               const std::string& key, const std::string& code, const std::string& text,
               const std::string& fontName) {
    std::vector<char32_t> codepoints;
    // Decoding comes before the font lookup, so bad UTF-8 is reported even when the font is
    // missing.
    if (!DecodeUtf8(text, codepoints)) {
        context.Add(where, "key " + Quoted(key) + " (" + Quoted(code) + ") is not valid UTF-8");
        return;
    }
    const FontCoverage* font = fonts.Get(fontName);
    if (font == nullptr) {
        return; // the missing font is reported once
    }
    // Lives for one call: a character the font lacks is listed once per text, and again for
    // another key that uses it.
    std::set<char32_t> reported;
    for (char32_t cp : codepoints) {
        // Line breaks and other controls are laid out, never drawn.
        if (cp < 0x20 || cp == 0x7F || font->Has(cp) || !reported.insert(cp).second) {
            continue;
        }
        context.Add(where, "key " + Quoted(key) + " (" + Quoted(code) + ") has " + DescribeCharacter(cp) +
                               ", which " + fontName + " lacks");
    }
}

// Pairs a pet with the words that problem lines use for it. The pointer leads into the list that
// CheckPets holds, so an entry must not outlive that list.
struct PetEntry {
    std::string label; // "pet kind 3 (Cat)", "the goldfish"
    const game::AnimalObject* animal;
};

// A missing or broken model template is a problem line per fault.
void CheckModel(DataCheck::Context& context, const std::string& path, const std::string& label) {
    // Resolve is asked first to tell a missing file from one that is there but cannot be read.
    if (!engine::Resources::Resolve(path)) {
        context.Add(path, "model of " + label + " is missing");
        return;
    }
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        context.Add(path, "model of " + label + " cannot be read");
        return;
    }
    const engine::ModelParseResult parsed = engine::ModelDescription::Parse(*text, TemplateName(path));
    for (const std::string& error : parsed.errors) {
        context.Add(path, "model of " + label + " does not parse: " + error);
    }
    // Covers a parse that gives neither a model nor an error, which would otherwise pass
    // unnoticed.
    if (!parsed.model && parsed.errors.empty()) {
        context.Add(path, "model of " + label + " does not parse");
    }
}

// A configuration record read the way the game reads it; every line the game would log while
// reading it, and every field the file lacks, is a problem. Nothing when the file is missing or
// does not load (reported unless `fileProblems` is false: another check reports those).
template <typename T> std::optional<T> LoadRecord(DataCheck::Context& context, bool fileProblems = true) {
    const std::string path = T::ResourcePath();
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        if (fileProblems) {
            context.Add(path, "missing");
        }
        return std::nullopt;
    }
    // FromText also reports through the log, so a listener collects the lines of level Warning and
    // above while it runs.
    std::vector<std::string> logged;
    const int token = engine::Log::AddListener([&logged](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) {
            logged.push_back(line);
        }
    });
    std::string error;
    std::vector<std::string> missing;
    // On the shipped values, as the game reads it, so the lines say what the game would do.
    T record = T::FromText(*text, path, &error, &missing, &T::Shipped());
    // Must happen before either return below: the listener refers to the local logged and would be
    // left with a dangling reference.
    engine::Log::RemoveListener(token);
    // A record that did not load ends here, and its collected lines are dropped; the load error
    // alone describes it.
    if (!error.empty()) {
        if (fileProblems) {
            context.Add(path, "does not load: " + error);
        }
        return std::nullopt;
    }
    // Log lines may already begin with the path and " >>> ". That part is cut off, because Add
    // puts the path in front again.
    const std::string prefix = path + " >>> ";
    for (const auto* lines : {&missing, &logged}) {
        for (const std::string& line : *lines) {
            context.Add(path, line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
        }
    }
    return record;
}

} // namespace

// Gives problems their "where: what" form. Warnings and notes go straight into their own lists.
void DataCheck::Context::Add(std::string_view where, std::string_view what) {
    problems.push_back(std::string(where) + ": " + std::string(what));
}

// The list is built on the first call, and its order is the order of the lines in the report.
// Checks that need texts ask Bags and Sheets for them, so no check depends on another having run
// first.
const std::vector<DataCheck::Check>& DataCheck::Checks() {
    static const std::vector<Check> checks{
        {"string bags", &DataCheck::CheckStringBags},
        {"localization sheets", &DataCheck::CheckSheets},
        {"string bags and sheets agree", &DataCheck::CheckSourcesAgree},
        {"audio clips", &DataCheck::CheckAudioClips},
        {"configuration records", &DataCheck::CheckConfigRecords},
        {"pets", &DataCheck::CheckPets},
        {"fonts", &DataCheck::CheckFonts},
        {"text style", &DataCheck::CheckTextStyle},
        {"sprites", &DataCheck::CheckSprites},
        {"settings files", &DataCheck::CheckSettingsFiles},
    };
    return checks;
}

DataCheck::Report DataCheck::Run(const std::string& root) {
    // The root is process-wide and stays set after Run returns, so a caller that goes on to use
    // resources has to set its own.
    engine::Resources::SetRoot(root);
    // A new Context for each run means that no texts cached from another folder are used.
    Context context;
    for (const Check& check : Checks()) {
        check.run(context);
    }
    return Report{std::move(context.notes), std::move(context.problems), std::move(context.warnings)};
}

// For "Models/Cat" the part put into the key format is "cat", so the capitals of a model name do
// not matter for the key.
std::string DataCheck::PetNameKey(std::string_view modelPath) {
    return game::TextFormat::Format(game::TextKeys::kPetNameFormat, Lower(TemplateName(modelPath)));
}

const std::vector<std::string>& DataCheck::SheetLanguages() {
    // The lambda runs once, on the first call; callers then share the same list by reference.
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (const game::SupportLanguage language : ByStoredValue()) {
            out.push_back(Languages().RowOrBase(language).sheetCode);
        }
        return out;
    }();
    return codes;
}

// Gives kInvalid for a column code that belongs to no language, which CheckFonts uses to pass over
// such columns.
game::SupportLanguage DataCheck::SheetLanguage(std::string_view code) {
    const game::LanguageRow* row = Languages().FindSheetCode(code);
    return row != nullptr ? row->language : game::SupportLanguage::kInvalid;
}

// Parses on the first call and returns the cached map afterwards. A language whose bag is missing
// or does not load gets no entry, so callers that loop over the map skip it, and the fault is
// listed once, here.
const std::map<game::SupportLanguage, DataCheck::BagTexts>& DataCheck::Bags(Context& context) {
    if (context.bags) {
        return *context.bags;
    }
    // Set before anything is loaded, so a run in which no bag loads still counts as done and is
    // not repeated by the next check.
    context.bags.emplace();
    for (const game::SupportLanguage language : ByStoredValue()) {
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
        // These problems do not stop the bag from being used; the entries that were built are
        // still checked.
        for (const std::string& problem : built.problems) {
            context.Add(path, problem);
        }
        // The entry is created even when the bag has no texts, so an empty bag counts as loaded
        // and gets its missing keys reported.
        BagTexts& texts = (*context.bags)[language];
        // The game's bag is indexed by hash, while the checks compare and report by key, so the
        // hash is dropped.
        for (auto& [hash, entry] : built.bag) {
            texts.emplace(entry.key, entry.text);
        }
    }
    return *context.bags;
}

// Merges all sheets of the folder into one set of texts on the first call and returns that set
// afterwards.
const game::LocalizationSheet::Texts& DataCheck::Sheets(Context& context) {
    if (context.sheets) {
        return *context.sheets;
    }
    context.sheets.emplace();
    const std::string folder(game::LocalizationSheet::kFolder);
    // LoadAll may list a path more than once. Since the text is loaded by path, a repeat would
    // merge the same sheet into itself.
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
            // The problem brings its own place along, so the line goes in without Add.
            context.problems.push_back(problem.ToString());
        }
    }
    // Asks for the paths seen and not for the texts merged, so a sheet that cannot be read is not
    // also reported as no sheet.
    if (seen.empty()) {
        context.Add(folder, "no sheet");
    }
    return *context.sheets;
}

// Works in two passes: the first gathers the keys of all bags, the second asks each bag for that
// whole set. A key that only the jp bag has is thus reported for every other loaded bag. Keys the
// game looks up are added, so one that no bag has is noticed too.
void DataCheck::CheckStringBags(Context& context) {
    const auto& bags = Bags(context);
    std::set<std::string> allKeys;
    for (const auto& [language, texts] : bags) {
        for (const auto& [key, text] : texts) {
            allKeys.insert(key);
            // An empty text still counts as present in the second pass, so it gives one line and
            // not two.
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

// Like the bag check, but an absent key and an empty text share one message, because a cell left
// empty in a sheet is the same gap.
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
    // Goes through the languages of the table and not the columns found, so a missing column is
    // noticed. An extra column is not tested here, though its keys do join allKeys.
    for (const std::string& code : SheetLanguages()) {
        auto language = sheets.find(code);
        if (language == sheets.end()) {
            context.Add(folder, "no column " + Quoted(code));
            // Without this, a missing column would be followed by a line for each key.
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

// Compares the keys of all languages taken together. A key that is absent in one language but
// present in another is left to the two checks above.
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
    // With one side empty, each key of the other would be listed as unmatched.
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

// Each clip goes through a row of tests, and the first one that fails ends it with a single
// problem line. A clip that passes them all leaves a note with its length.
void DataCheck::CheckAudioClips(Context& context) {
    for (int i = 0; i < static_cast<int>(game::AudioClipType::Count); ++i) {
        const auto type = static_cast<game::AudioClipType>(i);
        if (IsMarker(type)) {
            continue;
        }
        const std::string name(game::AudioClipTypeName(type));
        const std::string path = "Audio/" + name;
        const auto file = engine::Resources::Resolve(path);
        if (!file) {
            context.Add(path, "missing");
            continue;
        }
        // Another format under the clip's name stays silent in the game.
        if (!engine::AudioClip::IsClipFile(*file)) {
            context.Add(path,
                        std::filesystem::path(*file).filename().string() + " is neither Ogg Vorbis nor WAV");
            continue;
        }
        const auto bytes = engine::Resources::LoadBytes(path);
        if (!bytes) {
            context.Add(path, "cannot be read");
            continue;
        }
        engine::WavReader::Result wav = engine::AudioClip::DecodeFile(*file, *bytes);
        if (!wav.ok) {
            context.Add(path, "does not decode: " + wav.error);
            continue;
        }
        // isFloat tells which of the two buffers holds the samples; that buffer is moved into the
        // clip.
        const engine::AudioClipPtr clip =
            wav.isFloat
                ? engine::AudioClip::FromFloat(name, wav.sampleRate, wav.channels, std::move(wav.pcmFloat))
                : engine::AudioClip::FromInt16(name, wav.sampleRate, wav.channels, std::move(wav.pcm16));
        if (!clip) {
            context.Add(path, "does not decode: unusable rate or channel count");
            continue;
        }
        // A file can be well formed and still hold no samples, so this is tested apart from
        // decoding.
        if (clip->samples() == 0) {
            context.Add(path, "has no sound");
            continue;
        }
        context.notes.push_back("clip " + name + ": " + Seconds(clip->length()) + " s");
    }
}

void DataCheck::CheckConfigRecords(Context& context) {
    // Read for the problem lines it adds; the record itself is not needed.
    LoadRecord<game::ConstValueObject>(context);
    const auto levels = LoadRecord<game::LevelDataObject>(context);
    const auto pets = LoadRecord<game::AnimalListObject>(context, false); // the pets check reports the file
    // The comparisons need both records and at least one kind. With an empty list, each count
    // above zero would add a further line.
    if (!levels || !pets || pets->KindCount() == 0) {
        return;
    }
    const std::string path = game::LevelDataObject::ResourcePath();
    const int kinds = pets->KindCount();
    const std::string have = ", but the pet list has " + std::to_string(kinds);
    // A count equal to the number of kinds is allowed: with 12 pets in the list, 12 passes and 13
    // is reported.
    if (levels->basicAnimal > kinds) {
        context.Add(path,
                    "basicAnimal asks for " + std::to_string(levels->basicAnimal) + " pet kinds" + have);
    }
    // The index in the message counts from 0, as in the Datas list itself.
    for (std::size_t i = 0; i < levels->Datas.size(); ++i) {
        const int count = levels->Datas[i].animalcount;
        if (count > kinds) {
            context.Add(path, "Datas[" + std::to_string(i) + "] uses " + std::to_string(count) +
                                  " pet kinds" + have);
        }
    }
}

void DataCheck::CheckPets(Context& context) {
    const std::string listPath = game::AnimalListObject::ResourcePath();
    const auto listText = engine::Resources::LoadText(listPath);
    if (!listText) {
        context.Add(listPath, "missing");
        return;
    }
    std::string error;
    // Read directly and not with LoadRecord, because CheckConfigRecords already reports the
    // lacking fields and logged lines of this record. Only the load error is left to report here.
    const game::AnimalListObject list = game::AnimalListObject::FromText(*listText, listPath, &error);
    if (!error.empty()) {
        context.Add(listPath, "does not load: " + error);
        return;
    }
    std::vector<PetEntry> pets;
    // Kinds are numbered from 1 up to and including KindCount.
    for (int kind = 1; kind <= list.KindCount(); ++kind) {
        const game::AnimalObject* animal = list.Kind(kind);
        const std::string name = TemplateName(animal->model);
        pets.push_back(
            {"pet kind " + std::to_string(kind) + (name.empty() ? "" : " (" + name + ")"), animal});
    }
    // The goldfish is stored beside the numbered kinds, so it is added by hand to get the same
    // checks.
    pets.push_back({"the goldfish", &list.goldfish});

    const auto& bags = Bags(context);
    const auto& sheets = Sheets(context);
    for (const PetEntry& pet : pets) {
        if (pet.animal->model.empty() || pet.animal->modelOnUI.empty()) {
            context.Add(listPath, pet.label + " lacks a model or modelOnUI template");
        }
        // The name key is made from the model path, so without one there is nothing to look up. A
        // pet that lacks only modelOnUI goes on.
        if (pet.animal->model.empty()) {
            continue;
        }
        const std::string key = PetNameKey(pet.animal->model);
        // The key comes from the pet list here, so a name that is absent from all bags is still
        // noticed. CheckStringBags can miss that, as it knows only keys that some bag or the
        // game's own list holds.
        for (const auto& [language, texts] : bags) {
            auto entry = texts.find(key);
            if (entry == texts.end() || entry->second.empty()) {
                context.Add(BagPath(language), "key " + Quoted(key) + " of " + pet.label + " is missing");
            }
        }
        for (const std::string& code : SheetLanguages()) {
            auto language = sheets.find(code);
            if (language == sheets.end()) {
                continue; // the missing column is already reported
            }
            auto entry = language->second.find(key);
            if (entry == language->second.end() || entry->second.empty()) {
                context.Add(std::string(game::LocalizationSheet::kFolder),
                            "key " + Quoted(key) + " of " + pet.label + " has no text for " + Quoted(code));
            }
        }
        // A set, so a template used for both purposes is parsed and reported once.
        std::set<std::string> models{pet.animal->model};
        if (!pet.animal->modelOnUI.empty()) {
            models.insert(pet.animal->modelOnUI);
        }
        for (const std::string& model : models) {
            CheckModel(context, model, pet.label);
        }
    }
}

void DataCheck::CheckFonts(Context& context) {
    // Shared by both loops below, so a font used by bags and sheets is loaded once and a missing
    // one reported once.
    FontFiles fonts(context);
    for (const auto& [language, texts] : Bags(context)) {
        const std::string& code = Languages().RowOrBase(language).bagSuffix;
        for (const auto& [key, text] : texts) {
            CheckText(context, fonts, BagPath(language), key, code, text, FontOfText(key, language));
        }
    }
    for (const auto& [code, texts] : Sheets(context)) {
        const game::SupportLanguage language = SheetLanguage(code);
        if (language == game::SupportLanguage::kInvalid) {
            continue; // a column the game never shows
        }
        for (const auto& [key, text] : texts) {
            CheckText(context, fonts, std::string(game::LocalizationSheet::kFolder), key, code, text,
                      FontOfText(key, language));
        }
    }
}

void DataCheck::CheckTextStyle(Context& context) {
    // Used for bags and sheets alike. The code differs by source: Japanese is "jp" in a bag and
    // "ja" in a sheet.
    auto check = [&context](const std::string& where, game::SupportLanguage language, const std::string& code,
                            const std::string& key, const std::string& text) {
        if (NamedLanguage(key) != nullptr) {
            return; // a language's own name, in its own language
        }
        for (const std::string& finding : TextStyle::Findings(language, key, text)) {
            // Findings go into the warnings, so a slip in style does not count as a problem of the
            // data.
            context.warnings.push_back(where + ": key " + Quoted(key) + " (" + Quoted(code) + ") " + finding);
        }
    };
    for (const auto& [language, texts] : Bags(context)) {
        const std::string& code = Languages().RowOrBase(language).bagSuffix;
        for (const auto& [key, text] : texts) {
            check(BagPath(language), language, code, key, text);
        }
    }
    for (const auto& [code, texts] : Sheets(context)) {
        const game::SupportLanguage language = SheetLanguage(code);
        for (const auto& [key, text] : texts) {
            check(std::string(game::LocalizationSheet::kFolder), language, code, key, text);
        }
    }
}

void DataCheck::CheckSprites(Context& context) {
    std::set<std::string> seen;
    for (const engine::ResourceEntry& entry : engine::Resources::LoadAll("Sprites")) {
        // As with the sheets, the bytes are loaded by path, so a repeated path would only repeat
        // its problem.
        if (!seen.insert(entry.path).second) {
            continue;
        }
        const auto bytes = engine::Resources::LoadBytes(entry.path);
        if (!bytes) {
            context.Add(entry.path, "cannot be read");
        } else if (bytes->empty()) {
            context.Add(entry.path, "is empty");
        } else if (!engine::ImageFile::Decode(*bytes)) {
            // The resource path shows no extension, so the message names the file itself.
            context.Add(entry.path, std::filesystem::path(entry.file).filename().string() +
                                        " is not a PNG or JPEG image the game can decode");
        }
    }
    // A logo that is there but broken was added to seen above, so it gets its own problem line and
    // not this one as well.
    if (!seen.contains("Sprites/logo")) {
        context.Add("Sprites/logo", "missing");
    }
}

void DataCheck::CheckSettingsFiles(Context& context) {
    // Loads the text and reports what the parser complains about. parse is a template parameter so
    // that each settings class can hand in its own parser, whose result is not needed here.
    const auto check = [&context](std::string_view path, auto parse) {
        const auto text = engine::Resources::LoadText(std::string(path));
        if (!text) {
            return; // optional: the game runs on its defaults without it
        }
        std::vector<std::string> problems;
        parse(*text, &problems);
        for (const std::string& problem : problems) {
            context.Add(path, problem);
        }
    };
    check(game::AdSettings::kResourcePath, [](std::string_view text, std::vector<std::string>* problems) {
        game::AdSettings::Parse(text, problems);
    });
    check(game::OptionSettings::kResourcePath, [](std::string_view text, std::vector<std::string>* problems) {
        game::OptionSettings::Parse(text, problems);
    });
}

} // namespace datatool
