#pragma once
// JsonLine — a strict reader for the analytics lines: one JSON object of strings, integers and
// nested objects. Anything else (or trailing text) fails the parse.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace game::test {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;

struct JsonValue {
    std::variant<std::string, std::int64_t, std::shared_ptr<JsonObject>> value;

    const std::string* Text() const { return std::get_if<std::string>(&value); }
    const std::int64_t* Int() const { return std::get_if<std::int64_t>(&value); }
    const JsonObject* Object() const {
        auto* p = std::get_if<std::shared_ptr<JsonObject>>(&value);
        return p != nullptr ? p->get() : nullptr;
    }
};

class JsonLine {
public:
    static std::optional<JsonObject> Parse(std::string_view text) {
        JsonLine reader(text);
        auto object = reader.ReadObject();
        reader.SkipSpace();
        if (!object || reader.m_pos != text.size()) {
            return std::nullopt;
        }
        return object;
    }

private:
    explicit JsonLine(std::string_view text) : m_text(text) {}

    void SkipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
    }
    bool Take(char c) {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    std::optional<std::string> ReadString() {
        if (!Take('"')) {
            return std::nullopt;
        }
        std::string out;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"') {
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) {
                return std::nullopt;
            }
            c = m_text[m_pos++];
            switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (m_pos + 4 > m_text.size()) {
                    return std::nullopt;
                }
                out += static_cast<char>(std::stoi(std::string(m_text.substr(m_pos, 4)), nullptr, 16));
                m_pos += 4;
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    std::optional<JsonValue> ReadValue() {
        SkipSpace();
        if (m_pos >= m_text.size()) {
            return std::nullopt;
        }
        if (m_text[m_pos] == '"') {
            auto s = ReadString();
            return s ? std::optional<JsonValue>(JsonValue{*s}) : std::nullopt;
        }
        if (m_text[m_pos] == '{') {
            auto o = ReadObject();
            return o ? std::optional<JsonValue>(JsonValue{std::make_shared<JsonObject>(std::move(*o))})
                     : std::nullopt;
        }
        std::size_t start = m_pos;
        if (m_text[m_pos] == '-') {
            ++m_pos;
        }
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            ++m_pos;
        }
        if (m_pos == start || (m_pos == start + 1 && m_text[start] == '-')) {
            return std::nullopt;
        }
        return JsonValue{
            static_cast<std::int64_t>(std::stoll(std::string(m_text.substr(start, m_pos - start))))};
    }
    std::optional<JsonObject> ReadObject() {
        if (!Take('{')) {
            return std::nullopt;
        }
        JsonObject object;
        if (Take('}')) {
            return object;
        }
        do {
            auto key = ReadString();
            if (!key || !Take(':')) {
                return std::nullopt;
            }
            auto value = ReadValue();
            if (!value || !object.emplace(*key, std::move(*value)).second) {
                return std::nullopt;
            }
        } while (Take(','));
        if (!Take('}')) {
            return std::nullopt;
        }
        return object;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace game::test
