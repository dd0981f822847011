#pragma once
// IAttributionSdk — the install-attribution SDK: named events of a type.
#include <string>

namespace game {

class IAttributionSdk {
public:
    enum class EventType { AdView, Custom };

    virtual ~IAttributionSdk() = default;
    virtual void SendEvent(EventType type, const std::string& name) = 0;
};

} // namespace game
