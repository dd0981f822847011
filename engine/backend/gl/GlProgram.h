#pragma once
// GlProgram — one compiled and linked GLSL ES 3.00 shader program with cached uniform locations.
#include <map>
#include <string>

#include <GLES3/gl3.h>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false and `error` holds the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(m_program); }
    // -1 for a uniform the program does not have (the driver removed it, or a typo).
    GLint Uniform(const char* name);
    GLuint id() const { return m_program; }

private:
    GLuint m_program = 0;
    std::map<std::string, GLint> m_uniforms;
};

} // namespace engine
