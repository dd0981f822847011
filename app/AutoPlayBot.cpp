/*
 * Plays a headless game through its pointer, frame by frame, from the menu through a set number of
 * stages. Run wraps Play, which waits for the menu and then alternates StartStage and PlayStage;
 * their loops let TendScreen clear videos, indicators and popups first and act on the game only
 * once it returns false. Frames advance only through Step, which throws Failure when the budget
 * from SetBudget is spent, so a wait at any depth can end the run and Run turns the throw into a
 * result. Objects may vanish during a Step, so those needed afterwards are held in a Ref or looked
 * up again.
 */
#include "app/AutoPlayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/PetPressPoint.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectNames.h"
#include "game/data/AnimalListObject.h"
#include "game/data/LevelDataObject.h"
#include "game/profile/UserManager.h"
#include "game/services/LocalAdSdk.h"
#include "game/services/RewardedVideoOverlayView.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/widgets/UIAlertPopup.h"
#include "game/ui/widgets/UIIndicator.h"
#include "game/ui/widgets/UIQuitGamePopup.h"
#include "game/world/AnimalComponent.h"
#include "game/world/STATE.h"
#include "game/world/TumbleAnimalSystem.h"
#include "game/world/TumbleTouchSystem.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kGameScene = "Game";
// Seconds the menu's pets must stay the same before Play is tapped.
constexpr float kMenuSettleSeconds = 0.5f;
// Frames a tap that should start a stage gets to take effect before it is tried again.
constexpr int kStartTapFrames = 30;
constexpr int kStartTapTries = 3;
// Seconds a stage may take to start and lay out its pets.
constexpr float kStageStartSeconds = 30.0f;
// Drags in a row that may miss before the run is given up.
constexpr int kMaxFailedDrags = 40;
// Seconds a paid-out video may stay open before its close button is pressed.
constexpr float kRewardedCloseSeconds = 3.0f;
// Seconds the fail panel may stay after the continue was tapped while no video or indicator shows.
constexpr float kContinueSettleSeconds = 5.0f;
// ClampToScreen takes its margin from PetPressPoint, so both work with one number.
constexpr float kEdge = PetPressPoint::kEdge;
// A twin nearer than this share of the drag threshold is reached by going out and back, so the
// press still turns into a drag.
constexpr float kDetourShare = 1.25f;
// A threshold of 20 gives a way out of 30, beyond the 22 that kDetourMargin asks for.
constexpr float kDetourReach = 1.5f;
// How far past the threshold the way out must reach at least, when the screen's edge is near.
constexpr float kDetourMargin = 1.1f;

// Null and objects already being destroyed count as hidden, so callers can pass lookup results
// unchecked.
bool IsShown(const GameObject* go) {
    return go != nullptr && !go->IsDestroying() && go->activeInHierarchy();
}

// A tutorial counts as a running stage, so the same loop plays it.
bool IsStageRunning(game::STATE state) {
    return state == game::STATE::GAME || state == game::STATE::TUTORIAL;
}

bool IsLive(const game::AnimalComponent* pet) {
    return pet != nullptr && !pet->gameObject().IsDestroying() && pet->gameObject().activeInHierarchy();
}

// Climbs the parents starting with the element itself, so a button lies within itself and a label
// on it lies within the button.
bool IsWithin(const GameObject& element, const GameObject& root) {
    for (const engine::Transform* t = &element.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &root) {
            return true;
        }
    }
    return false;
}

// Names of buttons that close what they sit on: "close" or "cancel" anywhere, or one of a few
// short words on their own ("Button No", not "Button Notice").
bool ClosesByName(std::string name) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("close") != std::string::npos || name.find("cancel") != std::string::npos) {
        return true;
    }
    // Words are split at whitespace only, so "ButtonNo" is the single word "buttonno" and does not
    // match.
    std::istringstream words(name);
    for (std::string word; words >> word;) {
        if (word == "no" || word == "exit" || word == "back" || word == "later") {
            return true;
        }
    }
    return false;
}

Vector2 ClampToScreen(Vector2 p) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // std::clamp needs an upper bound that is not below the lower one. The max ensures that on a
    // screen narrower than twice kEdge, where all points land on kEdge.
    return {std::clamp(p.x, kEdge, std::max(kEdge, w - kEdge)),
            std::clamp(p.y, kEdge, std::max(kEdge, h - kEdge))};
}

bool OnScreen(Vector2 p) {
    return PetPressPoint::OnScreen(p);
}

// A point on screen farther than threshold from `from`, to go out to and come back from: to the
// side of the way to target first (towards the middle of the screen), else any of eight ways.
Vector2 Detour(Vector2 from, Vector2 target, float threshold) {
    const Vector2 offset = target - from;
    const float length = offset.Magnitude();
    // Turns the unit vector towards the target by a quarter: an offset of (10, 0) gives the side
    // (0, 1). When both points coincide there is no direction, and a fixed one avoids dividing by
    // zero.
    Vector2 side = length > 0.0f ? Vector2{-offset.y / length, offset.x / length} : Vector2{0.0f, 1.0f};
    const Vector2 centre{static_cast<float>(engine::Screen::width()) * 0.5f,
                         static_cast<float>(engine::Screen::height()) * 0.5f};
    // A negative dot product means this side leads away from the screen's centre, so the opposite
    // one, with more room before the edge, is used.
    if (side.x * (centre.x - from.x) + side.y * (centre.y - from.y) < 0.0f) {
        side = -side;
    }
    const float reach = threshold * kDetourReach;
    Vector2 best = ClampToScreen(from + side * reach);
    constexpr float kStep = 0.78539816f; // an eighth of a turn
    // Runs only while clamping has left the best point too near. It turns side by 0, 45 and so on
    // up to 315 degrees, keeps the farthest clamped point and stops once that one is beyond the
    // margin; if none gets there, the farthest found is returned.
    for (int i = 0; i < 8 && Vector2::Distance(from, best) <= threshold * kDetourMargin; ++i) {
        const float a = kStep * static_cast<float>(i);
        const Vector2 way{side.x * std::cos(a) - side.y * std::sin(a),
                          side.x * std::sin(a) + side.y * std::cos(a)};
        const Vector2 point = ClampToScreen(from + way * reach);
        if (Vector2::Distance(from, point) > Vector2::Distance(from, best)) {
            best = point;
        }
    }
    return best;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

} // namespace

// Names must match exactly, including case: "Clear" gives nothing.
std::optional<AutoPlayBot::Mode> AutoPlayBot::ParseMode(const std::string& name) {
    if (name == "clear") {
        return Mode::Clear;
    }
    if (name == "timeout-continue") {
        return Mode::TimeoutContinue;
    }
    if (name == "hint") {
        return Mode::Hint;
    }
    return std::nullopt;
}

std::string AutoPlayBot::StageLine(const StageReport& r) {
    return "stage level=" + std::to_string(r.level) + " seconds=" + Seconds(r.seconds) +
           " merges=" + std::to_string(r.merges) + " stars=" + std::to_string(r.stars) +
           " laid=" + std::to_string(r.laid);
}

// Only numbers are inserted, so nothing needs escaping. Play adds a report and its merges only
// after PlayStage returns, so a stage that failed halfway appears in neither stages_cleared nor
// merges.
std::string AutoPlayBot::SummaryJson(const Result& r) {
    return "{\"stages_cleared\":" + std::to_string(r.stages.size()) +
           ", \"level\":" + std::to_string(r.level) + ", \"merges\":" + std::to_string(r.merges) +
           ", \"game_seconds\":" + Seconds(r.gameSeconds) + ", \"frames\":" + std::to_string(r.frames) + "}";
}

AutoPlayBot::AutoPlayBot(engine::HeadlessBackend& backend, Settings settings, std::ostream& out)
    : m_backend(backend), m_settings(settings), m_out(out) {
    // Drag spends the first half of its frames on the way out of a detour. With 1 frame that half
    // would be 0 and the detour would be skipped, so 2 is the least.
    m_settings.dragFrames = std::max(2, m_settings.dragFrames);
}

AutoPlayBot::Result AutoPlayBot::Run() {
    m_result = Result{};
    try {
        Play();
        // Reached only when Play returns normally. After a Failure, ok stays false and the stages
        // finished before it stay in the result.
        m_result.ok = true;
    } catch (const Failure& failure) {
        m_result.reason = failure.reason;
    }
    // Filled in after success and failure alike, so a failed run also ends with its summary line.
    m_result.level = CurrentLevel();
    m_result.frames = m_backend.framesStepped();
    m_out << SummaryJson(m_result) << '\n' << std::flush;
    return m_result;
}

void AutoPlayBot::Play() {
    WaitForMenu();
    for (int stage = 0; stage < m_settings.stages; ++stage) {
        // The first stage starts from the menu's button, later ones from the next button while the
        // clear panel that ended PlayStage is still up.
        const double startedAt =
            StartStage(stage == 0 ? game::ObjectNames::kPlayButton : game::ObjectNames::kNextButton);
        const StageReport report = PlayStage(startedAt);
        m_result.stages.push_back(report);
        m_result.merges += report.merges;
        m_out << StageLine(report) << '\n' << std::flush;
    }
}

// ---- phases ----

void AutoPlayBot::WaitForMenu() {
    SetBudget(m_settings.startSeconds,
              "the menu did not show within " + Seconds(m_settings.startSeconds) + " s");
    // The menu pets walk in one per frame; the menu is ready once their number holds still.
    int pets = -1;
    int stillFrames = 0;
    for (;;) {
        if (TendScreen()) {
            continue;
        }
        const game::TumbleAnimalSystem* pen = Pen();
        if (engine::SceneManager::ActiveSceneName() == kGameScene && Main() != nullptr && pen != nullptr &&
            pen->State == game::STATE::MENU && FindButton(game::ObjectNames::kPlayButton) != nullptr) {
            const int now = PetCount();
            // The first count is compared with -1 and so never counts as still. With a dt of
            // 0.03125 s, the 0.5 s wait needs 16 unchanged frames in a row.
            stillFrames = now == pets ? stillFrames + 1 : 0;
            pets = now;
            if (stillFrames >= FramesFor(kMenuSettleSeconds)) {
                return;
            }
        } else {
            stillFrames = 0;
        }
        Step();
    }
}

double AutoPlayBot::StartStage(const std::string& buttonName) {
    SetBudget(kStageStartSeconds, "tapping '" + buttonName + "' did not start a stage");
    game::UIMain* ui = Main();
    if (ui == nullptr || Pen() == nullptr) {
        throw Failure{"the Game scene has no main screen or pen"};
    }
    // Checked before the tap, so a scene without dragging fails at once with its own reason and
    // not later when the stage's budget is spent.
    if (Touch() == nullptr) {
        throw Failure{"the Game scene has no touch system; pets cannot be dragged"};
    }
    // The main screen can go away while frames are stepped. The Ref then tests false, where the
    // raw pointer would dangle.
    const engine::Ref<game::UIMain> screen(ui);
    // Loading counts as started. Otherwise the clear panel must be gone too: without that test, a
    // pen still in a running state from the stage just cleared would pass for the new one.
    const auto started = [&] {
        const game::TumbleAnimalSystem* pen = Pen();
        return screen &&
               (screen->IsLoadingStage() || (pen != nullptr && IsStageRunning(pen->State) &&
                                             !IsShown(&screen->ResultPanels().Clear()->gameObject())));
    };
    double tappedAt = 0.0;
    int tries = 0;
    while (!started()) {
        if (TendScreen()) {
            continue;
        }
        // Wait for the button to show and for nothing to cover it.
        GameObject* button = FindButton(buttonName);
        // Taken before Tap, which steps two frames, so they count towards the stage's time. A
        // repeated tap overwrites it.
        tappedAt = m_result.gameSeconds;
        // Tap returns false for a covered button without stepping, so the frame is stepped here;
        // such attempts do not count as tries.
        if (button == nullptr || !Tap(*button)) {
            Step();
            continue;
        }
        for (int i = 0; i < kStartTapFrames && !started(); ++i) {
            Step();
        }
        // Only a tap that was really made and had no effect in its 30 frames counts; the third one
        // ends the run.
        if (!started() && ++tries >= kStartTapTries) {
            throw Failure{"tapping '" + buttonName + "' " + std::to_string(tries) +
                          " times did not start a stage"};
        }
    }
    // The pets are laid out one per frame.
    for (;;) {
        const game::TumbleAnimalSystem* pen = Pen();
        if (!screen || pen == nullptr) {
            throw Failure{"the main screen went away while a stage started"};
        }
        if (!screen->IsLoadingStage() && IsStageRunning(pen->State)) {
            // The time of the tap is returned, not the present one, so loading and layout are part
            // of the stage's seconds.
            return tappedAt;
        }
        if (!TendScreen()) {
            Step();
        }
    }
}

// Must follow StartStage with no frame stepped between: ui is used unchecked because StartStage
// has just seen the screen alive.
AutoPlayBot::StageReport AutoPlayBot::PlayStage(double startedAt) {
    game::UIMain* ui = Main();
    const engine::Ref<game::UIMain> screen(ui);
    StageReport report;
    report.level = CurrentLevel();
    // A 90 s countdown with the default slack gives 150 s. In timeout-continue mode the stage that
    // will run out also gets the continue's time and the video's allowance.
    double budget = static_cast<double>(ui->currentData.stagetime) + m_settings.stageSlackSeconds;
    if (m_settings.mode == Mode::TimeoutContinue && !m_continued) {
        budget += game::LevelDataObject::Instance().continueTime + m_settings.videoSeconds;
    }
    SetBudget(budget, "stage at level " + std::to_string(report.level) + " was not cleared within " +
                          Seconds(budget) + " s");
    // Pairs added later raise StagePairCount, so the difference at the end is what was laid in: 10
    // now and 12 then report 2.
    const int layoutPairs = ui->StagePairCount();
    for (;;) {
        if (!screen) {
            throw Failure{"the main screen went away during the stage"};
        }
        if (TendScreen()) {
            continue;
        }
        if (IsShown(&screen->ResultPanels().Clear()->gameObject())) {
            break;
        }
        if (IsShown(&screen->ResultPanels().Fail()->gameObject())) {
            OnFail(report.level);
            continue;
        }
        const game::TumbleAnimalSystem* pen = Pen();
        // With neither panel up and no stage running there is nothing to drag, so a frame passes
        // and the checks start over.
        if (pen == nullptr || !IsStageRunning(pen->State) || screen->IsLoadingStage()) {
            Step();
            continue;
        }
        // The first stage's countdown is left to run out; a tutorial step is still followed.
        if (m_settings.mode == Mode::TimeoutContinue && !m_continued && pen->State == game::STATE::GAME) {
            // Once OnFail has set m_continued this branch is closed, and the same stage is played
            // on by dragging.
            Step();
            continue;
        }
        if (m_settings.mode == Mode::Hint && TryHint()) {
            continue;
        }
        if (!TryDrag()) {
            Step(); // every pair is merging: wait for them
        }
    }
    report.seconds = m_result.gameSeconds - startedAt;
    // Rounded to the nearest whole number, not cut, so 11.9999 counts as 12 merges.
    report.merges = static_cast<int>(std::lround(screen->currentFeverCount));
    report.stars = screen->star;
    report.laid = screen->StagePairCount() - layoutPairs;
    return report;
}

void AutoPlayBot::OnFail(int level) {
    // Just one timeout per run is survived, and only in timeout-continue mode; any other ends the
    // run.
    if (m_settings.mode != Mode::TimeoutContinue || m_continued) {
        throw Failure{"stage at level " + std::to_string(level) + " ran out of time"};
    }
    const engine::Ref<game::UIMain> screen(Main());
    const auto failShown = [&] { return screen && IsShown(&screen->ResultPanels().Fail()->gameObject()); };
    while (failShown()) {
        if (TendScreen()) {
            continue;
        }
        GameObject* button = FindButton(game::ObjectNames::kContinueButton);
        if (button != nullptr && Tap(*button)) {
            break;
        }
        // A button that is there but covered or not yet interactable is waited for. Only when no
        // active object has the name is the continue taken as not offered.
        if (button == nullptr && FindActive(game::ObjectNames::kContinueButton) == nullptr) {
            throw Failure{"the fail panel offers no continue"};
        }
        Step();
    }
    // Set at the tap, before the reward arrives, so a second timeout fails the run.
    m_continued = true;
    // The video plays (TendScreen waits it out) and its reward closes the panel.
    int quiet = 0;
    while (failShown()) {
        if (TendScreen()) {
            // Only frames in a row without a video, indicator or popup count as quiet. A long
            // video is therefore limited by the stage's budget and not by kContinueSettleSeconds.
            quiet = 0;
            continue;
        }
        if (++quiet > FramesFor(kContinueSettleSeconds)) {
            throw Failure{"the continue's rewarded video paid nothing; the fail panel stayed"};
        }
        Step();
    }
}

bool AutoPlayBot::TryHint() {
    game::UIMain* ui = Main();
    game::TumbleAnimalSystem* pen = Pen();
    // When one of these holds, the button is left alone and PlayStage goes on to TryDrag. ui and
    // pen need no null check: PlayStage has just tested them, and TendScreen steps no frame when
    // it returns false.
    if (!ui->isSpawn || pen->IsTutorial() || pen->State != game::STATE::GAME ||
        ui->currentCalCount >= ui->StagePairCount() || !HasFreePair()) {
        return false;
    }
    GameObject* button = FindButton(game::ObjectNames::kHintButton);
    if (button == nullptr) {
        return false; // no hint left: dragging takes over
    }
    // Read before the tap because Tap itself steps two frames, in which the merge may already be
    // counted.
    const int before = ui->currentCalCount;
    if (!Tap(*button)) {
        return false;
    }
    const engine::Ref<game::UIMain> screen(ui);
    if (screen && screen->currentCalCount > before) {
        ++m_hintTaps;
    }
    // True even if the tap merged nothing: frames have passed, so PlayStage must look at the
    // panels again before it drags.
    return true;
}

bool AutoPlayBot::TryDrag() {
    const std::optional<Pick> pick = ChoosePair();
    if (!pick) {
        return false;
    }
    Drag(*pick);
    return true;
}

// Needs a pick fresh from ChoosePair. That call found the pen's camera and both pets alive, and
// with no frame stepped since, they are used here unchecked.
void AutoPlayBot::Drag(const Pick& pick) {
    const engine::Ref<game::UIMain> screen(Main());
    const game::TumbleTouchSystem* touch = Touch();
    const engine::Ref<game::AnimalComponent> twin(pick.twin);
    // Copied now because the pets may be gone once the drag is over, and a miss is still recorded
    // under their ids.
    const std::pair<int, int> ids{pick.pet->instanceID, pick.twin->instanceID};
    const int before = screen->currentCalCount;

    const Vector2 from = pick.press;
    const engine::Camera* camera = PenCamera();
    Vector2 target = ScreenPoint(*pick.twin, *camera).value_or(from);
    // A press becomes a drag only past the touch threshold: a near twin is reached out and back.
    const float threshold = touch != nullptr ? touch->dragThreshold : 0.0f;
    std::optional<Vector2> waypoint;
    // With a threshold of 20 the limit is 26: a twin 25 away is reached by a detour, one 30 away
    // directly.
    if (Vector2::Distance(from, target) <= threshold * kDetourShare + 1.0f) {
        waypoint = Detour(from, target, threshold);
    }

    // The press gets a frame of its own at the pet before the pointer starts to move.
    m_backend.Press(from);
    Step();
    const int frames = m_settings.dragFrames;
    const int half = frames / 2;
    Vector2 at = from;
    for (int i = 1; i <= frames; ++i) {
        camera = PenCamera();
        // The twin may move during the drag, so the target is read anew each frame. If the twin
        // dies or leaves the screen, the last known point stays the target.
        if (IsLive(twin.Get()) && camera != nullptr) {
            target = ScreenPoint(*twin, *camera).value_or(target);
        }
        // With 12 frames and a detour, frames 1 to 6 lead out and reach the waypoint exactly at
        // 6/6; frames 7 to 12 lead back and end on the target.
        if (waypoint && i <= half) {
            at = Vector2::Lerp(from, *waypoint, static_cast<float>(i) / static_cast<float>(half));
        } else if (waypoint) {
            at = Vector2::Lerp(*waypoint, target,
                               static_cast<float>(i - half) / static_cast<float>(frames - half));
        } else {
            at = Vector2::Lerp(from, target, static_cast<float>(i) / static_cast<float>(frames));
        }
        at = ClampToScreen(at);
        m_backend.Move(at);
        Step();
    }
    // Released where the last Move put the pointer, so the drop happens without a jump.
    m_backend.Release(at);
    Step();
    // A drop that merges makes its pair roll at once.
    if (screen && screen->currentCalCount > before) {
        ++m_dragMerges;
        m_failedDrags = 0;
        return;
    }
    // The key is ordered: a miss of pet 3 on twin 8 says nothing about 8 on 3, so ChoosePair can
    // still try the reverse as a fresh pair.
    ++m_failedPairs[ids];
    // This streak runs on across pairs and stages; only a drag that merges sets it back to 0.
    if (++m_failedDrags >= kMaxFailedDrags) {
        throw Failure{std::to_string(m_failedDrags) + " drags in a row did not merge"};
    }
}

// ---- frames and budgets ----

void AutoPlayBot::Step() {
    // Checked before stepping, so a budget of 16 frames lets 16 steps through and the next one
    // throws.
    if (m_backend.framesStepped() >= m_budgetFrame) {
        throw Failure{m_budgetReason};
    }
    // Negative means no limit, while 0 stops the run at its first Step. When both limits are
    // reached together, the budget's reason is the one reported.
    if (m_settings.maxFrames >= 0 && m_backend.framesStepped() >= m_settings.maxFrames) {
        throw Failure{"stopped after --frames " + std::to_string(m_settings.maxFrames)};
    }
    if (!m_backend.Step()) {
        throw Failure{"the game quit"};
    }
    // Read after the frame has run, so it adds that frame's own time.
    m_result.gameSeconds += engine::Time::deltaTime();
}

void AutoPlayBot::SetBudget(double seconds, std::string reason) {
    // Replaces the former budget and counts from the present frame. It is measured in frames, so
    // those stepped while a video pauses the game use it up too, which is why PlayStage adds
    // videoSeconds.
    m_budgetFrame = m_backend.framesStepped() + FramesFor(seconds);
    m_budgetReason = std::move(reason);
}

// Rounds up so that a wait is not cut short: 0.1 s at a dt of 0.03125 s is 3.2 frames and becomes
// 4.
int AutoPlayBot::FramesFor(double seconds) const {
    return static_cast<int>(std::ceil(seconds / static_cast<double>(m_backend.settings().dt)));
}

// Handles one obstacle per call. True means at least one frame was stepped, so callers loop again
// without a Step of their own and drop what they knew of the screen; false means no frame has
// passed. A new branch must keep to this, or the callers' loops could spin without reaching a
// budget.
bool AutoPlayBot::TendScreen() {
    // A rewarded video holds the screen until it closes; one that paid and stays is closed.
    if (auto* view = engine::World::Get().FindObjectOfType<game::RewardedVideoOverlayView>(true);
        view != nullptr && view->IsShowing()) {
        const game::LocalAdSdk* sdk = view->sdk();
        const bool rewarded = sdk != nullptr && sdk->Overlay() != nullptr && sdk->Overlay()->Rewarded();
        m_rewardedFrames = rewarded ? m_rewardedFrames + 1 : 0;
        // Counts frames in a row with the reward paid and the video still up. It is reset before
        // the tap, so if the button is covered or does nothing, the wait starts over before the
        // next attempt.
        if (m_rewardedFrames > FramesFor(kRewardedCloseSeconds) && view->closeButton() != nullptr) {
            m_rewardedFrames = 0;
            if (Tap(view->closeButton()->gameObject())) {
                return true;
            }
        }
        Step();
        return true;
    }
    m_rewardedFrames = 0;
    if (game::UIIndicator::IsShown()) {
        Step();
        return true;
    }
    game::UIMain* ui = Main();
    if (ui == nullptr) {
        return false;
    }
    if (game::UIAlertPopup* popup = ui->AlertPopup(); popup != nullptr && IsShown(&popup->gameObject())) {
        // Its second button declines (the rating prompt's "later"); a one-button alert has only okay.
        GameObject& alert = popup->gameObject();
        GameObject* second = popup->cancelButton.Get();
        if (IsShown(second) && Tap(*second)) {
            return true;
        }
        // Takes the first button that can be used and reached. It returns right after a Tap, whose
        // frames may destroy the popup and the buttons in this list.
        for (engine::Button* button : alert.GetComponentsInChildren<engine::Button>()) {
            if (button->IsInteractable() && Tap(button->gameObject())) {
                return true;
            }
        }
        Step();
        return true;
    }
    if (game::UIQuitGamePopup* popup = ui->QuitGamePopup();
        popup != nullptr && IsShown(&popup->gameObject())) {
        GameObject& quit = popup->gameObject();
        for (engine::Button* button : quit.GetComponentsInChildren<engine::Button>()) {
            // Only the button with the closing name is tapped; others are passed over, because
            // quitting the game would make Step throw.
            if (button->gameObject().name() == game::ObjectNames::kQuitCloseButton &&
                button->IsInteractable() && Tap(button->gameObject())) {
                return true;
            }
        }
        Step();
        return true;
    }
    if (engine::Transform* slot = ui->transform().Find(game::ObjectNames::kPopupSlot)) {
        for (int i = 0; i < slot->childCount(); ++i) {
            GameObject& popup = slot->GetChild(i)->gameObject();
            // A popup without a reachable closing button is skipped in favour of the next child;
            // if the main screen still reports one open, the back key below takes over.
            if (IsShown(&popup) && ClosePopup(popup)) {
                return true;
            }
        }
    }
    if (ui->IsPopupOpended()) {
        // A popup without a close button the bot knows: the device's back key closes it.
        m_backend.BackKey();
        Step();
        return true;
    }
    return false;
}

bool AutoPlayBot::ClosePopup(GameObject& popup) {
    for (engine::Button* button : popup.GetComponentsInChildren<engine::Button>()) {
        // Tap stands last because it alone steps frames, so a button that fails the other tests
        // costs no time.
        if (button->IsInteractable() && ClosesByName(button->gameObject().name()) &&
            Tap(button->gameObject())) {
            return true;
        }
    }
    return false;
}

// ---- what is on screen ----

game::UIMain* AutoPlayBot::Main() const {
    return engine::World::Get().FindObjectOfType<game::UIMain>();
}

game::TumbleAnimalSystem* AutoPlayBot::Pen() const {
    return game::TumbleAnimalSystem::HasInstance() ? game::TumbleAnimalSystem::Instance() : nullptr;
}

game::TumbleTouchSystem* AutoPlayBot::Touch() const {
    return engine::World::Get().FindObjectOfType<game::TumbleTouchSystem>();
}

const engine::Camera* AutoPlayBot::PenCamera() const {
    // The camera the touch system casts its rays with.
    const game::TumbleTouchSystem* touch = Touch();
    const game::TumbleAnimalSystem* pen = Pen();
    if (touch == nullptr) {
        return nullptr;
    }
    // Pets must be projected with the camera the touch system uses for its rays. Points from
    // another camera would put the press beside the pet.
    if (pen != nullptr && pen->IsTutorial() && touch->tutorialCam) {
        return touch->tutorialCam.Get();
    }
    return touch->cam ? touch->cam.Get() : engine::Camera::main();
}

int AutoPlayBot::CurrentLevel() const {
    // Run asks for the level after early failures too, when the user manager may not exist yet.
    if (game::UserManager::HasInstance()) {
        return game::UserManager::Instance()->Level();
    }
    // Before the profile is loaded: the level it will load.
    return std::max(1, engine::Prefs::GetInt(std::string(game::UserManager::kLevelKey), 1));
}

GameObject* AutoPlayBot::FindActive(const std::string& name) {
    for (const auto& object : engine::World::Get().Objects()) {
        if (object->name() == name && IsShown(object.get())) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject* AutoPlayBot::FindButton(const std::string& name) {
    for (const auto& object : engine::World::Get().Objects()) {
        // The search goes on past hidden or unusable objects of the same name, so a duplicate does
        // not mask the button that works.
        if (object->name() != name || !IsShown(object.get())) {
            continue;
        }
        if (const auto* button = object->GetComponent<engine::Button>();
            button != nullptr && button->IsInteractable()) {
            return object.get();
        }
    }
    return nullptr;
}

// False means nothing was pressed and no frame passed. True comes after two frames, by which time
// the element may be gone.
bool AutoPlayBot::Tap(GameObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    const Vector2 centre = rect->ScreenRect().center();
    // Only what a finger would reach: the element must be the front-most thing under its centre.
    const std::vector<engine::RaycastResult> hits = engine::EventSystem::Get().RaycastAll(centre);
    // The front-most hit is often a child such as the label, hence IsWithin and not a plain
    // comparison. No hit at all also refuses the tap.
    if (hits.empty() || hits.front().gameObject == nullptr || !IsWithin(*hits.front().gameObject, element)) {
        return false;
    }
    TapPoint(centre);
    return true;
}

void AutoPlayBot::TapPoint(Vector2 point) {
    // Press and release fall in separate frames at the same point, so the game sees both and the
    // tap cannot turn into a drag.
    m_backend.Press(point);
    Step();
    m_backend.Release(point);
    Step();
}

std::optional<AutoPlayBot::Pick> AutoPlayBot::ChoosePair() const {
    const game::TumbleAnimalSystem* pen = Pen();
    const engine::Camera* camera = PenCamera();
    if (pen == nullptr || camera == nullptr) {
        return std::nullopt;
    }
    const int kinds = game::AnimalListObject::Instance().KindCount();
    // Pairs that missed before are tried again only when no other is left, the least missed first.
    std::optional<Pick> retry;
    int retryMisses = 0;
    std::vector<game::AnimalComponent*> free;
    for (const game::AnimalMap::Entry& entry : pen->animals.Entries()) {
        // With 5 kinds, entries with an id of 5 or more are not paired; HasFreePair applies the
        // same limit.
        if (entry.id >= kinds || pen->IsBlockedByTutorial(entry.id)) {
            continue;
        }
        free.clear();
        for (const engine::Ref<game::AnimalComponent>& ref : entry.pets) {
            game::AnimalComponent* pet = ref.Get();
            if (IsLive(pet) && pet->isControllable) {
                free.push_back(pet);
            }
        }
        // Both orders of a pair are tried because the roles differ: the pet needs a press point,
        // the twin only a position on screen. A pet that cannot be pressed can still be the twin.
        for (game::AnimalComponent* pet : free) {
            for (game::AnimalComponent* twin : free) {
                if (pet == twin || !ScreenPoint(*twin, *camera)) {
                    continue;
                }
                const std::optional<Vector2> press = PressPoint(*pet, *camera);
                if (!press) {
                    continue;
                }
                const Pick pick{pet, twin, *press};
                const auto missed = m_failedPairs.find({pet->instanceID, twin->instanceID});
                if (missed != m_failedPairs.end()) {
                    // A pair without a miss is returned at once, so this matters only when all
                    // have missed. Of pairs with 3, 1 and 1 misses the second is kept, as an equal
                    // count does not replace it.
                    if (!retry || missed->second < retryMisses) {
                        retry = pick;
                        retryMisses = missed->second;
                    }
                    continue;
                }
                return pick;
            }
        }
    }
    return retry;
}

// Needs a pen; WaitForMenu tests for one just before the call.
int AutoPlayBot::PetCount() const {
    int count = 0;
    for (const game::AnimalMap::Entry& entry : Pen()->animals.Entries()) {
        for (const engine::Ref<game::AnimalComponent>& ref : entry.pets) {
            count += IsLive(ref.Get()) ? 1 : 0;
        }
    }
    return count;
}

// Ignores screen positions and tutorial blocks, unlike ChoosePair: the hint button needs no press
// on a pet, and TryHint has already ruled out the tutorial and a missing pen.
bool AutoPlayBot::HasFreePair() const {
    const game::TumbleAnimalSystem* pen = Pen();
    const int kinds = game::AnimalListObject::Instance().KindCount();
    for (const game::AnimalMap::Entry& entry : pen->animals.Entries()) {
        if (entry.id >= kinds) {
            continue;
        }
        int free = 0;
        for (const engine::Ref<game::AnimalComponent>& ref : entry.pets) {
            free += IsLive(ref.Get()) && ref->isControllable ? 1 : 0;
        }
        if (free >= 2) {
            return true;
        }
    }
    return false;
}

std::optional<Vector2> AutoPlayBot::ScreenPoint(game::AnimalComponent& pet,
                                                const engine::Camera& camera) const {
    const Vector3 s = camera.WorldToScreenPoint(pet.transform().position());
    const Vector2 p{s.x, s.y};
    // A depth of zero or less is at or behind the camera, where x and y can still look like a
    // valid screen position.
    if (s.z <= 0.0f || !OnScreen(p)) {
        return std::nullopt;
    }
    return p;
}

std::optional<Vector2> AutoPlayBot::PressPoint(game::AnimalComponent& pet,
                                               const engine::Camera& camera) const {
    // Pen is used unchecked because ChoosePair, the caller, has already tested it.
    return PetPressPoint::Find(pet, camera, Pen()->Is3DTutorial());
}

} // namespace app
