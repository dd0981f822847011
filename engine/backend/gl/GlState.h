#pragma once
// GlState — the GL switches the world renderer uses, remembered so a switch that is already in
// place costs no call, and counted into RenderStats when it does change. Forget() after other
// code has touched GL (the interface pass), so the next switch is made for real.
#include <GLES3/gl3.h>

#include "engine/backend/gl/RenderStats.h"

namespace engine {

class GlState {
public:
    explicit GlState(RenderStats& stats) : m_stats(stats) {}

    void Forget();
    void UseProgram(GLuint program);
    // Binds `texture` to `unit` (0 or 1) and leaves that unit active, so an upload can follow.
    void BindTexture(GLenum unit, GLuint texture);
    void BindVertexArray(GLuint vao);
    void Blend(bool on);
    void DepthTest(bool on);
    void DepthWrite(bool on);
    void ColourWrite(bool on);
    void Cull(bool on);
    void FrontFace(GLenum mode);
    void Stencil(bool on);
    void PolygonOffset(bool on);

private:
    enum Known : int { kUnknown = -1 };
    bool Change(int& slot, int value);

    RenderStats& m_stats;
    int m_program = kUnknown;
    int m_texture[2] = {kUnknown, kUnknown};
    int m_activeUnit = kUnknown;
    int m_vao = kUnknown;
    int m_blend = kUnknown, m_depthTest = kUnknown, m_depthWrite = kUnknown, m_colourWrite = kUnknown;
    int m_cull = kUnknown, m_frontFace = kUnknown, m_stencil = kUnknown, m_offset = kUnknown;
};

} // namespace engine
