/*
 * Follows an image pick from the bridge's PickImage call, through the desktop chooser backend, to
 * the event that answers it. The fixture writes both events into one list, as "ok" with the data
 * or "failed" with a code, and Pick steps frames until an entry appears. Each test sets up its
 * FakeChooser before picking, because that decides which tools exist and what they reply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../ServicesTest.h"
#include "engine/backend/sdl/DesktopImageChooser.h"
#include "engine/core/Log.h"
#include "engine/platform/ImagePicker.h"
#include "fixtures/FakeChooser.h"
#include "game/services/KivoNative.h"
#include "game/services/KivoNativeDesktopInstance.h"

namespace game::test {
namespace {

using petpen::test::FakeChooser;

// The bridge's PickImage through the desktop's chooser, with a fake zenity standing in for the
// player.
class KivoNativePickImageTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::ImagePicker::SetBackend(std::make_unique<engine::DesktopImageChooser>());
        KivoNative::Init();
        KivoNative::Instance()->OnPickImageSuccessEvent.Subscribe(
            [this](const std::string& data) { m_answers.push_back("ok " + data); });
        KivoNative::Instance()->OnPickImageFailedEvent.Subscribe(
            [this](const std::string& code) { m_answers.push_back("failed " + code); });
    }
    void TearDown() override {
        // The backend is set through a static call and would otherwise outlast the test.
        engine::ImagePicker::SetBackend(nullptr);
        ServicesTest::TearDown();
    }

    // Picks and steps frames (a millisecond apart, the chooser runs in real time) until the bridge
    // answers, or 10 s pass.
    std::string Pick() {
        // Without this a second Pick in the same test would return the first one's answer.
        m_answers.clear();
        KivoNative::Instance()->PickImage();
        EXPECT_TRUE(m_answers.empty()) << "never answered within PickImage";
        for (int i = 0; i < 10000 && m_answers.empty(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Running out of time gives an empty string, which equals none of the expected answers.
        return m_answers.empty() ? "" : m_answers.front();
    }

    std::vector<std::string> m_answers;
};

TEST_F(KivoNativePickImageTest, EachOutcomeOfTheChooserBecomesItsAnswer) {
    const std::string logo = *engine::Resources::Resolve("Sprites/logo");
    std::ifstream in(logo, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> logoBytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
    const std::string notImage = (std::filesystem::path(m_dataDir) / "notes.jpg").string();
    {
        // The inner scope closes the stream, so the text is on disk before the chooser's answer is
        // read.
        std::ofstream out(notImage);
        out << "not a picture";
    }
    struct Case {
        const char* name;
        std::string path;
        int code;
        std::string answer;
    };
    // Exit code 1 is a cancel and becomes "failed 1"; a chosen path that yields no image, whether
    // unreadable as one or missing, becomes "failed 2".
    for (const Case& c : {
             Case{"success", logo, 0, "ok " + KivoNativeDesktopInstance::Base64(logoBytes)},
             Case{"cancel", "", 1, "failed 1"},
             Case{"a file that is no image", notImage, 0, "failed 2"},
             Case{"a file that is gone", m_dataDir + "/gone.png", 0, "failed 2"},
         }) {
        SCOPED_TRACE(c.name);
        FakeChooser fake({"zenity"});
        fake.Answer(c.path, c.code);
        engine::LogCapture log;
        const std::string answer = Pick();
        // Compared as a boolean with shortened output, because a mismatch would otherwise print
        // the whole Base64 image.
        EXPECT_TRUE(answer == c.answer) << answer.substr(0, 80) << " is not " << c.answer.substr(0, 80);
        EXPECT_EQ(m_answers.size(), 1u);
        if (c.answer == "failed 2") {
            const auto& lines = log.Lines();
            // The prefix and the path must stand in the same line, and exactly one such line is
            // allowed.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) {
                                        return line.find("KivoNative : PickImage: ") != std::string::npos &&
                                               line.find(c.path) != std::string::npos;
                                    }),
                      1)
                << "one line names the file";
        }
    }
}

TEST_F(KivoNativePickImageTest, NoChooserIsTheNativeErrorLoggedOnce) {
    FakeChooser fake({});
    // The capture spans both picks, so the count of 1 shows that the second failure is answered
    // but not logged again.
    engine::LogCapture log;
    EXPECT_EQ(Pick(), "failed 3");
    EXPECT_EQ(Pick(), "failed 3");
    EXPECT_EQ(log.Count("no file chooser on this desktop"), 1);
}

TEST_F(KivoNativePickImageTest, FramesGoOnWhileThePlayerChooses) {
    FakeChooser fake({"zenity"});
    // Keeps the fake chooser from answering, so the pick stays open across the steps below.
    fake.Wait();
    engine::LogCapture log;
    KivoNative::Instance()->PickImage();
    Step(30);
    EXPECT_TRUE(m_answers.empty());
    // The second request is turned down with a log line and adds no answer of its own.
    KivoNative::Instance()->PickImage(); // a second tap while the chooser is open
    EXPECT_TRUE(log.Contains("KivoNative : PickImage: the image chooser is already open"));
    // Leaving the scene drops the open pick and closes the chooser; nothing answers later.
    engine::World::Reset();
    Step(5);
    EXPECT_TRUE(m_answers.empty());
    EXPECT_FALSE(engine::ImagePicker::IsOpen());
}

} // namespace
} // namespace game::test
