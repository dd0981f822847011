#pragma once
// LocalAnalyticsSdk — the analytics SDK of the desktop and of tests: events go to a JSON-lines
// sink with sdk "analytics"; the dependency check reports whether the sink can be written.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "game/services/IAnalyticsSdk.h"
#include "game/services/JsonLinesSink.h"

namespace game {

class LocalAnalyticsSdk : public IAnalyticsSdk {
public:
    static constexpr int kDependencyUnavailable = 3;

    explicit LocalAnalyticsSdk(std::shared_ptr<JsonLinesSink> sink) : m_sink(std::move(sink)) {}

    void CheckAndFixDependencies(std::function<void(int status)> continuation) override;
    void CreateDefaultApp() override;
    void SetCrashUserId(const std::string& id) override;
    void SetCrashCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;

    bool HasDefaultApp() const;
    std::string CrashUserId() const;
    std::string CrashCustomKey(const std::string& key) const;
    std::string UserId() const;

private:
    std::shared_ptr<JsonLinesSink> m_sink;
    mutable std::mutex m_mutex; // identifiers may be set from the dependency check's thread
    bool m_defaultApp = false;
    std::string m_crashUserId;
    std::string m_userId;
    std::map<std::string, std::string> m_customKeys;
};

} // namespace game
