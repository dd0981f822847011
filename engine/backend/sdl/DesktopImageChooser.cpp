/*
 * Lets the user pick an image on a worker thread while the caller polls for the result. Open ends
 * any earlier pick and starts Work, which asks the desktop portal over D-Bus first and, if none
 * answers, runs zenity or kdialog from PATH. A chosen path is loaded and checked by
 * ReadChosenFile, Finish stores the answer under m_mutex, and Poll takes it and joins the thread.
 * Abandon can stop the worker at its blocking points: it sets a flag, signals the child process
 * and cancels D-Bus calls before joining.
 */
#include "engine/backend/sdl/DesktopImageChooser.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gio/gio.h>

#include "engine/backend/sdl/DesktopTool.h"
#include "engine/resources/ImageFile.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kTitle = "Choose an image";
constexpr const char* kFilterName = "PNG and JPEG images";
constexpr const char* kGlobs = "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG";
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";

ImagePick Answer(ImagePick::Outcome outcome, std::string detail = {}) {
    ImagePick pick;
    pick.outcome = outcome;
    pick.detail = std::move(detail);
    return pick;
}

// The first executable of that name in PATH; empty entries (the current folder) are skipped.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return {};
    }
    const std::string dirs = path;
    std::size_t start = 0;
    // The <= lets the last entry through: for "/a:/b" (size 5) start goes 0, 3, then 6, which ends
    // the loop. A start equal to the size is still valid for substr and gives an empty entry.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string file = dir + "/" + name;
            struct stat info {};
            // Folders can carry the execute bit too, so the regular-file test is needed beside
            // access.
            if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(file.c_str(), X_OK) == 0) {
                return file;
            }
        }
        start = end + 1;
    }
    return {};
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? home : "/";
}

// Written by OnPortalResponse while AskPortal iterates its own context on the same thread, so it
// needs no lock.
struct PortalResponse {
    bool done = false;
    guint32 code = 2;
    std::string uri;
};

void OnPortalResponse(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                      const gchar* /*interface*/, const gchar* /*signal*/, GVariant* parameters,
                      gpointer data) {
    auto* response = static_cast<PortalResponse*>(data);
    // A signal of another shape is ignored; done stays false and the wait goes on.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
        return;
    }
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response->code, &results);
    const gchar** uris = nullptr;
    // "^a&s" allocates only the array; the strings still belong to results. Hence the URI is
    // copied before the unref, and the array gets g_free, not g_strfreev.
    if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris != nullptr && uris[0] != nullptr) {
        response->uri = uris[0];
    }
    g_free(uris);
    g_variant_unref(results);
    response->done = true;
}

// Does no work itself: firing is enough to make a blocking context iteration return.
gboolean KeepTicking(gpointer /*data*/) {
    return G_SOURCE_CONTINUE;
}

} // namespace

DesktopImageChooser::~DesktopImageChooser() {
    Abandon();
}

void DesktopImageChooser::Open() {
    Abandon(); // a finished worker still needs joining
    std::lock_guard lock(m_mutex);
    m_answer.reset();
    // Abandon has just set this; left true, Finish would drop the new pick's answer.
    m_abandoned = false;
    m_cancel = g_cancellable_new();
    m_worker = std::thread([this] { Work(); });
}

std::optional<ImagePick> DesktopImageChooser::Poll() {
    std::optional<ImagePick> answer;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties m_answer, so a result is delivered once; until then the caller gets
        // nothing.
        answer.swap(m_answer);
    }
    if (answer && m_worker.joinable()) {
        m_worker.join(); // it has nothing left to do
    }
    return answer;
}

// The flag and the wake-ups come first, then the join, then the cleanup. The join must happen
// without the mutex, since the worker locks it in IsAbandoned, Finish and AskTool and could
// otherwise never end. Also works when no worker was ever started.
void DesktopImageChooser::Abandon() {
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
        // 0 means no child; kill with pid 0 would signal this whole process group.
        if (m_child > 0) {
            ::kill(m_child, SIGTERM);
        }
        if (m_cancel != nullptr) {
            g_cancellable_cancel(m_cancel);
        }
    }
    if (m_worker.joinable()) {
        m_worker.join();
    }
    std::lock_guard lock(m_mutex);
    m_answer.reset();
    // Released only after the join, because the worker passes m_cancel to its D-Bus calls without
    // the lock.
    if (m_cancel != nullptr) {
        g_object_unref(m_cancel);
        m_cancel = nullptr;
    }
}

bool DesktopImageChooser::IsAbandoned() {
    std::lock_guard lock(m_mutex);
    return m_abandoned;
}

// The flag is tested under the same lock that Abandon sets it under, so an abandoned pick leaves
// no late answer.
void DesktopImageChooser::Finish(ImagePick answer) {
    std::lock_guard lock(m_mutex);
    if (!m_abandoned) {
        m_answer = std::move(answer);
    }
}

void DesktopImageChooser::Work() {
    // A cancel in the portal is an answer too, so the user is not shown a second dialog by one of
    // the tools.
    if (std::optional<ImagePick> answer = AskPortal()) {
        Finish(std::move(*answer));
        return;
    }
    for (const char* tool : {"zenity", "kdialog"}) {
        const std::string program = FindOnPath(tool);
        if (!program.empty()) {
            // Only the first tool found is run; if zenity fails, its failure is the answer and
            // kdialog is not tried.
            Finish(AskTool(program, tool));
            return;
        }
    }
    Finish(Answer(ImagePick::Outcome::Unavailable,
                  "no file chooser on this desktop (no file chooser portal, zenity or kdialog)"));
}

ImagePick DesktopImageChooser::ReadChosenFile(const std::string& path) {
    ImagePick pick;
    pick.name = path;
    // Holds for every early return below; only a file that passes all checks becomes Picked.
    pick.outcome = ImagePick::Outcome::NotAnImage;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        pick.detail = "cannot read " + path;
        return pick;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (info.st_size > ImageFile::kMaxFileBytes) {
        pick.detail = path + " is too large (" + std::to_string(info.st_size) + " bytes)";
        return pick;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    // Asks for exactly the size stat gave; a file that shrank since then reads short and is
    // reported as unreadable.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        pick.detail = "cannot read " + path;
        return pick;
    }
    if (!ImageFile::Probe(bytes)) {
        pick.detail = path + " is not a PNG or JPEG image of at most 16 megapixels";
        return pick;
    }
    pick.outcome = ImagePick::Outcome::Picked;
    // These are the file's own encoded bytes, not decoded pixels.
    pick.bytes = std::move(bytes);
    return pick;
}

ImagePick DesktopImageChooser::AskTool(const std::string& program, const std::string& tool) {
    std::vector<std::string> args;
    // The two tools want the filter in opposite order: zenity takes "name | globs", kdialog
    // "globs|name".
    if (tool == "zenity") {
        args = {program, "--file-selection", std::string("--title=") + kTitle,
                std::string("--file-filter=") + kFilterName + " | " + kGlobs};
    } else {
        args = {program,      "--title",
                kTitle,       "--getopenfilename",
                HomeFolder(), std::string(kGlobs) + "|" + kFilterName};
    }
    // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list ends with a null as exec requires.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps both pipe ends out of spawned programs; the copy that dup2 makes as the
    // child's stdout does not inherit the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return Answer(ImagePick::Outcome::Unavailable,
                      std::string("cannot start ") + tool + ": " + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed right after this, as the reader would never see end of file
    // while it stayed open.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        // posix_spawn returns its error code, so the text comes from rc, not errno.
        return Answer(ImagePick::Outcome::Unavailable,
                      std::string("cannot start ") + tool + ": " + std::strerror(rc));
    }
    {
        std::lock_guard lock(m_mutex);
        m_child = pid;
        // Abandon may have run before the pid was stored and had nothing to signal; then the
        // signal is sent here.
        if (m_abandoned) {
            ::kill(pid, SIGTERM);
        }
    }
    std::string output;
    const int status = DesktopTool::ReadAndWait(out[0], pid, output);
    {
        std::lock_guard lock(m_mutex);
        m_child = 0;
    }
    // A child ended by a signal, such as Abandon's SIGTERM, has no exit status to read.
    if (!WIFEXITED(status)) {
        return Answer(ImagePick::Outcome::Unavailable, tool + " was stopped");
    }
    const int code = WEXITSTATUS(status);
    if (code == 1) {
        return Answer(ImagePick::Outcome::Canceled);
    }
    if (code != 0) {
        return Answer(ImagePick::Outcome::Unavailable, tool + " failed with status " + std::to_string(code));
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    if (output.empty()) {
        return Answer(ImagePick::Outcome::Canceled);
    }
    return ReadChosenFile(output);
}

// Nothing when no portal answers on the session bus (the tools are tried then).
std::optional<ImagePick> DesktopImageChooser::AskPortal() {
    // Only a session bus that is already there: without one GIO would launch a bus of its own.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    // Returning nothing here, as with the other early exits, sends Work on to the tools.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr &&
        (runtime == nullptr || ::stat((std::string(runtime) + "/bus").c_str(), &socket) != 0)) {
        return std::nullopt;
    }
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // A private connection on this thread's own context: the Response signal is dispatched here.
    GMainContext* context = g_main_context_new();
    // GDBus delivers signals to the context that was the thread default at subscription, so this
    // must come before subscribing.
    g_main_context_push_thread_default(context);
    // The message bus flag makes GIO register with the bus and obtain the unique name used below.
    // Unlike the shared connection of g_bus_get, this one may be closed at the end.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, m_cancel, &error);
    g_free(address);
    std::optional<ImagePick> answer;
    if (bus != nullptr) {
        // Only probes whether the portal has a file chooser; the version itself is not used. On
        // failure the answer stays empty and the tools get their turn.
        GVariant* version = g_dbus_connection_call_sync(
            bus, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", kChooserInterface, "version"), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, m_cancel, &error);
        if (version != nullptr) {
            g_variant_unref(version);
            // The request's object path is known before the call, so its answer cannot be missed.
            std::string sender = g_dbus_connection_get_unique_name(bus);
            // The portal builds the request path from the caller's name: ":1.42" becomes "1_42",
            // and with process 77 the path ends in "/request/1_42/petpen77".
            sender.erase(0, sender.find_first_not_of(':'));
            for (char& c : sender) {
                c = c == '.' ? '_' : c;
            }
            // The same for every pick of this process; the unique name of each new connection
            // keeps the paths apart.
            const std::string token = "petpen" + std::to_string(::getpid());
            std::string handle = std::string(kPortalPath) + "/request/" + sender + "/" + token;
            PortalResponse response;
            guint subscription = g_dbus_connection_signal_subscribe(
                bus, kPortalName, "org.freedesktop.portal.Request", "Response", handle.c_str(), nullptr,
                G_DBUS_SIGNAL_FLAGS_NONE, OnPortalResponse, &response, nullptr);
            // One filter in GVariant text form: a name and its patterns, where 0 marks a glob and
            // 1 a MIME type. "filters" takes an array, hence the brackets added below;
            // "current_filter" takes the bare tuple, which must match one in that list.
            const std::string filter = std::string("('") + kFilterName +
                                       "', [(uint32 0, '*.png'), (uint32 0, '*.jpg'), (uint32 0, '*.jpeg'), "
                                       "(uint32 1, 'image/png'), (uint32 1, 'image/jpeg')])";
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
            g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
            g_variant_builder_add(&options, "{sv}", "filters",
                                  g_variant_new_parsed(("[" + filter + "]").c_str()));
            g_variant_builder_add(&options, "{sv}", "current_filter", g_variant_new_parsed(filter.c_str()));
            // The reply carries only the request's path, so the 30 seconds do not limit the user;
            // the choice arrives later in the Response signal. The call also consumes the options
            // builder.
            GVariant* reply = g_dbus_connection_call_sync(
                bus, kPortalName, kPortalPath, kChooserInterface, "OpenFile",
                g_variant_new("(ssa{sv})", "", kTitle, &options), G_VARIANT_TYPE("(o)"),
                G_DBUS_CALL_FLAGS_NONE, 30000, m_cancel, &error);
            if (reply != nullptr) {
                const gchar* returned = nullptr;
                // "&o" borrows the string from reply, so it may not be used after the unref below.
                g_variant_get(reply, "(&o)", &returned);
                if (handle != returned) { // an old portal that ignores handle_token
                    handle = returned;
                    g_dbus_connection_signal_unsubscribe(bus, subscription);
                    subscription = g_dbus_connection_signal_subscribe(
                        bus, kPortalName, "org.freedesktop.portal.Request", "Response", handle.c_str(),
                        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnPortalResponse, &response, nullptr);
                }
                g_variant_unref(reply);
                // Wake up now and then to notice an abandoned pick.
                GSource* tick = g_timeout_source_new(100);
                g_source_set_callback(tick, KeepTicking, nullptr, nullptr);
                g_source_attach(tick, context);
                // Each iteration blocks until something is ready; the 100 ms tick bounds how long
                // an abandoned pick goes unnoticed.
                while (!response.done && !IsAbandoned()) {
                    g_main_context_iteration(context, TRUE);
                }
                g_source_destroy(tick);
                g_source_unref(tick);
                // Only an abandoned pick gets here, so the portal is asked to take its dialog
                // down. m_cancel is not passed, as it may already be cancelled and would stop this
                // call; the one-second limit keeps Abandon's join short.
                if (!response.done) {
                    g_dbus_connection_call_sync(bus, kPortalName, handle.c_str(),
                                                "org.freedesktop.portal.Request", "Close", nullptr, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
                    answer = Answer(ImagePick::Outcome::Canceled);
                } else if (response.code == 1) {
                    answer = Answer(ImagePick::Outcome::Canceled);
                } else if (response.code != 0 || response.uri.empty()) {
                    // Also reached by code 0 without a URI, which reads as "response 0".
                    answer = Answer(ImagePick::Outcome::Unavailable,
                                    "the file chooser portal ended with response " +
                                        std::to_string(response.code));
                } else if (gchar* path = g_filename_from_uri(response.uri.c_str(), nullptr, nullptr)) {
                    answer = ReadChosenFile(path);
                    g_free(path);
                } else {
                    answer = Answer(ImagePick::Outcome::NotAnImage, "cannot read " + response.uri);
                }
            } else {
                // A refusal counts as an answer, so the tools are not tried after it.
                answer = Answer(ImagePick::Outcome::Unavailable,
                                std::string("the file chooser portal refused: ") + error->message);
            }
            // Must precede the end of this block, because the subscription holds a pointer to the
            // local response.
            g_dbus_connection_signal_unsubscribe(bus, subscription);
        }
        g_clear_error(&error);
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    // Covers a failed connection, where the block above was skipped; clearing an already empty
    // error does nothing.
    g_clear_error(&error);
    // Drain what the closed connection left on this context before it goes.
    while (g_main_context_iteration(context, FALSE)) {
    }
    // The pop has to happen on the thread that pushed, and before the last reference is given up.
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return answer;
}

} // namespace engine
