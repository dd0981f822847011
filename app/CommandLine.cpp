/*
 * Turns the program's arguments into an Options value or one error message, and holds the help
 * text. ParseCommandLine walks the arguments once from left to right, matches each against the
 * known flags and passes values to the small parsers in the anonymous namespace, which only answer
 * yes or no. The error sentences are put together in ParseCommandLine, where the flag and the
 * refused text are both at hand. Nothing is printed here and the process is not ended: the caller
 * has to look at the error before it uses the options, since they may be half filled by then.
 */
#include "app/CommandLine.h"

#include "game/data/LanguageTable.h"
#include "game/services/AnalyticsSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

// Accepts text only if all of it is one decimal number within lo and hi, both included. from_chars
// stops at the first character it cannot use, so "12a" leaves ptr before the end and is refused,
// as are empty text, a leading space or plus sign, and a number too big for long long. out is
// written only on success.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

// stof throws on text without a number, such as an empty string, and on values out of float's
// range; the catch turns both into a plain false.
bool ParseFloat(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        float v = std::stof(text, &used);
        // stof is content with a numeric start, so the used count is compared with the length:
        // "0.5s" uses 3 of 4 characters and fails. It also reads "inf" and "nan", which the finite
        // check refuses.
        if (used != text.size() || !std::isfinite(v)) {
            return false;
        }
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// "0.5,0.35@300": a tap at half the width and 35 % of the height from the bottom, in frame 300.
bool ParseTap(const std::string& text, Options::Tap& tap) {
    // For "0.5,0.35@300" comma is 3 and at is 8, so y is the 4 characters from position 4 and the
    // frame starts at position 9. The test for at < comma has to come before the substr calls,
    // because at - comma - 1 is unsigned and would wrap round.
    const auto comma = text.find(',');
    const auto at = text.find('@');
    long long frame = 0;
    if (comma == std::string::npos || at == std::string::npos || at < comma ||
        !ParseFloat(text.substr(0, comma), tap.x) ||
        !ParseFloat(text.substr(comma + 1, at - comma - 1), tap.y) ||
        !ParseInt(text.substr(at + 1), 1, 100000000, frame)) {
        return false;
    }
    // The upper bound of 100000000 given to ParseInt keeps this cast within int; the lower bound
    // of 1 refuses frame 0.
    tap.frame = static_cast<int>(frame);
    // Both edges count as inside the window. A false result can leave tap partly or wholly filled,
    // so callers must drop it then.
    return tap.x >= 0.0f && tap.x <= 1.0f && tap.y >= 0.0f && tap.y <= 1.0f;
}

// Splits at the first 'x': "450x800" gives 450 and 800. Each side must be a whole number from 64
// to 16384, and w and h are set together only after both sides pass, so a bad size leaves the old
// pair in place.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), 64, 16384, a) ||
        !ParseInt(text.substr(x + 1), 64, 16384, b)) {
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The comparison is exact and case-sensitive, since == between a std::string and a C string
// compares the characters: "Menu" does not match "menu".
bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
        if (v == a) {
            return true;
        }
    }
    return false;
}

// The sheet codes of the game's languages, joined by separator.
std::string LanguageCodes(const std::string& separator) {
    std::string codes;
    for (const std::string& code : game::LanguageTable::Shipped().SheetCodes()) {
        // The separator goes in front of each code but the first, so codes "en" and "ko" with ", "
        // give "en, ko" without a trailing separator.
        codes += (codes.empty() ? "" : separator) + code;
    }
    return codes;
}

} // namespace

// The text is written by hand and nothing ties it to ParseCommandLine or to the defaults in
// Options. A new flag or a changed default, such as the 450x800 window, has to be entered here as
// well.
std::string Usage() {
    return "usage: petpen [options]\n"
           "  (no options)            open the game in a window\n"
           "  --headless              run without a window\n"
           "  --frames N              stop after N frames\n"
           "  --dt S                  seconds per headless frame (default 0.016667)\n"
           "  --seed N                seed of the random source\n"
           "  --data-dir DIR          where progress is kept (default $XDG_DATA_HOME/petpen)\n"
           "  --now YYYY-MM-DDTHH:MM:SS  pretend the local clock starts at this time\n"
           "  --lang CODE             interface language, a code of --languages (kept, as if picked)\n"
           "  --autoplay              let the bot play (runs headless)\n"
           "  --stages K              stages the bot plays (default 1)\n"
           "  --bot clear|timeout-continue|hint   how the bot plays\n"
           "  --ads fill|nofill|fail-load|fail-play|close-early   outcome of rewarded videos\n"
           "  --analytics-url URL     send the events to this ClickHouse HTTP interface\n"
           "  --window WxH            window size in pixels (default 450x800)\n"
           "  --fullscreen            fill the screen\n"
           "  --screenshot FILE.png   render --frames N frames, save the last one, exit\n"
           "  --tap X,Y@F             tap at fractions X,Y of the window (from bottom-left) in frame F\n"
           "  --drag X,Y:X2,Y2@F      press at X,Y in frame F, move to X2,Y2 over 12 frames, let go\n"
           "  --bench-render          print frame-time figures (with --pets N --frames F)\n"
           "  --pets N                pets in the --bench-render pen\n"
           "  --layout-report FILE.json  with --screenshot: the boxes of the last frame\n"
           "  --tour DIR              shots and boxes of menu, popups, a stage and its clear, in DIR\n"
           "  --tour-screens A,B,...  the screens of --tour (menu ... clear; or tutorial alone)\n"
           "  --no-instancing         draw every model on its own (to compare frame costs)\n"
           "  --no-lod                draw models in full however small on screen (to compare)\n"
           "  --whole-frames          hand a software rasterizer whole frames, not parts (to compare)\n"
           "  --msaa N                samples a window pixel, 0 for none (default 4 on a GPU,\n"
           "                          none on a software rasterizer)\n"
           "  --debug                 debug mode: renderer counts, hierarchy button\n"
           "  --export-save FILE      write the progress as a transfer code to FILE, then exit\n"
           "  --import-save FILE      replace the progress by the code in FILE, then exit\n"
           "                          (exit 1 and nothing changed when the code is refused)\n"
           "  --languages             print the language codes, one a line\n"
           "  --version               print the version\n"
           "  --help                  print this help\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Stops at the first error, so r.error describes the leftmost bad argument and later ones are
    // not looked at. When a flag with a single value is repeated, the last one wins, while --tap
    // and --drag add to their lists.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the flag's value and moves i past it, so the loop does not
        // read it as a flag. It is taken whatever it looks like: "--data-dir --debug" names a
        // folder "--debug". The reference a still points at the flag afterwards, which the
        // messages below rely on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--languages") {
            o.languages = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--bench-render") {
            o.benchRender = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--layout-report") {
            if (!value(o.layoutReport)) {
                break;
            }
        } else if (a == "--tour") {
            if (!value(o.tour)) {
                break;
            }
            if (o.tour.empty()) {
                r.error = "--tour needs a folder";
                break;
            }
        } else if (a == "--tour-screens") {
            if (!value(v)) {
                break;
            }
            // A repeated --tour-screens replaces the earlier list instead of adding to it.
            o.tourScreens.clear();
            std::size_t start = 0;
            // For "menu,clear" the first pass takes 0 to 4 and sets start to 5; then find returns
            // npos, min turns it into 10, "clear" is taken and start becomes 11, which ends the
            // loop. The <= matters for "menu,": start equals the size of 5, an empty name is
            // added, and the check below refuses it.
            while (start <= v.size()) {
                const std::size_t comma = std::min(v.find(',', start), v.size());
                o.tourScreens.push_back(v.substr(start, comma - start));
                start = comma + 1;
            }
            bool known = true;
            for (const std::string& screen : o.tourScreens) {
                known = known && OneOf(screen, {"menu", "newpet", "upgrade", "reset", "options", "move",
                                                "movecode", "movecompare", "collection", "stage", "fail",
                                                "failtoast", "clear", "tutorial"});
            }
            if (!known) {
                r.error = "--tour-screens takes names from menu, newpet, upgrade, reset, options, move, "
                          "movecode, movecompare, collection, stage, "
                          "fail, failtoast, clear, tutorial, not '" +
                          v + "'";
                break;
            }
        } else if (a == "--export-save" || a == "--import-save") {
            // Both flags share this branch; the reference picks the field to fill.
            std::string& file = a == "--export-save" ? o.exportSave : o.importSave;
            if (!value(file)) {
                break;
            }
            // An empty name must be refused here, because the check after the loop takes a
            // non-empty field to mean that the flag was given.
            if (file.empty()) {
                r.error = a + " needs a file";
                break;
            }
        } else if (a == "--no-instancing") {
            o.instancing = false;
        } else if (a == "--no-lod") {
            o.levelsOfDetail = false;
        } else if (a == "--whole-frames") {
            o.splitFrames = false;
        } else if (a == "--msaa") {
            if (!value(v)) {
                break;
            }
            // With 0 as the lower bound, the -1 that Options uses for "not chosen" cannot be
            // typed; 0 itself asks for no multisampling.
            if (!ParseInt(v, 0, 16, n)) {
                r.error = "--msaa takes a number of samples from 0 to 16, not '" + v + "'";
                break;
            }
            o.multisamples = static_cast<int>(n);
        } else if (a == "--frames") {
            if (!value(v)) {
                break;
            }
            if (!ParseInt(v, 0, 100000000, n)) {
                r.error = "--frames takes a whole number of frames, not '" + v + "'";
                break;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            if (!value(v)) {
                break;
            }
            // Zero is refused and exactly 1 is accepted. ParseFloat writes straight into o.dt
            // before the range is tested, so after this error the field can hold the refused
            // value.
            if (!ParseFloat(v, o.dt) || o.dt <= 0.0f || o.dt > 1.0f) {
                r.error = "--dt takes seconds between 0 and 1, not '" + v + "'";
                break;
            }
        } else if (a == "--seed") {
            if (!value(v)) {
                break;
            }
            if (!ParseInt(v, 0, 0x7fffffffffffffffLL, n)) {
                r.error = "--seed takes a non-negative whole number, not '" + v + "'";
                break;
            }
            // Assigning makes the optional hold a value, so --seed 0 stays distinct from no
            // --seed. The bound above is the largest long long, which keeps the conversion to
            // unsigned exact.
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) {
                break;
            }
            // An empty dataDir stands for the default folder, so an explicit empty value would
            // otherwise pass as if the flag were absent.
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder";
                break;
            }
        } else if (a == "--now") {
            if (!value(o.now)) {
                break;
            }
        } else if (a == "--lang") {
            if (!value(o.lang)) {
                break;
            }
            // The accepted codes come from the shipped language table, and so does the list in the
            // message, so a language added to the table needs no change here.
            if (game::LanguageTable::Shipped().FindSheetCode(o.lang) == nullptr) {
                r.error = "--lang takes " + LanguageCodes(", ") + ", not '" + o.lang + "'";
                break;
            }
        } else if (a == "--stages") {
            if (!value(v)) {
                break;
            }
            if (!ParseInt(v, 1, 10000, n)) {
                r.error = "--stages takes a number from 1, not '" + v + "'";
                break;
            }
            o.stages = static_cast<int>(n);
        } else if (a == "--bot") {
            if (!value(o.bot)) {
                break;
            }
            if (!OneOf(o.bot, {"clear", "timeout-continue", "hint"})) {
                r.error = "--bot takes clear, timeout-continue or hint, not '" + o.bot + "'";
                break;
            }
        } else if (a == "--analytics-url") {
            if (!value(o.analyticsUrl)) {
                break;
            }
            if (!game::AnalyticsSettings::IsAllowedUrl(o.analyticsUrl)) {
                r.error = "--analytics-url takes an https address (or http to this machine), not '" +
                          o.analyticsUrl + "'";
                break;
            }
        } else if (a == "--ads") {
            if (!value(o.ads)) {
                break;
            }
            if (!OneOf(o.ads, {"fill", "nofill", "fail-load", "fail-play", "close-early"})) {
                r.error =
                    "--ads takes fill, nofill, fail-load, fail-play or close-early, not '" + o.ads + "'";
                break;
            }
        } else if (a == "--window") {
            if (!value(v)) {
                break;
            }
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                r.error = "--window takes WIDTHxHEIGHT in pixels, not '" + v + "'";
                break;
            }
        } else if (a == "--tap") {
            if (!value(v)) {
                break;
            }
            Options::Tap tap;
            if (!ParseTap(v, tap)) {
                r.error = "--tap takes X,Y@FRAME with X and Y between 0 and 1, not '" + v + "'";
                break;
            }
            o.taps.push_back(tap);
        } else if (a == "--drag") {
            if (!value(v)) {
                break;
            }
            Options::Drag drag;
            // The frame is written once but ParseTap wants it on each point, so it is glued to the
            // first. "0.2,0.3:0.8,0.3@60" has its colon at 7 and its @ at 15, which makes
            // "0.2,0.3@60" and "0.8,0.3@60". Both ends therefore carry frame 60, the frame of the
            // press; the later release is not worked out here.
            const std::size_t colon = v.find(':');
            const std::size_t at = v.rfind('@');
            if (colon == std::string::npos || at == std::string::npos || at < colon ||
                !ParseTap(v.substr(0, colon) + v.substr(at), drag.from) ||
                !ParseTap(v.substr(colon + 1), drag.to)) {
                r.error =
                    "--drag takes X,Y:X2,Y2@FRAME with every coordinate between 0 and 1, not '" + v + "'";
                break;
            }
            o.drags.push_back(drag);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) {
                break;
            }
        } else if (a == "--pets") {
            if (!value(v)) {
                break;
            }
            if (!ParseInt(v, 0, 100000, n)) {
                r.error = "--pets takes a whole number, not '" + v + "'";
                break;
            }
            o.pets = static_cast<int>(n);
        } else {
            r.error = "unknown option '" + a + "'";
            break;
        }
    }
    // Done after the loop so that the order of the two flags does not matter, and only when there
    // is no error yet, so that the first message is kept.
    if (r.error.empty() && !o.exportSave.empty() && !o.importSave.empty()) {
        r.error = "--export-save and --import-save cannot be used together";
    }
    return r;
}

} // namespace app
