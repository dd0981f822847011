#pragma once
// IAnalyticsSdk — the analytics and crash-report SDK as the game uses it.
#include <functional>
#include <string>
#include <vector>

#include "game/services/AnalyticsParameter.h"

namespace game {

class IAnalyticsSdk {
public:
    static constexpr int kDependencyAvailable = 0;
    static constexpr const char* kParameterItemId = "item_id";
    static constexpr const char* kParameterLevel = "level";

    virtual ~IAnalyticsSdk() = default;

    // Completes with a status (kDependencyAvailable: the SDK can be used). The continuation may
    // run on another thread; it must only set identifiers and write log lines.
    virtual void CheckAndFixDependencies(std::function<void(int status)> continuation) = 0;
    virtual void CreateDefaultApp() = 0;
    // Identifiers; safe from any thread.
    virtual void SetCrashUserId(const std::string& id) = 0;
    virtual void SetCrashCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;
};

} // namespace game
