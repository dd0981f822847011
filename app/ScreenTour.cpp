#include "app/ScreenTour.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/LayoutReport.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectNames.h"
#include "game/profile/UserManager.h"
#include "game/services/LocalAdSdk.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/options/UIMoveProgressPopup.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/TumbleAnimalSystem.h"

namespace app {
namespace {

// Frames a step may wait for what it expects before the tour gives up.
constexpr int kStepBudget = 60 * 30;
// Frames an opened screen stands before its shot: opening tweens done, pets spawned and walking.
constexpr int kSettlePopup = 50;
constexpr int kSettlePen = 150;
constexpr int kSettleToast = 20; // popped in, not yet fading
// The profile the tour starts from: a returning player a few stages in, with rebirths behind them
// (so the trophies stand in the pen).
constexpr int kTourLevel = 6;
constexpr int kTourResets = 4;

// Null and objects already being destroyed count as not shown, so the result of a lookup can be
// passed straight in.
bool IsShown(const engine::GameObject* go) {
    return go != nullptr && !go->IsDestroying() && go->activeInHierarchy();
}

// Climbs the parents starting at the element itself, so an element is within itself. The hit on a
// button may be on a child such as its label, which still has to count as the button.
bool IsWithin(const engine::GameObject& element, const engine::GameObject& root) {
    for (const engine::Transform* t = &element.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &root) {
            return true;
        }
    }
    return false;
}

// A shown button of that name (or, with closing, any whose name ends in "Close") that a tap at
// its centre would reach.
engine::Button* Reachable(const std::string& name, bool closing = false) {
    // With closing set, the name is ignored: "Close" and "Button Close" match, "Closet" does not.
    const auto matches = [&](const std::string& candidate) {
        constexpr std::string_view kClose = "Close";
        return closing ? candidate.size() >= kClose.size() &&
                             candidate.compare(candidate.size() - kClose.size(), kClose.size(), kClose) == 0
                       : candidate == name;
    };
    for (engine::Button* button : engine::World::Get().FindObjectsOfType<engine::Button>()) {
        engine::GameObject& go = button->gameObject();
        const auto* rect = go.GetComponent<engine::RectTransform>();
        if (!matches(go.name()) || !IsShown(&go) || rect == nullptr || !button->IsInteractable()) {
            continue;
        }
        const engine::Rect box = rect->ScreenRect();
        // Only the front hit counts. When a popup covers the button's centre, the front hit lies
        // outside the button and the button is passed over, even though it is shown and
        // interactable.
        const auto hits =
            engine::EventSystem::Get().RaycastAll({box.x + box.width * 0.5f, box.y + box.height * 0.5f});
        if (!hits.empty() && hits.front().gameObject != nullptr && IsWithin(*hits.front().gameObject, go)) {
            return button;
        }
    }
    return nullptr;
}

// False both when no such button can be reached and when the button's own Press() returns false,
// so a caller can simply try again on a later frame.
bool Press(const std::string& name, bool closing = false) {
    engine::Button* button = Reachable(name, closing);
    return button != nullptr && button->Press();
}

// The frame shrunk by a box filter to fit kThumb × kThumb, as a binary PPM (contact sheets).
constexpr int kThumb = 320;

bool WriteThumbnail(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The step is the longer side over kThumb, rounded up, so the result never exceeds 320 on
    // either side. A 1366 × 768 frame gives (1366 + 319) / 320 = 5, hence 273 × 153; the one
    // column and three rows left over are dropped. A frame already small enough gets step 1 and is
    // copied as it is.
    const int step = std::max(1, (std::max(width, height) + kThumb - 1) / kThumb);
    const int w = width / step;
    const int h = height / step;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Three channels out of the source's four: a P6 file has no room for alpha.
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < step; ++dy) {
                    for (int dx = 0; dx < step; ++dx) {
                        const std::size_t at =
                            (static_cast<std::size_t>(y * step + dy) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x * step + dx)) *
                                4u +
                            static_cast<std::size_t>(c);
                        sum += rgba[at];
                    }
                }
                rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)) *
                        3u +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum / (step * step));
            }
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "P6\n" << w << " " << h << "\n255\n";
    file.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(file);
}

game::UIMain* Main() {
    return engine::World::Get().FindObjectOfType<game::UIMain>();
}

// The local ads' rewarded video on screen.
bool VideoShowing() {
    const auto* ads = engine::World::Get().FindObjectOfType<game::LocalAdSdk>();
    return ads != nullptr && ads->Overlay() != nullptr;
}

game::TumbleAnimalSystem* Pen() {
    return game::TumbleAnimalSystem::HasInstance() ? game::TumbleAnimalSystem::Instance() : nullptr;
}

} // namespace

std::vector<std::string> ScreenTour::AllScreens(const game::MainScreenPopups& popups) {
    std::vector<const game::MainScreenPopups::Entry*> toured;
    for (const game::MainScreenPopups::Entry& entry : popups.Entries()) {
        if (entry.traits.toured) {
            toured.push_back(&entry);
        }
    }
    std::stable_sort(toured.begin(), toured.end(),
                     [](const auto* a, const auto* b) { return a->traits.tourOrder < b->traits.tourOrder; });
    std::vector<std::string> screens{"menu"};
    for (const game::MainScreenPopups::Entry* entry : toured) {
        screens.push_back(entry->traits.name);
        if (entry->traits.name == game::MainScreenPopups::kOptions) {
            // The options popup's own pages: moving progress, its code, the comparison.
            screens.insert(screens.end(), {"move", "movecode", "movecompare"});
        }
    }
    screens.insert(screens.end(), {"stage", "fail", "failtoast", "clear"});
    return screens;
}

const game::MainScreenPopups::Entry* ScreenTour::TouredPopup(const std::string& screen) {
    const game::UIMain* main = Main();
    if (main == nullptr) {
        return nullptr;
    }
    for (const game::MainScreenPopups::Entry& entry : main->Popups().Entries()) {
        if (entry.traits.toured && entry.traits.name == screen) {
            return &entry;
        }
    }
    return nullptr;
}

void ScreenTour::Prepare() {
    engine::Prefs::SetInt(game::TutorialManager::kPurchasePetKey, 1);
    engine::Prefs::SetInt(game::TutorialManager::kPurchasePetsKey, 1);
    engine::Prefs::SetInt(game::UIMain::kRatingPopupKey, 1);
    if (engine::Prefs::GetInt(std::string(game::UserManager::kLevelKey), 0) < kTourLevel) {
        engine::Prefs::SetInt(std::string(game::UserManager::kLevelKey), kTourLevel);
        engine::Prefs::SetInt(std::string(game::UserManager::kMaxPetIdKey), kTourLevel);
    }
    if (engine::Prefs::GetInt(std::string(game::UserManager::kResetCountKey), 0) < kTourResets) {
        engine::Prefs::SetInt(std::string(game::UserManager::kResetCountKey), kTourResets);
    }
}

ScreenTour::ScreenTour(std::string folder, std::vector<std::string> screens)
    : m_folder(std::move(folder)), m_screens(std::move(screens)) {}

bool ScreenTour::OptionsOpen() const {
    const game::UIMain* main = Main();
    const game::MainScreenPopup* options =
        main != nullptr ? main->Popups().Find(game::MainScreenPopups::kOptions) : nullptr;
    return options != nullptr && options->IsOpen();
}

// Setting m_done as well keeps the state machine from running on after the failure.
void ScreenTour::Fail(const std::string& why) {
    m_failure = why;
    m_done = true;
    engine::Log::Error("ScreenTour >>> " + why);
}

const game::UIMoveProgressPopup* ScreenTour::MovePopup() const {
    return engine::World::Get().FindObjectOfType<game::UIMoveProgressPopup>(true);
}

bool ScreenTour::MenuReady() const {
    const game::UIMain* main = Main();
    const game::TumbleAnimalSystem* pen = Pen();
    return main != nullptr && pen != nullptr && pen->State == game::STATE::MENU &&
           Reachable(game::ObjectNames::kPlayButton) != nullptr && !main->IsPopupOpended() &&
           !(main->objectLogo && main->objectLogo->activeInHierarchy());
}

bool ScreenTour::OpenScreen(const std::string& screen) {
    game::UIMain* main = Main();
    game::TumbleAnimalSystem* pen = Pen();
    if (main == nullptr || pen == nullptr) {
        return false;
    }
    if (screen == "menu") {
        return MenuReady();
    }
    if (screen == "tutorial") {
        // A first-time player's menu points at Play; the stage then marks the pair to merge.
        const game::UIMainTutorial* tutorial = main->Tutorial();
        return tutorial != nullptr && tutorial->IsTutorial() && pen->State == game::STATE::MENU &&
               Press(game::ObjectNames::kPlayButton);
    }
    if (const game::MainScreenPopups::Entry* popup = TouredPopup(screen)) {
        // From the menu, by its button as a player would, else as the popup itself offers.
        if (!MenuReady() || !popup->popup) {
            return false;
        }
        if (!popup->traits.openButton.empty()) {
            return Press(popup->traits.openButton);
        }
        if (popup->traits.tourShow) {
            popup->traits.tourShow();
        } else {
            popup->popup->Show();
        }
        return true;
    }
    if (screen == "move" || screen == "movecode" || screen == "movecompare") {
        // Options, then "Move progress", then (for the code and the comparison) a button on it:
        // the comparison pastes the code the previous screen copied.
        const game::UIMoveProgressPopup* move = MovePopup();
        if (move != nullptr && move->IsOpen()) {
            return screen == "move" || Press(screen == "movecode" ? game::ObjectNames::kCopyCodeButton
                                                                  : game::ObjectNames::kEnterCodeButton);
        }
        if (OptionsOpen()) {
            Press(game::ObjectNames::kMoveProgressButton);
            return false;
        }
        if (MenuReady()) {
            Press(game::ObjectNames::kOptionsButton);
        }
        return false;
    }
    if (screen == "stage") {
        return MenuReady() && Press(game::ObjectNames::kPlayButton);
    }
    if (screen == "fail") {
        if (pen->State != game::STATE::GAME || !main->isSpawn) {
            return false;
        }
        main->CurrentTime = 0.05f; // the countdown runs out on the next frame
        return true;
    }
    if (screen == "failtoast") {
        // Continue asks for a video; with no video to show, a toast says so.
        return IsOpen("fail") && Press(game::ObjectNames::kContinueButton);
    }
    if (screen == "clear") {
        if (pen->State != game::STATE::GAME || !main->isSpawn) {
            return false;
        }
        // The last merge of a stage, without the merging: an empty pen clears it.
        pen->RemoveAllAnimals();
        pen->CheckClear();
        return true;
    }
    Fail("no screen called \"" + screen + "\"");
    return false;
}

bool ScreenTour::IsOpen(const std::string& screen) const {
    const game::UIMain* main = Main();
    const game::TumbleAnimalSystem* pen = Pen();
    if (main == nullptr || pen == nullptr) {
        return false;
    }
    if (screen == "menu") {
        return MenuReady();
    }
    if (const game::MainScreenPopups::Entry* popup = TouredPopup(screen)) {
        return popup->popup && popup->popup->IsOpen();
    }
    if (screen == "move" || screen == "movecode" || screen == "movecompare") {
        const game::UIMoveProgressPopup* move = MovePopup();
        using Page = game::UIMoveProgressPopup::Page;
        const Page page = screen == "move" ? Page::Menu : screen == "movecode" ? Page::Code : Page::Compare;
        return move != nullptr && move->IsOpen() && move->CurrentPage() == page;
    }
    if (screen == "stage") {
        return pen->State == game::STATE::GAME && main->isSpawn && !main->IsLoadingStage();
    }
    if (screen == "tutorial") {
        return pen->Is3DTutorial() && !main->IsLoadingStage();
    }
    if (screen == "fail") {
        return main->ResultPanels().Fail() != nullptr && IsShown(&main->ResultPanels().Fail()->gameObject());
    }
    if (screen == "failtoast") {
        const game::UIToastMessage* toast =
            game::UIToastMessage::HasInstance() ? game::UIToastMessage::Instance() : nullptr;
        return IsOpen("fail") && toast != nullptr && toast->textParent && IsShown(toast->textParent.Get());
    }
    if (screen == "failvideo") {
        return VideoShowing();
    }
    if (screen == "clear") {
        return main->ResultPanels().Clear() != nullptr &&
               IsShown(&main->ResultPanels().Clear()->gameObject());
    }
    return false;
}

bool ScreenTour::CloseScreen(const std::string& screen) {
    if (screen == "menu" || screen == "stage") {
        return true; // the next screen goes on from here
    }
    if (screen == "clear" || screen == "fail" || screen == "tutorial") {
        return true; // the tour ends on the clear; the toast follows the fail
    }
    if (screen == "failvideo") {
        // The video pays and closes itself; the stage goes on.
        game::UIMain* main = Main();
        return !VideoShowing() && main != nullptr && main->ResultPanels().Fail() != nullptr &&
               !IsShown(&main->ResultPanels().Fail()->gameObject());
    }
    if (screen == "failtoast") {
        // As if the video had paid: the stage goes on.
        if (game::UIMain* main = Main(); main != nullptr && main->ResultPanels().Fail() != nullptr) {
            main->ResultPanels().Fail()->gameObject().SetActive(false);
            main->ContinuePlay();
        }
        return true;
    }
    if (screen == "move" || screen == "movecode" || screen == "movecompare") {
        // Back out of the popup and the options under it, so the next screen starts from the menu.
        if (!OptionsOpen()) {
            return true;
        }
        if (m_wait % 30 == 1) {
            engine::Input::QueueBackKey();
        }
        return false;
    }
    if (!IsOpen(screen)) {
        return true;
    }
    if (m_wait % 30 == 1) {
        // Every popup closes with its close button or, failing that, the back key.
        if (!Press("", true) && !Press(game::ObjectNames::kCancelButton)) {
            engine::Input::QueueBackKey();
        }
    }
    return false;
}

bool ScreenTour::Advance() {
    if (m_screens.empty() && !m_done) {
        // Every screen: known once the scene (and so every popup) is built.
        const game::UIMain* main = Main();
        if (main == nullptr) {
            if (++m_wait > kStepBudget) {
                Fail("the main screen did not come");
            }
            return false;
        }
        m_screens = AllScreens(main->Popups());
        m_wait = 0;
    }
    if (m_index >= m_screens.size()) {
        m_done = true;
        return false;
    }
    const std::string& screen = m_screens[m_index];
    ++m_wait;
    if (m_wait > kStepBudget) {
        Fail("screen \"" + screen + "\" did not come (phase " + std::to_string(static_cast<int>(m_phase)) +
             ")");
        return false;
    }
    switch (m_phase) {
    case Phase::Start:
    case Phase::Open:
        if (OpenScreen(screen)) {
            m_phase = Phase::Settle;
            m_wait = 0;
            m_settled = 0;
        }
        return false;
    case Phase::Settle: {
        if (screen == "failtoast" && VideoShowing()) {
            // The ads had a video: Continue plays it, and the tour shows that instead of the toast.
            m_screens[m_index] = "failvideo";
            m_settled = 0;
            return false;
        }
        if (!IsOpen(screen)) {
            m_settled = 0;
            return false;
        }
        ++m_settled;
        const int settle = screen == "failtoast" ? kSettleToast
                                                 : (screen == "menu" || screen == "stage" ||
                                                            screen == "clear" || screen == "tutorial"
                                                        ? kSettlePen
                                                        : kSettlePopup);
        if (m_settled >= settle) {
            m_phase = Phase::Shoot;
            return true;
        }
        return false;
    }
    case Phase::Shoot:
        return true;
    case Phase::Close:
        if (CloseScreen(screen)) {
            ++m_index;
            m_phase = Phase::Open;
            m_wait = 0;
        }
        return false;
    }
    return false;
}

bool ScreenTour::WantsFrame() {
    if (m_done) {
        return true; // one last frame lets the run end
    }
    return Advance();
}

bool ScreenTour::AfterDraw(engine::UiRenderer* ui, int width, int height) {
    if (m_done) {
        return true;
    }
    if (m_phase != Phase::Shoot) {
        return false;
    }
    const std::string& screen = m_screens[m_index];
    const std::filesystem::path base = std::filesystem::path(m_folder) / screen;
    const auto pixels = engine::Screenshot::ReadPixels(width, height);
    if (!engine::Screenshot::WritePng(base.string() + ".png", width, height, pixels)) {
        Fail("cannot write " + base.string() + ".png");
        return true;
    }
    if (!WriteThumbnail(base.string() + ".thumb.ppm", width, height, pixels)) {
        Fail("cannot write " + base.string() + ".thumb.ppm");
        return true;
    }
    if (ui != nullptr &&
        !LayoutReport::Write(base.string() + ".json", LayoutReport::Json(*ui, width, height, screen))) {
        Fail("cannot write " + base.string() + ".json");
        return true;
    }
    // The index the layout check reads: every screen shot so far, in order.
    m_shot.push_back(screen);
    std::ofstream index(std::filesystem::path(m_folder) / "tour.txt", std::ios::trunc);
    for (const std::string& name : m_shot) {
        index << name << "\n";
    }
    if (!index) {
        Fail("cannot write the tour's index in " + m_folder);
        return true;
    }
    m_phase = Phase::Close;
    m_wait = 0;
    if (m_index + 1 >= m_screens.size() && screen == m_screens.back()) {
        m_done = true;
        return true;
    }
    return false;
}

} // namespace app
