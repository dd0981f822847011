#include "game/services/LocalNotification.h"

#include <filesystem>

#include "ServicesTest.h"
#include "engine/core/Log.h"
#include "game/services/LocalNotificationPlatform.h"
#include "game/services/NotifySendPresenter.h"

namespace game::test {
namespace {

class RecordingPresenter : public INotificationPresenter {
public:
    explicit RecordingPresenter(std::vector<std::string>* shown) : m_shown(shown) {}
    bool Present(const ScheduledNotification& n) override {
        m_shown->push_back(n.title + "|" + n.text);
        return true;
    }

private:
    std::vector<std::string>* m_shown;
};

class LocalNotificationTest : public ServicesTest {
protected:
    LocalNotificationPlatform& Platform() { return *LocalNotification::Instance()->LocalPlatform(); }
    engine::DateTime Now() const { return m_clock->Now(); }
};

TEST_F(LocalNotificationTest, RemoveRichTags) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"Come back for your reward!", "Come back for your reward!"},
        {"<color=#ff0000>Gift</color> is ready", "Gift is ready"},
        {"5 > 3 <b>bold</b>", "5 > 3 bold"},
        {"open <b>tag", "open tag"},
        {"ends in <unclosed", "ends in <unclosed"},
        {"<b>x</b> and <i", "x and <i"},
        {"<<b>>", ">"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalNotification::RemoveRichTags(c.in), c.out) << c.in;
    }
}

TEST_F(LocalNotificationTest, DelayDecidesWhetherAndWhenItIsScheduled) {
    struct Case {
        int delay;
        bool scheduled;
    };
    for (const Case c : {Case{-5, false}, Case{0, false}, Case{1, true}, Case{86400, true}}) {
        SCOPED_TRACE(c.delay);
        engine::World::Reset();
        LocalNotification::SendNotification(1, c.delay, "Pets", "<b>Hi</b>", "sub");
        const auto& scheduled = Platform().Scheduled();
        ASSERT_EQ(scheduled.size(), c.scheduled ? 1u : 0u);
        // The channel is registered by the first notification only.
        EXPECT_EQ(LocalNotification::ChannelId(), c.scheduled ? LocalNotification::kChannelId : "");
        if (c.scheduled) {
            EXPECT_EQ(scheduled[0].fireTime, Now().AddSeconds(c.delay));
            EXPECT_EQ(scheduled[0].title, "Pets");
            EXPECT_EQ(scheduled[0].text, "Hi");
            EXPECT_EQ(scheduled[0].channelId, "Default_Channel_ID");
            EXPECT_EQ(scheduled[0].smallIcon, "small");
            EXPECT_EQ(scheduled[0].largeIcon, "large");
            EXPECT_TRUE(scheduled[0].bigTextStyle);
            EXPECT_FLOAT_EQ(scheduled[0].color.g, 0.76f);
            EXPECT_FLOAT_EQ(scheduled[0].color.b, 0.64f);
        }
        LocalNotification::CancelAllNotifications();
    }
}

TEST_F(LocalNotificationTest, ChannelIsRegisteredOnceWithTheGamesValues) {
    LocalNotification::SendNotification(1, 60, "a", "a", "");
    LocalNotification::SendNotification(2, 60, "b", "b", "");
    const auto& channels = Platform().Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "Default_Channel_ID");
    EXPECT_EQ(channels[0].name, "Default_Channel_Name");
    EXPECT_EQ(channels[0].description, "Default_Channel");
    EXPECT_EQ(channels[0].importance, NotificationChannel::Importance::High);
    EXPECT_FALSE(channels[0].enableVibration);
    EXPECT_EQ(channels[0].lockScreenVisibility, NotificationChannel::LockScreenVisibility::Private);
}

TEST_F(LocalNotificationTest, ThreeRemindersArePersistedAndAllCancelled) {
    LocalNotification::SendNotification(1, 3600, "Daily", "Reward\tone\nready \\ now", "");
    LocalNotification::SendNotification(2, 7200, "Daily", "two", "");
    LocalNotification::SendNotification(3, 86400, "Daily", "three", "");
    const std::string path = LocalNotificationPlatform::DefaultPath();
    {
        LocalNotificationPlatform reread(path);
        ASSERT_EQ(reread.Scheduled().size(), 3u);
        EXPECT_EQ(reread.Scheduled()[0].text, "Reward\tone\nready \\ now");
        EXPECT_EQ(reread.Scheduled()[2].fireTime, Now().AddSeconds(86400));
        EXPECT_EQ(reread.Scheduled()[1].channelId, "Default_Channel_ID");
        EXPECT_FLOAT_EQ(reread.Scheduled()[1].color.g, 0.76f);
    }
    LocalNotification::CancelAllNotifications();
    EXPECT_TRUE(Platform().Scheduled().empty());
    EXPECT_TRUE(LocalNotificationPlatform(path).Scheduled().empty());
}

TEST_F(LocalNotificationTest, DueNotificationsAreShownOnceWhileRunning) {
    std::vector<std::string> shown;
    Platform().SetPresenter(std::make_unique<RecordingPresenter>(&shown));
    LocalNotification::SendNotification(1, 10, "Soon", "a", "");
    LocalNotification::SendNotification(2, 100, "Later", "b", "");
    Step();
    EXPECT_TRUE(shown.empty());
    m_clock->Advance(engine::TimeSpan::FromSeconds(10));
    Step(3);
    EXPECT_EQ(shown, std::vector<std::string>{"Soon|a"});
    EXPECT_EQ(LocalNotificationPlatform(LocalNotificationPlatform::DefaultPath()).Scheduled().size(), 1u);
}

TEST_F(LocalNotificationTest, WhatCameDueWhileClosedIsNotPoppedUpAtTheNextStart) {
    {
        LocalNotificationPlatform earlier(LocalNotificationPlatform::DefaultPath());
        ScheduledNotification overdue;
        overdue.title = "Overdue";
        overdue.text = "x";
        overdue.fireTime = Now().AddSeconds(-60);
        earlier.Send(overdue);
        ScheduledNotification future = overdue;
        future.title = "Future";
        future.fireTime = Now().AddSeconds(60);
        earlier.Send(future);
    }
    std::vector<std::string> shown;
    LocalNotification::Instance()->LocalPlatform()->SetPresenter(
        std::make_unique<RecordingPresenter>(&shown));
    Step(3); // the first frames, before the start-up cancel
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(Platform().Scheduled().size(), 1u);
    EXPECT_EQ(Platform().Scheduled()[0].title, "Future");
    LocalNotification::CancelAllNotifications();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(Platform().Scheduled().empty());
}

TEST_F(LocalNotificationTest, WithoutAPresenterDueNotificationsAreOnlyRecorded) {
    engine::LogCapture log;
    LocalNotification::SendNotification(1, 5, "Quiet", "q", "");
    m_clock->Advance(engine::TimeSpan::FromSeconds(5));
    Step();
    ASSERT_EQ(Platform().Delivered().size(), 1u);
    EXPECT_EQ(Platform().Delivered()[0].title, "Quiet");
    EXPECT_TRUE(log.Contains("due (recorded only): Quiet"));
}

TEST_F(LocalNotificationTest, NotifySendGetsAnArgumentVectorAndAMissingProgramIsSkipped) {
    ScheduledNotification n;
    n.title = "-rf title";
    n.text = "$(echo no shell)";
    NotifySendPresenter presenter;
    EXPECT_EQ(presenter.Arguments(n),
              (std::vector<std::string>{"notify-send", "--app-name=PetPen", "--urgency=normal", "--",
                                        "-rf title", "$(echo no shell)"}));
    engine::LogCapture log;
    NotifySendPresenter missing("petpen-no-such-notifier");
    EXPECT_FALSE(missing.Present(n));
    EXPECT_FALSE(missing.Present(n));
    EXPECT_EQ(log.Count("cannot start petpen-no-such-notifier"), 1);
}

TEST_F(LocalNotificationTest, MalformedScheduleLinesAreSkipped) {
    const std::string path = LocalNotificationPlatform::DefaultPath();
    const std::int64_t tomorrow = Now().AddDays(1).Ticks();
    {
        std::ofstream out(path);
        out << "# petpen local notifications v1\n"
            << "garbage\n"
            << tomorrow << "\tDefault_Channel_ID\tsmall\tlarge\t1\t0 0.76 0.64 1\tTitle\tText\n";
    }
    engine::LogCapture log;
    LocalNotificationPlatform platform(path);
    ASSERT_EQ(platform.Scheduled().size(), 1u);
    EXPECT_EQ(platform.Scheduled()[0].fireTime.Ticks(), tomorrow);
    EXPECT_EQ(platform.Scheduled()[0].text, "Text");
    EXPECT_TRUE(log.Contains("line 2 is not a notification"));
}

// The game schedules a few reminders at a time; a schedule of 200 000 due entries is a tampered
// file. It must neither hang the start (one presented and erased at a time) nor be shown whole.
TEST_F(LocalNotificationTest, AnOverlongScheduleIsCappedAndCleanedUpInOnePass) {
    const std::string path = LocalNotificationPlatform::DefaultPath();
    // Still to come when read: what fell due while the game was closed is dropped at the start.
    const std::int64_t soon = Now().AddHours(1).Ticks();
    {
        std::ofstream out(path);
        out << "# petpen local notifications v1\n";
        for (int i = 0; i < 200000; ++i) {
            out << soon + i % 7 << "\tDefault_Channel_ID\tsmall\tlarge\t1\t0 0.76 0.64 1\tTitle " << i
                << "\tText\n";
        }
    }
    engine::LogCapture log;
    LocalNotificationPlatform platform(path);
    ASSERT_EQ(platform.Scheduled().size(), LocalNotificationPlatform::kMaxScheduled);
    EXPECT_EQ(platform.Scheduled().back().title, "Title 63");
    EXPECT_EQ(log.Count("199936 dropped"), 1);

    // Scheduling more is refused while the schedule is full.
    ScheduledNotification later;
    later.title = "Later";
    later.fireTime = Now().AddDays(1);
    platform.Send(later);
    EXPECT_EQ(platform.Scheduled().size(), LocalNotificationPlatform::kMaxScheduled);

    EXPECT_EQ(platform.DeliverDue(Now().AddHours(2)),
              static_cast<int>(LocalNotificationPlatform::kMaxScheduled));
    EXPECT_TRUE(platform.Scheduled().empty());
    platform.Send(later);
    EXPECT_EQ(LocalNotificationPlatform(path).Scheduled().size(), 1u) << "the file holds what is left";
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
} // namespace game::test
