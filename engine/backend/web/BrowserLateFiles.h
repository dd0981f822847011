#pragma once
// BrowserLateFiles — the page's files fetched when the game needs them: Module.lateFiles maps
// each late resource file ("Font/NotoSansCJKjp-Black.otf") to its address in the build, and
// Module.lateFetch (the page's, when set) may hand over a download it started early. A fetched
// file is written to its place in the packaged file system.
#include <string>
#include <vector>

#include "engine/resources/LateFiles.h"

namespace engine {

class BrowserLateFiles : public LateFiles::Source {
public:
    std::vector<std::string> Files() const override;
    void Fetch(const std::string& file) override;
    LateFiles::State Poll(const std::string& file) override;
};

} // namespace engine
