#include "tools/petpen-data/JsonWriter.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace datatool {
namespace {

void Indent(std::string& out, int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (i + n > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

template <typename T> std::string FloatNumber(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0"; // stays a real for a reader that tells the two apart
    }
    return text;
}

void WriteValue(std::string& out, const game::PlistValue& value, int depth);

void WriteDictionary(std::string& out, const game::PlistDictionary& dictionary, int depth) {
    if (dictionary.Empty()) {
        out += "{}";
        return;
    }
    out.push_back('{');
    bool first = true;
    for (const std::string& key : dictionary.SortedKeys()) {
        out += first ? "" : ",";
        first = false;
        Indent(out, depth + 1);
        out += JsonWriter::Quote(key);
        out += ": ";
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
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else if (const std::size_t n = Utf8Length(text, i); n > 0) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            } else {
                out += "\\ufffd";
            }
        }
        ++i;
    }
    out.push_back('"');
    return out;
}

std::string JsonWriter::Number(float value) {
    return FloatNumber(value);
}

std::string JsonWriter::Number(double value) {
    return FloatNumber(value);
}

} // namespace datatool
