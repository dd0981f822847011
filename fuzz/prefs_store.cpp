// The preference store opened from an arbitrary file, then read and written as the game does.
#include "engine/prefs/SqlitePrefsStore.h"
#include "fuzz/FuzzQuiet.h"
#include "fuzz/FuzzTempFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const fuzz::TempFile file("prefs.sqlite3", data, size);
    {
        engine::SqlitePrefsStore store(file.path());
        (void)store.GetInt("level");
        (void)store.GetString("petids");
        (void)store.GetFloat("bgm");
        store.SetInt("level", 2);
        store.SetString("petids", "1,2,3");
    }
    return 0;
}
