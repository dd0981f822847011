// One more interface language is one more row of the language table and its data: with a copy of
// the shipped table that has a sixth row and that row's files (tests/fixtures/added-language), the
// bag loads, the sheet shows its column, the font of its region resolves and the language popup
// lists it and switches to it. Nothing else is changed for it.
#include "TextTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/text/FontConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/LanguageTable.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/text/FontSlots.h"
#include "game/ui/text/LanguagePopupBuilder.h"
#include "game/ui/text/UILanguagePopup.h"
#include "tests/engine/prefs/TempDir.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

constexpr auto kCantonese = static_cast<SupportLanguage>(6);
const std::string kPrefKey(StringBagStorage::kLanguagePrefKey);

// The shipped rows with Cantonese (Hong Kong) put before Traditional Chinese, which gives up the
// Traditional Chinese devices to it.
LanguageTable WithCantonese() {
    std::vector<LanguageRow> rows;
    for (LanguageRow row : LanguageTable::Shipped().Rows()) {
        if (row.language == SupportLanguage::kChineseTw) {
            rows.push_back(
                {kCantonese, "hk", "hk", "HK", {engine::SystemLanguage::ChineseTraditional}, "zh-HK"});
            row.deviceLanguages.clear();
        }
        rows.push_back(row);
    }
    return LanguageTable(rows, LanguageTable::Shipped().Base().language);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class AddedLanguageTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // The shipped assets, and the new language's data as a maintainer adds it: its bag and its
        // sheet, its name in every shipped bag, the font of its region.
        const fs::path shipped(PETPEN_ASSETS_DIR);
        const fs::path root(m_assets.Path());
        for (const char* folder : {"LogicData", "Localization", "Font"}) {
            fs::copy(shipped / folder, root / folder, fs::copy_options::recursive);
        }
        fs::copy(fs::path(PETPEN_TESTS_DIR) / "fixtures" / "added-language", root,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* suffix : {"en", "kr", "jp", "cn", "tw"}) {
            const fs::path bag = root / "LogicData" / ("StringBag_" + std::string(suffix) + ".xml");
            std::string text = ReadAll(bag);
            text.insert(text.rfind("</dict>"), "\t<key>ui.language.hk</key>\n\t<string>廣東話</string>\n");
            std::ofstream(bag, std::ios::binary | std::ios::trunc) << text;
        }
        fs::copy_file(root / "Font" / "NotoSansCJKtc-Black.otf", root / "Font" / "NotoSansCJKhk-Black.otf");
        engine::Resources::SetRoot(m_assets.Path());
        FontChanger::SetDefaultFontFile();
    }

    static LogicDataManager& Data() { return *LogicDataManager::Instance(); }
    // A first start with these languages: no stored choice, the bag made when next asked for.
    static void FirstStartWith(LanguageTable languages) {
        Data().SetLanguages(std::move(languages));
        engine::Prefs::DeleteAll();
    }
    static engine::GameObject* FindIn(engine::Transform& at, const std::string& name) {
        if (at.gameObject().name() == name) {
            return &at.gameObject();
        }
        for (int i = 0; i < at.childCount(); ++i) {
            if (engine::GameObject* hit = FindIn(*at.GetChild(i), name)) {
                return hit;
            }
        }
        return nullptr;
    }

    testutil::TempDir m_assets;
};

TEST_F(AddedLanguageTest, TheShippedTableHasNoSixthLanguage) {
    // The baseline the copy is measured against: the stored value 6 names nothing yet.
    FirstStartWith(LanguageTable::Shipped());
    engine::Prefs::SetInt(kPrefKey, 6);
    EXPECT_EQ(Bag().CurrentLanguage(), SupportLanguage::kEnglish);
    EXPECT_EQ(LanguageTable::Shipped().Find(kCantonese), nullptr);
}

TEST_F(AddedLanguageTest, TheBagAndTheSheetOfTheNewLanguageLoad) {
    // A device it claims: first start loads its bag, stores its value and reads its sheet column.
    FirstStartWith(WithCantonese());
    engine::Device::SetLanguage(engine::SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Bag().CurrentLanguage(), kCantonese);
    EXPECT_EQ(Bag().GetString("ui.language.title"), "揀語言");
    EXPECT_EQ(Bag().GetString("ui.level", "3"), "第 3 關");
    EXPECT_EQ(engine::Prefs::GetInt(kPrefKey), 6);
    LocalizationSheet& sheet = Data().Sheet();
    sheet.Read(std::string(LocalizationSheet::kFolder));
    EXPECT_EQ(sheet.CurrentLanguage(), "hk");
    EXPECT_EQ(sheet.Localize("message.cooltime"), "未準備好！撳吓啲寵物會快啲。");

    // The stored value on a later start, whatever the device says.
    engine::Device::SetLanguage(engine::SystemLanguage::Korean);
    Data().SetLanguages(WithCantonese());
    EXPECT_EQ(Bag().CurrentLanguage(), kCantonese);
    EXPECT_EQ(Bag().GetString("ui.language.hk"), "廣東話");
}

TEST_F(AddedLanguageTest, TheFontOfItsRegionResolves) {
    FirstStartWith(WithCantonese());
    const std::string font = FontSlots::Instance()->FontFor(kCantonese);
    EXPECT_EQ(font, "Font/NotoSansCJKhk-Black");
    EXPECT_TRUE(engine::Resources::Resolve(font).has_value());
    EXPECT_EQ(engine::FontConfig{}.Parse(font).region, "HK");

    engine::Text* text = MakeText();
    FontChanger::Bind(*text);
    EXPECT_EQ(text->font(), "Font/BALOO-REGULAR");
    Bag().ChangeLanguage(kCantonese);
    EXPECT_EQ(text->font(), "Font/NotoSansCJKhk-Black");
}

TEST_F(AddedLanguageTest, ThePopupListsItAndSwitchesToIt) {
    FirstStartWith(WithCantonese());
    UILanguagePopup* popup = LanguagePopupBuilder::Build(Canvas());
    popup->Show();
    ASSERT_EQ(popup->backgrounds.size(), 6u);

    // Buttons in table order, each named by its sheet code, the new one in its own font.
    const std::vector<std::string> codes = {"en", "ko", "ja", "sc", "hk", "tc"};
    std::vector<engine::GameObject*> buttons;
    for (const std::string& code : codes) {
        engine::GameObject* button = FindIn(popup->transform(), LanguagePopupBuilder::ButtonName(code));
        ASSERT_NE(button, nullptr) << code;
        buttons.push_back(button);
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(popup->backgrounds[i].Get(), buttons[i]->GetComponent<engine::Image>()) << codes[i];
    }
    const auto* label = buttons[4]->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "廣東話");
    EXPECT_EQ(label->font(), "Font/NotoSansCJKhk-Black");
    EXPECT_NE(buttons[0]->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(),
              std::string(StringBagStorage::kKeyNotFound));

    const auto chosen = [&] {
        std::string code;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (popup->backgrounds[i]->sprite() == popup->spriteEnableBackground) {
                code += codes[i];
            }
        }
        return code;
    };
    EXPECT_EQ(chosen(), "en");
    for (const char* code : {"hk", "tc", "hk"}) {
        const std::size_t i =
            static_cast<std::size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin());
        ASSERT_TRUE(buttons[i]->GetComponent<engine::Button>()->Press()) << code;
        EXPECT_EQ(chosen(), code);
    }
    EXPECT_EQ(Bag().CurrentLanguage(), kCantonese);
    EXPECT_EQ(engine::Prefs::GetInt(kPrefKey), 6);
    EXPECT_EQ(label->text(), "廣東話");
}

} // namespace
} // namespace game::testing
