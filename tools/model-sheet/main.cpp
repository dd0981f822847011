// model-sheet: renders every model under assets/Models into one labelled PNG.
//   model-sheet OUT.png [--assets DIR] [--columns N] [--cell PIXELS] [--only NAME,NAME...] [--yaw DEGREES]
// Without a display run it with SDL_VIDEODRIVER=offscreen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/resources/Resources.h"
#include "tools/model-sheet/ModelSheet.h"

namespace {

// Returns the exit code, so main can end with "return Usage()". 2 means a wrong command line, 1 a
// run that failed.
int Usage() {
    std::fputs("usage: model-sheet OUT.png [--assets DIR] [--columns N] [--cell PIXELS] [--only "
               "NAME,NAME...] [--yaw DEGREES]\n",
               stderr);
    return 2;
}

// Accepts whole numbers from 1 to 4096 and leaves out alone otherwise. "abc" fails because strtol
// consumes nothing, "12px" because text is left over, and a number too big for long because strtol
// then returns the largest long.
bool PositiveInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 4096) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    modelsheet::ModelSheet::Settings settings;
    // An option takes its value with ++i, even one that starts with a minus, such as --yaw -30. An
    // option at the end without its value matches no option branch and falls through to Usage.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            engine::Resources::SetRoot(argv[++i]);
        } else if (arg == "--columns" && hasValue) {
            if (!PositiveInt(argv[++i], settings.columns)) {
                return Usage();
            }
        } else if (arg == "--cell" && hasValue) {
            if (!PositiveInt(argv[++i], settings.cellSize)) {
                return Usage();
            }
        } else if (arg == "--yaw" && hasValue) {
            char* end = nullptr;
            settings.yaw = std::strtof(argv[++i], &end);
            // By now i already points at the value. strtof accepts "nan" and "inf", so isfinite
            // has to refuse them.
            if (end == argv[i] || *end != '\0' || !std::isfinite(settings.yaw)) {
                return Usage();
            }
        } else if (arg == "--only" && hasValue) {
            std::stringstream names(argv[++i]);
            // Names add up when --only is given more than once.
            for (std::string name; std::getline(names, name, ',');) {
                settings.only.push_back(name);
            }
        } else if (out.empty() && !arg.empty() && arg[0] != '-') {
            // A second bare argument ends in Usage, because out is no longer empty.
            out = arg;
        } else {
            return Usage();
        }
    }
    if (out.empty()) {
        return Usage();
    }

    // Made after the loop, since --assets must have set the root before Paths lists the folder.
    // The count is needed before the window opens because it decides the height.
    modelsheet::ModelSheet sheet(settings);
    const int count = static_cast<int>(sheet.Paths().size());
    if (count == 0) {
        std::fprintf(stderr, "model-sheet: no models in %s/%s\n", engine::Resources::Root().c_str(),
                     settings.folder.c_str());
        return 1;
    }
    engine::DesktopBackend::Settings window;
    window.width = sheet.Width();
    window.height = sheet.Height(count);
    window.vsync = false;
    window.title = "PetPen models";
    engine::DesktopBackend backend(window);
    if (!backend.Open()) {
        std::fprintf(stderr, "model-sheet: cannot open a window (%s)\n", backend.error().c_str());
        return 1;
    }
    for (const modelsheet::SheetEntry& e : sheet.Build()) {
        std::printf("%-10s %.2f x %.2f x %.2f  y %.2f..%.2f\n", e.name.c_str(), e.max.x - e.min.x,
                    e.max.y - e.min.y, e.max.z - e.min.z, e.min.y, e.max.y);
    }
    engine::World::Get().Step(1.0f / 60.0f);
    // The size is asked of the screen because a window system may grant another one than
    // requested. Rendering, reading back, labelling and writing must all use the same pair, or the
    // pixel rows would not line up.
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    backend.renderer().Render(width, height);
    std::vector<std::uint8_t> pixels = engine::Screenshot::ReadPixels(width, height);
    sheet.Label(pixels, width, height);
    const bool written = engine::Screenshot::WritePng(out, width, height, pixels);
    // Reset on both outcomes, and while backend, a local of main, still exists.
    engine::World::Reset();
    if (!written) {
        return 1;
    }
    std::printf("model-sheet: %d models, %d x %d pixels -> %s\n", count, width, height, out.c_str());
    return 0;
}
