/*
 * Supplies the version text set at build time, or "0.0.0" when the build defines none.
 */
#include "game/core/ProgramVersion.h"

#ifndef PETPEN_VERSION
#define PETPEN_VERSION "0.0.0"
#endif

namespace game {

std::string_view ProgramVersion() {
    return PETPEN_VERSION;
}

} // namespace game
