#pragma once
// TextStyle — the parts of the texts' house style (docs/text-keys.md) that a machine can see: a
// number's unit written in the text's own script, the glossary's one word for one thing, the
// register, and Japanese pet names in katakana. What it finds are warnings, not faults: a text
// can be right and still look like a slip; then the rule gets an exception here.
#include "game/data/SupportLanguage.h"

#include <string>
#include <string_view>
#include <vector>

namespace datatool {

class TextStyle {
public:
    struct Rule {
        std::string_view word; // what a text of the language should not say
        std::string_view use;  // what the glossary says instead
        // Longer words that hold `word` and are fine ("ペンギン" holds "ペン").
        std::vector<std::string_view> unless = {};
    };

    // The glossary's words to avoid in one language (empty for kInvalid).
    static const std::vector<Rule>& Glossary(game::SupportLanguage language);

    // One line per slip in the text of key in language, e.g.
    // `a Latin unit "s" after a number ("{0}s后…"): write the language's own (秒)`.
    static std::vector<std::string> Findings(game::SupportLanguage language, std::string_view key,
                                             std::string_view text);

    // Korean, Japanese and both Chinese write units in their own script.
    static bool WritesOwnUnits(game::SupportLanguage language);
};

} // namespace datatool
