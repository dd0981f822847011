/*
 * Maps scene names to builders and runs them, either through the World at the end of the frame or
 * at once. Both paths set the active name and raise the load count before the builder runs, so it
 * already sees its own scene as active.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::string active;
    int loads = 0;
    int nextId = 2; // 1 is the scene before any load, 0 the objects that survive loads
};

SceneState& State() {
    static SceneState state;
    return state;
}

} // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return State().builders.count(name) != 0;
}

bool SceneManager::LoadScene(const std::string& name) {
    SceneState& s = State();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Error("SceneManager >>> no scene named '" + name + "'");
        return false;
    }
    // Copied into the callback, so registering the name again doesn't alter a load already queued.
    Builder builder = it->second;
    // Until this callback runs, ActiveSceneName and LoadCount still describe the old scene. The id
    // is taken now, so each request gets its own.
    World::Get().LoadSceneAtEndOfFrame(
        [name, builder] {
            SceneState& st = State();
            st.active = name;
            ++st.loads;
            builder();
        },
        s.nextId++);
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    SceneState& s = State();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Error("SceneManager >>> no scene named '" + name + "'");
        return false;
    }
    s.active = name;
    ++s.loads;
    World::BuildScope scope;
    it->second();
    return true;
}

const std::string& SceneManager::ActiveSceneName() {
    return State().active;
}

int SceneManager::LoadCount() {
    return State().loads;
}

// Builders stay registered, and nextId keeps counting so ids aren't reused.
void SceneManager::Reset() {
    SceneState& s = State();
    s.active.clear();
    s.loads = 0;
}

} // namespace engine
