#pragma once
// LocalAttributionSdk — the attribution SDK of the desktop and of tests: events go to a JSON-lines
// sink with sdk "attribution".
#include <memory>

#include "game/services/IAttributionSdk.h"
#include "game/services/JsonLinesSink.h"

namespace game {

class LocalAttributionSdk : public IAttributionSdk {
public:
    explicit LocalAttributionSdk(std::shared_ptr<JsonLinesSink> sink) : m_sink(std::move(sink)) {}

    void SendEvent(EventType type, const std::string& name) override {
        if (m_sink) {
            m_sink->Append("attribution", name,
                           {{"type", std::string(type == EventType::AdView ? "ad_view" : "custom")}});
        }
    }

private:
    std::shared_ptr<JsonLinesSink> m_sink;
};

} // namespace game
