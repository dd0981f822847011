#include "game/data/ConfigFieldReader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

ConfigFieldReader::ConfigFieldReader(const PlistDictionary& table, std::string source)
    : m_table(table), m_source(std::move(source)) {}

void ConfigFieldReader::Int(const std::string& key, int& field) const {
    const PlistValue* value = m_table.Find(key);
    if (value == nullptr) {
        return;
    }
    if (const std::int32_t* number = value->AsInteger()) {
        field = *number;
        return;
    }
    WrongType(key, "an <integer>");
}

void ConfigFieldReader::Float(const std::string& key, float& field) const {
    const PlistValue* value = m_table.Find(key);
    if (value == nullptr) {
        return;
    }
    double number = 0.0;
    if (const std::int32_t* i = value->AsInteger()) {
        number = *i;
    } else if (const float* f = value->AsFloat()) {
        number = *f;
    } else if (const double* d = value->AsDouble()) {
        number = *d;
    } else {
        WrongType(key, "a number");
        return;
    }
    const float narrowed = static_cast<float>(number);
    if (!std::isfinite(narrowed)) {
        WrongType(key, "a finite number");
        return;
    }
    field = narrowed;
}

void ConfigFieldReader::Text(const std::string& key, std::string& field) const {
    const PlistValue* value = m_table.Find(key);
    if (value == nullptr) {
        return;
    }
    if (const std::string* text = value->AsString()) {
        field = *text;
        return;
    }
    WrongType(key, "a <string>");
}

const PlistDictionary* ConfigFieldReader::Dictionary(const std::string& key) const {
    const PlistValue* value = m_table.Find(key);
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
    const PlistValue* value = m_table.Find(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (const std::vector<PlistValue>* list = value->AsArray()) {
        return list;
    }
    WrongType(key, "an <array>");
    return nullptr;
}

void ConfigFieldReader::WarnUnknownKeys(std::initializer_list<std::string_view> known) const {
    for (const std::string& key : m_table.SortedKeys()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            engine::Log::Warning(m_source + " >>> unknown field \"" + key + "\" is ignored");
        }
    }
}

void ConfigFieldReader::WrongType(const std::string& key, std::string_view expected) const {
    engine::Log::Warning(m_source + " >>> field \"" + key + "\" must be " + std::string(expected) +
                         "; the default is kept");
}

} // namespace game
