// The popups' sounds: the new-pet popup opens with the new-pet effect, the others with the open
// effect; every close button plays the touch effect and the closing plays the open effect.
#include "PopupsTestSupport.h"

#include <cstdint>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/resources/Resources.h"
#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"

namespace game::testing {
namespace {

// A short silent 16-bit mono WAV.
std::string SilentWav() {
    const std::uint32_t samples = 800;
    const std::uint32_t data = samples * 2;
    std::string out;
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
        }
    };
    out += "RIFF";
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);        // PCM
    put(1, 2);        // mono
    put(8000, 4);     // sample rate
    put(8000 * 2, 4); // byte rate
    put(2, 2);        // block align
    put(16, 2);       // bits
    out += "data";
    put(data, 4);
    out.append(data, '\0');
    return out;
}

class PopupSoundsTest : public PopupsTest {
protected:
    void TearDown() override {
        AudioClipBox::ResetSceneAudioClips();
        engine::Audio::SetDevice(nullptr);
        PopupsTest::TearDown();
    }

    void LoadClips() {
        engine::Audio::SetDevice(std::make_unique<engine::NullAudioDevice>());
        SoundManager::Instance(); // made first: making it drops the clip table
        const std::filesystem::path audio = std::filesystem::path(engine::Resources::Root()) / "Audio";
        std::filesystem::create_directories(audio);
        for (const char* name : {"newpet", "open", "touch"}) {
            testutil::WriteAll((audio / (std::string(name) + ".wav")).string(), SilentWav());
        }
        bool loaded = false;
        engine::GameObject::Create("Clips")->AddComponent<AudioClipBox>()->LoadAudioClips(
            [&](bool success, float) { loaded = success; });
        Step(3);
        ASSERT_TRUE(loaded);
        ASSERT_NE(AudioClipBox::GetAudioClip(AudioClipType::open), nullptr);
    }

    // The effects an action starts, a while after the previous action (the same effect twice
    // within 100 ms plays once).
    std::vector<std::string> Played(const std::function<void()>& action) {
        clock_->Advance(engine::TimeSpan::FromMilliseconds(500));
        const auto before = SoundManager::Instance()->RecentEffects();
        action();
        const auto& after = SoundManager::Instance()->RecentEffects();
        std::size_t fresh = 0;
        while (fresh < after.size() &&
               (before.empty() || after[after.size() - 1 - fresh].at > before.back().at)) {
            ++fresh;
        }
        std::vector<std::string> names;
        for (std::size_t i = after.size() - fresh; i < after.size(); ++i) {
            names.push_back(after[i].clip->name());
        }
        return names;
    }
};

TEST_F(PopupSoundsTest, OpeningAndClosingPlayTheirEffects) {
    MakePopups();
    LoadClips();
    using Names = std::vector<std::string>;
    struct Case {
        const char* popup;
        std::function<void()> open, close;
        Names opened;
    };
    const Case cases[] = {
        {"new pet", [&] { popups.newPet->ShowNewAnimal(2); }, [&] { popups.newPet->OnClickCloseButton(); },
         Names{"newpet"}},
        {"upgrade", [&] { popups.upgrade->ShowUpgrade(); }, [&] { popups.upgrade->OnClickCloseButton(); },
         Names{"open"}},
        {"collection", [&] { popups.collection->Show(); }, [&] { popups.collection->OnClickCloseButton(); },
         Names{"open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        EXPECT_EQ(Played(c.open), c.opened);
        EXPECT_EQ(Played(c.close), (Names{"touch", "open"}));
    }
}

} // namespace
} // namespace game::testing
