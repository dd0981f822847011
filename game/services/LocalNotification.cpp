/*
 * Turns reminder requests into scheduled notifications and hands them to a replaceable platform
 * object. The channel is registered on the first send that gets through, and its id is remembered
 * so that later sends skip this. Update passes the current time to the platform each time it runs,
 * so that due notifications are delivered.
 */
#include "game/services/LocalNotification.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/services/LocalNotificationPlatform.h"

namespace game {

NotificationChannel LocalNotification::GameChannel() {
    NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default_Channel_Name";
    channel.description = "Default_Channel";
    channel.importance = NotificationChannel::Importance::High;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = NotificationChannel::LockScreenVisibility::Private;
    return channel;
}

void LocalNotification::Initialize() {
    // Keeps a platform that is already set, so a repeated call does not replace it.
    if (!m_platform) {
        m_platform = std::make_unique<LocalNotificationPlatform>(LocalNotificationPlatform::DefaultPath());
    }
}

void LocalNotification::SetPlatform(std::unique_ptr<INotificationPlatform> platform) {
    // Passing null restores the default local platform, so the pointer is never left empty.
    m_platform = platform
                     ? std::move(platform)
                     : std::make_unique<LocalNotificationPlatform>(LocalNotificationPlatform::DefaultPath());
    // The new platform does not know the channel yet; forgetting the id makes the next send
    // register it there.
    m_channelId.clear();
}

LocalNotificationPlatform* LocalNotification::LocalPlatform() {
    // Gives nullptr when another kind of platform is in use.
    return dynamic_cast<LocalNotificationPlatform*>(m_platform.get());
}

void LocalNotification::Update() {
    m_platform->DeliverDue(engine::Device::Now());
}

const std::string& LocalNotification::ChannelId() {
    return Instance()->m_channelId;
}

void LocalNotification::CheckRegisterChannel() {
    LocalNotification* self = Instance();
    if (self->m_channelId == kChannelId) {
        return;
    }
    self->m_platform->RegisterChannel(GameChannel());
    self->m_channelId = kChannelId;
}

// Cuts from each '<' to the next '>' until no pair is left. "<b>Hi</b> 3 < 5" becomes "Hi</b> 3 <
// 5", then "Hi 3 < 5", and the lone '<' stays. Any text between the two signs goes, whether or not
// it is a real tag.
std::string LocalNotification::RemoveRichTags(const std::string& message) {
    std::string text = message;
    for (;;) {
        const auto open = text.find('<');
        if (open == std::string::npos) {
            return text;
        }
        const auto close = text.find('>', open + 1);
        if (close == std::string::npos) {
            return text;
        }
        text.erase(open, close - open + 1);
    }
}

// The id and subtitle are not used, so two calls with the same id make two separate sends.
void LocalNotification::SendNotification(int /*id*/, int delaySeconds, const std::string& title,
                                         const std::string& message, const std::string& /*subTitle*/) {
    if (delaySeconds <= 0) {
        return;
    }
    LocalNotification* self = Instance();
    if (!self->m_remindersAvailable) {
        // The exchange sets the flag and returns its old value, so the message is logged only the
        // first time.
        if (!std::exchange(self->m_saidUnavailable, true)) {
            engine::Log::Info(
                "LocalNotification >>> reminders cannot reach the player here; none are scheduled");
        }
        return;
    }
    // Must come before the notification is filled in, because channelId is copied from the id this
    // call stores.
    CheckRegisterChannel();
    ScheduledNotification n;
    n.title = title;
    n.text = RemoveRichTags(message);
    n.smallIcon = "small";
    n.largeIcon = "large";
    n.bigTextStyle = true;
    n.color = engine::Color(0.f, 0.76f, 0.64f, 1.f);
    n.fireTime = engine::Device::Now().AddSeconds(delaySeconds);
    n.channelId = self->m_channelId;
    self->m_platform->Send(n);
}

void LocalNotification::CancelAllNotifications() {
    LocalNotification* self = Instance();
    // What came due during this run is shown before the schedule goes.
    self->m_platform->DeliverDue(engine::Device::Now());
    self->m_platform->CancelAll();
}

} // namespace game
