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
    RenderStats& operator+=(const RenderStats& o) {
        drawCalls += o.drawCalls;
        triangles += o.triangles;
        stateChanges += o.stateChanges;
        return *this;
    }
    // What was counted between an earlier reading and this one.
    RenderStats operator-(const RenderStats& earlier) const {
        return {drawCalls - earlier.drawCalls, triangles - earlier.triangles,
                stateChanges - earlier.stateChanges};
    }
};

} // namespace engine
