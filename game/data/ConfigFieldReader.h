#pragma once
// ConfigFieldReader — reads the typed fields of one configuration record from a parsed table.
// A field the table lacks keeps the value it had (the class default, or the shipped value); a
// field of the wrong type is logged with the file and key and also keeps its value, so one typo
// never breaks a record.
#include "game/data/PlistDictionary.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ConfigFieldReader {
public:
    // `source` names the record in log lines, e.g. "Config/ConstValues". `fallback` names, in
    // those lines, what a field keeps when its value is refused: "the class default", or "the
    // shipped value" when the record started from the values the game ships with.
    ConfigFieldReader(const PlistDictionary& table, std::string source,
                      std::string fallback = "the class default");

    // <integer> only.
    void Int(const std::string& key, int& field) const;
    // <integer>, <real> or <double>; infinities and NaN are refused.
    void Float(const std::string& key, float& field) const;
    // As above, for a field whose values outside [min, max] leave the game unplayable: such a
    // value is logged as an error naming the file and key, and the field keeps the value it had.
    void Int(const std::string& key, int& field, int min, int max) const;
    void Float(const std::string& key, float& field, float min, float max) const;
    // <string> only.
    void Text(const std::string& key, std::string& field) const;
    // A nested <dict>, or nullptr (logged when present with another type).
    const PlistDictionary* Dictionary(const std::string& key) const;
    // An <array>, or nullptr (logged when present with another type).
    const std::vector<PlistValue>* Array(const std::string& key) const;

    // Logs every key of the table that is not in `known` (a misspelt field would otherwise
    // silently keep its default).
    void WarnUnknownKeys(std::initializer_list<std::string_view> known) const;

    const std::string& Source() const { return m_source; }

    // A reader of a nested table (a list entry) that reports to the same places as this one.
    // `fallback`, when given, replaces this reader's in its log lines (an entry with nothing shipped
    // to fall back to).
    ConfigFieldReader Nested(const PlistDictionary& table, std::string source,
                             std::optional<std::string> fallback = std::nullopt) const;
    // Fields the table lacks are appended here ("<source> >>> field "k" is missing"); the game
    // passes nothing, as a missing field simply keeps its class default.
    void ReportMissingTo(std::vector<std::string>* missing) { m_missing = missing; }

private:
    void WrongType(const std::string& key, std::string_view expected) const;
    void Unplayable(const std::string& key, const std::string& value, const std::string& min,
                    const std::string& max, const std::string& fallback) const;
    const PlistValue* Find(const std::string& key) const;
    std::optional<int> ReadInt(const std::string& key) const;
    std::optional<float> ReadFloat(const std::string& key) const;

    const PlistDictionary& m_table;
    std::string m_source;
    std::string m_fallback;
    std::vector<std::string>* m_missing = nullptr;
};

} // namespace game
