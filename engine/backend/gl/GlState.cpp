/*
 * Puts a remembered copy of GL state in front of the driver. A setter hands its wanted value to
 * Change, and the GL call follows only when the slot held something else, so the copy and the
 * context must move together. Switches made around this class leave the copy stale until Forget is
 * called.
 */
#include "engine/backend/gl/GlState.h"

namespace engine {
namespace {

void Toggle(GLenum cap, bool on) {
    if (on) {
        glEnable(cap);
    } else {
        glDisable(cap);
    }
}

} // namespace

// The unknown value -1 equals neither the 0 and 1 of the switches nor a normal object name, so the
// next request for each slot reaches GL and is counted again.
void GlState::Forget() {
    m_program = m_activeUnit = m_vao = kUnknown;
    m_texture[0] = m_texture[1] = kUnknown;
    m_blend = m_depthTest = m_depthWrite = m_colourWrite = kUnknown;
    m_cull = m_frontFace = m_stencil = m_offset = kUnknown;
}

// Records the value before the caller has acted, so a caller that gets true must make the matching
// GL call.
bool GlState::Change(int& slot, int value) {
    if (slot == value) {
        return false;
    }
    slot = value;
    ++m_stats.stateChanges;
    return true;
}

void GlState::UseProgram(GLuint program) {
    if (Change(m_program, static_cast<int>(program))) {
        glUseProgram(program);
    }
}

void GlState::BindTexture(GLenum unit, GLuint texture) {
    const int u = unit == 0 ? 0 : 1;
    // The unit is made active even when the texture is already bound: uploads that follow go to it.
    if (m_activeUnit != u) {
        // Set without Change, so a switch of unit alone is not counted. It has to come before the
        // bind, which applies to the active unit.
        m_activeUnit = u;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
    }
    if (Change(m_texture[u], static_cast<int>(texture))) {
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void GlState::BindVertexArray(GLuint vao) {
    if (Change(m_vao, static_cast<int>(vao))) {
        glBindVertexArray(vao);
    }
}

void GlState::Blend(bool on) {
    if (Change(m_blend, on ? 1 : 0)) {
        Toggle(GL_BLEND, on);
    }
}

void GlState::DepthTest(bool on) {
    if (Change(m_depthTest, on ? 1 : 0)) {
        Toggle(GL_DEPTH_TEST, on);
    }
}

void GlState::DepthWrite(bool on) {
    if (Change(m_depthWrite, on ? 1 : 0)) {
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
}

void GlState::ColourWrite(bool on) {
    if (Change(m_colourWrite, on ? 1 : 0)) {
        const GLboolean b = on ? GL_TRUE : GL_FALSE;
        glColorMask(b, b, b, b);
    }
}

void GlState::Cull(bool on) {
    if (Change(m_cull, on ? 1 : 0)) {
        Toggle(GL_CULL_FACE, on);
    }
}

void GlState::FrontFace(GLenum mode) {
    if (Change(m_frontFace, static_cast<int>(mode))) {
        glFrontFace(mode);
    }
}

void GlState::Stencil(bool on) {
    if (Change(m_stencil, on ? 1 : 0)) {
        Toggle(GL_STENCIL_TEST, on);
    }
}

void GlState::PolygonOffset(bool on) {
    if (Change(m_offset, on ? 1 : 0)) {
        Toggle(GL_POLYGON_OFFSET_FILL, on);
    }
}

} // namespace engine
