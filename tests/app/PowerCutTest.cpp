// A power cut at points spread over a bot session: every write the store had not synced is
// dropped (newest first), the store is opened again, and it must be intact and hold every stage
// whose clear had been made durable, so at most the stage in play is lost.
#include "app/AutoPlayBot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/world/PenScene.h"
#include "game/world/PenSceneBuilder.h"
#include "game/world/TumbleTouchSystem.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/fixtures/FaultVfs.h"
#include "tests/fixtures/SqliteIntegrity.h"
#include "tests/game/ui/UiTestSupport.h"

namespace app {
namespace {

class MenuOnStart : public engine::Component {
public:
    engine::Ref<game::UIMain> ui;
    void Start() override { ui->SetMenu(); }
};

struct SessionCase {
    const char* name;
    int startLevel; // 0: a fresh install
    int stages;
};

void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerCutTest : public game::testing::UiTest, public ::testing::WithParamInterface<SessionCase> {
protected:
    // What the game had at the moment of a cut.
    struct Cut {
        std::uint64_t syncsDone = 0;
        int level = 0;
    };

    void SetUp() override {
        UiTest::SetUp();
        engine::SceneManager::Reset();
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        UiTest::TearDown();
    }

    void BuildGame() {
        profile = game::UserManager::Create();
        game::PenScene scene = game::PenSceneBuilder::Build();
        pen = scene.registry;
        camera = scene.camera;
        {
            engine::World::BuildScope scope;
            auto* touch =
                engine::GameObject::Create("TumbleTouchSystem")->AddComponent<game::TumbleTouchSystem>();
            touch->cam = scene.camera;
            touch->tutorialCam = scene.tutorialCamera;
        }
        screen = game::MainScreenBuilder::Build(*scene.camera);
        ui = screen.uiMain;
        engine::World::BuildScope scope;
        engine::GameObject::Create("Master")->AddComponent<MenuOnStart>()->ui = ui;
    }

    testutil::TempDir data;
};

TEST_P(PowerCutTest, EveryStageWhoseClearWasSyncedOutlivesACutAtAnyWrite) {
    const SessionCase& c = GetParam();
    const std::string file = data.File(engine::SqlitePrefsStore::kFileName);
    if (c.startLevel > 0) {
        engine::SqlitePrefsStore earlier(file);
        earlier.SetInt(std::string(game::UserManager::kLevelKey), c.startLevel);
    }

    testutil::FaultVfs vfs;
    std::mutex mutex;
    std::vector<Cut> cuts;
    std::atomic<int> level{c.startLevel};
    engine::SqlitePrefsStore* store = nullptr;
    // A cut before every write of the store, from the first to well past the session's end.
    constexpr long kEvery = 1;
    std::vector<long> at;
    for (long w = vfs.Total().writes + 1; w < vfs.Total().writes + 6000; w += kEvery) {
        at.push_back(w);
    }
    vfs.ArmCuts(
        at, [&](int i) { return data.File("cut-" + std::to_string(i)); },
        [&](int) {
            std::lock_guard lock(mutex);
            cuts.push_back({store != nullptr ? store->SyncsDone() : 0, level.load()});
        });
    // Closed before the VFS goes, however the test ends.
    struct CloseStore {
        ~CloseStore() { engine::Prefs::SetStore(nullptr); }
    } closeStore;
    {
        auto owned = std::make_unique<engine::SqlitePrefsStore>(file);
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
    }

    engine::HeadlessBackend backend;
    // The level each sync was asked for at: the game asks at the end of a frame (as the app wires it).
    std::map<std::uint64_t, int> levelAtSync{{0, c.startLevel}};
    engine::SceneManager::Register("Game", [this] { BuildGame(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
    engine::World::Get().FrameEnded.Subscribe([&] {
        // The level is noted before the sync starts: its thread's writes may be cut at once.
        const int now = engine::Prefs::GetInt(std::string(game::UserManager::kLevelKey), 0);
        level = now;
        engine::Prefs::Tick(engine::Time::unscaledTime());
        levelAtSync.try_emplace(store->SyncsRequested(), now);
    });

    AutoPlayBot::Settings settings;
    settings.stages = c.stages;
    settings.startSeconds = 10.0f;
    std::ostringstream out;
    const AutoPlayBot::Result result = AutoPlayBot(backend, settings, out).Run();
    ASSERT_TRUE(result.ok) << result.reason;
    const int finalLevel = engine::Prefs::GetInt(std::string(game::UserManager::kLevelKey), 0);
    ASSERT_EQ(finalLevel, std::max(c.startLevel, 1) + c.stages);
    const long writes = vfs.Total().writes;
    const long syncs = vfs.Total().syncs;
    engine::World::Reset(); // no frame runs after this; the store stays open while the cuts are read
    vfs.ArmCuts({}, nullptr, nullptr);
    std::vector<Cut> seen;
    {
        std::lock_guard lock(mutex);
        seen = cuts;
    }
    ASSERT_GT(seen.size(), 20u) << "a session of " << writes << " writes";

    int inFlight = 0; // cuts between a clear and the end of its sync
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("cut " + std::to_string(i) + " of " + std::to_string(seen.size()));
        const std::string copy =
            data.File("cut-" + std::to_string(i) + "/" + engine::SqlitePrefsStore::kFileName);
        ASSERT_EQ(testutil::IntegrityCheck(copy), "ok");
        engine::SqlitePrefsStore after(copy);
        ASSERT_TRUE(after.IsPersistent());
        const int stored = after.GetInt(std::string(game::UserManager::kLevelKey)).value_or(0);
        const auto synced = levelAtSync.upper_bound(seen[i].syncsDone);
        ASSERT_NE(synced, levelAtSync.begin());
        const int durable = std::prev(synced)->second;
        EXPECT_GE(stored, durable) << "sync " << seen[i].syncsDone << " done";
        EXPECT_LE(stored, seen[i].level);
        // At most the stage in play, and the clear whose sync was still running, are lost.
        // (No level stored is a new player's level 1, as the game reads it.)
        EXPECT_GE(std::max(stored, 1), seen[i].level - 1) << "level " << seen[i].level << " in play";
        inFlight += stored < seen[i].level ? 1 : 0;
    }
    std::printf("[ figures  ] %s: %d stages, %ld store writes, %ld syncs (%.1f a stage), %zu cuts, %d "
                "of them inside a sync's few milliseconds\n",
                c.name, c.stages, writes, syncs, static_cast<double>(syncs) / c.stages, seen.size(),
                inFlight);
}

INSTANTIATE_TEST_SUITE_P(Sessions, PowerCutTest,
                         ::testing::Values(SessionCase{"FreshInstall", 0, 6},
                                           SessionCase{"ReturningPlayer", 6, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace app
