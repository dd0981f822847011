// petpen-ui-sheet [--screenshot FILE.png] [--window WxH] [--frames N] | --languages
// Opens the interface sheet in a window; with --screenshot saves a frame, prints the screen
// rectangles of its texts as JSON and exits (3 when no window can be opened). --languages prints
// the game's language codes, one a line: the sheet shows a text in each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/core/World.h"
#include "game/data/LanguageTable.h"
#include "tools/ui-sheet/UiSheet.h"

int main(int argc, char** argv) {
    engine::DesktopBackend::Settings settings;
    settings.title = "PetPen UI sheet";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--languages") {
            for (const std::string& code : game::LanguageTable::Shipped().SheetCodes()) {
                std::printf("%s\n", code.c_str());
            }
            return 0;
        }
        if (arg == "--screenshot" && hasValue) {
            settings.screenshotPath = argv[++i];
            if (settings.frames < 0) {
                settings.frames = 2;
            }
        } else if (arg == "--frames" && hasValue) {
            settings.frames = std::atoi(argv[++i]);
        } else if (arg == "--window" && hasValue &&
                   std::sscanf(argv[++i], "%dx%d", &settings.width, &settings.height) == 2 &&
                   settings.width > 0 && settings.height > 0) {
        } else {
            std::fprintf(stderr,
                         "usage: petpen-ui-sheet [--screenshot FILE.png] [--window WxH] [--frames N] | "
                         "--languages\n");
            return 2;
        }
    }
    engine::DesktopBackend backend(settings);
    if (!backend.Open()) {
        std::fprintf(stderr, "petpen-ui-sheet: cannot open a window (%s)\n", backend.error().c_str());
        return 3;
    }
    uisheet::UiSheet sheet;
    sheet.Build();
    const int rc = backend.Run();
    std::printf("%s\n", sheet.TextRectsJson().c_str());
    engine::World::Reset();
    return rc;
}
