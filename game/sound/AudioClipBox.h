#pragma once
// AudioClipBox — the clip table: loaded once at start-up by the logo scene's box (a routine on
// the box's own object) and handed out by identifier to every caller. The table is shared by
// all boxes, as callers reach it without a reference to one.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/sound/AudioClipType.h"

#include <functional>
#include <vector>

namespace game {

class AudioClipBox : public engine::Component {
public:
    // (success, progress 0..1); called once, with (true, 1.0), the frame after every clip loaded.
    using LoadCallback = std::function<void(bool success, float progress)>;

    // Starts loading "Audio/<name>" for every entry, on this box's object. A missing or broken
    // resource leaves its entry empty.
    void LoadAudioClips(LoadCallback callback);

    // The loaded clip, or nothing when the table is not loaded or the id is outside it.
    static engine::AudioClipPtr GetAudioClip(AudioClipType type);
    // Drops the table.
    static void ResetSceneAudioClips();
    // Number of entries the last load made (0 before any).
    static int DefaultAudioClipsLastIndex();

private:
    engine::Routine LoadRoutine(LoadCallback callback);

    static std::vector<engine::AudioClipPtr>& Table();
    static int& LastIndex();
};

} // namespace game
