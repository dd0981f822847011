/*
 * Looks for style slips in one text at a time and returns a phrase for each. Findings runs its
 * checks in a fixed order: Latin units after numbers, then glossary words, then the katakana rule
 * for Japanese pet names. The phrases begin with a verb and do not name the key or the language,
 * so the caller has to supply both. Numbers and words are matched on the raw UTF-8 bytes; only the
 * katakana rule decodes code points.
 */
#include "tools/petpen-data/TextStyle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace datatool {
namespace {

using game::SupportLanguage;

// Plain ranges instead of std::isalpha keep the locale out of it, and the bytes of a multi-byte
// UTF-8 character never count as letters.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // UTF-8 bytes can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The code points of text; a byte that starts no valid sequence counts as itself (the font check
// reports broken UTF-8).
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading one bits of the first byte give the length: 0xE3 >> 4 is 0xE, so three
        // bytes.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 1;
        // Keeps the payload bits of the lead byte. For ペ (E3 83 9A) the mask is 0xFF >> 4 = 0x0F,
        // which leaves 0x3; the two following bytes make it 0xC3 and then 0x30DA.
        char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
        // A sequence cut off by the end of the text is decoded from the bytes it has; the step by
        // length then ends the outer loop.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// The unit a language writes for a Latin one, or empty when there is no usual word.
std::string_view OwnUnit(SupportLanguage language, std::string_view latin) {
    struct Units {
        std::string_view ko, ja, sc, tc;
    };
    static const std::map<std::string, Units> units{
        {"s", {"초", "秒", "秒", "秒"}},         {"sec", {"초", "秒", "秒", "秒"}},
        {"secs", {"초", "秒", "秒", "秒"}},      {"m", {"분", "分", "分钟", "分鐘"}},
        {"min", {"분", "分", "分钟", "分鐘"}},   {"mins", {"분", "分", "分钟", "分鐘"}},
        {"h", {"시간", "時間", "小时", "小時"}}, {"hr", {"시간", "時間", "小时", "小時"}},
        {"x", {"배", "倍", "倍", "倍"}},
    };
    // The table's keys are lower case, so the lookup lowers the unit first and "Min" finds the
    // entry for "min".
    const auto it = units.find(Lower(latin));
    if (it == units.end()) {
        return {};
    }
    switch (language) {
    case SupportLanguage::kKorean:
        return it->second.ko;
    case SupportLanguage::kJapanese:
        return it->second.ja;
    case SupportLanguage::kChineseCn:
        return it->second.sc;
    case SupportLanguage::kChineseTw:
        return it->second.tc;
    default:
        return {};
    }
}

// A number ("30", "7.5") or a format place ("{0}") followed, after at most one space, by Latin
// letters: the unit of a CJK text spelled the English way.
void FindLatinUnits(SupportLanguage language, std::string_view text, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < text.size();) {
        // While end equals i, no number or format place starts at this byte, and the loop moves on
        // by one.
        std::size_t end = i;
        if (text[i] == '{') {
            std::size_t k = i + 1;
            while (k < text.size() && IsDigit(text[k])) {
                ++k;
            }
            // At least one digit and the closing brace are required, so "{}" and "{name}" are not
            // taken for numbers.
            if (k > i + 1 && k < text.size() && text[k] == '}') {
                end = k + 1;
            }
        } else if (IsDigit(text[i]) && (i == 0 || !IsAsciiLetter(text[i - 1]))) {
            // A digit directly after a Latin letter, like the 2 in "v2x", does not start a number.
            end = i;
            // A point belongs to the number only when a digit follows: "7.5" is taken whole, while
            // "30." ends after the 0.
            while (end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && end + 1 < text.size() &&
                                                                IsDigit(text[end + 1])))) {
                ++end;
            }
        }
        if (end == i) {
            ++i;
            continue;
        }
        std::size_t unit = end < text.size() && text[end] == ' ' ? end + 1 : end;
        std::size_t unitEnd = unit;
        while (unitEnd < text.size() && IsAsciiLetter(text[unitEnd])) {
            ++unitEnd;
        }
        // Any run of Latin letters here is reported, even one OwnUnit does not know; the
        // suggestion in brackets is then left out. In "{0}s" the place ends at offset 3, the unit
        // is "s", and a Korean text gets 초 as the suggestion.
        if (unitEnd > unit) {
            const std::string_view latin = text.substr(unit, unitEnd - unit);
            const std::string_view own = OwnUnit(language, latin);
            out.push_back("has a Latin unit " + Quoted(latin) + " after a number (" +
                          Quoted(text.substr(i, unitEnd - i)) + "); write the unit in the text's own script" +
                          (own.empty() ? std::string() : " (" + std::string(own) + ")"));
        }
        // Scanning resumes behind the number and its letters, so one number gives at most one
        // finding.
        i = std::max(unitEnd, i + 1);
    }
}

// Whether the hit of rule.word at `at` lies inside one of the rule's longer words.
bool InsideAllowedWord(std::string_view text, std::size_t at, const TextStyle::Rule& rule) {
    for (std::string_view longer : rule.unless) {
        // Tries each place where the word occurs in the longer one and lines the longer word up
        // with the hit. "ペン" is at offset 0 of "ペンギン", so the text must hold all of "ペンギン" from
        // the hit onwards. The test offset <= at keeps the unsigned subtraction from wrapping when
        // the hit is too near the start.
        for (std::size_t offset = longer.find(rule.word); offset != std::string_view::npos;
             offset = longer.find(rule.word, offset + 1)) {
            if (offset <= at && text.substr(at - offset, longer.size()) == longer) {
                return true;
            }
        }
    }
    return false;
}

// English words match whole (a plural "s" included), in any case; the other scripts have no
// spaces between words, so their words match anywhere.
bool Holds(SupportLanguage language, std::string_view text, const TextStyle::Rule& rule) {
    if (language == SupportLanguage::kEnglish) {
        // Only the text is lowered, so the English glossary words must be written in lower case or
        // they would never match. The rule's longer words are not consulted in this branch.
        const std::string lower = Lower(text);
        for (std::size_t at = lower.find(rule.word); at != std::string::npos;
             at = lower.find(rule.word, at + 1)) {
            // For "Gifts", the word "gift" ends at 4, the plural moves that to 5, and the end of
            // the text closes the word. In "backstage" the letter before "stage" rules the hit
            // out.
            std::size_t after = at + rule.word.size();
            if (after < lower.size() && lower[after] == 's') {
                ++after;
            }
            const bool startsWord = at == 0 || !IsAsciiLetter(lower[at - 1]);
            const bool endsWord = after >= lower.size() || !IsAsciiLetter(lower[after]);
            if (startsWord && endsWord) {
                return true;
            }
        }
        return false;
    }
    // An allowed hit does not end the search: in "ペンギンのペン" the first "ペン" is excused and the last
    // one is still found.
    for (std::size_t at = text.find(rule.word); at != std::string_view::npos;
         at = text.find(rule.word, at + 1)) {
        if (!InsideAllowedWord(text, at, rule)) {
            return true;
        }
    }
    return false;
}

// Katakana, the long-vowel mark and the middle dot.
bool IsKatakana(char32_t cp) {
    // The test covers the whole block, so a space, a digit, a Latin letter or half-width katakana
    // fails it.
    return cp >= 0x30A0 && cp <= 0x30FF;
}

} // namespace

// The lists are static, so the returned reference stays valid after the call. In a rule, the word
// is matched byte for byte, while the text beside it is only shown to the reader and may hold
// alternatives or a remark.
const std::vector<TextStyle::Rule>& TextStyle::Glossary(SupportLanguage language) {
    static const std::vector<Rule> korean{
        {"펜", "울타리 or 펫들 곁 (펜 is a writing pen)"},
        {"터치", "누르다"},
        {"업그레이드", "강화"},
        {"레벨", "스테이지"},
        {"선물", "보상"},
        {"그만 보기", "건너뛰기"},
        {"합니다", "해요체 (해요)"},
        {"습니다", "해요체 (-어요)"},
        {"입니다", "해요체 (이에요, 예요)"},
        {"십시오", "해요체 (-세요)"},
    };
    static const std::vector<Rule> english{
        {"stage", "level"}, {"prize", "reward"}, {"gift", "reward"},  {"summon", "get"},
        {"kitty", "cat"},   {"piggy", "pig"},    {"bunny", "rabbit"}, {"puppy", "dog"},
    };
    // The third element lists longer words that excuse a hit; without "ペンギン" there, every text
    // about penguins would be reported for "ペン".
    static const std::vector<Rule> japanese{
        {"ペン", "さく or ペットのそば (ペン is a writing pen)", {"ペンギン"}},
        {"レベル", "ステージ"},
        {"プレゼント", "ごほうび"},
        {"いま", "今"},
        {"つぎ", "次"},
        {"なかま", "仲間"},
        {"よぶ", "呼ぶ"},
        {"えらぶ", "選ぶ"},
        {"とじる", "閉じる"},
        {"つづけ", "続け"},
        {"です", "the casual register (だよ)"},
        {"ます", "the casual register (する, しよう)"},
        {"ません", "the casual register (ない)"},
        {"ました", "the casual register (した)"},
        {"ましょう", "the casual register (しよう)"},
        {"ください", "the casual register (してね)"},
    };
    // The two Chinese lists cannot be merged: 影片 is to be avoided here, but it is the recommended
    // word in the traditional list.
    static const std::vector<Rule> simplified{
        {"合并", "合成"},
        {"不看了", "跳过"},
        {"礼物", "奖励"},
        {"影片", "视频"},
    };
    static const std::vector<Rule> traditional{
        {"退出", "離開"}, {"合併", "合成"}, {"不看了", "跳過"}, {"視頻", "影片"},
        {"禮物", "獎勵"}, {"設置", "設定"}, {"信息", "訊息"},
    };
    // Languages without a glossary get this empty list, so Findings can loop over the result
    // without a special case.
    static const std::vector<Rule> none;
    switch (language) {
    case SupportLanguage::kKorean:
        return korean;
    case SupportLanguage::kEnglish:
        return english;
    case SupportLanguage::kJapanese:
        return japanese;
    case SupportLanguage::kChineseCn:
        return simplified;
    case SupportLanguage::kChineseTw:
        return traditional;
    default:
        return none;
    }
}

// Decides whether Findings scans for Latin units. These are the languages OwnUnit has words for;
// one added only here would get findings without a suggested unit.
bool TextStyle::WritesOwnUnits(SupportLanguage language) {
    return language == SupportLanguage::kKorean || language == SupportLanguage::kJapanese ||
           language == SupportLanguage::kChineseCn || language == SupportLanguage::kChineseTw;
}

std::vector<std::string> TextStyle::Findings(SupportLanguage language, std::string_view key,
                                             std::string_view text) {
    std::vector<std::string> out;
    if (WritesOwnUnits(language)) {
        FindLatinUnits(language, text, out);
    }
    for (const Rule& rule : Glossary(language)) {
        // A rule adds one finding however often its word occurs, but one text can break several
        // rules.
        if (Holds(language, text, rule)) {
            out.push_back("says " + Quoted(rule.word) + " where the glossary has " + std::string(rule.use));
        }
    }
    // The key's prefix alone marks a text as a pet name.
    if (language == SupportLanguage::kJapanese && key.starts_with("pet.")) {
        const std::vector<char32_t> cps = CodePoints(text);
        // std::all_of is true for an empty range, so an empty name is not reported here.
        if (!std::all_of(cps.begin(), cps.end(), IsKatakana)) {
            out.push_back("is a pet name " + Quoted(text) + " not in katakana; every pet name is katakana");
        }
    }
    return out;
}

} // namespace datatool
