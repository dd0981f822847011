// petpen — the game's executable: a window by default, --headless for runs without one.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"
#include "game/data/LanguageTable.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    // A parse error ends the run with status 2 before any option is acted on, and its usage text
    // goes to stderr; help that was asked for goes to stdout with status 0.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "petpen: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    // When several of these are given, help wins over languages, and languages over version.
    if (o.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (o.languages) {
        for (const std::string& code : game::LanguageTable::Shipped().SheetCodes()) {
            std::printf("%s\n", code.c_str());
        }
        return 0;
    }
    if (o.version) {
        std::printf("petpen %s\n", app::VersionString());
        return 0;
    }
    return app::Run(o);
}
