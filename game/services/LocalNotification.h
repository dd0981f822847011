#pragma once
// LocalNotification — schedules the game's local notifications on its own channel and cancels
// them all. The static calls reach the one instance, which also hands due notifications to the
// platform every frame (platforms whose system shows them ignore that).
#include <memory>
#include <string>

#include "game/core/ComponentSingleton.h"
#include "game/services/INotificationPlatform.h"

namespace game {

class LocalNotificationPlatform;

class LocalNotification : public ComponentSingleton<LocalNotification> {
public:
    static constexpr const char* kChannelId = "Default_Channel_ID";

    // Schedules one notification delaySeconds from now; a delay of 0 or less schedules nothing.
    // id and subTitle are accepted and not passed on.
    static void SendNotification(int id, int delaySeconds, const std::string& title,
                                 const std::string& message, const std::string& subTitle);
    static void CancelAllNotifications();
    static void CheckRegisterChannel();
    // The message without its markup tags ("<color=red>x</color>" → "x").
    static std::string RemoveRichTags(const std::string& message);
    // "" until the channel is registered, then kChannelId.
    static const std::string& ChannelId();
    static NotificationChannel GameChannel();

    void Initialize() override;
    void Update() override;

    // False where a reminder cannot reach the player (the browser has no push server of ours):
    // nothing is scheduled and the options popup shows no reminder switch.
    bool RemindersAvailable() const { return m_remindersAvailable; }
    void SetRemindersAvailable(bool available) { m_remindersAvailable = available; }

    void SetPlatform(std::unique_ptr<INotificationPlatform> platform);
    INotificationPlatform& Platform() { return *m_platform; }
    // The desktop platform, or nullptr when another is set.
    LocalNotificationPlatform* LocalPlatform();

private:
    std::unique_ptr<INotificationPlatform> m_platform;
    std::string m_channelId;
    bool m_remindersAvailable = true;
    bool m_saidUnavailable = false;
};

} // namespace game
