#pragma once
// PETPEN_ASSERT(condition, what) — a check of the engine's contracts in debug builds (the debug and
// asan presets): when it fails, the message names what was misused and where, then the program
// stops, so the debugger lands on the misuse itself. Release builds (NDEBUG: the default preset)
// compile it away and keep their lenient behaviour.
#include <cstdio>
#include <cstdlib>

namespace engine {

[[noreturn]] inline void AssertFailed(const char* condition, const char* what, const char* function,
                                      const char* file, int line) {
    std::fprintf(stderr, "%s:%d: %s\n  in %s\n  (%s does not hold)\n", file, line, what, function, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine

#ifdef NDEBUG
#define PETPEN_ASSERT(condition, what) ((void)0)
#else
#define PETPEN_ASSERT(condition, what)                                                                       \
    ((condition) ? (void)0                                                                                   \
                 : ::engine::AssertFailed(#condition, what, __PRETTY_FUNCTION__, __FILE__, __LINE__))
#endif
