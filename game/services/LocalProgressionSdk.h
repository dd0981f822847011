#pragma once
// LocalProgressionSdk — the second analytics SDK of the desktop and of tests: progression events
// go to a JSON-lines sink with sdk "progression".
#include <memory>

#include "game/services/IProgressionSdk.h"
#include "game/services/JsonLinesSink.h"

namespace game {

class LocalProgressionSdk : public IProgressionSdk {
public:
    explicit LocalProgressionSdk(std::shared_ptr<JsonLinesSink> sink) : m_sink(std::move(sink)) {}

    void Initialize() override { m_initialized = true; }
    void AddProgressionEvent(Status status, const std::string& progression) override;
    bool IsInitialized() const { return m_initialized; }

    static const char* StatusName(Status status);

private:
    std::shared_ptr<JsonLinesSink> m_sink;
    bool m_initialized = false;
};

} // namespace game
