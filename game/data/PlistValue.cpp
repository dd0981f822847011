/*
 * Defines the members that need PlistDictionary as a complete type, which the header only
 * declares.
 */
#include "game/data/PlistValue.h"

#include "game/data/PlistDictionary.h"

namespace game {

PlistValue::PlistValue(PlistDictionary dictionary)
    : m_value(std::make_shared<const PlistDictionary>(std::move(dictionary))) {}

const PlistDictionary* PlistValue::AsDictionary() const {
    const auto* shared = std::get_if<std::shared_ptr<const PlistDictionary>>(&m_value);
    return shared == nullptr ? nullptr : shared->get();
}

bool PlistValue::operator==(const PlistValue& other) const {
    if (Type() != other.Type()) {
        return false;
    }
    // Comparing the variants would compare the shared pointers, so two separately parsed
    // dictionaries with equal entries would differ; their contents are compared instead.
    if (Type() == PlistType::Dictionary) {
        return *AsDictionary() == *other.AsDictionary();
    }
    return m_value == other.m_value;
}

} // namespace game
