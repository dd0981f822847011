#pragma once
// DataCheck — validation of the shipped data for `petpen-data check`. Every check is a function
// that adds one line per problem (and may note what it found); a new kind of check is one more
// entry in Checks(). Files are loaded once and shared by the checks.
#include "game/data/LocalizationSheet.h"
#include "game/data/SupportLanguage.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace datatool {

class DataCheck {
public:
    // key → text of one loaded string bag
    using BagTexts = std::map<std::string, std::string>;

    struct Context {
        std::vector<std::string> problems; // "where: what"
        std::vector<std::string> notes;    // what was found, for the designers ("clip bgm: 40.00 s")
        std::vector<std::string> warnings; // likely slips that do not stop the data from shipping
        // Loaded on first use; a file that does not load is a problem and missing here.
        std::optional<std::map<game::SupportLanguage, BagTexts>> bags;
        std::optional<game::LocalizationSheet::Texts> sheets;

        void Add(std::string_view where, std::string_view what);
    };

    struct Report {
        std::vector<std::string> notes;
        std::vector<std::string> problems;
        std::vector<std::string> warnings;
    };

    struct Check {
        std::string_view name;
        void (*run)(Context&);
    };

    // The checks `petpen-data check` runs, in order.
    static const std::vector<Check>& Checks();
    // Runs every check on the assets under root (the folder that holds LogicData/, Localization/).
    static Report Run(const std::string& root);

    // Each bag loads, has only <string> values, no empty texts, no hash clashes, the same keys
    // as the others, and every key the code looks up.
    static void CheckStringBags(Context& context);
    // Every sheet reads without faults, has the five language columns, a text for every key in
    // every language, and every key the code looks up.
    static void CheckSheets(Context& context);
    // The bags and the sheets carry the same keys.
    static void CheckSourcesAgree(Context& context);
    // Every clip of the clip table (not the two markers) is a WAV file that decodes; notes each
    // clip's length.
    static void CheckAudioClips(Context& context);
    // Every configuration record (tuning values, stage list, pet list) exists, loads, has every
    // field with its type and no value the game cannot be played with — what the game would log
    // while reading it — and the stages ask only for pet kinds the pet list has.
    static void CheckConfigRecords(Context& context);
    // Every pet kind of the pet list and the goldfish: a name text in every bag and every sheet
    // language, and model templates that exist and parse.
    static void CheckPets(Context& context);

    // Every picture under Sprites/ (the logo among them, which must be there) is a PNG or JPEG
    // image the game can decode.
    static void CheckSprites(Context& context);
    // Each deployment settings file (Config/Ads, Config/Options) that is there reads without a
    // problem: every line a known key with a value the game takes.
    static void CheckSettingsFiles(Context& context);

    // Every character of every shipped text is in the font its language is drawn with (the
    // packaged subsets under Font/; the languages' own names in the language popup use their own
    // language's font); one line per key, language and missing character.
    static void CheckFonts(Context& context);

    // Warnings (not problems) on texts against the house style of TextStyle: a Latin unit after a
    // number in a Korean, Japanese or Chinese text, a word the glossary says otherwise, the register,
    // Japanese pet names not in katakana. The languages' own names in the language popup are left out.
    static void CheckTextStyle(Context& context);

    // Text key of a pet kind's name: "pet." and the lower-cased template name ("Models/Cat" → "pet.cat").
    static std::string PetNameKey(std::string_view modelPath);

    // The language codes every sheet must have: the language table's, by stored value ("ko", "en", ...).
    static const std::vector<std::string>& SheetLanguages();
    // The interface language of a sheet column code ("ja" → kJapanese); kInvalid for a code no
    // row of the language table has.
    static game::SupportLanguage SheetLanguage(std::string_view code);

private:
    static const std::map<game::SupportLanguage, BagTexts>& Bags(Context& context);
    static const game::LocalizationSheet::Texts& Sheets(Context& context);
};

} // namespace datatool
