// petpen.js / petpen.wasm — the game in a browser page. The page's loader has already read the
// saves and the data folder from IndexedDB (and holds the one-running-game lock) when main()
// runs. Address parameters: ?lang=ko|en|ja|sc|tc, ?ads=fill|nofill|..., ?bench=N (a pen of N
// pets whose frame times the page can read instead of the game), ?slowframes=MS (tests: frames
// at least that long), ?analytics=URL (tests: a collector on this machine, plain http only).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/RenderBench.h"
#include "app/web/WebNotificationPresenter.h"
#include "app/web/WebProbe.h"
#include "engine/audio/Audio.h"
#include "engine/backend/openal/OpenAlAudioDevice.h"
#include "engine/backend/web/BrowserEventUpload.h"
#include "engine/backend/web/BrowserLateFiles.h"
#include "engine/backend/web/BrowserServices.h"
#include "engine/backend/web/IndexedDbPrefsStore.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventUpload.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/LateFiles.h"
#include "engine/resources/Resources.h"
#include "game/app/GameApp.h"
#include "game/data/LogicDataManager.h"
#include "game/data/StringBagStorage.h"
#include "game/profile/UserManager.h"
#include "game/services/AnalyticsSettings.h"
#include "game/services/LocalNotification.h"
#include "game/services/LocalNotificationPlatform.h"
#include "game/ui/options/OptionSettings.h"
#include "game/ui/text/FontSlots.h"

namespace {

// Where the build script puts things in the packaged file system.
constexpr const char* kAssets = "/assets";
constexpr const char* kDataDir = "/data"; // kept in IndexedDB by the loader
// The packaged subset of the rounded Latin face (every character of the shipped texts).
constexpr const char* kLatinFont = "/assets/Font/BALOO-REGULAR.ttf";
constexpr double kFontRetryMs = 10000.0;

engine::FontConfig WebFonts() {
    engine::FontConfig fonts;
    fonts.latinRegular = {kLatinFont};
    fonts.latinBold = {kLatinFont};
    // The CJK fonts are late files: the page fetches the one the interface language needs.
    const std::string cjk = std::string(kAssets) + "/Font/NotoSansCJK";
    fonts.cjkRegular = {cjk + "kr-Black.otf", cjk + "jp-Black.otf", cjk + "sc-Black.otf",
                        cjk + "tc-Black.otf"};
    fonts.cjkBold = fonts.cjkRegular;
    // Packaged: every language's own name, so the language popup reads before any CJK font is here.
    fonts.anyFont = {std::string(kAssets) + "/Font/LanguageNames.otf"};
    return fonts;
}

void SetUpServices() {
    engine::Application::SetDataDir(kDataDir);
    engine::Resources::SetRoot(kAssets);
    engine::LateFiles::SetSource(std::make_unique<engine::BrowserLateFiles>());
    engine::Prefs::SetStore(engine::IndexedDbPrefsStore::Open());
    // A write the browser refused is tried again about once a second.
    engine::World::Get().FrameEnded.Subscribe([] { engine::Prefs::Tick(engine::Time::unscaledTime()); });
    std::random_device entropy;
    engine::Random::InitState((static_cast<unsigned long long>(entropy()) << 32u) | entropy());
    engine::Device::SetHeadless(false);
    engine::Device::SetUrlOpener(engine::BrowserServices::OpenUrl);
    engine::EventUpload::SetBackend(std::make_unique<engine::BrowserEventUpload>());
    if (engine::BrowserServices::CanVibrate()) {
        engine::Device::SetVibratorPresent(true);
        engine::Device::SetVibrateHook(engine::BrowserServices::Vibrate);
    }
}

} // namespace

int main() {
    SetUpServices();
    const int benchPets = std::atoi(engine::BrowserServices::QueryParameter("bench").c_str());
    // ?slowframes=MS (tests): every frame takes at least that long, as on a slow phone.
    const double slowFrameMs = std::atof(engine::BrowserServices::QueryParameter("slowframes").c_str());

    engine::WebBackend::Settings settings;
    settings.fonts = WebFonts();
    app::WebProbe probe(1.0f);
    std::vector<double> frameTimes;
    std::vector<double> frameStarts; // page milliseconds at each measured frame's start
    engine::WebBackend* running = nullptr;
    if (benchPets > 0) {
        settings.adaptiveScale = false; // the pen's cost at the device's own ratio
        settings.frameTimer = [&frameTimes, &frameStarts](double seconds) {
            frameTimes.push_back(seconds);
            frameStarts.push_back(engine::WebBackend::PageMilliseconds() - seconds * 1000.0);
        };
        settings.probe = [&frameTimes, &frameStarts, &running] {
            // Frames after the first few (uploads of meshes and shaders) are what is measured.
            constexpr std::size_t kWarmUp = 5;
            std::vector<double> measured, gaps;
            if (frameTimes.size() > kWarmUp) {
                measured.assign(frameTimes.begin() + kWarmUp, frameTimes.end());
                // How often those same frames came: the gaps between their starts.
                for (std::size_t i = kWarmUp + 1; i < frameStarts.size(); ++i) {
                    gaps.push_back((frameStarts[i] - frameStarts[i - 1]) / 1000.0);
                }
            }
            const app::RenderBench::Summary s = app::RenderBench::Summarise(measured);
            const app::RenderBench::Summary g = app::RenderBench::Summarise(gaps);
            const double span =
                gaps.empty() ? 0.0
                             : (frameStarts.back() - frameStarts[kWarmUp]) / static_cast<double>(gaps.size());
            const engine::RenderStats stats =
                running != nullptr ? running->renderStats() : engine::RenderStats();
            return "{\"bench\":true,\"frames\":" + std::to_string(measured.size()) +
                   ",\"medianMs\":" + std::to_string(s.medianMs) + ",\"p95Ms\":" + std::to_string(s.p95Ms) +
                   ",\"intervalMedianMs\":" + std::to_string(g.medianMs) +
                   ",\"intervalMeanMs\":" + std::to_string(span) +
                   ",\"drawCalls\":" + std::to_string(stats.drawCalls) +
                   ",\"triangles\":" + std::to_string(stats.triangles) +
                   ",\"stateChanges\":" + std::to_string(stats.stateChanges) + "}";
        };
    } else {
        settings.afterFrame = [&probe, &running, slowFrameMs, asked = false, language = std::string(),
                               fontAskedAt = -1.0]() mutable {
            if (slowFrameMs > 0.0) {
                for (const double until = engine::WebBackend::PageMilliseconds() + slowFrameMs;
                     engine::WebBackend::PageMilliseconds() < until;) {
                }
            }
            probe.SetPixelRatio(running->pixelRatio());
            probe.AfterFrame(engine::WebBackend::PageMilliseconds());
            // What the page says itself (the turn-your-phone card) follows the interface language.
            if (game::LogicDataManager::HasInstance()) {
                game::LogicDataManager& data = *game::LogicDataManager::Instance();
                const game::LanguageRow& row = data.Languages().RowOrBase(data.StringBag().CurrentLanguage());
                if (row.bagSuffix != language) {
                    language = row.bagSuffix;
                    engine::BrowserServices::SetPageLanguage(row.bagSuffix, row.pageTag);
                }
                // The interface language's font, fetched now if it is not here (a first visit,
                // a language chosen on another start); after a failure, asked again now and then.
                if (game::FontSlots::HasInstance()) {
                    const std::string font = game::FontSlots::Instance()->FontFor(
                        game::LogicDataManager::Instance()->StringBag().CurrentLanguage());
                    const engine::LateFiles::State state = engine::LateFiles::StateOf(font);
                    const double now = engine::WebBackend::PageMilliseconds();
                    if (state == engine::LateFiles::State::Absent ||
                        (state == engine::LateFiles::State::Failed && now - fontAskedAt > kFontRetryMs)) {
                        fontAskedAt = now;
                        engine::LateFiles::Need(font);
                    }
                }
            }
            // Once a stage is cleared there is progress to lose, and browsers grant persistence
            // to a page that is being played.
            if (!asked && game::UserManager::HasInstance() && game::UserManager::Instance()->Level() > 1) {
                asked = true;
                engine::BrowserServices::RequestPersistentStorage();
            }
        };
        settings.probe = [&probe] { return probe.Json(); };
        settings.act = [&probe](const std::string& what) { probe.Act(what); };
    }
    engine::WebBackend backend(settings);
    running = &backend;
    if (!backend.Open()) {
        engine::Log::Error("petpen: " + backend.error());
        return 1;
    }
    // No sound is not an error: the null device keeps time and the game plays on silently.
    if (auto device = engine::OpenAlAudioDevice::Create()) {
        engine::Audio::SetDevice(std::move(device));
    }
    if (benchPets > 0) {
        app::RenderBench::BuildScene(benchPets,
                                     static_cast<float>(engine::Screen::width()) /
                                         static_cast<float>(std::max(engine::Screen::height(), 1)));
    } else {
        game::LocalNotification::Instance()->LocalPlatform()->SetPresenter(
            std::make_unique<app::WebNotificationPresenter>());
        // A reminder would need a push server of ours to reach a closed page: none are scheduled,
        // and the options popup says so instead of showing a switch.
        game::LocalNotification::Instance()->SetRemindersAvailable(false);
        game::GameApp::Config config{engine::BrowserServices::QueryParameter("lang"),
                                     engine::BrowserServices::QueryParameter("ads")};
        config.ratingUrl = game::OptionSettings::Load().webRating;
        // A link must not send a player's events to a server of its choice: the address parameter
        // names only a collector on the player's own machine (the tests'); a studio ships its own
        // in the packaged settings.
        const std::string analytics = engine::BrowserServices::QueryParameter("analytics");
        if (analytics.rfind("http://", 0) == 0 && game::AnalyticsSettings::IsAllowedUrl(analytics)) {
            config.analyticsUrl = analytics;
        } else if (!analytics.empty()) {
            engine::Log::Warning("petpen: ?analytics= takes only http://127.0.0.1 or localhost; ignored");
        }
        game::GameApp::Start(config);
    }
    backend.Run();
}
