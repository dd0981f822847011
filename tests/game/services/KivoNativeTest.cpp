#include "game/services/KivoNative.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServicesTest.h"
#include "engine/core/Log.h"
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
    EXPECT_EQ(answers, (std::vector<std::string>{"network KR", "sim KR", "device KR"}));
    EXPECT_TRUE(log.Contains("KivoNative : Network Country KR"));
    EXPECT_TRUE(log.Contains("KivoNative : Sim Country KR"));
    EXPECT_TRUE(log.Contains("KivoNative : Device Country KR"));
    // An empty answer is logged and passed on as empty.
    answers.clear();
    EXPECT_TRUE(bridge->SendMessage("OnDeviceCountryIso", ""));
    EXPECT_EQ(answers, std::vector<std::string>{"device "});
    EXPECT_TRUE(log.Contains("KivoNative : Device Country "));
    EXPECT_FALSE(bridge->SendMessage("OnSomethingElse", "x"));
}

TEST_F(KivoNativeTest, PickImageAnswersBase64OrAFailureCode) {
    KivoNative::Init();
    auto& bridge = Desktop();
    std::vector<std::string> ok, failed;
    bridge.OnPickImageSuccessEvent.Subscribe([&](const std::string& d) { ok.push_back(d); });
    bridge.OnPickImageFailedEvent.Subscribe([&](const std::string& c) { failed.push_back(c); });

    bridge.PickImage(); // no picker on this machine
    Step();
    const std::string path = (std::filesystem::path(m_dataDir) / "pet.png").string();
    bridge.SetPickImagePath(path);
    bridge.PickImage(); // the file does not exist
    Step();
    {
        std::ofstream out(path, std::ios::binary);
        out << "foobar";
    }
    bridge.PickImage();
    Step();
    EXPECT_EQ(failed, (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(ok, std::vector<std::string>{"Zm9vYmFy"});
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

TEST_F(KivoNativeTest, ClipboardAndShareOnTheDesktop) {
    KivoNative::Init();
    engine::LogCapture log;
    Desktop().SetClipboard("PET-1234");
    EXPECT_EQ(Desktop().Clipboard(), "PET-1234");
    Desktop().ShareImage("a.png", "look");
    EXPECT_TRUE(log.Contains("KivoNative : ShareImage is not available on this platform"));
}

} // namespace
} // namespace game::test
