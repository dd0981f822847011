/*
 * Fills one process-wide table with a slot per AudioClipType value, then answers lookups with the
 * type as the index. LoadRoutine sizes and fills the table, waits a frame and reports;
 * GetAudioClip only reads it. SoundManager::Reset empties the same table, so loading has to come
 * after that call or lookups give null.
 */
#include "game/sound/AudioClipBox.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <string>

namespace game {
namespace {

// The clips sit in their own resource folder, each under its entry's name.
constexpr const char* kClipFolder = "Audio/";

} // namespace

std::vector<engine::AudioClipPtr>& AudioClipBox::Table() {
    static std::vector<engine::AudioClipPtr> table;
    return table;
}

int& AudioClipBox::LastIndex() {
    static int lastIndex = 0;
    return lastIndex;
}

void AudioClipBox::LoadAudioClips(LoadCallback callback) {
    StartRoutine("LoadAudioClips", LoadRoutine(std::move(callback)));
}

engine::Routine AudioClipBox::LoadRoutine(LoadCallback callback) {
    const int count = static_cast<int>(AudioClipType::Count);
    LastIndex() = count;
    // Clearing first means a reload starts with null in all ten slots, so a path that fails to
    // resolve can't keep an older clip.
    Table().clear();
    Table().resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto type = static_cast<AudioClipType>(i);
        const std::string path = std::string(kClipFolder) + std::string(AudioClipTypeName(type));
        if (!engine::Resources::Resolve(path)) {
            // The markers normally have no file; a real clip missing is worth a line.
            if (type != AudioClipType::BGM_Start && type != AudioClipType::SFX_Start) {
                engine::Log::Warning("audio clip \"" + path + "\" is missing");
            }
            continue;
        }
        Table()[static_cast<std::size_t>(i)] = engine::AudioClip::Load(path);
    }
    co_await engine::NextFrame{};
    if (callback) {
        callback(true, 1.0f);
    }
}

engine::AudioClipPtr AudioClipBox::GetAudioClip(AudioClipType type) {
    const int i = static_cast<int>(type);
    const auto& table = Table();
    // Catches Count (10) on a full table and any type on an emptied one, whose size is 0.
    if (i < 0 || i >= static_cast<int>(table.size())) {
        return nullptr;
    }
    return table[static_cast<std::size_t>(i)];
}

void AudioClipBox::ResetSceneAudioClips() {
    // LastIndex keeps its value, so it still reads 10 after a load and a reset.
    Table().clear();
}

int AudioClipBox::DefaultAudioClipsLastIndex() {
    return LastIndex();
}

} // namespace game
