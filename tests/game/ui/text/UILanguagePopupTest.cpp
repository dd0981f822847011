// The language popup: tapping a language switches and stores it, the chosen button shows the
// enabled background, tapping the current language changes nothing, and closing returns to the
// options popup. A language whose font is fetched when needed switches once the font is here; a
// fetch that fails keeps the language and says so.
#include "TextTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/FixedClock.h"
#include "engine/resources/LateFiles.h"
#include "engine/ui/Button.h"
#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/text/LanguagePopupBuilder.h"
#include "game/ui/text/UILanguagePopup.h"

namespace game::testing {
namespace {

// Stands in for the options popup and counts the Show calls. IsOpen follows the counter, which
// nothing lowers, so once shown it reports open for the rest of the test.
class FakeOptionPopup : public MainScreenPopup {
public:
    int shown = 0;
    bool IsOpen() const override { return shown > 0; }
    void Show() override { ++shown; }
    void OnBackKey() override {}
};

class UILanguagePopupTest : public TextTest {
protected:
    // The base set-up must run first: it resets the game, picks English and points the resources
    // at the shipped assets, and the popup built below shows its texts and marked button from that
    // state.
    void SetUp() override {
        TextTest::SetUp();
        FontChanger::SetDefaultFontFile();
        canvas = &Canvas();
        popup = LanguagePopupBuilder::Build(*canvas);
        popup->optionPopup.Set(&options);
    }

    engine::GameObject& Find(const std::string& name) const {
        engine::Transform* found = FindIn(popup->transform(), name);
        EXPECT_NE(found, nullptr) << name;
        return found->gameObject();
    }
    // Searches depth first and tests an object before its children, so when a name occurs twice
    // the first one in child order wins. Returns nullptr when the whole subtree lacks the name.
    static engine::Transform* FindIn(engine::Transform& at, const std::string& name) {
        if (at.gameObject().name() == name) {
            return &at;
        }
        for (int i = 0; i < at.childCount(); ++i) {
            if (engine::Transform* hit = FindIn(*at.GetChild(i), name)) {
                return hit;
            }
        }
        return nullptr;
    }
    // A failed ASSERT leaves only this helper, so the test that called it reports the name and
    // carries on with its next line.
    void Press(const std::string& name) const {
        ASSERT_TRUE(Find(name).GetComponent<engine::Button>()->Press()) << name;
    }
    // Code of the one button that shows the enabled background; "" when none or several do.
    std::string ChosenButton() const {
        // Counts the marked buttons as well as remembering the last one. With both "en" and "ko"
        // marked, count is 2 and the result is "", so a mark left behind on the old language fails
        // the comparison in the test.
        std::string chosen;
        int count = 0;
        for (const char* code : {"en", "ko", "ja", "sc", "tc"}) {
            const auto* image = Find(LanguagePopupBuilder::ButtonName(code)).GetComponent<engine::Image>();
            if (image->sprite() == popup->spriteEnableBackground) {
                chosen = code;
                ++count;
            } else {
                // A button must show one of the two backgrounds; a third sprite, or none, fails
                // here under its language code.
                EXPECT_EQ(image->sprite(), popup->spriteDisableBackground) << code;
            }
        }
        return count == 1 ? chosen : std::string();
    }

    engine::GameObject* canvas = nullptr;
    UILanguagePopup* popup = nullptr;
    // The popup is handed this object's address. As a fixture member it outlives TearDown, which
    // resets the game while the object still exists.
    FakeOptionPopup options;
};

TEST_F(UILanguagePopupTest, BuiltClosedWithTheCurrentLanguageMarked) {
    EXPECT_FALSE(popup->IsOpen());
    // The mark is already checked before the first Show, so building the popup has to set it, not
    // opening it.
    EXPECT_EQ(ChosenButton(), "en");
    popup->Show();
    EXPECT_TRUE(popup->IsOpen());
    Step();
    EXPECT_EQ(Find("Title").transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(),
              "Language");
}

TEST_F(UILanguagePopupTest, EachButtonChangesAndStoresItsLanguage) {
    popup->Show();
    struct Case {
        const char* code;
        SupportLanguage language;
        const char* titleFont;
    };
    // The order makes every press a real change: the test starts in English, so Japanese comes
    // first and English last. Starting with "en" would tap the current language, which stores
    // nothing.
    const Case cases[] = {
        {"ja", SupportLanguage::kJapanese, "Font/NotoSansCJKjp-Black"},
        {"ko", SupportLanguage::kKorean, "Font/NotoSansCJKkr-Black"},
        {"sc", SupportLanguage::kChineseCn, "Font/NotoSansCJKsc-Black"},
        {"tc", SupportLanguage::kChineseTw, "Font/NotoSansCJKtc-Black"},
        {"en", SupportLanguage::kEnglish, "Font/BALOO-REGULAR"},
    };
    // Fetched once and read after each press, so the same text object has to take on the new
    // string and the new font.
    engine::Text* title = Find("Title").transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    for (const Case& c : cases) {
        Press(LanguagePopupBuilder::ButtonName(c.code));
        EXPECT_EQ(Bag().CurrentLanguage(), c.language) << c.code;
        EXPECT_EQ(engine::Prefs::GetInt(std::string(StringBagStorage::kLanguagePrefKey)),
                  static_cast<int>(c.language));
        EXPECT_EQ(ChosenButton(), c.code);
        // The expected title comes from the bag after the switch, so it is the new language's
        // string; a title left in the old language differs from it.
        EXPECT_EQ(title->text(), Bag().GetString("ui.language.title"));
        EXPECT_EQ(title->font(), c.titleFont);
    }
}

TEST_F(UILanguagePopupTest, TheCurrentLanguageChangesNothing) {
    popup->Show();
    Press(LanguagePopupBuilder::ButtonName("ko"));
    int raised = 0;
    // Subscribed after the first press, so the counter sees only what the second tap on the same
    // language raises.
    StringBagStorage::LanguageChanged.Subscribe([&](SupportLanguage) { ++raised; });
    // 99 is a marker put over the stored Korean value. If the second tap stored the language
    // again, the marker would be overwritten, which comparing with the Korean value could not
    // show.
    engine::Prefs::SetInt(std::string(StringBagStorage::kLanguagePrefKey), 99);
    Press(LanguagePopupBuilder::ButtonName("ko"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(StringBagStorage::kLanguagePrefKey)), 99) << "nothing stored";
    EXPECT_EQ(ChosenButton(), "ko");
}

TEST_F(UILanguagePopupTest, LanguageLabelsKeepTheirOwnScriptsFont) {
    popup->Show();
    Press(LanguagePopupBuilder::ButtonName("ja"));
    // The label is the button's first child. The Japanese button is left out of the checks below,
    // since its font would be right even if all labels followed the current language.
    const auto label = [&](const char* code) {
        return Find(LanguagePopupBuilder::ButtonName(code))
            .transform()
            .GetChild(0)
            ->gameObject()
            .GetComponent<engine::Text>();
    };
    EXPECT_EQ(label("ko")->font(), "Font/NotoSansCJKkr-Black");
    EXPECT_EQ(label("sc")->font(), "Font/NotoSansCJKsc-Black");
    EXPECT_EQ(label("tc")->font(), "Font/NotoSansCJKtc-Black");
    EXPECT_EQ(label("en")->font(), "Font/BALOO-REGULAR");
    EXPECT_EQ(label("tc")->text(), "繁體中文");
}

// The browser's late fonts, as the page would answer.
class FakeFetches : public engine::LateFiles::Source {
public:
    // Only the Japanese and the simplified Chinese font arrive late. Korean is not listed, so in
    // the test below it switches at the tap without a Tick.
    std::vector<std::string> Files() const override {
        return {"Font/NotoSansCJKjp-Black.otf", "Font/NotoSansCJKsc-Black.otf"};
    }
    // Only notes the request. The test plays the network by writing Here or Failed into states,
    // which the next Poll returns.
    void Fetch(const std::string& file) override { states[file] = engine::LateFiles::State::Fetching; }
    engine::LateFiles::State Poll(const std::string& file) override { return states[file]; }
    std::map<std::string, engine::LateFiles::State> states;
};

TEST_F(UILanguagePopupTest, ALanguageWhoseFontIsFetchedSwitchesOnceItIsHereOrStaysWithoutANetwork) {
    auto fetches = std::make_unique<FakeFetches>();
    // Ownership moves to LateFiles in the next statement; this plain pointer stays behind so the
    // test can change the answers.
    FakeFetches* page = fetches.get();
    engine::LateFiles::SetSource(std::move(fetches));
    const std::string jp = "Font/NotoSansCJKjp-Black.otf", sc = "Font/NotoSansCJKsc-Black.otf";
    popup->Show();

    Press(LanguagePopupBuilder::ButtonName("ja"));
    // The file is still Fetching at this Tick, so neither the language nor the mark may move yet.
    engine::LateFiles::Tick();
    EXPECT_EQ(Bag().CurrentLanguage(), SupportLanguage::kEnglish) << "waits for its font";
    EXPECT_EQ(ChosenButton(), "en");
    page->states[jp] = engine::LateFiles::State::Here;
    engine::LateFiles::Tick();
    EXPECT_EQ(Bag().CurrentLanguage(), SupportLanguage::kJapanese);
    EXPECT_EQ(ChosenButton(), "ja");

    {
        engine::LogCapture log;
        Press(LanguagePopupBuilder::ButtonName("sc"));
        // Has to follow the press, because the press calls Fetch, which sets the state back to
        // Fetching and would wipe out the failure.
        page->states[sc] = engine::LateFiles::State::Failed;
        engine::LateFiles::Tick();
        EXPECT_EQ(Bag().CurrentLanguage(), SupportLanguage::kJapanese) << "no network: the language stays";
        EXPECT_EQ(ChosenButton(), "ja");
        // Looked up while Japanese is current, so the toast is expected in the language that
        // stays, not in the one that could not be fetched.
        const std::string said = Bag().GetString(UILanguagePopup::kOfflineKey);
        EXPECT_NE(said, UILanguagePopup::kOfflineKey) << "a Japanese text of its own";
        EXPECT_TRUE(log.Contains(said)) << "the toast says it";
    }

    // The last tap wins: a language that needs no fetch, chosen while another's font is on its
    // way, is not undone when that font arrives.
    Press(LanguagePopupBuilder::ButtonName("sc"));
    // The earlier failure must not stick: a new tap has to call Fetch again, which turns Failed
    // back into Fetching.
    EXPECT_EQ(page->states[sc], engine::LateFiles::State::Fetching) << "asked again";
    Press(LanguagePopupBuilder::ButtonName("ko"));
    EXPECT_EQ(Bag().CurrentLanguage(), SupportLanguage::kKorean);
    page->states[sc] = engine::LateFiles::State::Here;
    engine::LateFiles::Tick();
    EXPECT_EQ(Bag().CurrentLanguage(), SupportLanguage::kKorean);
    EXPECT_EQ(ChosenButton(), "ko");
    // The source is held by LateFiles, not by the fixture, so the fake is taken out again here.
    engine::LateFiles::SetSource(nullptr);
}

TEST_F(UILanguagePopupTest, OpeningAndClosingPlayTheOpenSoundAndTapsTheTouchSound) {
    engine::Audio::SetDevice(std::make_unique<engine::NullAudioDevice>());
    auto clock = std::make_unique<engine::FixedClock>(engine::DateTime::FromParts(2026, 5, 1, 12, 0, 0));
    // The clock moves only when the test advances it; the pointer is kept because Device takes
    // over ownership.
    engine::FixedClock* time = clock.get();
    engine::Device::SetClock(std::move(clock));
    SoundManager::Instance(); // made first: making it drops the clip table
    bool loaded = false;
    engine::GameObject::Create("Clips")->AddComponent<AudioClipBox>()->LoadAudioClips(
        [&](bool success, float) { loaded = success; });
    Step(3);
    ASSERT_TRUE(loaded);

    std::vector<std::string> played;
    // Runs an action a while after the last one (the same effect twice within 100 ms plays once)
    // and notes the effects it started.
    const auto run = [&](const std::function<void()>& action) {
        time->Advance(engine::TimeSpan::FromMilliseconds(500));
        // A copy, while the list after the action is taken by reference: the action adds to the
        // list, and the old state is needed for comparison.
        const auto before = SoundManager::Instance()->RecentEffects();
        action();
        const auto& after = SoundManager::Instance()->RecentEffects();
        // Counts back from the end while entries are newer than the last one before the action.
        // The clock was advanced first, so new effects carry a later time. Going by time instead
        // of by size also holds if the list drops old entries.
        std::size_t fresh = 0;
        while (fresh < after.size() &&
               (before.empty() || after[after.size() - 1 - fresh].at > before.back().at)) {
            ++fresh;
        }
        for (std::size_t i = after.size() - fresh; i < after.size(); ++i) {
            played.push_back(after[i].clip->name());
        }
    };
    run([&] { popup->Show(); });
    run([&] { Press(LanguagePopupBuilder::ButtonName("ja")); });
    run([&] { Press(LanguagePopupBuilder::ButtonName("ja")); });
    run([&] { popup->OnClickCloseButton(); });
    // Showing plays "open", and each tap on Japanese plays "touch", even the second one, which
    // changes no language. Closing gives two sounds: "touch" for the tap, then "open".
    EXPECT_EQ(played, (std::vector<std::string>{"open", "touch", "touch", "touch", "open"}));
    AudioClipBox::ResetSceneAudioClips();
    engine::Audio::SetDevice(nullptr);
}

TEST_F(UILanguagePopupTest, ClosingHidesItAndReturnsToTheOptions) {
    // Builds a second popup on the same canvas and switches it off, so the steps below concern
    // only the fixture's popup.
    LanguagePopupBuilder::BuildAndShow(*canvas)->gameObject().SetActive(false);
    popup->Show();
    Press(LanguagePopupBuilder::kCloseButtonName);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(options.shown, 1);

    popup->Show();
    // The back key has to take the same way out as the close button, so the count of options shown
    // goes from 1 to 2.
    popup->OnBackKey();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(options.shown, 2);

    popup->optionPopup.Set(nullptr);
    popup->Show();
    popup->OnClickCloseButton();
    EXPECT_FALSE(popup->IsOpen()) << "without the options popup it only closes";
}

} // namespace
} // namespace game::testing
