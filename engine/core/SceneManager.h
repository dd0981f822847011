#pragma once
// SceneManager — scenes are builder functions registered by name; LoadScene replaces the
// current scene at the end of the frame, keeping objects marked DontDestroyOnLoad.
#include <functional>
#include <string>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Unknown names log an error and change nothing.
    static bool LoadScene(const std::string& name);
    // Builds a scene now, without waiting for the end of a frame (the first scene of a run).
    static bool LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    // How many scene loads have been applied; tests use it.
    static int LoadCount();
    static void Reset();
};

} // namespace engine
