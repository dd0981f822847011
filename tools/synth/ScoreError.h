#pragma once

#include <stdexcept>
#include <string>

namespace synth {

// A problem in a score file, tied to the line it was found on (0 = the file as a whole).
class ScoreError : public std::runtime_error {
public:
    ScoreError(int line, const std::string& message)
        : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
          m_line(line) {}

    int Line() const { return m_line; }

private:
    int m_line;
};

} // namespace synth
