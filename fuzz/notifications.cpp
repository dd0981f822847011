// The notification schedule file, read back as the game reads it at start.
#include "engine/platform/DateTime.h"
#include "fuzz/FuzzQuiet.h"
#include "fuzz/FuzzTempFile.h"
#include "game/services/LocalNotificationPlatform.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const fuzz::TempFile file("notifications.tsv", data, size);
    game::LocalNotificationPlatform platform(file.path());
    (void)platform.DeliverDue(engine::DateTime::FromParts(2030, 1, 1));
    return 0;
}
