/*
 * Turns a pair of GLSL sources into a linked program and hands out its uniform locations. Build
 * runs each source through Compile and links only when both succeed; on failure the driver's log
 * goes to the caller's string. Uniform asks the linked program, so it is of use only after a
 * successful Build.
 */
#include "engine/backend/gl/GlProgram.h"

#include <vector>

namespace engine {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator; at least one zero byte is kept, so log.data() is
    // a valid string even with no log.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) {
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // A shader attached to a program lives on until the program lets it go, so both can be deleted
    // before the link result is known.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(m_program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(m_program);
        // Back to 0, so the destructor does not delete the name again.
        m_program = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) {
        return it->second;
    }
    GLint location = glGetUniformLocation(m_program, name);
    // A location of -1 is cached too.
    m_uniforms.emplace(name, location);
    return location;
}

} // namespace engine
