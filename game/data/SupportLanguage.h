#pragma once
// SupportLanguage — the interface languages. The values are stored under "StringBagLanguage",
// so they never change.
#include <cstdint>

namespace game {

enum class SupportLanguage : std::int32_t {
    kInvalid = 0,
    kKorean = 1,
    kEnglish = 2,
    kJapanese = 3,
    kChineseCn = 4,
    kChineseTw = 5,
};

} // namespace game
