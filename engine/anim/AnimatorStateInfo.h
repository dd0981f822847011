#pragma once
// AnimatorStateInfo — what an animator layer is playing right now.
#include <string>

namespace engine {

struct AnimatorStateInfo {
    std::string name;            // empty when the layer plays nothing
    float normalizedTime = 0.0f; // 0 at the start, 1 at the end; keeps growing (loops count up, a
                                 // finished non-looping state stays at 1 or more)
    float length = 0.0f;         // clip length in seconds at speed 1
    float speed = 1.0f;          // state speed × animator speed
    bool loop = false;

    bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

} // namespace engine
