#pragma once
// CommandLine — the flags of the petpen executable, parsed into Options.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool languages = false; // --languages: print the codes --lang takes and exit
    bool headless = false;
    int frames = -1; // -1: run until quit (headless: until the game quits or forever)
    float dt = 1.0f / 60.0f;
    std::optional<unsigned long long> seed;
    std::string dataDir; // empty: the default data folder
    std::string now;     // ISO local time for the injected clock; empty: the system clock
    std::string lang;    // a sheet code of the language table (en, ko, ...), overrides the device language
    bool autoplay = false;
    int stages = 1;
    std::string bot = "clear"; // clear|timeout-continue|hint
    std::string ads;           // fill|nofill|fail-load|fail-play|close-early
    std::string analyticsUrl;  // the events' collector (ClickHouse HTTP); empty: the packaged setting
    int windowWidth = 450;
    int windowHeight = 800;
    bool fullscreen = false;
    std::string screenshot; // PNG path
    struct Tap {
        int frame = 0;
        float x = 0, y = 0; // fractions of the window, origin bottom-left
    };
    std::vector<Tap> taps; // --tap X,Y@FRAME (window runs)
    struct Drag {
        Tap from; // pressed in from.frame
        Tap to;   // released here, a few frames later
    };
    std::vector<Drag> drags; // --drag X,Y:X2,Y2@FRAME (window runs)
    bool benchRender = false;
    std::string layoutReport;             // with --screenshot: the boxes of the last frame, as JSON
    std::string tour;                     // folder: shots and reports of the screens the layout test checks
    std::vector<std::string> tourScreens; // empty: every screen of the tour
    int pets = 100;
    bool instancing = true;     // --no-instancing: every model its own draw call (to compare)
    bool levelsOfDetail = true; // --no-lod: every model drawn in full however small (to compare)
    bool splitFrames = true;    // --whole-frames: a software rasterizer gets each frame whole (to compare)
    int multisamples =
        -1;             // --msaa N: samples a window pixel (0: none; -1: 4 on a GPU, none on a software one)
    bool debug = false; // --debug: the app's debug mode
    std::string exportSave; // --export-save FILE: write the profile's transfer code there and exit
    std::string importSave; // --import-save FILE: replace the profile by the code in FILE and exit
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: print it with the usage and exit 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

} // namespace app
