/*
 * Builds the options popup with its sub-panels, plugs it and the reset popup into the main screen,
 * and connects the reset button. Build runs the whole sequence: BuildOptions lays out the card and
 * calls the builders of the panels nested in it, then both popups are registered with the screen's
 * popup queue, and last the world reward row and the button are wired. Buttons reach their popup
 * through Call, which holds a Ref, so handlers never keep a bare pointer. The popups built here
 * are left inactive until something shows them.
 */
#include "game/ui/options/OptionsBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FileExchange.h"
#include "engine/ui/Button.h"
#include "game/core/ObjectNames.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/options/LocalGameServices.h"
#include "game/ui/options/UIAchievementsPopup.h"
#include "game/ui/options/UIMoveProgressPopup.h"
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

// Wraps a member function as a click handler. The Ref is looked up at each click, so a click that
// arrives after the target is gone does nothing.
template <typename T> std::function<void()> Call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.Get()) {
            (t->*method)();
        }
    };
}

// Searches depth first and returns the first match: a child is tested before its own descendants,
// and a whole branch before the next sibling. The starting transform itself is not tested, and
// names need not be unique, so an earlier duplicate wins.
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
    // The row is built in its "on" look, with the face in kOn and the knob 42 to the right of the
    // centre. The knob's name comes from UIOptionPopup, so it must stay the constant and not a
    // literal.
    L::Box(UIOptionPopup::kToggleKnobName, face->gameObject(), L::kCenter, {42.0f, 0.0f}, {60.0f, 60.0f},
           Color::White(), false, "circle");
    return face;
}

// The colour and width vary per button while the height stays at 90. The label sits on the
// button's face and is 24 narrower than the button, so the default width of 250 leaves 226 for the
// text.
engine::Button* WideButton(const std::string& name, const std::string& key, GameObject& card,
                           Vector2 position, Color colour, std::function<void()> onClick,
                           float width = 250.0f) {
    engine::Button* button =
        L::MakeButton(name, card, L::kTop, position, {width, 90.0f}, colour, std::move(onClick));
    L::KeyLabel(key, L::Face(button), L::kCenter, {0.0f, 0.0f}, {width - 24.0f, 76.0f}, 32, Color::White());
    return button;
}

// Makes one row per entry of kAchievementLevels and appends it to popup->rows in the same order,
// so row i belongs to level i of that array. Titles and progress are left without text here; the
// list arrives through Show.
UIAchievementsPopup* BuildAchievements(GameObject& parent) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIAchievementsPopup", parent, {600.0f, 760.0f}, root);
    auto* popup = root->AddComponent<UIAchievementsPopup>();
    engine::Ref<UIAchievementsPopup> ref(popup);
    L::KeyLabel("ui.options.achievements", *card, L::kTop, {0.0f, -70.0f}, {540.0f, 80.0f}, 50);
    for (std::size_t i = 0; i < OptionSettings::kAchievementLevels.size(); ++i) {
        // Rows are 100 apart and 86 high, which leaves a gap of 14: the first is at -170 and the
        // fifth at -570. Another level would need a taller card or tighter rows, as the close
        // button sits at the bottom.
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

// Lays three pages over one another in a single card: the menu, the code display and the
// comparison of two states. The popup gets a reference to each page, and only the menu page is
// left active, so the popup first opens there.
UIMoveProgressPopup* BuildMoveProgress(GameObject& parent) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIMoveProgressPopup", parent, {620.0f, 900.0f}, root);
    auto* popup = root->AddComponent<UIMoveProgressPopup>();
    engine::Ref<UIMoveProgressPopup> ref(popup);
    // Each page stretches over the card and carries its own copy of the title, so switching a page
    // on or off takes its whole content with it.
    const auto page = [&](const char* name) {
        GameObject* node = L::Stretch(name, *card);
        L::KeyLabel("ui.move.title", *node, L::kTop, {0.0f, -70.0f}, {540.0f, 80.0f}, 50);
        return node;
    };

    GameObject* menu = page("Page Menu");
    popup->pageMenu = menu;
    L::KeyLabel("ui.move.info", *menu, L::kTop, {0.0f, -175.0f}, {540.0f, 110.0f}, 30);
    WideButton(ObjectNames::kCopyCodeButton, "ui.move.copy", *menu, {0.0f, -300.0f}, L::kGold,
               Call(ref, &UIMoveProgressPopup::OnClickCopy), 420.0f);
    WideButton(ObjectNames::kEnterCodeButton, "ui.move.enter", *menu, {0.0f, -410.0f}, L::kAction,
               Call(ref, &UIMoveProgressPopup::OnClickEnter), 420.0f);
    // The popup keeps the game objects of the save and load buttons, not the button components, so
    // each can be switched on or off as a whole.
    popup->buttonSave = &WideButton("Button Save File", "ui.move.save", *menu, {0.0f, -520.0f}, L::kAction,
                                    Call(ref, &UIMoveProgressPopup::OnClickSave), 420.0f)
                             ->gameObject();
    popup->buttonLoad = &WideButton("Button Load File", "ui.move.load", *menu, {0.0f, -630.0f}, L::kAction,
                                    Call(ref, &UIMoveProgressPopup::OnClickLoad), 420.0f)
                             ->gameObject();
    popup->textMessage = L::Label("Text Message", *menu, L::kTop, {0.0f, -735.0f}, {540.0f, 90.0f}, 28);
    WideButton("Button Move Close", "ui.close", *menu, {0.0f, -840.0f}, L::kOff,
               Call(ref, &UIMoveProgressPopup::OnClickClose));

    GameObject* code = page("Page Code");
    popup->pageCode = code;
    popup->textCodeStatus =
        L::Label("Text Code Status", *code, L::kTop, {0.0f, -175.0f}, {540.0f, 110.0f}, 30);
    engine::Image* plate = L::Box("Code Plate", *code, L::kTop, {0.0f, -420.0f}, {540.0f, 340.0f},
                                  Color::White(), false, "round:24");
    // The code text is a child of its plate, 540 by 340, and is kept 40 narrower and 30 lower so
    // that it stays inside the edges.
    popup->textCode =
        L::Label("Text Code", plate->gameObject(), L::kCenter, {0.0f, 0.0f}, {500.0f, 310.0f}, 34);
    // Back has no handler of its own: it goes through OnBackKey, so a change there also changes
    // this button.
    WideButton("Button Code Back", "ui.move.back", *code, {0.0f, -840.0f}, L::kOff,
               Call(ref, &UIMoveProgressPopup::OnBackKey));

    GameObject* compare = page("Page Compare");
    popup->pageCompare = compare;
    L::KeyLabel("ui.move.compare", *compare, L::kTop, {0.0f, -175.0f}, {540.0f, 110.0f}, 32);
    // Builds one side of the comparison: plate, heading and summary share the same x. The columns
    // are centred at -140 and 140 and are 260 wide, which leaves 20 between them. Only the summary
    // label is returned, since the heading comes from a fixed text key.
    const auto column = [&](const char* name, const char* key, float x) {
        L::Box(name, *compare, L::kTop, {x, -400.0f}, {260.0f, 300.0f}, Color::White(), false, "round:24");
        L::KeyLabel(key, *compare, L::kTop, {x, -290.0f}, {240.0f, 60.0f}, 30);
        return L::Label(std::string(name) + " Summary", *compare, L::kTop, {x, -430.0f}, {240.0f, 200.0f},
                        32);
    };
    popup->textHere = column("Here", "ui.move.here", -140.0f);
    popup->textThere = column("There", "ui.move.there", 140.0f);
    L::KeyLabel("ui.move.warning", *compare, L::kTop, {0.0f, -620.0f}, {540.0f, 100.0f}, 28);
    WideButton("Button Replace", "ui.move.replace", *compare, {-140.0f, -760.0f}, L::kWarm,
               Call(ref, &UIMoveProgressPopup::OnClickReplace));
    WideButton("Button Keep", "ui.move.keep", *compare, {140.0f, -760.0f}, L::kOn,
               Call(ref, &UIMoveProgressPopup::OnClickKeep));
    // The pages are switched off only after all their children exist, and the root last of all.
    code->SetActive(false);
    compare->SetActive(false);
    root->SetActive(false);
    return popup;
}

// Unlike the other nested panels this one has no component of its own. Its buttons call the
// options popup directly, and the popup keeps the returned root to show and hide it.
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

// Builds the card from top to bottom, then the nested panels, and finally the settings and game
// services that the popup works with. The popup component is created first because each row's
// handler needs a Ref to it.
UIOptionPopup* BuildOptions(UIMain& ui, GameObject& parent) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIOptionPopup", parent, {640.0f, 1160.0f}, root);
    auto* popup = root->AddComponent<UIOptionPopup>();
    engine::Ref<UIOptionPopup> ref(popup);
    popup->uiMain = &ui;
    popup->colorEnableButton = L::kOn;
    popup->colorDisableButton = L::kOff;

    L::KeyLabel("ui.options.title", *card, L::kTop, {0.0f, -70.0f}, {560.0f, 80.0f}, 56);
    popup->imageSound = ToggleRow("Button Sound", "ui.options.sound", *card, -170.0f,
                                  Call(ref, &UIOptionPopup::OnClickSound));
    popup->imageVibration = ToggleRow("Button Vibration", "ui.options.vibration", *card, -265.0f,
                                      Call(ref, &UIOptionPopup::OnClickVibration));
    // The push row gets its own node so that caption and toggle can be hidden together. The node
    // is as wide as the card, 640, so the offsets used inside ToggleRow line up with the other
    // rows, and its -360 keeps their step of 95.
    GameObject* pushRow = L::Node("Push Row", *card, L::kTop, {0.0f, -360.0f}, {640.0f, 100.0f});
    popup->pushRow = pushRow;
    popup->imagePush =
        ToggleRow("Button Push", "ui.options.push", *pushRow, -50.0f, Call(ref, &UIOptionPopup::OnClickPush));
    // Takes the same place as the push row, so the two are alternatives: showing both would
    // overlap them. The row is the one visible at first.
    popup->pushUnavailableNote =
        &L::KeyLabel("ui.options.push.unavailable", *card, L::kTop, {0.0f, -360.0f}, {560.0f, 90.0f}, 28)
             ->gameObject();
    popup->pushUnavailableNote->SetActive(false);
    popup->imageAnalytics = ToggleRow("Button Analytics", "ui.options.analytics", *card, -455.0f,
                                      Call(ref, &UIOptionPopup::OnClickAnalytics));
    // What the switch is about, in a line: the privacy page says the rest.
    L::KeyLabel("ui.options.analytics.note", *card, L::kTop, {0.0f, -532.0f}, {580.0f, 64.0f}, 24);

    WideButton("Button Language", "ui.options.language", *card, {-140.0f, -640.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickLanguage));
    WideButton("Button Gamecenter", "ui.options.gameservices", *card, {140.0f, -640.0f}, L::kGold,
               Call(ref, &UIOptionPopup::OnClickGamecenter));
    WideButton("Button Terms", "ui.options.terms", *card, {-140.0f, -745.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickTerms));
    WideButton("Button Privacy", "ui.options.privacy", *card, {140.0f, -745.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickPrivacy));
    WideButton("Button Moregames", "ui.options.moregames", *card, {-140.0f, -850.0f}, L::kAction,
               Call(ref, &UIOptionPopup::OnClickMoregames));
    WideButton(ObjectNames::kMoveProgressButton, "ui.move.title", *card, {140.0f, -850.0f}, L::kGold,
               Call(ref, &UIOptionPopup::OnClickMoveProgress));

    // Store badges: a dark pill with the store's name.
    const auto badge = [&](const char* name, const char* store) {
        engine::Image* image =
            L::Box(name, *card, L::kBottom, {-170.0f, 215.0f}, {200.0f, 48.0f}, L::kInk, false, "pill");
        L::Label("Text", image->gameObject(), L::kCenter, {0.0f, 0.0f}, {180.0f, 40.0f}, 24, Color::White())
            ->SetText(store);
        return image;
    };
    popup->imageGoogle = badge("Image Google", "Google Play");
    popup->imageApple = badge("Image Apple", "App Store");
    popup->textVersion = L::Label("Text Version", *card, L::kBottom, {150.0f, 215.0f}, {260.0f, 44.0f}, 28);

    engine::Button* exit = WideButton("Button Exit", "ui.options.exit", *card, {-140.0f, -1040.0f}, L::kWarm,
                                      Call(ref, &UIOptionPopup::OnClickExitBt));
    // Kept so the popup can hide the exit button as a whole; the close button beside it is not
    // stored.
    popup->ExitBt = &exit->gameObject();
    WideButton("Button Options Close", "ui.close", *card, {140.0f, -1040.0f}, L::kOff,
               Call(ref, &UIOptionPopup::OnClickCloseButton));

    // The nested panels are parented to the popup's root instead of its card, so their layout does
    // not depend on the card's size.
    popup->gameServicePanel = BuildGameServicePanel(*popup, *root);
    UIAchievementsPopup* achievements = BuildAchievements(*root);
    popup->achievementsPopup = achievements;
    popup->movePopup = BuildMoveProgress(*root);

    // Has to come before the services are made, because the achievement identifiers are copied out
    // of the settings just below.
    popup->settings = OptionSettings::Load();
    std::vector<LocalGameServices::Achievement> known;
    for (std::size_t i = 0; i < OptionSettings::kAchievementLevels.size(); ++i) {
        // Pairs identifier and level by index, so i = 2 gives the third identifier with level 10.
        // An identifier that is not configured is still added here as an empty string;
        // LocalGameServices leaves such entries out.
        known.push_back({popup->settings.achievementIds[i], OptionSettings::kAchievementLevels[i], 0.0});
    }
    engine::Ref<UIAchievementsPopup> screen(achievements);
    // The options popup owns the services. Their presenter reaches the achievements popup through
    // a Ref, so a request to show the list is dropped once that popup is gone.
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

// The main screen must already be built: uiMain and popupSlot are dereferenced at once, and the
// shelf and the reset button are looked up in its hierarchy by name. The returned parts are plain
// pointers to objects that live in the scene.
OptionsBuilder::Parts OptionsBuilder::Build(MainScreenBuilder::Screen& screen) {
    Parts parts;
    UIMain& ui = *screen.uiMain;
    GameObject& slot = *screen.popupSlot;
    {
        // The inner block ends the build scope before the reset popup is built and before anything
        // is registered.
        engine::World::BuildScope scope;
        parts.options = BuildOptions(ui, slot);
        parts.achievements = parts.options->achievementsPopup.Get();
    }
    parts.reset = ResetBuilder::Build(ui, slot);
    using Traits = MainScreenPopups::Traits;
    ui.Popups().Register(parts.options,
                         Traits(MainScreenPopups::kOptions, 20).Tour(40, ObjectNames::kOptionsButton),
                         parts.options);
    // The rebirth's confirmation is not a popup the queue waits for.
    ui.Popups().Register(
        parts.reset.popup,
        Traits(MainScreenPopups::kReset, 60).NotHoldingQueue().Tour(30, ObjectNames::kResetButton),
        parts.reset.popup);
    // The shelf is optional. Without it the world row keeps its shelf and camera as they were, and
    // the rest of the setup goes on.
    if (engine::Transform* shelf = FindDeep(ui.transform(), "Reward Shelf")) {
        parts.reset.worldRow->shelf = shelf->gameObject().GetComponent<engine::RectTransform>();
        parts.reset.worldRow->camera = ui.camera;
    }
    // The row has to be plugged in before the next call, which would otherwise not reach it and
    // would leave it visible.
    ui.resetRewardModels.Set(parts.reset.worldRow, parts.reset.worldRow);
    // The screen showed the row before it was plugged in.
    ui.EnableResetRewardObjects(false);

    engine::Transform* resetButton = FindDeep(ui.transform(), ObjectNames::kResetButton);
    engine::Button* button =
        resetButton != nullptr ? resetButton->gameObject().GetComponent<engine::Button>() : nullptr;
    // Covers both a missing object and an object without a Button. Everything built so far stays
    // usable, so the parts are returned and only the tap handler is left out.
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
