#pragma once
// IProgressionSdk — the second analytics SDK: progression events.
#include <string>

namespace game {

class IProgressionSdk {
public:
    enum class Status { Start, Complete, Fail };

    virtual ~IProgressionSdk() = default;
    // Its keys come with its own set-up.
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(Status status, const std::string& progression) = 0;
};

} // namespace game
