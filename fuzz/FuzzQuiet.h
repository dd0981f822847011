#pragma once
// Keeps the fuzz targets' warnings off the console: the readers log every fault they refuse, and
// printing thousands of lines a second would be most of the run.
#include "engine/core/Log.h"

namespace fuzz {

inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)once;
}

} // namespace fuzz
