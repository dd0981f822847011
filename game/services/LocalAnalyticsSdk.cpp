/*
 * Keeps the user and crash identifiers in memory and passes events on to a shared sink, which may
 * be null. One mutex guards the identifiers and the logging of events. The getters return copies,
 * so no caller holds a reference to guarded data after the lock is gone.
 */
#include "game/services/LocalAnalyticsSdk.h"

#include "engine/core/Log.h"

namespace game {

void LocalAnalyticsSdk::CheckAndFixDependencies(std::function<void(int status)> continuation) {
    // A missing sink counts as unavailable, the same as one that cannot be written.
    const int status = m_sink && m_sink->CanWrite() ? kDependencyAvailable : kDependencyUnavailable;
    if (status != kDependencyAvailable) {
        // Say what is wrong; the status number alone sent readers after a missing library.
        engine::Log::Warning("LocalAnalyticsSdk >>> cannot write " +
                             (m_sink ? m_sink->path() : std::string("anywhere")) +
                             " (a read-only or full data folder?); analytics events are not kept this run");
    }
    // Runs before this method returns, on the calling thread and without the mutex held. The
    // continuation may therefore call CreateDefaultApp or the setters, which would deadlock if the
    // lock were taken here.
    if (continuation) {
        continuation(status);
    }
}

void LocalAnalyticsSdk::CreateDefaultApp() {
    std::lock_guard lock(m_mutex);
    m_defaultApp = true;
}

void LocalAnalyticsSdk::SetCrashUserId(const std::string& id) {
    std::lock_guard lock(m_mutex);
    m_crashUserId = id;
}

void LocalAnalyticsSdk::SetCrashCustomKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_customKeys[key] = value;
}

void LocalAnalyticsSdk::SetUserId(const std::string& id) {
    std::lock_guard lock(m_mutex);
    m_userId = id;
}

void LocalAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    std::lock_guard lock(m_mutex);
    // Without a sink the event is dropped silently. The result of Append is not passed on either.
    if (m_sink) {
        m_sink->Append("analytics", name, params);
    }
}

bool LocalAnalyticsSdk::HasDefaultApp() const {
    std::lock_guard lock(m_mutex);
    return m_defaultApp;
}

std::string LocalAnalyticsSdk::CrashUserId() const {
    std::lock_guard lock(m_mutex);
    return m_crashUserId;
}

std::string LocalAnalyticsSdk::CrashCustomKey(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_customKeys.find(key);
    // An unknown key reads as an empty string, just like a key set to an empty value.
    return it != m_customKeys.end() ? it->second : std::string();
}

std::string LocalAnalyticsSdk::UserId() const {
    std::lock_guard lock(m_mutex);
    return m_userId;
}

} // namespace game
