/*
 * Keeps the list of waiting notifications in memory and mirrors it in a tab-separated text file,
 * one notification per line. The constructor reads the file and removes what is already overdue;
 * Send and CancelAll change the list and write the file again. DeliverDue takes the current time,
 * hands each due entry to the presenter or the log, and moves it to the delivered list. A
 * notification accepted by the timers never enters the list or the file, so only one of the two
 * paths shows it.
 */
#include "game/services/LocalNotificationPlatform.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

namespace game {
namespace {

// Load passes over this line as over any line that begins with '#'. A saved notification cannot be
// mistaken for one, because its line begins with a tick count.
constexpr const char* kHeader = "# petpen local notifications v1";
// Fire time in ticks, channel, small icon, large icon, big-text flag, colour, title, text. Save
// writes them in this order and Load reads them as f[0] to f[7], so a new field means changing all
// three places; lines with another count are skipped.
constexpr int kFields = 8;

// Tabs, newlines and backslashes are written as escapes so one line holds one notification.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            // The backslash itself has to be doubled, or a text holding a real backslash followed
            // by 'n' would come back as a newline.
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses Escape by reading left to right and consuming each backslash together with the
// character after it. 't', 'n' and 'r' become control characters and any other character stands
// for itself, which turns a doubled backslash into one. A single backslash at the very end is
// kept, so the lookahead cannot run past the text.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Returns one field more than there are tabs, empty ones included: "a", tab, tab, "b" gives "a",
// "" and "b". Tabs inside a title do not split it, since Escape stored them as two other
// characters. The views point into the caller's line, which must stay alive and unchanged while
// they are used.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

} // namespace

// Load may already rewrite the file here, when it removes overdue entries. The timers are not set
// yet at this point; they arrive later through SetTimers.
LocalNotificationPlatform::LocalNotificationPlatform(std::string path,
                                                     std::unique_ptr<INotificationPresenter> presenter)
    : m_path(std::move(path)), m_presenter(std::move(presenter)) {
    Load();
}

std::string LocalNotificationPlatform::DefaultPath() {
    return (std::filesystem::path(engine::Application::DataDir()) / kFileName).string();
}

void LocalNotificationPlatform::Load() {
    std::ifstream in(m_path);
    if (!in) {
        return;
    }
    std::string line;
    int number = 0;
    std::size_t dropped = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto f = SplitTabs(line);
        std::int64_t ticks = 0;
        // The field count is tested first, so f[0] and the later indexes up to f[7] exist.
        // from_chars reports an empty, non-numeric or out-of-range value through its error code
        // and throws nothing, so a bad line costs only itself.
        const bool ticksOk = f.size() == kFields &&
                             std::from_chars(f[0].data(), f[0].data() + f[0].size(), ticks).ec == std::errc();
        if (!ticksOk) {
            engine::Log::Warning("LocalNotification >>> " + m_path + " line " + std::to_string(number) +
                                 " is not a notification; skipped");
            continue;
        }
        // Checked after parsing, so malformed lines do not count as dropped. The loop reads on to
        // the end to give one warning with the total.
        if (m_scheduled.size() >= kMaxScheduled) {
            ++dropped;
            continue;
        }
        ScheduledNotification n;
        n.fireTime = engine::DateTime::FromTicks(ticks);
        n.channelId = Unescape(f[1]);
        n.smallIcon = Unescape(f[2]);
        n.largeIcon = Unescape(f[3]);
        n.bigTextStyle = f[4] == "1";
        // The four colour parts share one tab field and are separated by spaces, so "1 0 0 1"
        // gives r 1, g 0, b 0 and a 1.
        std::istringstream colour{std::string(f[5])};
        colour >> n.color.r >> n.color.g >> n.color.b >> n.color.a;
        n.title = Unescape(f[6]);
        n.text = Unescape(f[7]);
        m_scheduled.push_back(std::move(n));
    }
    if (dropped > 0) {
        engine::Log::Warning("LocalNotification >>> " + m_path + " holds more than " +
                             std::to_string(kMaxScheduled) + " notifications; " + std::to_string(dropped) +
                             " dropped");
    }
    // A phone shows a reminder when it falls due, game or no game; here nothing did while the
    // game was closed, and popping it up now, at the start, would be late and out of place.
    const engine::DateTime now = engine::Device::Now();
    // An entry due exactly now counts as missed, the same boundary DeliverDue uses. The file is
    // rewritten only if something was removed, so those entries do not come back at the next
    // start.
    const auto missed =
        std::erase_if(m_scheduled, [now](const ScheduledNotification& n) { return n.fireTime <= now; });
    if (missed > 0) {
        engine::Log::Info("LocalNotification >>> " + std::to_string(missed) +
                          " reminder(s) fell due while the game was closed; not shown late");
        Save();
    }
}

// Writes the whole list each time, in the layout Load expects. On failure it logs and returns
// false, and the list in memory stays as it is.
bool LocalNotificationPlatform::Save() const {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const auto& n : m_scheduled) {
        out << n.fireTime.Ticks() << '\t' << Escape(n.channelId) << '\t' << Escape(n.smallIcon) << '\t'
            << Escape(n.largeIcon) << '\t' << (n.bigTextStyle ? 1 : 0) << '\t' << n.color.r << ' '
            << n.color.g << ' ' << n.color.b << ' ' << n.color.a << '\t' << Escape(n.title) << '\t'
            << Escape(n.text) << '\n';
    }
    const std::string text = out.str();
    // Replaced whole and synced: neither a crash nor a power cut leaves half a schedule.
    std::string error;
    if (!engine::AtomicFile::Write(m_path, text, engine::AtomicFile::Mode::Replace, error)) {
        engine::Log::Warning("LocalNotification >>> cannot write " + m_path + " (" + error +
                             "); the schedule lasts this run only");
        return false;
    }
    return true;
}

// Keeps one entry per id: a repeated id overwrites the earlier channel in place. Channels are not
// part of the saved file, so they have to be registered again in each run.
void LocalNotificationPlatform::RegisterChannel(const NotificationChannel& channel) {
    for (auto& existing : m_channels) {
        if (existing.id == channel.id) {
            existing = channel;
            return;
        }
    }
    m_channels.push_back(channel);
}

// Tries the timers first and falls back to the game's own list when there are none, they are
// unavailable, or Schedule returns false. The limit counts only entries of that list, not those
// the timers hold.
void LocalNotificationPlatform::Send(const ScheduledNotification& notification) {
    if (m_scheduled.size() >= kMaxScheduled) {
        engine::Log::Warning("LocalNotification >>> the schedule is full (" + std::to_string(kMaxScheduled) +
                             "); not scheduled: " + notification.title);
        return;
    }
    // A timer shows it at its time whether the game runs or not; kept here too, it would show twice.
    if (m_timers && m_timers->Available() && m_timers->Schedule(notification)) {
        return;
    }
    m_scheduled.push_back(notification);
    Save();
}

void LocalNotificationPlatform::CancelAll() {
    if (m_timers && m_timers->Available()) {
        m_timers->CancelAll();
    }
    // Shown notifications cannot be taken back from the desktop's service; they are only dropped here.
    m_scheduled.clear();
    // Writing the empty list keeps cancelled reminders from returning at the next start.
    Save();
}

// An entry is due when its fire time is at or before now. With now at 100 and entries at 90, 110
// and 100, the first and third are shown in list order, the second waits, and the result is 2. An
// entry counts as delivered whatever Present returns, so it is tried once.
int LocalNotificationPlatform::DeliverDue(engine::DateTime now) {
    // One pass that keeps what is not due yet: a long schedule is cleaned up in linear time.
    std::vector<ScheduledNotification> waiting;
    int shown = 0;
    for (auto& n : m_scheduled) {
        if (n.fireTime > now) {
            waiting.push_back(std::move(n));
            continue;
        }
        if (m_presenter) {
            m_presenter->Present(n);
        } else {
            engine::Log::Info("LocalNotification >>> due (recorded only): " + n.title);
        }
        m_delivered.push_back(std::move(n));
        ++shown;
    }
    // Needed even when nothing was due, because the waiting entries have been moved out of the old
    // list. The file is written only when something left the schedule, which keeps an ordinary
    // frame free of disk work.
    m_scheduled = std::move(waiting);
    if (shown > 0) {
        Save();
    }
    return shown;
}

} // namespace game
