#pragma once
// Str(...) — joins values into a string with stream formatting (no <format> on g++ 12).
#include <sstream>
#include <string>

namespace engine {

template <typename... Args> std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

} // namespace engine
