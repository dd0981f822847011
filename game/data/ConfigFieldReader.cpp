/*
 * Moves values from one parsed table into fields that the caller has already filled with
 * fallbacks. Typed reads look the key up through Find, which records an absent key, then check the
 * stored type, and the ranged overloads check the bounds last. A field is written only after its
 * value has passed these steps, so a refusal leaves it as it was and shows up only in the log.
 * ReportMissingTo has to be called before the reads and before Nested, because Find consults the
 * list at lookup time and Nested copies the pointer as it then stands.
 */
#include "game/data/ConfigFieldReader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

// "0.5", "40", "0.001": short and exact enough for a log line.
std::string Number(float value) {
    // %g keeps six significant digits, so the longest results, such as "-3.40282e+38", fit easily;
    // 86400 prints as "86400" but 1000000 as "1e+06".
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

// The table is held by reference and not copied, so it must outlive the reader; the two strings
// are owned.
ConfigFieldReader::ConfigFieldReader(const PlistDictionary& table, std::string source, std::string fallback)
    : m_table(table), m_source(std::move(source)), m_fallback(std::move(fallback)) {}

void ConfigFieldReader::Int(const std::string& key, int& field) const {
    if (const std::optional<int> value = ReadInt(key)) {
        field = *value;
    }
}

void ConfigFieldReader::Float(const std::string& key, float& field) const {
    if (const std::optional<float> value = ReadFloat(key)) {
        field = *value;
    }
}

// An empty result means absent or of another type, and the wrong type has been logged by then, so
// callers just leave their field alone. A <real> is refused even when its value is whole.
std::optional<int> ConfigFieldReader::ReadInt(const std::string& key) const {
    const PlistValue* value = Find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const std::int32_t* number = value->AsInteger()) {
        return *number;
    }
    WrongType(key, "an <integer>");
    return std::nullopt;
}

std::optional<float> ConfigFieldReader::ReadFloat(const std::string& key) const {
    const PlistValue* value = Find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // A double holds any 32-bit integer and any float exactly, so the three source types share one
    // narrowing step below.
    double number = 0.0;
    if (const std::int32_t* i = value->AsInteger()) {
        number = *i;
    } else if (const float* f = value->AsFloat()) {
        number = *f;
    } else if (const double* d = value->AsDouble()) {
        number = *d;
    } else {
        WrongType(key, "a number");
        return std::nullopt;
    }
    // The finite check comes after narrowing because a double can be finite and still too large
    // for a float: 1e39 turns into infinity here and is refused.
    const float narrowed = static_cast<float>(number);
    if (!std::isfinite(narrowed)) {
        WrongType(key, "a finite number");
        return std::nullopt;
    }
    return narrowed;
}

void ConfigFieldReader::Text(const std::string& key, std::string& field) const {
    const PlistValue* value = Find(key);
    if (value == nullptr) {
        return;
    }
    if (const std::string* text = value->AsString()) {
        field = *text;
        return;
    }
    WrongType(key, "a <string>");
}

// The returned pointer refers to data inside the table, so it is good only as long as the table
// is.
const PlistDictionary* ConfigFieldReader::Dictionary(const std::string& key) const {
    const PlistValue* value = Find(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (const PlistDictionary* dict = value->AsDictionary()) {
        return dict;
    }
    WrongType(key, "a <dict>");
    return nullptr;
}

const std::vector<PlistValue>* ConfigFieldReader::Array(const std::string& key) const {
    const PlistValue* value = Find(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (const std::vector<PlistValue>* list = value->AsArray()) {
        return list;
    }
    WrongType(key, "an <array>");
    return nullptr;
}

void ConfigFieldReader::Int(const std::string& key, int& field, int min, int max) const {
    const std::optional<int> value = ReadInt(key);
    if (!value) {
        return;
    }
    // Both bounds are accepted values. The field still holds its earlier value here, which is why
    // it can be printed as the one being used.
    if (*value < min || *value > max) {
        Unplayable(key, std::to_string(*value), std::to_string(min), std::to_string(max),
                   std::to_string(field));
        return;
    }
    field = *value;
}

void ConfigFieldReader::Float(const std::string& key, float& field, float min, float max) const {
    const std::optional<float> value = ReadFloat(key);
    if (!value) {
        return;
    }
    // NaN would slip through these two comparisons, as both are false for it; ReadFloat has
    // already refused it.
    if (*value < min || *value > max) {
        Unplayable(key, Number(*value), Number(min), Number(max), Number(field));
        return;
    }
    field = *value;
}

// The nested reader keeps a reference to the table passed in, not to this reader, and takes over
// this reader's fallback wording unless given its own.
ConfigFieldReader ConfigFieldReader::Nested(const PlistDictionary& table, std::string source,
                                            std::optional<std::string> fallback) const {
    ConfigFieldReader nested(table, std::move(source), fallback ? std::move(*fallback) : m_fallback);
    // Sharing the list puts fields missing from a nested entry beside those of the outer record,
    // told apart by their source.
    nested.m_missing = m_missing;
    return nested;
}

const PlistValue* ConfigFieldReader::Find(const std::string& key) const {
    const PlistValue* value = m_table.Find(key);
    // Only an absent key counts as missing; one with the wrong type is found here and logged by
    // the caller instead.
    if (value == nullptr && m_missing != nullptr) {
        m_missing->push_back(m_source + " >>> field \"" + key + "\" is missing");
    }
    return value;
}

void ConfigFieldReader::WarnUnknownKeys(std::initializer_list<std::string_view> known) const {
    // Going through the keys in sorted order keeps the warnings in the same order from run to run.
    for (const std::string& key : m_table.SortedKeys()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            engine::Log::Warning(m_source + " >>> unknown field \"" + key + "\" is ignored");
        }
    }
}

void ConfigFieldReader::WrongType(const std::string& key, std::string_view expected) const {
    engine::Log::Warning(m_source + " >>> field \"" + key + "\" must be " + std::string(expected) + "; " +
                         m_fallback + " is kept");
}

} // namespace game

namespace game {

// The numbers arrive already formatted so that the int and float overloads can share this one
// message.
void ConfigFieldReader::Unplayable(const std::string& key, const std::string& value, const std::string& min,
                                   const std::string& max, const std::string& fallback) const {
    engine::Log::Error(m_source + " >>> field \"" + key + "\" is " + value +
                       ", which leaves the game unplayable (it must be from " + min + " to " + max + "); " +
                       m_fallback + " " + fallback + " is used");
}

} // namespace game
