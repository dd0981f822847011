#pragma once
// RenderStats — what one frame cost the GPU driver: draw calls, triangles submitted (hidden
// parts of a merged model included) and state changes (program, texture, vertex array, blend,
// depth, cull, stencil and scissor switches that were not already in place).
#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int stateChanges = 0;

    void Draw(std::int64_t trianglesDrawn) {
        ++drawCalls;
        triangles += trianglesDrawn;
    }
};

} // namespace engine
