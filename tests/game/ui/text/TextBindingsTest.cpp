// The text bindings: a string-bag key, a filled message and the font follow the player's language
// while enabled, and stop following it when disabled.
#include "TextTestSupport.h"

#include "game/ui/text/FontChanger.h"
#include "game/ui/text/LocalizedText.h"
#include "game/ui/text/TextLocalizationComponent.h"

namespace game::testing {
namespace {

using TextBindingsTest = TextTest;

// The key is assigned after AddComponent has returned, so Refresh is needed to show its text
// without waiting for a language change.
LocalizedText* BindKey(engine::Text& text, const std::string& key) {
    auto* binding = text.gameObject().AddComponent<LocalizedText>();
    binding->LocalizationKey = key;
    binding->Refresh();
    return binding;
}

TEST_F(TextBindingsTest, LocalizedTextFollowsTheLanguageUntilDisabled) {
    engine::Text* text = MakeText();
    LocalizedText* binding = BindKey(*text, "ui.ok");
    EXPECT_EQ(text->text(), "OK");

    Bag().ChangeLanguage(SupportLanguage::kKorean);
    EXPECT_EQ(text->text(), "확인");
    Bag().ChangeLanguage(SupportLanguage::kChineseTw);
    EXPECT_EQ(text->text(), "確定");

    binding->SetEnabled(false);
    Bag().ChangeLanguage(SupportLanguage::kJapanese);
    EXPECT_EQ(text->text(), "確定") << "a disabled binding no longer listens";
    // The fixture clears the event and this binding is its one listener, so a count of 0 proves
    // that disabling unsubscribed it rather than merely ignoring the call.
    EXPECT_EQ(StringBagStorage::LanguageChanged.Count(), 0u);

    binding->SetEnabled(true);
    EXPECT_EQ(text->text(), Bag().GetString("ui.ok")) << "enabling catches up with the language";
    // The stale Chinese text has to be gone; together with the line above this shows a real
    // refresh.
    EXPECT_NE(text->text(), "確定");
}

TEST_F(TextBindingsTest, LocalizedTextOnAnInactiveObjectWaitsForActivation) {
    engine::GameObject* parent = engine::GameObject::Create("Hidden");
    // The parent is hidden before the text exists, so the binding is never active until the parent
    // is shown. It misses the switch to Korean and must pick the language up on activation.
    parent->SetActive(false);
    engine::Text* text = MakeText(parent);
    text->gameObject().AddComponent<LocalizedText>()->LocalizationKey = "ui.cancel";
    Bag().ChangeLanguage(SupportLanguage::kKorean);
    EXPECT_EQ(text->text(), "");
    parent->SetActive(true);
    EXPECT_EQ(text->text(), "취소");
    // Hiding a parent must stop the binding just as disabling it does, so the Korean text survives
    // the switch to English.
    parent->SetActive(false);
    Bag().ChangeLanguage(SupportLanguage::kEnglish);
    EXPECT_EQ(text->text(), "취소");
}

TEST_F(TextBindingsTest, MessageFillsEveryKeyInOrderAndFollowsTheLanguage) {
    // Asking for the bag makes the data manager, so the binding finds it at once and has nothing
    // to wait for.
    Bag();
    engine::Text* text = MakeText();
    auto* binding = text->gameObject().AddComponent<TextLocalizationComponent>();
    binding->m_keys = {"ui.cancel", "ui.ok"};
    // The numbers index m_keys: {0} is "ui.cancel" and {1} is "ui.ok", so the swapped order gives
    // "OK / Cancel!".
    binding->m_message = "{1} / {0}!";
    // Keys and message were set after the component was added; switching it off and on makes it
    // start over with them.
    binding->SetEnabled(false);
    binding->SetEnabled(true);
    EXPECT_EQ(text->text(), "OK / Cancel!");

    Bag().ChangeLanguage(SupportLanguage::kKorean);
    EXPECT_EQ(text->text(), "확인 / 취소!");

    binding->SetEnabled(false);
    Bag().ChangeLanguage(SupportLanguage::kChineseCn);
    EXPECT_EQ(text->text(), "확인 / 취소!");
    // One more frame gives a routine that was still running the chance to change the text.
    Step();
    EXPECT_EQ(text->text(), "확인 / 취소!") << "no routine left running while disabled";
    EXPECT_EQ(StringBagStorage::LanguageChanged.Count(), 0u);
}

TEST_F(TextBindingsTest, MessageWaitsForTheDataManager) {
    // The wait can be seen only while no data manager exists. Bag() would make one, so it must not
    // be called before the explicit Create below.
    ASSERT_FALSE(LogicDataManager::HasInstance());
    engine::Text* text = MakeText();
    auto* binding = text->gameObject().AddComponent<TextLocalizationComponent>();
    binding->m_keys = {"ui.ok"};
    Step(3);
    EXPECT_EQ(text->text(), "");
    // After three frames the routine is still waiting; it may end only once it has filled the
    // text.
    EXPECT_TRUE(binding->IsRoutineRunning(TextLocalizationComponent::kUpdateRoutine));

    LogicDataManager::Create();
    Step();
    EXPECT_EQ(text->text(), "OK") << "the default message is the first key's text";
    EXPECT_FALSE(binding->IsRoutineRunning(TextLocalizationComponent::kUpdateRoutine));
    // The routine has ended, so this change can reach the text only through the language event.
    Bag().ChangeLanguage(SupportLanguage::kJapanese);
    EXPECT_EQ(text->text(), Bag().GetString("ui.ok"));
}

TEST_F(TextBindingsTest, AnUnknownKeyShowsTheNotFoundText) {
    engine::Text* text = MakeText();
    BindKey(*text, "no.such.key");
    EXPECT_EQ(text->text(), StringBagStorage::kKeyNotFound);
}

TEST_F(TextBindingsTest, FontChangerPicksTheFaceOfEachLanguage) {
    FontChanger::SetDefaultFontFile();
    engine::Text* text = MakeText();
    FontChanger* changer = FontChanger::Bind(*text);
    EXPECT_EQ(text->font(), "Font/BALOO-REGULAR");

    struct Case {
        SupportLanguage language;
        const char* font;
    };
    // The test starts in English, so putting English last makes each row a real change. It also
    // leaves the text on the BALOO font for the disabled check that follows.
    const Case cases[] = {
        {SupportLanguage::kKorean, "Font/NotoSansCJKkr-Black"},
        {SupportLanguage::kJapanese, "Font/NotoSansCJKjp-Black"},
        {SupportLanguage::kChineseCn, "Font/NotoSansCJKsc-Black"},
        {SupportLanguage::kChineseTw, "Font/NotoSansCJKtc-Black"},
        {SupportLanguage::kEnglish, "Font/BALOO-REGULAR"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Bag().ChangeLanguage(c.language));
        EXPECT_EQ(text->font(), c.font) << static_cast<int>(c.language);
    }

    changer->SetEnabled(false);
    Bag().ChangeLanguage(SupportLanguage::kJapanese);
    EXPECT_EQ(text->font(), "Font/BALOO-REGULAR") << "disabled: the font stays";
    // The switch to Japanese was missed while disabled, so enabling has to look up the current
    // language's font again.
    changer->SetEnabled(true);
    EXPECT_EQ(text->font(), "Font/NotoSansCJKjp-Black");
}

} // namespace
} // namespace game::testing
