// Reminders as timers of the user's service manager, against a fake systemd-run, systemctl and
// notify-send on PATH: the argument vectors, the cancelling, and today's in-game schedule where
// there is no manager or it refuses a timer.
#include "game/services/SystemdUserTimers.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "game/services/LocalNotificationPlatform.h"

#include <gtest/gtest.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;

// Every test gets a scratch folder whose bin is the whole of PATH, so a tool that Install has not
// linked there cannot be found. The linked fakes append their arguments to the calls file, Logged
// parses that file, and Named picks out one program's calls.
class SystemdUserTimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal below clears what an earlier process with the same id may have left.
        m_dir = fs::temp_directory_path() / ("petpen-timers-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "bin");
        // Saving must come before the changes below, since TearDown restores exactly what was read
        // here.
        Save("PATH");
        Save("FAKE_SM_LOG");
        Save("FAKE_SM_MANAGER_EXIT");
        Save("FAKE_SM_RUN_EXIT");
        ::setenv("PATH", (m_dir / "bin").c_str(), 1);
        ::setenv("FAKE_SM_LOG", (m_dir / "calls").c_str(), 1);
        ::unsetenv("FAKE_SM_MANAGER_EXIT");
        ::unsetenv("FAKE_SM_RUN_EXIT");
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    }
    void TearDown() override {
        // An empty optional means the variable was not set at all, so it is removed again; setting
        // it to an empty string would leave a different environment.
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        // With an error code the removal reports failure instead of throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    void Save(const char* name) {
        const char* value = std::getenv(name);
        // The value is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    void Install(std::initializer_list<const char*> tools) {
        for (const char* tool : tools) {
            // One script serves under each tool's name. Creating a link that already exists
            // throws, so a test that installs the same tool twice must empty bin in between.
            fs::create_symlink(fs::path(PETPEN_TESTS_DIR) / "fixtures" / "fake-service-manager",
                               m_dir / "bin" / tool);
        }
    }
    // The log holds one argument per line and "--end--" after each call: the lines systemctl,
    // --user, --end-- become one call of two strings. A file that does not exist yet reads as no
    // calls, and lines without a closing marker are dropped.
    Calls Logged() const {
        Calls calls;
        std::ifstream in(m_dir / "calls");
        std::vector<std::string> call;
        for (std::string line; std::getline(in, line);) {
            if (line == "--end--") {
                calls.push_back(call);
                call.clear();
            } else {
                call.push_back(line);
            }
        }
        return calls;
    }
    // Matches on the program name in the first element and keeps the order of the log, so back()
    // is that program's latest call.
    static Calls Named(const Calls& calls, const std::string& program) {
        Calls out;
        for (const auto& call : calls) {
            if (!call.empty() && call[0] == program) {
                out.push_back(call);
            }
        }
        return out;
    }
    // The tag is fixed here so that the tests can spell out the unit names. PATH and the fake's
    // exit codes should be arranged before the first Send.
    std::unique_ptr<LocalNotificationPlatform> Platform() {
        auto platform = std::make_unique<LocalNotificationPlatform>((m_dir / "notifications.tsv").string());
        platform->SetTimers(std::make_unique<SystemdUserTimers>("0a1b2c3d", "/opt/petpen/petpen.png"));
        return platform;
    }
    static ScheduledNotification Reminder(const std::string& title, int day) {
        ScheduledNotification n;
        n.title = title;
        // Command substitution, backticks and quotes would change if a shell ever read this text;
        // comparing it unchanged in the argument vector shows that it is passed through literally.
        n.text = "Your pets miss you; $(touch /tmp/x) `id` \"quoted\"";
        // The one-digit month, day, hour and second make the zero padding visible: day 5 has to
        // come out as 2027-01-05 09:30:05.
        n.fireTime = engine::DateTime::FromParts(2027, 1, day, 9, 30, 5);
        return n;
    }

    fs::path m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(SystemdUserTimersTest, EachReminderBecomesATimerThatRunsTheNotifierAndCancellingStopsThemAll) {
    Install({"systemd-run", "systemctl", "notify-send"});
    auto platform = Platform();
    platform->Send(Reminder("Daily gift", 5));
    platform->Send(Reminder("-n looks like an option", 6));
    platform->Send(Reminder("Third", 7));
    // The timers show them; kept in the game's schedule too, they would show twice.
    EXPECT_TRUE(platform->Scheduled().empty());

    const Calls runs = Named(Logged(), "systemd-run");
    ASSERT_EQ(runs.size(), 3u);
    const std::string notifier = (m_dir / "bin" / "notify-send").string();
    const std::vector<std::string>& first = runs[0];
    // The first "--" ends the options of systemd-run and the second those of the notifier, which
    // is given by its full path. The unit name is compared with itself here, so that the rest can
    // be checked as one vector.
    const std::vector<std::string> expected = {"systemd-run",
                                               "--user",
                                               "--quiet",
                                               "--collect",
                                               first[4], // the unit, checked below
                                               "--description=PetPen reminder",
                                               "--on-calendar=2027-01-05 09:30:05",
                                               "--timer-property=AccuracySec=1s",
                                               "--",
                                               notifier,
                                               "--app-name=PetPen",
                                               "--urgency=normal",
                                               "--icon=/opt/petpen/petpen.png",
                                               "--",
                                               "Daily gift",
                                               Reminder("", 5).text};
    EXPECT_EQ(first, expected);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(first[4].rfind("--unit=petpen-reminder-0a1b2c3d-", 0), 0u) << first[4];
    // Every timer has a unit of its own; the title that looks like an option stays a title.
    EXPECT_NE(runs[0][4], runs[1][4]);
    EXPECT_NE(runs[1][4], runs[2][4]);
    // Counted from the end, the text is last, the title is before it and the "--" that protects
    // the title is third.
    EXPECT_EQ(runs[1][runs[1].size() - 2], "-n looks like an option");
    EXPECT_EQ(runs[1][runs[1].size() - 3], "--");
    EXPECT_EQ(runs[2][6], "--on-calendar=2027-01-07 09:30:05");

    platform->CancelAll();
    const Calls stops = Named(Logged(), "systemctl");
    ASSERT_GE(stops.size(), 2u); // the manager was asked for once, then the stop
    // One pattern with the tag stops all three timers, so no list of unit names is needed, and
    // units with another tag do not match.
    EXPECT_EQ(stops.back(), (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop",
                                                      "petpen-reminder-0a1b2c3d-*.timer"}));
    // Three reminders and one cancel give two calls: a single look for the manager and a single
    // stop.
    EXPECT_EQ(Named(stops, "systemctl").size(), 2u) << "the manager is looked for only once";
}

TEST_F(SystemdUserTimersTest, WithoutAServiceManagerRemindersStayInTheGamesOwnSchedule) {
    struct Case {
        const char* what;
        std::vector<const char*> tools;
        // Null leaves the variable unset; otherwise this is the exit code that the fake reports
        // when the manager is looked for.
        const char* managerExit;
    };
    const Case cases[] = {
        {"no systemd-run", {"systemctl", "notify-send"}, nullptr},
        {"no notifier", {"systemd-run", "systemctl"}, nullptr},
        {"no user manager", {"systemd-run", "systemctl", "notify-send"}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each case clears the links, the log and the
        // stored schedule itself; otherwise the calls of one case would be counted in the next.
        fs::remove_all(m_dir / "bin");
        fs::create_directories(m_dir / "bin");
        fs::remove(m_dir / "calls");
        fs::remove(m_dir / "notifications.tsv");
        for (const char* tool : c.tools) {
            Install({tool});
        }
        if (c.managerExit != nullptr) {
            ::setenv("FAKE_SM_MANAGER_EXIT", c.managerExit, 1);
        } else {
            ::unsetenv("FAKE_SM_MANAGER_EXIT");
        }
        auto platform = Platform();
        platform->Send(Reminder("Daily gift", 5));
        platform->Send(Reminder("Second", 6));
        EXPECT_EQ(platform->Scheduled().size(), 2u);
        // The fallback is chosen before any timer is tried, unlike in the refusal test below.
        EXPECT_TRUE(Named(Logged(), "systemd-run").empty());
        // Due ones are shown by the game as today (recorded without a presenter).
        EXPECT_EQ(platform->DeliverDue(engine::DateTime::FromParts(2027, 1, 5, 10, 0, 0)), 1);
        // At 10:00 on the 5th only the first reminder was due, so the one for the 6th is still
        // there to be cancelled.
        platform->CancelAll();
        EXPECT_TRUE(platform->Scheduled().empty());
        // Looking for the manager may itself have logged a systemctl call, so the check is for the
        // word "stop" and not for an empty list.
        const Calls stops = Named(Logged(), "systemctl");
        for (const auto& call : stops) {
            EXPECT_EQ(std::find(call.begin(), call.end(), "stop"), call.end()) << "no timers to stop";
        }
    }
}

TEST_F(SystemdUserTimersTest, ATimerTheManagerRefusesStaysInTheGamesOwnSchedule) {
    Install({"systemd-run", "systemctl", "notify-send"});
    ::setenv("FAKE_SM_RUN_EXIT", "1", 1);
    auto platform = Platform();
    platform->Send(Reminder("Daily gift", 5));
    // The single call proves that the timer was really attempted, and that the reminder returned
    // to the schedule because the call failed.
    EXPECT_EQ(Named(Logged(), "systemd-run").size(), 1u);
    ASSERT_EQ(platform->Scheduled().size(), 1u);
    EXPECT_EQ(platform->Scheduled()[0].title, "Daily gift");
}

TEST_F(SystemdUserTimersTest, TagsNameTheDataFolder) {
    // The tag has to be repeatable for one folder, because cancelling finds timers by a pattern
    // built from it.
    EXPECT_EQ(SystemdUserTimers::TagFor("/home/a/.local/share/petpen"),
              SystemdUserTimers::TagFor("/home/a/.local/share/petpen"));
    EXPECT_NE(SystemdUserTimers::TagFor("/home/a/.local/share/petpen"),
              SystemdUserTimers::TagFor("/tmp/other"));
    EXPECT_EQ(SystemdUserTimers::TagFor("/x").size(), 8u);
    // Only absolute PATH entries count, and a name with a slash is no program name.
    ::setenv("PATH", ("relative:" + (m_dir / "bin").string()).c_str(), 1);
    Install({"systemd-run"});
    EXPECT_EQ(SystemdUserTimers::FindOnPath("systemd-run"), (m_dir / "bin" / "systemd-run").string());
    // Joined to the bin folder this path would reach the link just installed, so only the refusal
    // of slashes can make the result empty.
    EXPECT_EQ(SystemdUserTimers::FindOnPath("../bin/systemd-run"), "");
    EXPECT_EQ(SystemdUserTimers::FindOnPath("absent"), "");
}

} // namespace
} // namespace game
