#pragma once
// AutoPlayBot — plays the game without a window through the pointer, as a player would. It waits
// for the menu, taps "PlayButton", and in each stage presses a pet where it stands on screen,
// drags it over several frames onto its twin and lets go, until the clear panel shows; then it
// taps "Button Next", or stops after the stages it was asked for. It follows what is on screen:
// the rating prompt is declined with its second button, other popups are closed, a rewarded video
// and the busy indicator are waited out. Every wait has a frame budget, so a run always ends.
//
// A drop that starts a merge lets the bot move on to the next pair while the first one rolls; when
// every pair left is merging it waits for them. A twin nearer than the touch system's drag
// threshold is reached by going out and back, so the press still counts as a drag.
//
// Modes: clear (drag every pair); timeout-continue (the first stage's countdown runs out, the fail
// panel's continue plays the rewarded video, then the stage is cleared); hint (the hint button
// merges while hints last; dragging only where the hint cannot help, e.g. a tutorial step).
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {
class Camera;
class GameObject;
class HeadlessBackend;
} // namespace engine

namespace game {
class AnimalComponent;
class TumbleAnimalSystem;
class TumbleTouchSystem;
class UIMain;
} // namespace game

namespace app {

class AutoPlayBot {
public:
    enum class Mode { Clear, TimeoutContinue, Hint };

    struct Settings {
        int stages = 1;
        Mode mode = Mode::Clear;
        // Frames of pointer movement between the press and the release of a drag.
        int dragFrames = 12;
        // Game seconds a stage may take beyond its countdown (and a continue's).
        float stageSlackSeconds = 60.0f;
        // Seconds from the start (logo, loading) until the menu must show.
        float startSeconds = 120.0f;
        // Seconds a rewarded video may hold the screen (the game is paused meanwhile).
        float videoSeconds = 60.0f;
        // The whole run stops after this many frames; negative: no limit.
        int maxFrames = -1;
    };

    struct StageReport {
        int level = 0;        // the level the stage was played at
        double seconds = 0.0; // game time from the tap that started it to the clear panel
        int merges = 0;       // merges completed in the stage
        int stars = 0;        // stars the stage shows
        int laid = 0;         // pairs the goldfish laid into the stage
    };

    struct Result {
        bool ok = false;
        std::string reason; // why the run failed; empty when it did not
        std::vector<StageReport> stages;
        int level = 0; // the profile's level at the end
        int merges = 0;
        double gameSeconds = 0.0; // game time of the whole run; a video's pause does not count
        int frames = 0;
    };

    // "clear", "timeout-continue" or "hint"; nothing for any other name.
    static std::optional<Mode> ParseMode(const std::string& name);
    // "stage level=L seconds=S merges=M stars=T laid=P".
    static std::string StageLine(const StageReport& report);
    // {"stages_cleared":…, "level":…, "merges":…, "game_seconds":…, "frames":…}
    static std::string SummaryJson(const Result& result);

    // out receives a stage line as each stage is cleared and the summary line last.
    AutoPlayBot(engine::HeadlessBackend& backend, Settings settings, std::ostream& out);

    // Plays until the stages are cleared or something goes wrong; steps the backend itself.
    Result Run();

    // Taps on the hint button and drags that started a merge, over the whole run.
    int hintTaps() const { return m_hintTaps; }
    int dragMerges() const { return m_dragMerges; }

private:
    struct Failure {
        std::string reason;
    };
    // A pet to press at a screen point and the twin to drop it on.
    struct Pick {
        game::AnimalComponent* pet = nullptr;
        game::AnimalComponent* twin = nullptr;
        engine::Vector2 press;
    };

    void Play();
    void WaitForMenu();
    // Taps a button that should start a stage (play, next) and waits until the stage's pets are
    // laid out. Returns the game time of the tap.
    double StartStage(const std::string& buttonName);
    StageReport PlayStage(double startedAt);
    void OnFail(int level);
    bool TryHint();
    bool TryDrag();
    void Drag(const Pick& pick);

    // Steps one frame within the budget; throws when it is spent or the game quit.
    void Step();
    void SetBudget(double seconds, std::string reason);
    int FramesFor(double seconds) const;
    // Deals with what holds the screen (video, busy indicator, popups); true when it did.
    bool TendScreen();
    bool ClosePopup(engine::GameObject& popup);

    game::UIMain* Main() const;
    game::TumbleAnimalSystem* Pen() const;
    game::TumbleTouchSystem* Touch() const;
    const engine::Camera* PenCamera() const;
    int CurrentLevel() const;

    // An active object of that name with an interactable button, or nullptr.
    static engine::GameObject* FindButton(const std::string& name);
    static engine::GameObject* FindActive(const std::string& name);
    // Taps the centre of an interface element through the pointer when nothing covers it.
    bool Tap(engine::GameObject& element);
    void TapPoint(engine::Vector2 point);
    std::optional<Pick> ChoosePair() const;
    bool HasFreePair() const;
    int PetCount() const;
    std::optional<engine::Vector2> PressPoint(game::AnimalComponent& pet, const engine::Camera& camera) const;
    std::optional<engine::Vector2> ScreenPoint(game::AnimalComponent& pet,
                                               const engine::Camera& camera) const;

    engine::HeadlessBackend& m_backend;
    Settings m_settings;
    std::ostream& m_out;
    Result m_result;
    int m_budgetFrame = 0;
    std::string m_budgetReason;
    bool m_continued = false;
    int m_hintTaps = 0;
    int m_dragMerges = 0;
    int m_failedDrags = 0;
    // Misses of each pair (pet, twin instance ids) whose drag did not merge.
    std::map<std::pair<int, int>, int> m_failedPairs;
    int m_rewardedFrames = 0;
};

} // namespace app
