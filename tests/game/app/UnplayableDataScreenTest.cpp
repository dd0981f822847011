// Packaged data that even the shipped values cannot make playable: a card in the device language
// instead of a broken pen, and each reason in the log once.
#include "game/app/UnplayableDataScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/app/GameReset.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/data/LogicDataManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class UnplayableDataScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameReset::All();
        // The shipped assets, with the pet list replaced where a test says so.
        std::string pattern = (fs::temp_directory_path() / "petpen-unplayable-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::copy(PETPEN_ASSETS_DIR, m_root, fs::copy_options::recursive);
        engine::Resources::SetRoot(m_root.string());
    }
    void TearDown() override {
        game::GameReset::All();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    static void UnloadAll() {
        ConstValueObject::Unload();
        LevelDataObject::Unload();
        AnimalListObject::Unload();
    }
    // A pet list of `kinds` cats: sound on its own.
    void WritePetList(int kinds) {
        std::string pets;
        for (int i = 0; i < kinds; ++i) {
            pets += "<dict><key>model</key><string>Models/Cat</string><key>modelOnUI</key><string>Models/"
                    "Cat</string>"
                    "</dict>";
        }
        std::ofstream(m_root / "Config/AnimalListObject.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
               "version=\"1.0\"><dict><key>animalObjects</key>"
               "<array>"
            << pets << "</array></dict></plist>";
    }
    static const engine::Text* CardText() {
        engine::GameObject* message = engine::World::Get().Find("Message");
        return message != nullptr ? message->GetComponent<engine::Text>() : nullptr;
    }

    fs::path m_root;
};

TEST_F(UnplayableDataScreenTest, TheShippedDataIsPlayable) {
    EXPECT_EQ(UnplayableDataScreen::Problems(), std::vector<std::string>{});
}

// Broken files fall back to the shipped values, so they are no reason for the card.
TEST_F(UnplayableDataScreenTest, BrokenFilesFallBackAndStayPlayable) {
    for (const char* name : {"ConstValues", "LevelDataObject", "AnimalListObject"}) {
        std::ofstream(m_root / "Config" / (std::string(name) + ".xml")) << "<plist><dict>";
    }
    EXPECT_EQ(UnplayableDataScreen::Problems(), std::vector<std::string>{});
}

// A pet list too short for the stages: each record is sound, together they cannot be played.
TEST_F(UnplayableDataScreenTest, StagesAskingForMoreKindsThanThePetListHasGetTheCard) {
    WritePetList(2);
    const std::vector<std::string> problems = UnplayableDataScreen::Problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(),
              "Config/LevelDataObject: basicAnimal asks for 3 pet kinds, but the pet list has 2");

    struct Case {
        engine::SystemLanguage device;
        const char* code;
    };
    for (const Case& c :
         {Case{engine::SystemLanguage::English, "en"}, Case{engine::SystemLanguage::Japanese, "ja"},
          Case{engine::SystemLanguage::Korean, "ko"}}) {
        SCOPED_TRACE(c.code);
        engine::World::Reset();
        engine::Device::SetLanguage(c.device);
        LocalizationSheet& sheet = LogicDataManager::Instance()->Sheet();
        sheet.Read("Localization");
        sheet.ChooseLanguage(c.device);
        engine::LogCapture log;
        UnplayableDataScreen::Build(problems);
        const engine::Text* text = CardText();
        ASSERT_NE(text, nullptr);
        const std::string expected =
            sheet.AllTexts().at(c.code).at(std::string(UnplayableDataScreen::kMessageKey));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(text->text(), expected);
        // Every reason once, and a line that says what the player sees.
        for (const std::string& problem : problems) {
            EXPECT_EQ(log.Count(problem), 1) << problem;
        }
        EXPECT_EQ(log.Count("showing the reinstall card"), 1);
    }
}

// Without the sheets the card still speaks, in English.
TEST_F(UnplayableDataScreenTest, WithoutTheSheetsTheCardIsInEnglish) {
    fs::remove_all(m_root / "Localization");
    engine::World::Reset();
    UnplayableDataScreen::Build({"Config/AnimalListObject: no pet kinds"});
    const engine::Text* text = CardText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), UnplayableDataScreen::kFallbackMessage);
}

} // namespace
} // namespace game
