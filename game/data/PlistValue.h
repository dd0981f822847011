#pragma once
// PlistValue — one value of a parsed property-list table: text, 32-bit integer, 32-bit float,
// 64-bit float, boolean, nested dictionary or list. Immutable once made; copies are cheap
// because nested dictionaries are shared.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace game {

class PlistDictionary;

enum class PlistType { String, Integer, Float, Double, Boolean, Dictionary, Array };

class PlistValue {
public:
    PlistValue() : m_value(std::string()) {}
    explicit PlistValue(std::string text) : m_value(std::move(text)) {}
    explicit PlistValue(std::int32_t number) : m_value(number) {}
    explicit PlistValue(float number) : m_value(number) {}
    explicit PlistValue(double number) : m_value(number) {}
    explicit PlistValue(bool flag) : m_value(flag) {}
    explicit PlistValue(PlistDictionary dictionary);
    explicit PlistValue(std::vector<PlistValue> list) : m_value(std::move(list)) {}

    PlistType Type() const { return static_cast<PlistType>(m_value.index()); }

    // Each accessor returns nothing when the value is of another type.
    const std::string* AsString() const { return std::get_if<std::string>(&m_value); }
    const std::int32_t* AsInteger() const { return std::get_if<std::int32_t>(&m_value); }
    const float* AsFloat() const { return std::get_if<float>(&m_value); }
    const double* AsDouble() const { return std::get_if<double>(&m_value); }
    const bool* AsBoolean() const { return std::get_if<bool>(&m_value); }
    const PlistDictionary* AsDictionary() const;
    const std::vector<PlistValue>* AsArray() const { return std::get_if<std::vector<PlistValue>>(&m_value); }

    bool operator==(const PlistValue& other) const;

private:
    // Order matches PlistType.
    std::variant<std::string, std::int32_t, float, double, bool, std::shared_ptr<const PlistDictionary>,
                 std::vector<PlistValue>>
        m_value;
};

} // namespace game
