#pragma once
// Shared set-up of the interface tests: in-memory preferences, a fixed local clock, a headless
// device, configuration records, a small English string bag and sheet in a temporary assets folder,
// pet templates "Models/Kind<k>", the pen with its camera, and the "Game" scene's interface from
// MainScreenBuilder. Stand-ins record what the screen tells the tutorial and the other popups.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/FixedClock.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectNames.h"
#include "game/data/LogicDataManager.h"
#include "game/services/INotificationPlatform.h"
#include "game/services/LocalNotification.h"
#include "game/ui/main/MainScreenBuilder.h"
#include "game/ui/main/MainScreenNewPetPopup.h"
#include "game/ui/main/MainScreenPopup.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/main/UIMainTutorial.h"
#include "game/ui/widgets/UIAlertPopup.h"
#include "game/ui/widgets/UIIndicator.h"
#include "game/ui/widgets/UIQuitGamePopup.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/GoldfishComponent.h"
#include "tests/game/world/PenTestSupport.h"

namespace game::testing {

// Values a test may vary. WriteConfig copies them into the full set of records, and
// RegisterTemplates takes the number of kinds from them.
struct UiConfig {
    int kinds = 10;
    int basicAnimal = 3;
    std::vector<LevelData> levels{{60, 3, 1}, {60, 3, 1}, {60, 3, 2}, {11, 4, 3}, {10, 4, 1}};
    int maximumAnimalCount = 60;
    int maximumPurchaseAnimalCount = 5;
    float animalCooltime = 10.0f;
    int baseHint = 2;
    int adHint = 3;
    float continueTime = 7.5f;
};

// Records what the screen tells the tutorial; running / threeD are set by the test.
class FakeMainTutorial : public UIMainTutorial {
public:
    bool running = false;
    bool threeD = false;
    std::vector<std::string> calls;
    std::vector<std::string> flags; // keys handed to CheckAndStartTutorial

    bool IsTutorial() const override { return running; }
    bool Is3DTutorial() const override { return threeD; }
    // Runs start at once on every call, even for a key already seen, because no flag is stored
    // here. start must hold a callable: an empty std::function would throw.
    void CheckAndStartTutorial(const std::string& flagKey, std::function<void()> start) override {
        flags.push_back(flagKey);
        start();
    }
    void StartPurchasePetButtonTutorial() override { calls.push_back("StartPurchasePetButtonTutorial"); }
    void StartPurchasePetsButtonTutorial() override { calls.push_back("StartPurchasePetsButtonTutorial"); }
    // Both arguments are logged as digits, display first: DisplayTutorial(true, false) gives
    // "DisplayTutorial 10".
    void DisplayTutorial(bool display, bool useBackground) override {
        calls.push_back(std::string("DisplayTutorial ") + (display ? "1" : "0") +
                        (useBackground ? "1" : "0"));
    }
    // Clears both states, so that the screen's next IsTutorial or Is3DTutorial query already
    // answers false.
    void StopTutorial() override {
        calls.push_back("StopTutorial");
        running = false;
        threeD = false;
    }
    void OnClickPlay() override { calls.push_back("OnClickPlay"); }
    void PurchasePetButtonClicked() override { calls.push_back("PurchasePetButtonClicked"); }
    void X2ButtonClicked() override { calls.push_back("X2ButtonClicked"); }
    void UpgradeButtonClicked() override { calls.push_back("UpgradeButtonClicked"); }
};

// A popup of another folder: opens on Show, closes on the back key; both are logged.
class FakePopup : public MainScreenPopup {
public:
    // The log is borrowed and must outlive the popup. Several popups can share one, which then
    // shows the order of events between them.
    explicit FakePopup(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {}
    bool open = false;
    bool IsOpen() const override { return open; }
    // Logged even when the popup is already open, so a repeated Show appears as a second entry.
    void Show() override {
        m_log->push_back("show " + m_name);
        open = true;
    }
    void OnBackKey() override {
        m_log->push_back("back " + m_name);
        open = false;
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// A new-pet popup that logs "new <id>" for each kind it is shown for and stays open until the back
// key (or the test) closes it.
class RecordingNewPetPopup : public MainScreenNewPetPopup {
public:
    // Holds a reference to the log, so the vector must live as long as the popup.
    explicit RecordingNewPetPopup(std::vector<std::string>& log) : m_log(log) {}
    bool open = false;
    bool IsOpen() const override { return open; }
    // Left empty: only ShowNewAnimal opens this popup and writes to the log.
    void Show() override {}
    void OnBackKey() override { open = false; }
    void ShowNewAnimal(int id) override {
        m_log.push_back("new " + std::to_string(id));
        open = true;
    }

private:
    std::vector<std::string>& m_log;
};

// Keeps what the reminders schedule.
class RecordingNotifications : public INotificationPlatform {
public:
    std::vector<ScheduledNotification>* scheduled;
    int* cancels;
    // Both pointers lead to members of the fixture, because LocalNotification takes ownership of
    // this object and the test could not read the results out of it otherwise.
    RecordingNotifications(std::vector<ScheduledNotification>* s, int* c) : scheduled(s), cancels(c) {}
    void RegisterChannel(const NotificationChannel&) override {}
    void Send(const ScheduledNotification& n) override { scheduled->push_back(n); }
    // Empties the list as well as counting, so scheduled holds just what was sent since the last
    // cancel.
    void CancelAll() override {
        ++*cancels;
        scheduled->clear();
    }
};

class UiTest : public ::testing::Test {
protected:
    static constexpr float kCameraSize = 20.0f;

    void SetUp() override {
        // Comes before everything else, since it would otherwise undo the settings made below.
        // TearDown repeats it so that nothing is left for the next test.
        GameReset::All();
        // Missing text keys and the ad SDK's chatter are not what these tests look at.
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine::Random::InitState(4242);
        engine::Device::SetHeadless(true);
        engine::Device::SetLanguage(engine::SystemLanguage::English);
        auto clock =
            std::make_unique<engine::FixedClock>(engine::DateTime::FromParts(2026, 12, 23, 12, 0, 0));
        // The raw pointer has to be taken before the move, which leaves clock null. Device owns
        // the object from then on, and SetNow reaches it through clock_.
        clock_ = clock.get();
        engine::Device::SetClock(std::move(clock));
        // A failure here ends SetUp, and the test framework then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(engine::Application::SetDataDir(m_assets.File("data")));
        // The folders are made before WriteTexts and WriteConfig put their files below the same
        // root.
        std::filesystem::create_directories(std::filesystem::path(m_assets.Path()) / "Config");
        std::filesystem::create_directories(std::filesystem::path(m_assets.Path()) / "LogicData");
        std::filesystem::create_directories(std::filesystem::path(m_assets.Path()) / "Localization");
        engine::Resources::SetRoot(m_assets.Path());
        WriteTexts();
        WriteConfig(UiConfig{});
        CameraSizeController::CameraSize = kCameraSize;
        RegisterTemplates();
    }

    void TearDown() override { GameReset::All(); }

    // Keeps a copy in config and replaces the records on disk. It registers no templates: SetUp
    // did that for the default ten kinds, so a test that asks for twelve must also call
    // RegisterTemplates to get Kind11 and Kind12.
    void WriteConfig(const UiConfig& c) {
        config = c;
        testutil::ConfigRecords records;
        records.kinds = c.kinds;
        records.basicAnimal = c.basicAnimal;
        records.baseHint = c.baseHint;
        records.adHint = c.adHint;
        records.continueTime = c.continueTime;
        records.levels = c.levels;
        // The values given as plain numbers from here on are the same for every test; those taken
        // from c can differ.
        records.cameraSizeStart = 10;
        records.adjustCameraSizeValue = 0.5f;
        records.maximumCameraSizeValue = 40.0f;
        records.maximumAnimalCount = c.maximumAnimalCount;
        records.maximumPurchaseAnimalCount = c.maximumPurchaseAnimalCount;
        records.animalCooltime = c.animalCooltime;
        records.goldfishSummonCooltime = 1000;
        records.ratingPopupEnabledPetID = 5;
        records.WriteTo(m_assets.Path());
    }

    void RegisterTemplates() {
        // Kinds count from 1, so the default of ten registers "Models/Kind1" to "Models/Kind10".
        for (int k = 1; k <= config.kinds; ++k) {
            engine::Prefab::Register(
                "Models/Kind" + std::to_string(k),
                engine::Prefab("Kind" + std::to_string(k), [](engine::GameObject& root) { BuildPet(root); }));
        }
        engine::Prefab::Register(
            "Models/TestGoldfish",
            engine::Prefab("TestGoldfish", [](engine::GameObject& root) { BuildPet(root, false); }));
    }

    // The profile, the pen and its camera, then the interface; one frame stepped.
    void MakeScreen(bool debug = false) {
        // Filled here and null before, as are camera, pen and ui; helpers such as StartStage and
        // StagePetCount therefore need MakeScreen first.
        profile = UserManager::Create();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        engine::GameObject* parent = engine::GameObject::Create("AnimalParent");
        parent->SetLayer(engine::Layers::NameToLayer("Animal"));
        engine::GameObject* host = engine::GameObject::Create("Pen");
        {
            // The parent object and the effect templates are assigned inside the same build scope
            // that adds the component, so the pen is complete when the scope closes.
            engine::World::BuildScope scope;
            pen = host->AddComponent<TumbleAnimalSystem>();
            pen->animalParent = parent;
            PenEffects::Templates effects;
            effects.summonEffectTemplate = EffectTemplate("SummonEffect", 1.5f);
            effects.mergeEffectTemplate = EffectTemplate("MergeEffect", 1.5f);
            effects.mergeAnimalEffectTemplate = EffectTemplate("MergeAnimalEffect", 2.0f);
            effects.spinEffectTemplate = EffectTemplate("SpinEffect", 1.0f);
            pen->Effects().Bind(effects);
        }
        GoldfishComponent::RegisterWith(*pen);
        pen->randomSpawnMinPosition = {-7.0f, -18.0f};
        pen->randomSpawnMaxPosition = {7.0f, 20.0f};
        // Plugged in before the interface is built, so that anything scheduled while building is
        // recorded too.
        LocalNotification::Instance()->SetPlatform(
            std::make_unique<RecordingNotifications>(&notifications, &notificationCancels));
        screen = MainScreenBuilder::Build(*camera, debug);
        ui = screen.uiMain;
        Step();
    }

    // Plugs the recording tutorial in.
    void PlugTutorial() { ui->SetTutorial(&tutorial); }

    // Advances the world by simulated frames of kFrame seconds, without waiting in real time.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(kFrame);
        }
    }
    // Rounds to the nearest frame. A quotient that comes out as 71.99 gives 72 frames, where a
    // bare cast would drop one.
    static void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
    // Steps until done holds; false after maxFrames.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // check after the loop covers the last step.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }

    // Returns the first object with exactly this name, skipping those being destroyed. Inactive
    // objects are found as well, and null means there is none.
    static engine::GameObject* Find(const std::string& name) {
        for (const auto& o : engine::World::Get().Objects()) {
            if (o->name() == name && !o->IsDestroying()) {
                return o.get();
            }
        }
        return nullptr;
    }
    // Taps the centre of a named element through the pointer, as a player would.
    static void Tap(const std::string& name) {
        engine::GameObject* go = Find(name);
        // Ends only Tap, not the calling test, which goes on with the failure recorded.
        ASSERT_NE(go, nullptr) << name;
        const engine::Rect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        // Press and release at the same point are each followed by a frame, so they are handled
        // one after the other and the effect can be checked as soon as Tap returns.
        engine::Input::QueuePointerDown(0, at);
        Step();
        engine::Input::QueuePointerUp(0, at);
        Step();
    }
    // False both for a missing object and for one that is inactive itself or through a parent.
    static bool Active(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go != nullptr && go->activeInHierarchy();
    }

    // Menu, then a stage whose pets are all laid out.
    void StartStage() {
        ui->SetMenu();
        // Gives the menu thirty frames before its play button is looked up and tapped.
        Step(30);
        Tap(game::ObjectNames::kPlayButton);
        ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    }

    int StagePetCount() const {
        int n = 0;
        for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
            // A slot can be empty, so only those that hold a pet are counted.
            for (const auto& pet : entry.pets) {
                n += pet ? 1 : 0;
            }
        }
        return n;
    }

    void SetNow(int year, int month, int day, int hour, int minute, int second) {
        clock_->Set(engine::DateTime::FromParts(year, month, day, hour, minute, second));
    }

    // What WriteConfig last wrote, for tests that compute their expectations from it.
    UiConfig config;
    engine::FixedClock* clock_ = nullptr;
    UserManager* profile = nullptr;
    TumbleAnimalSystem* pen = nullptr;
    engine::Camera* camera = nullptr;
    MainScreenBuilder::Screen screen;
    UIMain* ui = nullptr;
    // Has no effect until PlugTutorial hands its address to the interface, which then refers to
    // this member.
    FakeMainTutorial tutorial;
    std::vector<ScheduledNotification> notifications;
    int notificationCancels = 0;

    // Writes the string bag of one language ("kr", "jp", ...) with these texts only.
    void WriteBag(const std::string& suffix, const std::vector<std::pair<std::string, std::string>>& bag) {
        std::string body;
        for (const auto& [key, text] : bag) {
            // Key and text go in as they are, so characters special to XML, such as & or <, must
            // already be escaped by the caller.
            body += "<key>" + key + "</key><string>" + text + "</string>\n";
        }
        testutil::WriteAll(m_assets.File("LogicData/StringBag_" + suffix + ".xml"),
                           testutil::PlistText(body));
    }

private:
    void WriteTexts() {
        // Names exist for kinds 4 to 6 only; a test that expects another pet's name has to add it.
        const std::vector<std::pair<std::string, std::string>> bag{
            {"ui.ok", "OK"},
            {"ui.cancel", "Cancel"},
            {"ui.level", "Level {0}"},
            {"ui.play", "Play"},
            {"ui.rating.message", "Enjoying PetPen?"},
            {"ui.rating.button1", "Rate"},
            {"ui.rating.button2", "Later"},
            {"push.dailytitle", "Daily gift"},
            {"push.dailyreward", "Your pets miss you"},
            {"pet.kind4", "Dog"},
            {"pet.kind5", "Hamster"},
            {"pet.kind6", "Pig"},
            {"message.booster.2x", "2x is always on"},
            {"message.booster.auto", "Auto is always on"},
        };
        std::string body;
        for (const auto& [key, text] : bag) {
            body += "<key>" + key + "</key><string>" + text + "</string>\n";
        }
        testutil::WriteAll(m_assets.File("LogicData/StringBag_en.xml"), testutil::PlistText(body));
        // The English column alone has real sentences. The others hold single letters, so a lookup
        // in the wrong language shows at once.
        testutil::WriteAll(m_assets.File("Localization/Main.csv"),
                           "key,ko,en,ja,sc,tc\n"
                           "message.cooltime,k,Wait for a charge,j,s,t\n"
                           "message.toomanypets,k,The pen is full,j,s,t\n"
                           "uicommon_finish,k,Every pet found,j,s,t\n"
                           "error.message.adnotready,k,No video now,j,s,t\n");
    }
    // Created with the fixture and thus before SetUp, which derives the data folder and the
    // resource root from it.
    testutil::TempDir m_assets;
};

} // namespace game::testing
