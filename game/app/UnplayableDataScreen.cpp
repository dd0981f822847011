/*
 * Decides whether the loaded configuration can be played and, if not, puts a message card in place
 * of the game. Problems gathers each record's own complaints and then checks the records against
 * one another. Build logs the list it is given, picks the text and a font that suits it, and sets
 * up a bare camera and canvas to carry the card.
 */
#include "game/app/UnplayableDataScreen.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/data/LogicDataManager.h"
#include "game/ui/text/FontSlots.h"
#include "game/ui/widgets/UIMessageCard.h"

namespace game {
namespace {

// Puts the record's resource path before each problem, so a log line tells which file to look in.
template <typename T> void Collect(std::vector<std::string>& out) {
    for (const std::string& problem : T::Instance().Problems()) {
        out.push_back(T::ResourcePath() + ": " + problem);
    }
}

} // namespace

std::vector<std::string> UnplayableDataScreen::Problems() {
    std::vector<std::string> problems;
    Collect<ConstValueObject>(problems);
    Collect<LevelDataObject>(problems);
    Collect<AnimalListObject>(problems);
    // Each record may be sound alone and still not fit the other: stages that ask for more pet
    // kinds than the pet list has never fill their pen.
    const int kinds = AnimalListObject::Instance().KindCount();
    const LevelDataObject& levels = LevelDataObject::Instance();
    // An empty pet list is already reported by its own record; without this test every stage that
    // uses pets would add a line for the same cause.
    if (kinds > 0) {
        const std::string have = ", but the pet list has " + std::to_string(kinds);
        // With 10 kinds in the list, a basicAnimal of 12 gives "basicAnimal asks for 12 pet kinds,
        // but the pet list has 10"; exactly 10 passes.
        if (levels.basicAnimal > kinds) {
            problems.push_back(LevelDataObject::ResourcePath() + ": basicAnimal asks for " +
                               std::to_string(levels.basicAnimal) + " pet kinds" + have);
        }
        // Each stage is checked, so one call reports all that ask for too much, by zero-based
        // index.
        for (std::size_t i = 0; i < levels.Datas.size(); ++i) {
            if (levels.Datas[i].animalcount > kinds) {
                problems.push_back(LevelDataObject::ResourcePath() + ": Datas[" + std::to_string(i) +
                                   "] uses " + std::to_string(levels.Datas[i].animalcount) + " pet kinds" +
                                   have);
            }
        }
    }
    return problems;
}

// An empty text from the sheet counts as no text, so the card is never blank.
std::string UnplayableDataScreen::Message() {
    const std::string text = LogicDataManager::Instance()->Sheet().Localize(std::string(kMessageKey));
    return text.empty() ? kFallbackMessage : text;
}

void UnplayableDataScreen::Build(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        engine::Log::Error("UnplayableDataScreen >>> " + problem);
    }
    engine::Log::Error("UnplayableDataScreen >>> the game data cannot be played, even with the values the "
                       "game ships with; showing the reinstall card instead of the pen");
    const std::string message = Message();
    // The fallback is recognised by comparing the text itself, since Message returns only a
    // string. Rewording kFallbackMessage is fine as long as both places use the constant.
    const bool fallback = message == kFallbackMessage;
    // The English fallback message, or the sheet's text in its language (the base language's
    // font for a column no row has).
    LogicDataManager& data = *LogicDataManager::Instance();
    const LanguageRow* sheetRow =
        fallback ? nullptr : data.Languages().FindSheetCode(data.Sheet().CurrentLanguage());
    // Covers both null cases: the fallback text, and a current language that has no row in the
    // table.
    const LanguageRow& language = sheetRow != nullptr ? *sheetRow : data.Languages().Base();

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->backgroundColor = engine::Color::Hex(0xfff4e0);
    // An empty mask matches no layer, so this camera contributes only its background colour.
    cam->cullingMask = 0;

    engine::GameObject* root = engine::GameObject::Create("Unplayable Data Canvas");
    root->SetLayer(5);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();

    game::UIMessageCard::Build(*canvas, message, FontSlots::DefaultFontName(language));
}

} // namespace game
