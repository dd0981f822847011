#include "game/services/KivoNative.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServicesTest.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "game/services/KivoNativeDesktopInstance.h"
#include "game/services/KivoNativeErrorCode.h"

namespace game::test {
namespace {

class KivoNativeTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        const char* old = std::getenv("LC_ALL");
        m_oldLocale = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    }
    void TearDown() override {
        if (m_oldLocale) {
            ::setenv("LC_ALL", m_oldLocale->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
        ServicesTest::TearDown();
    }
    KivoNativeDesktopInstance& Desktop() {
        return *dynamic_cast<KivoNativeDesktopInstance*>(KivoNative::Instance());
    }

    std::optional<std::string> m_oldLocale;
};

TEST_F(KivoNativeTest, InitTwiceMakesOneBridgeObject) {
    EXPECT_EQ(KivoNative::Instance(), nullptr);
    KivoNative::Init();
    KivoNativeInstance* first = KivoNative::Instance();
    KivoNative::Init();
    EXPECT_EQ(KivoNative::Instance(), first);
    int objects = 0;
    for (const auto& o : engine::World::Get().Objects()) {
        objects += o->name() == "KivoNative" ? 1 : 0;
    }
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(&first->gameObject(), engine::World::Get().Find("KivoNative"));
}

TEST_F(KivoNativeTest, CountryAnswersArriveAFrameLaterAndAreLogged) {
    KivoNative::Init();
    auto* bridge = KivoNative::Instance();
    std::vector<std::string> answers;
    bridge->OnNetworkContryIsoEvent.Subscribe(
        [&](const std::string& c) { answers.push_back("network " + c); });
    bridge->OnSimCountryIsoEvent.Subscribe([&](const std::string& c) { answers.push_back("sim " + c); });
    bridge->OnDeviceCountryIsoEvent.Subscribe(
        [&](const std::string& c) { answers.push_back("device " + c); });
    engine::LogCapture log;
    bridge->GetNetworkContryIso();
    bridge->GetSimCountryIso();
    bridge->GetDeviceCountryIso();
    EXPECT_TRUE(answers.empty());
    Step();
    // A computer has no mobile network or SIM card: those answer empty, logged all the same.
    EXPECT_EQ(answers, (std::vector<std::string>{"network ", "sim ", "device KR"}));
    EXPECT_EQ(log.Count("KivoNative : Network Country "), 1);
    EXPECT_EQ(log.Count("KivoNative : Sim Country "), 1);
    EXPECT_TRUE(log.Contains("KivoNative : Device Country KR"));
    EXPECT_FALSE(bridge->SendMessage("OnSomethingElse", "x"));
}

TEST_F(KivoNativeTest, PickImageWithoutAChooserFailsWithTheNativeErrorLoggedOnce) {
    KivoNative::Init();
    std::vector<std::string> ok, failed;
    KivoNative::Instance()->OnPickImageSuccessEvent.Subscribe([&](const std::string& d) { ok.push_back(d); });
    KivoNative::Instance()->OnPickImageFailedEvent.Subscribe(
        [&](const std::string& c) { failed.push_back(c); });
    engine::LogCapture log;
    KivoNative::Instance()->PickImage();
    EXPECT_TRUE(failed.empty());
    Step();
    KivoNative::Instance()->PickImage();
    Step();
    EXPECT_EQ(failed, (std::vector<std::string>{"3", "3"}));
    EXPECT_TRUE(ok.empty());
    EXPECT_EQ(log.Count("KivoNative : 3"), 2);
    EXPECT_EQ(log.Count("no image chooser"), 1);
}

TEST_F(KivoNativeTest, LoadImageFromFileGivesATextureOrOneErrorNamingThePath) {
    KivoNative::Init();
    const KivoNativeInstance& bridge = *KivoNative::Instance();
    const std::string logo = *engine::Resources::Resolve("Sprites/logo");
    engine::LogCapture log;
    const auto texture = bridge.LoadImageFromFile(logo, 100, 50, engine::TextureFormat::RGB24);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 100);
    EXPECT_EQ(texture->height(), 50);
    EXPECT_EQ(texture->format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(texture->pixels().size(), 100u * 50u * 3u);
    EXPECT_TRUE(log.Lines().empty());

    const std::string text = (std::filesystem::path(m_dataDir) / "notes.png").string();
    {
        std::ofstream out(text);
        out << "not a picture";
    }
    struct Case {
        std::string path;
        int width, height;
    };
    for (const Case& c : {Case{text, 64, 64}, Case{m_dataDir + "/missing.png", 64, 64},
                          Case{m_dataDir + "/folder-not-file", 64, 64}, Case{logo, 1 << 20, 1 << 20},
                          Case{logo, 0, 64}, Case{logo, 64, -3}}) {
        std::filesystem::create_directories(m_dataDir + "/folder-not-file");
        log.Clear();
        EXPECT_FALSE(bridge.LoadImageFromFile(c.path, c.width, c.height, engine::TextureFormat::RGBA32))
            << c.path;
        ASSERT_EQ(log.Lines().size(), 1u) << c.path;
        EXPECT_NE(log.Lines()[0].find("KivoNative : LoadImageFromFile " + c.path + ": "), std::string::npos)
            << log.Lines()[0];
    }
}

TEST_F(KivoNativeTest, Base64MatchesTheStandardVectors) {
    struct Case {
        std::string in, out;
    };
    for (const auto& c : std::vector<Case>{{"", ""},
                                           {"f", "Zg=="},
                                           {"fo", "Zm8="},
                                           {"foo", "Zm9v"},
                                           {"foob", "Zm9vYg=="},
                                           {"fooba", "Zm9vYmE="},
                                           {std::string("\xff\xfe\x00", 3), "//4A"}}) {
        EXPECT_EQ(KivoNativeDesktopInstance::Base64(std::vector<std::uint8_t>(c.in.begin(), c.in.end())),
                  c.out);
    }
}

TEST_F(KivoNativeTest, SetClipboardWritesTheEngineClipboard) {
    KivoNative::Init();
    engine::LogCapture log;
    Desktop().SetClipboard("PET-1234");
    EXPECT_EQ(engine::Clipboard::GetText(), "PET-1234");
    Desktop().ShareImage("a.png", "look");
    EXPECT_TRUE(log.Contains("KivoNative : ShareImage is not available on this platform"));
}

} // namespace
} // namespace game::test
