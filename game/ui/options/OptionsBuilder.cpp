#include "game/ui/options/OptionsBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/options/LocalGameServices.h"
#include "game/ui/options/UIAchievementsPopup.h"
#include "game/ui/options/UIOptionPopup.h"
#include "game/ui/reset/ResetRewardModels.h"
#include "game/ui/reset/UIResetPopup.h"
#include "game/ui/widgets/UILayout.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using L = UILayout;

template <typename T> std::function<void()> Call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.Get()) {
            (t->*method)();
        }
    };
}

engine::Transform* FindDeep(engine::Transform& from, const std::string& name) {
    for (engine::Transform* child : from.children()) {
        if (child->gameObject().name() == name) {
            return child;
        }
        if (engine::Transform* found = FindDeep(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// A setting row: its caption on the left, the toggle on the right; returns the toggle's face.
engine::Image* ToggleRow(const std::string& name, const std::string& key, GameObject& card, float y,
                         std::function<void()> onClick) {
    L::KeyLabel(key, card, L::kTop, {-110.0f, y}, {300.0f, 70.0f}, 40);
    engine::Button* toggle =
        L::MakeButton(name, card, L::kTop, {170.0f, y}, {170.0f, 80.0f}, L::kOn, std::move(onClick));
    engine::Image* face = L::FaceImage(toggle);
    L::Box(UIOptionPopup::kToggleKnobName, face->gameObject(), L::kCenter, {42.0f, 0.0f}, {60.0f, 60.0f},
           Color::White(), false, "circle");
    return face;
}

engine::Button* WideButton(const std::string& name, const std::string& key, GameObject& card,
                           Vector2 position, Color colour, std::function<void()> onClick,
                           float width = 250.0f) {
    engine::Button* button =
        L::MakeButton(name, card, L::kTop, position, {width, 90.0f}, colour, std::move(onClick));
    L::KeyLabel(key, L::Face(button), L::kCenter, {0.0f, 0.0f}, {width - 24.0f, 76.0f}, 32, Color::White());
    return button;
}

UIAchievementsPopup* BuildAchievements(GameObject& parent) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIAchievementsPopup", parent, {600.0f, 760.0f}, root);
    auto* popup = root->AddComponent<UIAchievementsPopup>();
    engine::Ref<UIAchievementsPopup> ref(popup);
    L::KeyLabel("ui.options.achievements", *card, L::kTop, {0.0f, -70.0f}, {540.0f, 80.0f}, 50);
    for (std::size_t i = 0; i < OptionSettings::kAchievementLevels.size(); ++i) {
        const float y = -170.0f - 100.0f * static_cast<float>(i);
        GameObject* row =
            L::Node("Achievement " + std::to_string(i), *card, L::kTop, {0.0f, y}, {520.0f, 86.0f});
        L::Box("Plate", *row, L::kCenter, {0.0f, 0.0f}, {520.0f, 86.0f}, Color::White(), false, "pill");
        UIAchievementsPopup::Row r;
        r.root = row;
        r.star = L::Box("Star", *row, L::kCenter, {-210.0f, 0.0f}, {64.0f, 64.0f}, L::kOff, false, "star");
        r.title = L::Label("Title", *row, L::kCenter, {-20.0f, 0.0f}, {280.0f, 60.0f}, 36);
        r.progress = L::Label("Progress", *row, L::kCenter, {190.0f, 0.0f}, {120.0f, 60.0f}, 32);
        popup->rows.push_back(r);
    }
    popup->colorUnlocked = L::kGold;
    popup->colorLocked = L::kOff;
    engine::Button* close =
        L::MakeButton("Button Achievements Close", *card, L::kBottom, {0.0f, 70.0f}, {250.0f, 90.0f}, L::kOff,
                      Call(ref, &UIAchievementsPopup::OnClickCloseButton));
    L::KeyLabel("ui.close", L::Face(close), L::kCenter, {0.0f, 0.0f}, {230.0f, 76.0f}, 34, Color::White());
    root->SetActive(false);
    return popup;
}

GameObject* BuildGameServicePanel(UIOptionPopup& options, GameObject& parent) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("Game Services Panel", parent, {560.0f, 420.0f}, root);
    engine::Ref<UIOptionPopup> ref(&options);
    L::KeyLabel("ui.options.gameservices", *card, L::kTop, {0.0f, -70.0f}, {500.0f, 80.0f}, 48);
    WideButton("Button Achievements", "ui.options.achievements", *card, {0.0f, -190.0f}, L::kGold,
               Call(ref, &UIOptionPopup::ShowAchievementsUI), 360.0f);
    WideButton("Button Game Services Close", "ui.close", *card, {0.0f, -320.0f}, L::kOff,
               Call(ref, &UIOptionPopup::OnClickCloseGamecenter));
    root->SetActive(false);
    return root;
}

UIOptionPopup* BuildOptions(UIMain& ui, GameObject& parent) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIOptionPopup", parent, {640.0f, 1000.0f}, root);
    auto* popup = root->AddComponent<UIOptionPopup>();
    engine::Ref<UIOptionPopup> ref(popup);
    popup->uiMain = &ui;
    popup->colorEnableButton = L::kOn;
    popup->colorDisableButton = L::kOff;

    L::KeyLabel("ui.options.title", *card, L::kTop, {0.0f, -70.0f}, {560.0f, 80.0f}, 56);
    popup->imageSound = ToggleRow("Button Sound", "ui.options.sound", *card, -180.0f,
                                  Call(ref, &UIOptionPopup::OnClickSound));
    popup->imageVibration = ToggleRow("Button Vibration", "ui.options.vibration", *card, -280.0f,
                                      Call(ref, &UIOptionPopup::OnClickVibration));
    popup->imagePush =
        ToggleRow("Button Push", "ui.options.push", *card, -380.0f, Call(ref, &UIOptionPopup::OnClickPush));

    WideButton("Button Language", "ui.options.language", *card, {-140.0f, -500.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickLanguage));
    WideButton("Button Gamecenter", "ui.options.gameservices", *card, {140.0f, -500.0f}, L::kGold,
               Call(ref, &UIOptionPopup::OnClickGamecenter));
    WideButton("Button Terms", "ui.options.terms", *card, {-140.0f, -610.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickTerms));
    WideButton("Button Privacy", "ui.options.privacy", *card, {140.0f, -610.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickPrivacy));
    WideButton("Button Moregames", "ui.options.moregames", *card, {0.0f, -720.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickMoregames), 360.0f);

    // Store badges: a dark pill with the store's name.
    const auto badge = [&](const char* name, const char* store) {
        engine::Image* image =
            L::Box(name, *card, L::kBottom, {-170.0f, 200.0f}, {200.0f, 48.0f}, L::kInk, false, "pill");
        L::Label("Text", image->gameObject(), L::kCenter, {0.0f, 0.0f}, {180.0f, 40.0f}, 24, Color::White())
            ->SetText(store);
        return image;
    };
    popup->imageGoogle = badge("Image Google", "Google Play");
    popup->imageApple = badge("Image Apple", "App Store");
    popup->textVersion = L::Label("Text Version", *card, L::kBottom, {150.0f, 200.0f}, {260.0f, 44.0f}, 28);

    engine::Button* exit = WideButton("Button Exit", "ui.options.exit", *card, {-140.0f, -880.0f}, L::kWarm,
                                      Call(ref, &UIOptionPopup::OnClickExitBt));
    popup->ExitBt = &exit->gameObject();
    WideButton("Button Options Close", "ui.close", *card, {140.0f, -880.0f}, L::kOff,
               Call(ref, &UIOptionPopup::OnClickCloseButton));

    popup->gameServicePanel = BuildGameServicePanel(*popup, *root);
    UIAchievementsPopup* achievements = BuildAchievements(*root);
    popup->achievementsPopup = achievements;

    popup->settings = OptionSettings::Load();
    std::vector<LocalGameServices::Achievement> known;
    for (std::size_t i = 0; i < OptionSettings::kAchievementLevels.size(); ++i) {
        known.push_back({popup->settings.achievementIds[i], OptionSettings::kAchievementLevels[i], 0.0});
    }
    engine::Ref<UIAchievementsPopup> screen(achievements);
    popup->gameServices = std::make_unique<LocalGameServices>(
        std::move(known), [screen](const std::vector<LocalGameServices::Achievement>& list) {
            if (UIAchievementsPopup* s = screen.Get()) {
                s->Show(list);
            }
        });
    root->SetActive(false);
    return popup;
}

} // namespace

OptionsBuilder::Parts OptionsBuilder::Build(MainScreenBuilder::Screen& screen) {
    Parts parts;
    UIMain& ui = *screen.uiMain;
    GameObject& slot = *screen.popupSlot;
    {
        engine::World::BuildScope scope;
        parts.options = BuildOptions(ui, slot);
        parts.achievements = parts.options->achievementsPopup.Get();
    }
    parts.reset = ResetBuilder::Build(ui, slot);
    ui.optionPopup.Set(parts.options, parts.options);
    ui.resetPopup.Set(parts.reset.popup, parts.reset.popup);
    if (engine::Transform* shelf = FindDeep(ui.transform(), "Reward Shelf")) {
        parts.reset.worldRow->shelf = shelf->gameObject().GetComponent<engine::RectTransform>();
        parts.reset.worldRow->camera = ui.camera;
    }
    ui.resetRewardModels.Set(parts.reset.worldRow, parts.reset.worldRow);
    // The screen showed the row before it was plugged in.
    ui.EnableResetRewardObjects(false);

    engine::Transform* resetButton = FindDeep(ui.transform(), "Button Reset");
    engine::Button* button =
        resetButton != nullptr ? resetButton->gameObject().GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        engine::Log::Warning("OptionsBuilder >>> no \"Button Reset\": the reset popup has no control");
        return parts;
    }
    engine::Ref<UIMain> main(&ui);
    engine::Ref<UIResetPopup> popup(parts.reset.popup);
    // UIMain's own handler sounds the tap; this one opens the popup, except during a 3D tutorial step.
    button->onClick.Subscribe([main, popup] {
        UIMain* m = main.Get();
        UIResetPopup* p = popup.Get();
        if (m != nullptr && p != nullptr && !m->Is3DTutorial() && !p->IsResetting()) {
            p->Show();
        }
    });
    return parts;
}

} // namespace game
