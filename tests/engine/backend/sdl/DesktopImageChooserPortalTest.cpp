/*
 * Checks that DesktopImageChooser goes to the desktop portal over D-Bus before any command line
 * tool, and how it maps each portal response to an outcome. A fake portal serves a private session
 * bus from its own thread: it records the options of the OpenFile call, returns a request handle
 * and then emits the Response signal with the code and file of the case. The test polls the
 * chooser for the result, then reads the recorded options. A fake zenity stands by to show that it
 * was not run. The portal must be up before the chooser opens.
 */
#include "engine/backend/sdl/DesktopImageChooser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <mutex>
#include <string>
#include <thread>

#include "engine/resources/Resources.h"
#include "fixtures/FakeChooser.h"
#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

using petpen::test::FakeChooser;
using Outcome = ImagePick::Outcome;

// GDBus dispatches calls by this description, so the argument order here is what lets OnCall take
// the options as child 2.
constexpr const char* kPortalXml = R"(<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)";

// A file chooser portal on a private session bus: it answers every OpenFile with the response
// and file it was told, on the request path the caller's handle_token asks for.
class FakePortal {
public:
    // Returns only once Serve has set m_ready, so the portal's name has been requested before a
    // chooser can look for it.
    FakePortal(guint32 response, std::string uri) : m_response(response), m_uri(std::move(uri)) {
        m_bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(m_bus);
        m_address = g_test_dbus_get_bus_address(m_bus);
        // Serve reads m_address and the other members, so the thread starts after the address is
        // set; members declared after m_thread are already constructed when this body runs.
        m_thread = std::thread([this] { Serve(); });
        while (!m_ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FakePortal() {
        // The thread is stopped and joined first, so Serve closes its connection while the bus
        // daemon is still running.
        m_stop = true;
        m_thread.join();
        g_test_dbus_down(m_bus);
        g_object_unref(m_bus);
    }
    const std::string& address() const { return m_address; }
    // What the last OpenFile asked, in GVariant text.
    std::string options() const {
        // OnCall writes the text on the portal's thread while the test reads it from its own.
        std::lock_guard lock(m_mutex);
        return m_options;
    }

private:
    void Serve() {
        // GDBus delivers method calls to the context that is the thread's default when the object
        // is registered. Pushing a private one first makes OnCall and OnGet run in the loop below,
        // on this thread.
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPortalXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakePortal::OnCall, &FakePortal::OnGet, nullptr, {}};
        const guint object = g_dbus_connection_register_object(
            bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, this, nullptr, nullptr);
        // The name is requested after the object is registered, so a caller that sees the name
        // also finds the object behind it.
        GVariant* owned = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE,
            5000, nullptr, nullptr);
        if (owned != nullptr) {
            g_variant_unref(owned);
        }
        m_ready = true;
        // The iteration does not block, so m_stop is noticed within a few milliseconds even when
        // no call arrives.
        while (!m_stop) {
            g_main_context_iteration(context, FALSE);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        g_dbus_connection_unregister_object(bus, object);
        g_dbus_node_info_unref(node);
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        // Runs whatever the shutdown left queued before the context is released.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    static GVariant* OnGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                           gpointer) {
        return g_variant_new_uint32(3);
    }

    // Replies with the request's path first and sends the result afterwards as a signal on that
    // path, as a portal does. The path is built from the caller's bus name and token: sender
    // ":1.5" with token "t" gives ".../request/1_5/t".
    static void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakePortal*>(data);
        GVariant* options = g_variant_get_child_value(parameters, 2);
        gchar* text = g_variant_print(options, TRUE);
        {
            std::lock_guard lock(self->m_mutex);
            self->m_options = text;
        }
        g_free(text);
        // Stays in place when the options hold no handle_token, since a failed lookup leaves it
        // untouched.
        const gchar* token = "t";
        g_variant_lookup(options, "handle_token", "&s", &token);
        // Skips the leading colon; the dots become underscores below because an object path may
        // not contain either.
        std::string name = sender + 1;
        for (char& c : name) {
            c = c == '.' ? '_' : c;
        }
        // token points into options, so the path has to be built before options is released.
        const std::string path = "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
        g_variant_unref(options);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        // Without a file the results stay an empty dictionary, as in the cancel case.
        if (!self->m_uri.empty()) {
            const gchar* uris[] = {self->m_uri.c_str(), nullptr};
            g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
        }
        // Addressed to the caller alone. g_variant_new takes over the builder's contents, so
        // results needs no clearing.
        g_dbus_connection_emit_signal(bus, sender, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", self->m_response, &results), nullptr);
    }

    // This and m_uri are set before the thread starts and do not change, so OnCall reads them
    // without the lock.
    guint32 m_response;
    std::string m_uri;
    GTestDBus* m_bus = nullptr;
    std::string m_address;
    std::thread m_thread;
    std::atomic<bool> m_ready = false;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    // Guarded by m_mutex.
    std::string m_options;
};

TEST(DesktopImageChooserPortalTest, ThePortalIsAskedFirstAndEachResponseBecomesItsOutcome) {
    gchar* daemon = g_find_program_in_path("dbus-daemon");
    if (daemon == nullptr) {
        GTEST_SKIP() << "no dbus-daemon for a private session bus";
    }
    g_free(daemon);
    const std::string logo = *Resources::Resolve("Sprites/logo");
    const testutil::TempDir dir; // not a shared name: the test may run in two processes at once
    const std::string text = dir.File("notes.png");
    {
        std::ofstream out(text);
        out << "not a picture";
    }
    struct Case {
        const char* name;
        guint32 response;
        std::string uri;
        Outcome outcome;
    };
    // The text file is named notes.png and comes with response 0, yet must give NotAnImage: the
    // content decides, not the extension.
    for (const Case& c :
         {Case{"a PNG", 0, "file://" + logo, Outcome::Picked}, Case{"a cancel", 1, "", Outcome::Canceled},
          Case{"a text file", 0, "file://" + text, Outcome::NotAnImage},
          Case{"ended some other way", 2, "", Outcome::Unavailable}}) {
        SCOPED_TRACE(c.name);
        FakePortal portal(c.response, c.uri);
        FakeChooser fake({"zenity"}); // would answer "broken" if asked
        // This failure would also end as Unavailable, like the last case, so the outcome alone
        // cannot show who was asked; the check on fake.Arguments() does.
        fake.Answer("", 5);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str(), 1);
        // Declared after the portal, so it is destroyed while the bus still runs.
        DesktopImageChooser chooser;
        chooser.Open();
        std::optional<ImagePick> answer;
        // Waits about 10 s at most.
        for (int i = 0; i < 1000 && !answer; ++i) {
            answer = chooser.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, c.outcome) << answer->detail;
        EXPECT_EQ(answer->bytes.empty(), c.outcome != Outcome::Picked);
        EXPECT_TRUE(fake.Arguments().empty()) << "zenity was asked although a portal runs";
        const std::string options = portal.options();
        // These are matched against the text form of the GVariant, which is why the quotes and
        // angle brackets belong to the strings.
        for (const char* wanted : {"'*.png'", "'*.jpg'", "'image/png'", "'image/jpeg'", "'modal': <true>"}) {
            EXPECT_NE(options.find(wanted), std::string::npos) << wanted << " not in " << options;
        }
    }
}

} // namespace
} // namespace engine
