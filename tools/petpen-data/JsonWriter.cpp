/*
 * Turns parsed tables into indented JSON by walking the value tree recursively and appending to a
 * single string. Dictionaries and arrays pass a growing depth down to their children, and
 * localization texts are first rebuilt as nested dictionaries, so both kinds of input share one
 * layout.
 */
#include "tools/petpen-data/JsonWriter.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "game/data/JsonText.h"

namespace datatool {
namespace {

// Starts the new line itself, so a caller must append any comma first.
void Indent(std::string& out, int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// Without a precision, to_chars gives the shortest text that reads back to the same value of type
// T. A float must therefore stay a float: 0.1f gives "0.1", while widening it to double would
// print many more digits.
template <typename T> std::string FloatNumber(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
    // 1.0 comes out as "1" and becomes "1.0"; "1e+30" has an exponent and stays as it is.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0"; // stays a real for a reader that tells the two apart
    }
    return text;
}

// Declared ahead because dictionaries and values call each other.
void WriteValue(std::string& out, const game::PlistValue& value, int depth);

void WriteDictionary(std::string& out, const game::PlistDictionary& dictionary, int depth) {
    if (dictionary.Empty()) {
        out += "{}";
        return;
    }
    out.push_back('{');
    bool first = true;
    // Sorted keys make the output independent of the order in which entries were set.
    for (const std::string& key : dictionary.SortedKeys()) {
        out += first ? "" : ",";
        first = false;
        Indent(out, depth + 1);
        out += JsonWriter::Quote(key);
        out += ": ";
        // The key comes from this same dictionary, so the lookup result is dereferenced without a
        // check.
        WriteValue(out, *dictionary.Find(key), depth + 1);
    }
    Indent(out, depth);
    out.push_back('}');
}

void WriteValue(std::string& out, const game::PlistValue& value, int depth) {
    switch (value.Type()) {
    case game::PlistType::String:
        out += JsonWriter::Quote(*value.AsString());
        break;
    case game::PlistType::Integer:
        out += std::to_string(*value.AsInteger());
        break;
    case game::PlistType::Float:
        out += JsonWriter::Number(*value.AsFloat());
        break;
    case game::PlistType::Double:
        out += JsonWriter::Number(*value.AsDouble());
        break;
    case game::PlistType::Boolean:
        out += *value.AsBoolean() ? "true" : "false";
        break;
    case game::PlistType::Dictionary:
        WriteDictionary(out, *value.AsDictionary(), depth);
        break;
    case game::PlistType::Array: {
        const auto& list = *value.AsArray();
        if (list.empty()) {
            out += "[]";
            break;
        }
        out.push_back('[');
        for (std::size_t i = 0; i < list.size(); ++i) {
            out += i == 0 ? "" : ",";
            Indent(out, depth + 1);
            WriteValue(out, list[i], depth + 1);
        }
        Indent(out, depth);
        out.push_back(']');
        break;
    }
    }
}

} // namespace

std::string JsonWriter::Write(const game::PlistDictionary& dictionary) {
    std::string out;
    WriteDictionary(out, dictionary, 0);
    out.push_back('\n');
    return out;
}

// Goes through the dictionary writer to get the same key order, escaping and indentation.
std::string JsonWriter::Write(const game::LocalizationSheet::Texts& texts) {
    game::PlistDictionary languages;
    for (const auto& [language, entries] : texts) {
        game::PlistDictionary keys;
        for (const auto& [key, text] : entries) {
            keys.Set(key, game::PlistValue(text));
        }
        languages.Set(language, game::PlistValue(std::move(keys)));
    }
    return Write(languages);
}

std::string JsonWriter::Quote(std::string_view text) {
    return game::JsonText::Quote(text);
}

std::string JsonWriter::Number(float value) {
    return FloatNumber(value);
}

std::string JsonWriter::Number(double value) {
    return FloatNumber(value);
}

} // namespace datatool
