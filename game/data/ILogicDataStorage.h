#pragma once
// ILogicDataStorage — a data table that loads itself from a packaged table file.
#include "game/data/DataLoadResult.h"

#include <string>

namespace game {

class ILogicDataStorage {
public:
    virtual ~ILogicDataStorage() = default;

    // `path`: resource path without extension, e.g. "LogicData/StringBag_en".
    virtual DataLoadResult Load(const std::string& path) = 0;
};

} // namespace game
