#pragma once
// ResourcesTextLoader — loads a table file from the packaged resources by path.
#include "game/data/LogicDataTextLoader.h"

namespace game {

class ResourcesTextLoader : public LogicDataTextLoader {
public:
    // A missing resource is logged (naming the path) by the resource loader and keeps no text.
    bool LoadTextAsset(const std::string& fileName) override;
};

} // namespace game
