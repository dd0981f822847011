/*
 * Steps the world frame by frame and checks which component callbacks run, in what order, and when
 * objects really go away. `Recorder` components append "label:call" entries to the fixture's
 * `calls`, and the tests compare the whole list, so a missing, extra or misplaced call fails. The
 * world and the scene manager are global, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Records every lifecycle call with its owner's label.
class Recorder : public Component {
public:
    Recorder(Calls* calls, std::string label) : m_calls(calls), m_label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) { m_calls->push_back(m_label + ":" + what); }
    // Not owned. It must outlive the component, whose OnDisable and OnDestroy calls are written
    // here too.
    Calls* m_calls;
    std::string m_label;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        SceneManager::Reset();
    }
    void TearDown() override {
        World::Reset();
        SceneManager::Reset();
    }
    // A fixed step makes times easy to work out: 30 frames are half a second.
    void Frame() { World::Get().Step(1.0f / 60.0f); }
    Calls calls;
};

TEST_F(LifecycleTest, CallsComeInEngineOrderAcrossFramesAndDestruction) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>(&calls, "a");
    EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable"})) << "creation runs Awake and OnEnable at once";
    Frame();
    Frame();
    // `Destroy` only marks the object. The next frame still gives it Update and LateUpdate, then
    // OnDisable and OnDestroy, which is why three Update pairs are expected with just two frames
    // before this line.
    Destroy(go);
    EXPECT_TRUE(go->IsDestroying());
    Frame();
    EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                            "a:LateUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

// Spawns a recorded object and destroys itself in its first Update.
class Spawner : public Component {
public:
    explicit Spawner(Calls* calls) : m_calls(calls) {}
    void Update() override {
        if (!m_done) {
            m_done = true;
            GameObject::Create("Spawned")->AddComponent<Recorder>(m_calls, "s");
            // Deletion waits for the end of the frame, so the component is still alive while the
            // rest of its own Update runs.
            Destroy(&gameObject());
        }
    }

private:
    Calls* m_calls;
    bool m_done = false;
};

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrameAndDestroyedOnesGoAtFrameEnd) {
    // Held as a `Ref` because the object is deleted inside `Frame()`, and a raw pointer could not
    // tell that.
    Ref<GameObject> spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Spawner>(&calls);
    Frame();
    EXPECT_FALSE(spawner);
    // Awake and OnEnable ran inside `AddComponent`, in the middle of the spawner's Update. Start
    // waits for the next frame, where it comes just before the first Update.
    EXPECT_EQ(calls, (Calls{"s:Awake", "s:OnEnable"})) << "no Update in the frame it was made in";
    Frame();
    EXPECT_EQ(calls, (Calls{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    {
        // The held-back calls run when the scope ends, so the inner braces matter: the list is
        // empty inside them and filled right after.
        World::BuildScope scope;
        GameObject::Create("B")->AddComponent<Recorder>(&calls, "b");
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(calls, (Calls{"b:Awake", "b:OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<Recorder>(&calls, "c");
    Frame();
    // Drops the calls of creation and the first frame, Start among them.
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    Frame();
    parent->SetActive(true);
    Frame();
    // The frame spent inactive adds nothing, and Start does not come again after reactivation
    // because it already ran in the first frame.
    EXPECT_EQ(calls, (Calls{"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, RefTestsAbsentOnlyAfterTheObjectIsDeleted) {
    GameObject* go = GameObject::Create("Gone");
    Recorder* rec = go->AddComponent<Recorder>(&calls, "g");
    Ref<GameObject> object = go;
    Ref<Recorder> component = rec;
    Destroy(go);
    EXPECT_TRUE(object) << "still there until the end of the frame";
    Frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(object.Get(), nullptr);
    // A new object in the freed slot must not revive the old handle.
    Ref<GameObject> fresh = GameObject::Create("New");
    EXPECT_FALSE(object);
    EXPECT_TRUE(fresh);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> go = GameObject::Create("Later");
    Destroy(go.Get(), 0.5f);
    // 29 frames make about 0.483 s, short of the 0.5 s delay. The thirtieth reaches 0.5 only up to
    // float rounding, so one spare frame runs before the final check.
    for (int i = 0; i < 29; ++i) {
        Frame();
    }
    EXPECT_TRUE(go);
    Frame();
    Frame();
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    SceneManager::Register("Game", [] { GameObject::Create("FromGame"); });
    Ref<GameObject> kept = GameObject::Create("Kept");
    Ref<GameObject> dropped = GameObject::Create("Dropped");
    DontDestroyOnLoad(kept.Get());
    // For a registered name `LoadScene` returns true at once, but the swap comes in the next
    // `Frame()`: unmarked objects are deleted and the registered function builds the new ones. An
    // unknown name returns false.
    ASSERT_TRUE(SceneManager::LoadScene("Game"));
    EXPECT_TRUE(dropped) << "the load waits for the end of the frame";
    Frame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_NE(World::Get().Find("FromGame"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
    GameObject::Create("P")->AddComponent<Recorder>(&calls, "p");
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Recorder>(&calls, "off");
    off->SetActive(false);
    // Clears the creation calls and the OnDisable caused by switching `off` inactive, leaving only
    // the pause calls to compare.
    calls.clear();
    World::Get().SetApplicationPaused(true);
    World::Get().SetApplicationPaused(false);
    EXPECT_EQ(calls, (Calls{"p:Pause", "p:Resume"}));
}

TEST_F(LifecycleTest, TimeScaleScalesDeltaButNotUnscaledTime) {
    Time::SetTimeScale(0.0f);
    Frame();
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Time::time(), 0.0);
    Time::SetTimeScale(2.0f);
    Frame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 2.0f / 60.0f);
    // Both frames count, even the one in which scaled time stood still.
    EXPECT_EQ(Time::frameCount(), 2);
}

} // namespace
} // namespace engine
