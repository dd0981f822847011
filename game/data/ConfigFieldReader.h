#pragma once
// ConfigFieldReader — reads the typed fields of one configuration record from a parsed table.
// A field the table lacks keeps the value it had (the class default); a field of the wrong type
// is logged with the file and key and also keeps its value, so one typo never breaks a record.
#include "game/data/PlistDictionary.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ConfigFieldReader {
public:
    // `source` names the record in log lines, e.g. "Config/ConstValues".
    ConfigFieldReader(const PlistDictionary& table, std::string source);

    // <integer> only.
    void Int(const std::string& key, int& field) const;
    // <integer>, <real> or <double>; infinities and NaN are refused.
    void Float(const std::string& key, float& field) const;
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

private:
    void WrongType(const std::string& key, std::string_view expected) const;

    const PlistDictionary& m_table;
    std::string m_source;
};

} // namespace game
