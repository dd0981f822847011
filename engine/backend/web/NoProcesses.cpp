// A page cannot start programs. emscripten's C library declares posix_spawnp without defining
// it; the code that calls it (xdg-open, notify-send) already handles a failure, and the web
// build routes URLs and notifications through the browser instead, so here it fails as a system
// without processes would.
#include <cerrno>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
