/*
 * Draws the world's meshes, shadows and particles for each camera, and the models shown inside the
 * interface, with OpenGL ES 3. Both paths gather renderers into slots, a slot being one merged
 * model or one lone mesh; BuildDraws turns slots into draws and blocks of per-part data, and
 * SubmitDraws sorts, batches, uploads the part texture and issues them. GPU copies of meshes and
 * textures are made on first use and cached. Scratch vectors are shared between passes, so a pass
 * must be submitted before the next is built. Init must succeed first, and a current GL context is
 * needed throughout.
 */
#include "engine/backend/gl/GlRenderer.h"

#include "engine/resources/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnTexture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MergedModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// These match the layout(location) numbers in the shaders below. The particle shader reuses 0, 1
// and 3 for its own centre, corner with size, and colour.
constexpr GLuint kPos = 0, kNormal = 1, kUv = 2, kColor = 3, kPart = 4;
// Interface models share the depth buffer in slices, one per group, so a later group always
// lies in front without clearing; the buffer is cleared once every kDepthSlices groups.
constexpr int kDepthSlices = 64;
// The part texture: each part is kTexelsPerPart RGBA floats in a row of kPartsPerRow parts.
//   0-2 model matrix rows; 3 colour; 4 rim; 5 shading mode. The vertex shader reads 0-2 only
//   (each read is dear on a software rasteriser, and there are many vertices): a part a draw
//   leaves out has zero rows, which fold its triangles to a point that is never rasterised, and
//   the normal matrix comes from the rows. The fragment shader reads 3-5.
constexpr int kTexelsPerPart = 6;
// A row is 100 * 6 = 600 texels wide. Part 250 lies in row 2, starting at texel 50 * 6 = 300. The
// shader macro below has 100 and 6 written out, so a change here must be made there too.
constexpr int kPartsPerRow = 100;
constexpr int kFloatsPerPart = kTexelsPerPart * 4;
constexpr int kTintTexel = 3;

// Spliced into the lit and shadow shaders. texelFetch takes whole texel coordinates and no
// filtering, so a part's floats arrive exactly as they were written. The indices are highp because
// mediump integers may be too short for large part numbers.
#define PETPEN_PART_FETCH                                                                                    \
    "uniform highp sampler2D uParts;\n"                                                                      \
    "vec4 Part(highp int part, int k) {\n"                                                                   \
    "    return texelFetch(uParts, ivec2((part % 100) * 6 + k, part / 100), 0);\n"                           \
    "}\n"

// One source serves four programs through defines. PLAIN drops the texture, vertex colour and
// world position; FLAT reads a part's look once a corner and passes it on uninterpolated;
// VERTEX_LIT, used together with FLAT, also moves the lighting here. Outputs must match the inputs
// of kLitFs under the same defines. The part number is the draw's base, plus instance times
// stride, plus the vertex's own part; 0.5 is added before truncation so that the float attribute
// rounds to its integer.
const char* kLitVs = "#version 300 es\n"
                     "layout(location = 0) in vec3 aPos;\n"
                     "layout(location = 1) in vec3 aNormal;\n"
                     "layout(location = 2) in vec2 aUv;\n"
                     "layout(location = 3) in vec4 aColor;\n"
                     "layout(location = 4) in float aPart;\n" PETPEN_PART_FETCH R"(
uniform int uBase;
uniform int uStride;
uniform mat4 uViewProj;
#ifdef VERTEX_LIT
// Lit at the corners: exact for a flat mesh under an orthographic camera, where the light, the
// normal and the eye are the same at every pixel. Medium precision, as the fragment shader has them.
uniform mediump vec3 uLightDir;
uniform mediump vec3 uLightColor;
uniform mediump vec3 uCameraForward;
out vec3 vLight;
out vec3 vRimAdd;
#endif
out vec3 vNormal;
#ifndef PLAIN
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
#endif
#ifdef FLAT
flat out vec4 fTint;
flat out vec4 fRim;
flat out float fMode;
#else
flat out highp int vPart;
#endif
void main() {
    int part = uBase + gl_InstanceID * uStride + int(aPart + 0.5);
#ifdef FLAT
    vec4 rimOf = Part(part, 4);
    float modeOf = Part(part, 5).x;
    fTint = Part(part, 3);
    fRim = rimOf;
    fMode = modeOf;
#else
    vPart = part;
#endif
#ifndef PLAIN
    vUv = aUv;
    vColor = aColor;
#endif
    vec4 a = Part(part, 0), b = Part(part, 1), c = Part(part, 2);
    vec4 p = vec4(aPos, 1.0);
    vec4 world = vec4(dot(a, p), dot(b, p), dot(c, p), 1.0);
#ifndef PLAIN
    vWorld = world.xyz;
#endif
    // The normal matrix from the model matrix's cofactors (its inverse transpose times the
    // determinant), turned back by a mirror's negative determinant and brought to about unit
    // length: the fragment shader normalizes in medium precision (16 bits on phones), where an
    // interface model's cofactors, hundreds of pixels squared, would overflow. The factor is the
    // same at every corner of a part, so the direction it interpolates to is not changed.
    vec3 bc = cross(b.xyz, c.xyz), ca = cross(c.xyz, a.xyz), ab = cross(a.xyz, b.xyz);
    float unit = inversesqrt(max(dot(bc, bc) + dot(ca, ca) + dot(ab, ab), 1e-30));
    float facing = dot(a.xyz, bc) < 0.0 ? -unit : unit;
    vNormal = vec3(dot(bc, aNormal), dot(ca, aNormal), dot(ab, aNormal)) * facing;
    gl_Position = uViewProj * world;
#ifdef VERTEX_LIT
    // The fragment shader's toon terms, once a corner (unlit: the colour as it is).
    vec3 n = normalize(vNormal);
    float d = dot(n, -uLightDir);
    float lit = smoothstep(0.0, 0.25, d);
    vec3 ambient = mix(vec3(0.36, 0.33, 0.42), vec3(0.46, 0.50, 0.60), n.y * 0.5 + 0.5);
    float edge = 1.0 - max(dot(n, -uCameraForward), 0.0);
    bool unlit = modeOf > 0.5;
    vLight = unlit ? vec3(1.0) : ambient + uLightColor * (0.12 + 0.5 * lit + 0.1 * max(d, 0.0));
    vRimAdd = unlit ? vec3(0.0) : rimOf.rgb * (edge * edge * edge * rimOf.a) * (0.4 + 0.6 * lit);
#endif
}
)";

// Toon: a soft two-tone step of the diffuse term, lifted by a sky/ground ambient, plus a rim.
const char* kLitFs = "#version 300 es\n"
                     "precision mediump float;\n" PETPEN_PART_FETCH R"(
in vec3 vNormal;
#ifndef PLAIN
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
#endif
#ifdef FLAT
flat in vec4 fTint;
flat in vec4 fRim;
flat in float fMode;
#else
flat in highp int vPart;
#endif
#ifdef VERTEX_LIT
in vec3 vLight;
in vec3 vRimAdd;
#else
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform int uOrthographic;
#endif
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef FLAT
    vec4 vTint = fTint;
    vec4 vRim = fRim;
    int mode = int(fMode + 0.5);
#else
    vec4 vTint = Part(vPart, 3);
    vec4 vRim = Part(vPart, 4);
    int mode = int(Part(vPart, 5).x + 0.5); // 0 toon, 1 unlit, 2 grey
#endif
#ifdef PLAIN
    vec4 base = vTint;
#else
    vec4 base = vTint * vColor * texture(uTexture, vUv);
#endif
#ifdef VERTEX_LIT
    fragColor = vec4(min(base.rgb * vLight + vRimAdd, vec3(1.0)), base.a);
#else
    if (mode == 1) {
        fragColor = base;
        return;
    }
    if (mode == 2) {
        float l = dot(base.rgb, vec3(0.299, 0.587, 0.114));
        base.rgb = vec3(0.38 + 0.4 * l);
    }
    vec3 n = normalize(vNormal);
#ifdef PLAIN
    vec3 toEye = -uCameraForward;
#else
    vec3 toEye = uOrthographic == 1 ? -uCameraForward : normalize(uCameraPos - vWorld);
#endif
    float d = dot(n, -uLightDir);
    float lit = smoothstep(0.0, 0.25, d);
    vec3 ambient = mix(vec3(0.36, 0.33, 0.42), vec3(0.46, 0.50, 0.60), n.y * 0.5 + 0.5);
    vec3 colour = base.rgb * (ambient + uLightColor * (0.12 + 0.5 * lit + 0.1 * max(d, 0.0)));
    // Cubed by hand: a software rasterizer makes pow two calls into the maths library a pixel.
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = edge * edge * edge * vRim.a;
    colour += vRim.rgb * rim * (0.4 + 0.6 * lit);
    fragColor = vec4(min(colour, vec3(1.0)), base.a);
#endif
}
)";

// Flattens the model onto its part's plane along the light; points already below stay on it.
const char* kShadowVs = "#version 300 es\n"
                        "layout(location = 0) in vec3 aPos;\n"
                        "layout(location = 4) in float aPart;\n" PETPEN_PART_FETCH R"(
uniform int uBase;
uniform int uStride;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform float uPlane;
void main() {
    int part = uBase + gl_InstanceID * uStride + int(aPart + 0.5);
    float plane = uPlane;
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(Part(part, 0), p), dot(Part(part, 1), p), dot(Part(part, 2), p));
    float height = max(world.y - plane, 0.0);
    vec3 q = world + uLightDir * (height / max(-uLightDir.y, 0.1));
    q.y = plane;
    gl_Position = uViewProj * vec4(q, 1.0);
}
)";

#undef PETPEN_PART_FETCH

// One flat tint for the whole shadow. Soft overlap is prevented by the stencil set-up in
// RenderCamera, not here.
const char* kShadowFs = R"(#version 300 es
precision mediump float;
uniform vec4 uShadowColor;
out vec4 fragColor;
void main() { fragColor = uShadowColor; }
)";

// Builds a square facing the camera from its centre and the camera's right and up axes. A corner
// is -1 or 1 on each axis, so the half in the last factor makes size the full side length: size 2
// reaches 1 unit each way.
const char* kParticleVs = R"(#version 300 es
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aCornerSize; // corner -1..1 in xy, size in z
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCornerSize.xy;
    vColor = aColor;
    vec3 p = aCentre + (uRight * aCornerSize.x + uUp * aCornerSize.y) * (0.5 * aCornerSize.z);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// A soft round dot: full alpha up to radius 0.35, half at 0.675, none from 1 outwards. The
// square's corners lie at about 1.41, so they fall under the threshold and are discarded instead
// of being blended as nothing.
const char* kParticleFs = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.003) {
        discard;
    }
    fragColor = vec4(vColor.rgb, a);
}
)";

// The lit shader for what needs no texture, vertex colours or eye position (an untextured model
// of plain parts under an orthographic camera): three varyings fewer for every triangle's set-up.
std::string WithDefine(const char* source, const char* name) {
    // Inserts after the first line because GLSL ES wants #version before anything else, defines
    // included. Sources passed here must therefore start with that line. Calls can be nested to
    // set several defines, as Init does for the vertex-lit program.
    std::string s = source;
    const std::size_t line = s.find('\n') + 1; // after "#version 300 es"
    s.insert(line, std::string("#define ") + name + " 1\n");
    return s;
}

// Sets a uniform of the program in use, so the caller must switch programs first. GL_FALSE means
// that the floats are taken column by column.
void SetMatrix(GLint location, const Matrix4x4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

// The layer is a bit number: layer 5 is seen when the mask has bit 32 set. Layers have to be 0 to
// 31 for the shift to be defined.
bool LayerVisible(const Camera& camera, const GameObject& go) {
    return (camera.cullingMask & (1u << static_cast<unsigned>(go.layer()))) != 0;
}

// Determinant of the upper left 3x3 part, translation left out. Its sign tells whether the matrix
// mirrors: scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1, being merely a turn.
float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// These numbers are a contract with the shaders: kLitFs compares the rounded value with 1 and 2,
// and the vertex-lit path of kLitVs takes anything above 0.5 as unlit.
float ShadingMode(ShaderKind kind) {
    return kind == ShaderKind::Unlit ? 1.0f : (kind == ShaderKind::Grey ? 2.0f : 0.0f);
}

// A part's place in the part texture: the rows of its model matrix.
void WriteRows(float* out, const Matrix4x4& model) {
    // Writes 12 floats, texels 0 to 2 of the part, with the translation in out[3], out[7] and
    // out[11]. The last matrix row is left out, as the shaders put 1 in the fourth component
    // themselves; a projective model matrix would lose its effect.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r * 4 + c] = model.At(r, c);
        }
    }
}

} // namespace

GlRenderer::GlRenderer() = default;

// GL names are not freed by the containers that hold them, so they are deleted here, with the
// context still current. The entries for missing images hold m_white as well; deleting a name
// twice in a row is ignored by GL. The shader programs free themselves in their own destructors.
GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : m_meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [path, texture] : m_textures) {
        glDeleteTextures(1, &texture);
    }
    for (auto& [key, drawn] : m_drawnTextures) {
        glDeleteTextures(1, &drawn.id);
    }
    if (m_white != 0) {
        glDeleteTextures(1, &m_white);
    }
    for (const PartTexture& t : m_partTextures) {
        glDeleteTextures(1, &t.id);
    }
    if (m_particleVao != 0) {
        glDeleteVertexArrays(1, &m_particleVao);
        glDeleteBuffers(1, &m_particleVbo);
    }
}

bool GlRenderer::Init(std::string& error) {
    // The chain stops at the first program that fails, so error keeps the log of that one. Nothing
    // after it has been created by then, and the destructor's checks for 0 cover such a half-made
    // renderer.
    if (!m_lit[kLitFull].Build(kLitVs, kLitFs, error) ||
        !m_lit[kLitPlain].Build(WithDefine(kLitVs, "PLAIN").c_str(), WithDefine(kLitFs, "PLAIN").c_str(),
                                error) ||
        !m_lit[kLitFlat].Build(WithDefine(kLitVs, "FLAT").c_str(), WithDefine(kLitFs, "FLAT").c_str(),
                               error) ||
        !m_lit[kLitVertex].Build(WithDefine(WithDefine(kLitVs, "FLAT").c_str(), "VERTEX_LIT").c_str(),
                                 WithDefine(WithDefine(kLitFs, "FLAT").c_str(), "VERTEX_LIT").c_str(),
                                 error) ||
        !m_shadow.Build(kShadowVs, kShadowFs, error) || !m_particles.Build(kParticleVs, kParticleFs, error)) {
        return false;
    }
    // Locations are fetched for each variant, as every program numbers its uniforms for itself.
    // Those that a variant's defines leave out come back as -1, which glUniform calls ignore, so
    // SetLitUniforms can set the full list without asking which variant it has.
    for (int v = 0; v < kLitVariants; ++v) {
        GlProgram* program = &m_lit[v];
        LitUniforms* u = &m_litU[v];
        *u = {program->Uniform("uBase"),          program->Uniform("uStride"),
              program->Uniform("uViewProj"),      program->Uniform("uLightDir"),
              program->Uniform("uLightColor"),    program->Uniform("uCameraPos"),
              program->Uniform("uCameraForward"), program->Uniform("uOrthographic"),
              program->Uniform("uTexture"),       program->Uniform("uParts")};
        program->Use();
        // Sampler units are part of the program's state and stay set: unit 0 holds the material's
        // texture, unit 1 the part texture. UploadParts and SubmitDraws bind to these same units.
        glUniform1i(u->texture, 0);
        glUniform1i(u->parts, 1);
    }
    // Filled by position, so the order of these lines has to follow the order of the struct's
    // members.
    m_shadowU = {m_shadow.Uniform("uBase"),        m_shadow.Uniform("uStride"),
                 m_shadow.Uniform("uViewProj"),    m_shadow.Uniform("uLightDir"),
                 m_shadow.Uniform("uShadowColor"), m_shadow.Uniform("uParts"),
                 m_shadow.Uniform("uPlane")};
    m_shadow.Use();
    glUniform1i(m_shadowU.parts, 1);
    glUseProgram(0);

    // White is the neutral factor in the lit shader, so an untextured material can use the same
    // path. WriteBlocks also compares with this name to find draws that need no texture at all.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this the one-level texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &m_particleVao);
    glGenBuffers(1, &m_particleVbo);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Ten floats a vertex: centre 3, corner and size 3, colour 4, at byte offsets 0, 12 and 24 of
    // 40. DrawParticles writes in this order and divides by 10 to count vertices.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    // Meshes without colours read this constant instead, and a lone mesh is part 0.
    glVertexAttrib4f(kColor, 1.0f, 1.0f, 1.0f, 1.0f);
    // Values for disabled attributes belong to the context, not to a vertex array, so setting them
    // once serves all meshes that lack the stream.
    glVertexAttrib1f(kPart, 0.0f);
    // The calls above went to GL directly, past m_gl, so what it holds about the bound state no
    // longer counts.
    m_gl.Forget();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Zero turns off the periodic flush in IssueDraw, which is meant for renderers that run on the
    // CPU.
    m_splitTriangles = IsSoftwareRenderer(name) ? kSplitTriangles : 0;
    return true;
}

// Searches the driver's name for known CPU rasterisers, anywhere in the string since drivers add
// details around it. Null, which glGetString returns on an error, counts as hardware.
bool GlRenderer::IsSoftwareRenderer(const char* renderer) {
    if (renderer == nullptr) {
        return false;
    }
    const std::string name = renderer;
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("SwiftShader") != std::string::npos;
}

// Returns the GPU copy of a mesh, making it when there is none or it is out of date. The cache is
// keyed by address, which can be reused after a mesh dies, so a hit also needs a living source and
// an equal revision. Draws keep the returned pointer until they are submitted, so entries must not
// be removed between building and submitting a pass.
GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto it = m_meshes.find(mesh.get());
    if (it != m_meshes.end()) {
        if (!it->second.source.expired() && it->second.revision == mesh->revision) {
            return &it->second;
        }
        // Same address, new mesh (the old one is gone), or the mesh was edited in place.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        m_meshes.erase(it);
    }
    const Mesh& m = *mesh;
    if (m.released() && !m_toldOfReleased) {
        // Another renderer had it and let its arrays go: drawn as nothing here.
        m_toldOfReleased = true;
        Log::Error("GlRenderer: mesh '" + m.name + "' was released by another renderer; not drawn");
    }
    // A stream counts only when it has one value for each vertex; a partial one is ignored, and
    // the shader then reads the constant set in Init.
    const bool colours = m.colors.size() == m.positions.size();
    const bool parts = m.parts.size() == m.positions.size();
    // True when all normals lie within 0.0001 of the first. WriteBlocks uses it to pick lighting
    // at the corners, which is exact only if the normal does not vary. A mesh without normals does
    // not qualify, although it gets the up vector below.
    const bool flatNormals =
        !m.normals.empty() && std::all_of(m.normals.begin(), m.normals.end(), [&](const Vector3& n) {
            return (n - m.normals.front()).Magnitude() < 1e-4f;
        });
    // 8, 9, 12 or 13 floats a vertex, in the order position, normal, uv, then colour and part if
    // present. The attribute offsets further down depend on this order: the part is float 12 after
    // a colour, float 8 without one.
    const std::size_t floats = 8 + (colours ? 4 : 0) + (parts ? 1 : 0);
    std::vector<float> data;
    data.reserve(m.positions.size() * floats);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vector3 p = m.positions[i];
        // Missing normals point up and missing uvs are zero, so these two streams can be laid out
        // the same for every mesh.
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::Up();
        const Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (colours) {
            const Color c = m.colors[i];
            data.insert(data.end(), {c.r, c.g, c.b, c.a});
        }
        if (parts) {
            // Stored as a float to keep the vertex one uniform array; the shader rounds it back.
            data.push_back(static_cast<float>(m.parts[i]));
        }
    }
    GpuMesh g;
    // Kept to notice when the mesh has gone, through expired(), so the cache can drop its buffers.
    g.source = mesh;
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    g.colours = colours;
    g.flatNormals = flatNormals;
    g.revision = m.revision;
    // Grows with each upload, giving SubmitDraws a stable number to sort by, where pointers would
    // order differently from run to run.
    g.serial = ++m_uploads;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array must be bound first: it records the attribute pointers and the index buffer
    // set from here on, so a draw later needs to bind only this.
    m_gl.BindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    const auto at = [](std::size_t floatOffset) {
        return reinterpret_cast<const void*>(floatOffset * sizeof(float));
    };
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(3));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(6));
    if (colours) {
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(8));
    }
    if (parts) {
        glEnableVertexAttribArray(kPart);
        glVertexAttribPointer(kPart, 1, GL_FLOAT, GL_FALSE, stride, at(colours ? 12 : 8));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // Unbound before anything else touches the index buffer binding, which would otherwise be
    // changed inside this vertex array.
    m_gl.BindVertexArray(0);
    // Comes last, since glBufferData has copied the arrays by now and the index count was taken
    // above. Any later upload from the same mesh would find them empty.
    if (m.releaseAfterUpload) {
        // Made non-const by its maker, to be let go once the GPU has it.
        const_cast<Mesh&>(m).ReleaseArrays();
    }
    // Keyed by the mesh's address; the old entry, if there was one, was erased above, so the
    // emplace does take place.
    return &m_meshes.emplace(mesh.get(), g).first->second;
}

// Frees the GPU side of meshes and drawn pictures whose owners are gone. Render calls it at the
// start of a frame, before draws hold pointers to the entries. Textures loaded by path have no
// owner to watch and stay until the renderer is destroyed.
void GlRenderer::ReleaseStaleMeshes() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_drawnTextures.begin(); it != m_drawnTextures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_drawnTextures.erase(it);
        } else {
            ++it;
        }
    }
}

// Texture for an image file, loaded on first request. An empty path, a file that cannot be loaded
// and one that cannot be decoded all give the white texture, so a material still shows its colour
// and callers get a usable name in each case.
GLuint GlRenderer::Texture(const std::string& path) {
    if (path.empty()) {
        return m_white;
    }
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second;
    }
    // Stays white unless decoding succeeds and glGenTextures overwrites it.
    GLuint texture = m_white;
    if (auto bytes = Resources::LoadBytes(path)) {
        if (const std::optional<ImageFile::Pixels> image = ImageFile::Decode(*bytes)) {
            glGenTextures(1, &texture);
            m_gl.BindTexture(0, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image->rgba.data());
            // The levels are built from the image just given, so this has to follow glTexImage2D;
            // the trilinear filter set next needs them to be complete.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            Log::Warning("GlRenderer: '" + path + "' is not a PNG or JPEG image; drawn untextured");
        }
    }
    // Remembered either way, so a missing texture is reported once.
    m_textures[path] = texture;
    return texture;
}

GLuint GlRenderer::Texture(const Material& material) {
    // A drawn picture takes precedence over the material's path. Its texture follows the picture's
    // revision, so pixels are sent again only after the picture has changed.
    const std::shared_ptr<const DrawnTexture>& picture = material.drawnTexture;
    if (!picture) {
        return Texture(material.texture);
    }
    // Creates an empty entry if there is none; its owner is then expired and differs from the
    // picture, which leads into the set-up below.
    Drawn& drawn = m_drawnTextures[picture.get()];
    if (drawn.owner.lock() != picture) {
        // New, or a new texture at the address of one gone.
        drawn.owner = picture;
        // Forgets the revision of the former picture, so a new one with another revision is
        // uploaded. The GL name is kept and reused.
        drawn.revision = 0;
    }
    if (drawn.id == 0) {
        glGenTextures(1, &drawn.id);
    }
    if (drawn.revision != picture->revision) {
        drawn.revision = picture->revision;
        m_gl.BindTexture(0, drawn.id);
        // Specifies the whole image anew, so the picture may have changed its size as well.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width(), picture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->pixels().data());
        // No mipmaps: a picture made for its view is drawn near its own size, and a software
        // rasterizer pays for every level it blends a pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return drawn.id;
}

// Draws one frame: the cameras in the order given, then the overlay on top. The frame's light,
// renderer list and part-texture counter are set up here once and shared by the passes below,
// including calls of DrawInterfaceModels that the overlay makes.
void GlRenderer::Render(int width, int height) {
    // The finished frame's numbers are put aside before counting restarts, so they can be read
    // while this frame is being drawn.
    m_lastStats = m_stats;
    m_stats = RenderStats();
    m_sinceSplit = 0;
    m_gl.Forget();
    // Starts again at the first part texture; each upload in this frame takes the next one.
    m_partPass = 0;
    // Looked up once a frame: finding the light scans the world, and every draw needs it.
    m_light = Light::Main();
    m_lightDirection = m_light != nullptr ? m_light->direction() : Light::MainDirection();
    // Every 120th frame, about every two seconds at 60 frames a second. Until then the buffers of
    // a dead mesh merely take up memory, as Upload checks for a reused address itself.
    if (++m_frame % 120 == 0) {
        ReleaseStaleMeshes();
    }
    // The scissor also limits glClear, so one left from the last frame would cut the backdrop
    // clear below.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    const std::vector<Camera*> cameras = Camera::AllCameras();
    if (cameras.empty()) {
        // Nothing looks at the world yet: a calm backdrop instead of garbage.
        glClearColor(0.19f, 0.30f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The world's models; the canvases are asked for once, not once a renderer.
    const std::vector<GameObject*>& canvases = World::Get().ObjectsHolding<Canvas>();
    std::vector<MeshRenderer*> renderers = World::Get().FindObjectsOfType<MeshRenderer>();
    // Leaves out disabled renderers, those without a mesh, and models that belong to a canvas,
    // which are drawn through the interface instead. Later steps rely on this: RenderCamera does
    // not check for a null mesh again. With no canvases the ancestry test is skipped.
    std::erase_if(renderers, [&canvases](const MeshRenderer* r) {
        return !r->enabled() || !r->mesh ||
               (!canvases.empty() && UIDrawList::IsInterfaceModel(r->gameObject(), canvases));
    });
    for (const Camera* camera : cameras) {
        RenderCamera(*camera, renderers);
    }
    // RenderCamera leaves the scissor at its camera's rectangle, which would clip the interface to
    // the last camera's view.
    glDisable(GL_SCISSOR_TEST);
    if (m_overlay) {
        glViewport(0, 0, width, height);
        m_gl.DepthTest(false);
        m_gl.Cull(false);
        m_gl.Blend(true);
        m_gl.Stencil(false);
        m_gl.PolygonOffset(false);
        m_gl.BindVertexArray(0);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The interface binds its own textures (units 0 and 1) and leaves unit 0 active.
        glActiveTexture(GL_TEXTURE0);
        m_overlay(width, height);
        // The overlay makes GL calls of its own, so nothing known about the state before it can be
        // relied on.
        m_gl.Forget();
    }
}

// Hands out the next slot of a pool that is rewound by setting m_slotCount to 0. Clearing instead
// of destroying keeps the vectors' memory from frame to frame. Callers fill a slot before asking
// for the next, and m_slotOf remembers indices, so growth of m_slots does no harm.
GlRenderer::Slot& GlRenderer::NewSlot() {
    if (m_slotCount == m_slots.size()) {
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[m_slotCount++];
    slot.model = nullptr;
    slot.mesh.reset();
    slot.parts.clear();
    slot.matrices.clear();
    slot.alpha = 1.0f;
    return slot;
}

// Draws the world as one camera sees it, inside its rectangle. The steps depend on their order:
// clear, gather slots, build draws, set the state common to the pass, submit, then particles over
// the finished scene.
void GlRenderer::RenderCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    const ViewRect r = camera.pixelRect();
    const auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const auto w = static_cast<GLsizei>(std::lround(r.width)),
               h = static_cast<GLsizei>(std::lround(r.height));
    // A camera squeezed to nothing draws nothing; this also keeps negative sizes, a GL error, from
    // the viewport call.
    if (w <= 0 || h <= 0) {
        return;
    }
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, the scissor does. Without it a camera covering part of
    // the screen would wipe the views of the others.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // Clears obey the write masks. A mask left off by a blended or shadow draw would make the
    // clear below do nothing for that buffer.
    m_gl.DepthWrite(true);
    m_gl.ColourWrite(true);
    glStencilMask(0xff);
    glClearStencil(0);
    // The stencil is cleared whatever the camera's flags are, because the shadow test starts from
    // 0. Colour goes only with SolidColor, depth with SolidColor or Depth; otherwise this camera
    // draws into what is already there.
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(clear);

    m_slotCount = 0;
    m_slotOf.clear();
    // Parts of one merged model meet in one slot, at the index given by mergedPart, even when they
    // are far apart in the list. A renderer that is not drawn as a part gets a slot of its own.
    for (MeshRenderer* renderer : renderers) {
        if (!LayerVisible(camera, renderer->gameObject())) {
            continue;
        }
        if (MergedModel::DrawsPart(*renderer)) {
            const MergedModel* model = renderer->mergedModel.Get();
            auto [it, added] = m_slotOf.try_emplace(model, m_slotCount);
            if (added) {
                Slot& slot = NewSlot();
                slot.model = model;
                slot.mesh = model->mesh;
                // One entry for each part of the model, null until its renderer turns up. Parts
                // that are hidden, disabled or on another layer stay null and are left out of the
                // draw.
                slot.parts.assign(model->parts.size(), nullptr);
            }
            m_slots[it->second].parts[static_cast<std::size_t>(renderer->mergedPart)] = renderer;
        } else {
            Slot& slot = NewSlot();
            slot.mesh = renderer->mesh;
            slot.parts.push_back(renderer);
        }
    }
    View view;
    view.viewProj = camera.viewProjectionMatrix();
    view.position = camera.transform().position();
    view.forward = camera.transform().forward();
    view.orthographic = camera.orthographic;
    // Pixels that one world unit covers: in an orthographic view 800 pixels high with size 5, 800
    // / 10 = 80. In perspective it is the figure at distance 1, about 693 for 800 pixels and 60
    // degrees, and ChooseLevels divides it by the depth.
    view.pixelScale =
        camera.orthographic
            ? static_cast<float>(h) / (2.0f * std::max(camera.orthographicSize, 1e-4f))
            : static_cast<float>(h) / (2.0f * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f));
    BuildDraws(view, false);

    m_gl.DepthTest(true);
    // Less or equal, not less, so a surface drawn a second time at the same depth passes, as with
    // a second material on the same part.
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Each pixel of a shadow is blended once, however many triangles overlap there.
    glStencilFunc(GL_EQUAL, 0, 0xff);
    // A pixel that passes goes from 0 to 1 and then fails the test for 0. The count is not reset
    // between draws, so shadows of different models that overlap also darken a pixel only once for
    // each camera.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    // Pulls shadows slightly towards the viewer, so they do not flicker against the ground they
    // lie on. It takes effect only in draws that switch the offset on.
    glPolygonOffset(-1.0f, -1.0f);
    SubmitDraws(view, false);
    // After the meshes, so that the depth buffer already hides particles behind solid surfaces.
    DrawParticles(camera);
    // Puts the shared state back to neutral. Depth writing matters most, as the next clear depends
    // on it.
    m_gl.Stencil(false);
    m_gl.PolygonOffset(false);
    m_gl.Blend(false);
    m_gl.DepthWrite(true);
    m_gl.BindVertexArray(0);
}

// Turns the filled slots into draws. The block data is cleared along with the draws, as each draw
// refers to it by index; both stay valid until the next call.
void GlRenderer::BuildDraws(const View& view, bool interface) {
    m_draws.clear();
    m_blockData.clear();
    for (std::size_t i = 0; i < m_slotCount; ++i) {
        AddSlotDraws(m_slots[i], view, interface);
    }
}

// Takes one slot through the steps: group its materials, find its distance, choose levels of
// detail, write draws. Results pass through m_groups, which is overwritten for the next slot.
void GlRenderer::AddSlotDraws(const Slot& slot, const View& view, bool interface) {
    if (slot.parts.empty() || !slot.mesh) {
        return;
    }
    GroupParts(slot, interface);
    if (m_groups.litKeys.empty() && m_groups.shadowKeys.empty()) {
        return;
    }
    const std::vector<Matrix4x4>& matrices = m_groups.matrices;
    // The point that stands for the whole slot when sorting: the model's root, or the lone part's
    // position. For an interface item it comes from the matrix, since its place on screen is not
    // its place in the world. matrices[0] is filled there, as a slot without a model has exactly
    // one part.
    const Vector3 anchor =
        slot.model != nullptr
            ? slot.model->transform().position()
            : (interface ? Vector3(matrices[0].At(0, 3), matrices[0].At(1, 3), matrices[0].At(2, 3))
                         : slot.parts[0]->transform().position());
    // Distance along the viewing direction, not straight to the eye, so things side by side on a
    // plane facing the camera sort as equally far.
    const float depth = Vector3::Dot(anchor - view.position, view.forward);
    WriteBlocks(slot, view, interface, depth, ChooseLevels(slot, view, depth));
}

// Sorts the materials of a slot's parts into groups that can share a draw. litKeys and shadowKeys
// list the distinct kinds; lit and shadows hold one entry for each part and material, pointing to
// its group.
void GlRenderer::GroupParts(const Slot& slot, bool interface) {
    SlotGroups& g = m_groups;
    const std::size_t n = slot.parts.size();
    g.litKeys.clear();
    g.shadowKeys.clear();
    g.lit.clear();
    g.shadows.clear();
    // Resized but not cleared: the matrices of absent parts may be left from an earlier slot.
    // Readers must check that slot.parts[i] is not null before using matrices[i].
    g.matrices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const MeshRenderer* r = slot.parts[i];
        if (r == nullptr) {
            continue;
        }
        g.matrices[i] = interface ? slot.matrices[i] : r->transform().localToWorldMatrix();
        // Triangles wind clockwise seen from outside; a mirror turns them over, unless the
        // merged mesh already stores this part turned.
        const bool baked = slot.model != nullptr && slot.model->parts[i].mirrored;
        // The two facts cancel out. A mirrored part of a lone mesh has a negative determinant and
        // is not baked, so its front is counter-clockwise; if the merged mesh already turned the
        // triangles, true and true give clockwise again.
        const bool frontCcw = (Determinant3(g.matrices[i]) < 0.0f) != baked;
        // Counts the lit materials of this part and goes into the key. A part with two of them
        // thus lands in two groups, which it must, as a block has room for only one look for each
        // part.
        std::size_t layer = 0;
        for (const auto& material : r->sharedMaterials()) {
            if (!material) {
                continue;
            }
            const Material& mat = *material;
            if (mat.shader == ShaderKind::PlanarShadow) {
                // Shadows fall on a plane in the world, so interface models have none. Otherwise
                // both the renderer and its merged model, if it has one, must allow them.
                if (interface || !r->castsShadow || (slot.model != nullptr && !slot.model->castsShadow)) {
                    continue;
                }
                // Colour and plane are uniforms of a shadow draw, and the queue decides when it is
                // drawn, so parts can share one only if all three are equal.
                const auto same = [&mat](const Material* k) {
                    return k->shadowColor == mat.shadowColor && k->renderQueue == mat.renderQueue &&
                           k->planeHeight() == mat.planeHeight();
                };
                auto key = std::find_if(g.shadowKeys.begin(), g.shadowKeys.end(), same);
                // When nothing matched, this is the size of the list, which is exactly the index
                // that the push below fills.
                const auto group = static_cast<std::size_t>(key - g.shadowKeys.begin());
                if (key == g.shadowKeys.end()) {
                    g.shadowKeys.push_back(&mat);
                }
                g.shadows.push_back({group, i, &mat});
                continue;
            }
            // Any one reason is enough: the material's kind, its colour's alpha or the fade of the
            // whole slot. A faded slot therefore blends even its solid materials.
            const bool blended = mat.IsTransparent() || mat.color.a < 1.0f || slot.alpha < 1.0f;
            // Everything that needs a separate draw call is in the key. Asking for the texture can
            // load and upload it here, while the pass is still being built.
            const LitKey key{layer++, mat.renderQueue, blended, Texture(mat), frontCcw};
            auto found = std::find(g.litKeys.begin(), g.litKeys.end(), key);
            const auto group = static_cast<std::size_t>(found - g.litKeys.begin());
            if (found == g.litKeys.end()) {
                g.litKeys.push_back(key);
            }
            g.lit.push_back({group, i, &mat});
        }
    }
}

// Picks how coarse a merged model may be from its size on screen, separately for the lit mesh and
// the shadow. Lone meshes, and all models when levels are switched off, keep the default levels.
// It reads m_groups, so GroupParts must have run for this slot.
GlRenderer::SlotLevels GlRenderer::ChooseLevels(const Slot& slot, const View& view, float depth) const {
    SlotLevels levels;
    if (slot.model == nullptr || !m_levelsOfDetail) {
        return levels;
    }
    // How much larger than built the model stands now (its root's scale, a squash), taken from
    // the parts themselves, times the pixels a unit spans where it is.
    float grown = 0.0f;
    // The largest growth among the parts present decides, so the level is fine enough for each of
    // them. A part built at size 2 that now has scale 3 gives 1.5; at 80 pixels a unit, LevelFor
    // gets 120. Parts with size 0 are passed over to avoid the division.
    for (std::size_t i = 0; i < slot.parts.size(); ++i) {
        const float size = slot.model->parts[i].size;
        if (slot.parts[i] != nullptr && size > 0.0f) {
            grown = std::max(grown, m_groups.matrices[i].LargestScale() / size);
        }
    }
    // The floor keeps a model at or behind the eye from dividing by zero or a negative depth; it
    // counts as very near and so as large.
    const float pixels = view.orthographic ? view.pixelScale : view.pixelScale / std::max(depth, 1e-3f);
    levels.lit = MergedModel::LevelFor(grown * pixels);
    // A shadow is a flat tint: an edge a pixel off changes a pixel by the tint's opacity only, so
    // a faint shadow may stray as far as a solid edge times one over it.
    float opacity = 0.0f;
    // The strongest shadow sets the standard when a model has several.
    for (const Material* key : m_groups.shadowKeys) {
        opacity = std::max(opacity, key->shadowColor.a);
    }
    // With opacity 0.5 the shadow is judged as if it were half as large. Below 0.25 the factor
    // stays at 0.25, so a very faint shadow does not become arbitrarily coarse.
    levels.shadow = MergedModel::LevelFor(grown * pixels * std::clamp(opacity, 0.25f, 1.0f));
    return levels;
}

// Writes the draws of one slot and the part data they read. Lit group b and shadow group b are
// handled together, so that they can share a block where possible, which halves the data of an
// ordinary model with a shadow.
void GlRenderer::WriteBlocks(const Slot& slot, const View& view, bool interface, float depth,
                             SlotLevels levels) {
    SlotGroups& g = m_groups;
    const std::size_t n = slot.parts.size();
    const std::size_t litGroups = g.litKeys.size(), shadowGroups = g.shadowKeys.size();
    const MergedModel::Layout* layout = nullptr;
    const MergedModel::Layout* shadowLayout = nullptr;
    if (slot.model != nullptr) {
        layout = &slot.model->AtLevel(levels.lit);
        // Without shadows the lit layout is reused, so no shadow mesh is uploaded for a model that
        // will not need it.
        shadowLayout = shadowGroups > 0 ? &slot.model->ShadowAtLevel(levels.shadow) : layout;
    }
    GpuMesh* mesh = Upload(layout != nullptr ? layout->mesh : slot.mesh);
    GpuMesh* shadowMesh = shadowLayout != layout ? Upload(shadowLayout->mesh) : mesh;
    // Index range of the parts a group draws: whole parts at either end can be left out.
    const auto range = [&](const std::vector<unsigned char>& take, const MergedModel::Layout* from,
                           std::uint32_t& first, std::uint32_t& count) {
        // A lone mesh has no part ranges and is drawn whole.
        if (from == nullptr) {
            first = 0;
            count = static_cast<std::uint32_t>(mesh->indexCount);
            return;
        }
        // The span from the first to the last part taken, holes included. With parts at indices
        // 0-29, 30-59 and 60-89, taking the first and third gives 0 to 89; the middle one is
        // covered too and is hidden by its zero rows. If nothing is taken the count is 0, and
        // SubmitDraws skips the draw.
        std::uint32_t lo = UINT32_MAX, hi = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (take[i] != 0) {
                const MergedModel::Layout::Range& p = from->ranges[i];
                lo = std::min(lo, p.firstIndex);
                hi = std::max(hi, p.firstIndex + p.indexCount);
            }
        }
        first = lo;
        count = hi > lo ? hi - lo : 0;
    };
    // Whether a part the other draw takes lies in this draw's range, where it would be drawn too.
    const auto intrudes = [&](const std::vector<unsigned char>& own, const std::vector<unsigned char>& other,
                              const MergedModel::Layout* from, std::uint32_t first, std::uint32_t count) {
        for (std::size_t i = 0; i < n; ++i) {
            if (other[i] != 0 && own[i] == 0) {
                if (from == nullptr) {
                    return true;
                }
                const MergedModel::Layout::Range& p = from->ranges[i];
                // The usual overlap test for two half-open ranges. Parts without indices cannot be
                // drawn by accident, so they do not count.
                if (p.indexCount > 0 && p.firstIndex < first + count && first < p.firstIndex + p.indexCount) {
                    return true;
                }
            }
        }
        return false;
    };
    // A block: the rows of the parts it takes, zero for the rest, which are drawn nowhere.
    const auto newBlock = [&](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        // Counted in parts, not floats: after a block of 12 parts, 12 * 24 = 288 floats, the next
        // base is 12. An index is returned because a later resize may move the data.
        const std::size_t base = m_blockData.size() / kFloatsPerPart;
        m_blockData.resize(m_blockData.size() + n * kFloatsPerPart, 0.0f);
        // Taken after the resize, which may have moved the vector's storage.
        float* block = m_blockData.data() + base * kFloatsPerPart;
        for (std::size_t i = 0; i < n; ++i) {
            if ((a[i] != 0 || b[i] != 0) && slot.parts[i] != nullptr) {
                WriteRows(block + i * kFloatsPerPart, g.matrices[i]);
            }
        }
        return base;
    };
    g.none.assign(n, 0);
    // The longer list sets the number of rounds; a round may have only a lit or only a shadow
    // draw.
    const std::size_t blocks = std::max(litGroups, shadowGroups);
    for (std::size_t b = 0; b < blocks; ++b) {
        g.inLit.assign(n, 0);
        g.inShadow.assign(n, 0);
        for (const GroupEntry& e : g.lit) {
            if (e.group == b) {
                g.inLit[e.part] = 1;
            }
        }
        for (const GroupEntry& e : g.shadows) {
            if (e.group == b) {
                g.inShadow[e.part] = 1;
            }
        }
        std::uint32_t litFirst = 0, litCount = 0, shadowFirst = 0, shadowCount = 0;
        const bool hasLit = b < litGroups, hasShadow = b < shadowGroups;
        if (hasLit) {
            range(g.inLit, layout, litFirst, litCount);
        }
        if (hasShadow) {
            range(g.inShadow, shadowLayout, shadowFirst, shadowCount);
        }
        // Both draws read one block unless materials mix so that a part one of them leaves out
        // lies in the other's range.
        const bool apart = hasLit && hasShadow &&
                           (intrudes(g.inLit, g.inShadow, layout, litFirst, litCount) ||
                            intrudes(g.inShadow, g.inLit, shadowLayout, shadowFirst, shadowCount));
        const std::size_t litBase = hasLit ? newBlock(g.inLit, apart ? g.none : g.inShadow) : 0;
        // Reuses the lit block when there is one and the draws need not be apart; otherwise writes
        // one with the shadow's parts alone.
        const std::size_t shadowBase =
            !hasShadow ? 0 : (hasLit && !apart ? litBase : newBlock(g.inShadow, g.none));
        if (hasLit) {
            // Fetched anew, since newBlock for the shadow may have moved the data.
            float* block = m_blockData.data() + litBase * kFloatsPerPart;
            for (const GroupEntry& e : g.lit) {
                if (e.group != b) {
                    continue;
                }
                const Color c = e.material->color;
                const Color rim = e.material->rimColor;
                // Texels 3 to 5 as the shaders read them: colour, rim, shading mode and three
                // unused floats. They start at float 3 * 4 = 12 of the part's 24, right after the
                // matrix rows. The slot's fade goes into the colour's alpha.
                const float look[12] = {c.r,
                                        c.g,
                                        c.b,
                                        c.a * slot.alpha,
                                        rim.r,
                                        rim.g,
                                        rim.b,
                                        rim.a,
                                        ShadingMode(e.material->shader),
                                        0.0f,
                                        0.0f,
                                        0.0f};
                std::copy(std::begin(look), std::end(look), block + e.part * kFloatsPerPart + kTintTexel * 4);
            }
            const LitKey& key = g.litKeys[b];
            Draw d;
            d.mesh = mesh;
            d.firstIndex = litFirst;
            d.indexCount = litCount;
            d.queue = key.queue;
            d.blended = key.blended;
            d.frontCcw = key.frontCcw;
            d.texture = key.texture;
            // A lone mesh (ground, props: few corners, many pixels) reads its part's colour once a
            // corner; a model's many small parts read it a pixel.
            d.variant = view.orthographic && d.texture == m_white && !mesh->colours
                            ? kLitPlain
                            : (slot.model == nullptr ? kLitFlat : kLitFull);
            // Corner lighting needs a direction to the eye that does not change, hence
            // orthographic, and a normal that does not change. Grey is excluded because the
            // vertex-lit shader has no branch for it, while toon and unlit are both handled.
            if (d.variant == kLitFlat && view.orthographic && mesh->flatNormals && !interface &&
                std::none_of(g.lit.begin(), g.lit.end(), [b](const GroupEntry& e) {
                    return e.group == b && e.material->shader == ShaderKind::Grey;
                })) {
                // A flat lone mesh (the ground, the shadow patches) is lit once a corner.
                d.variant = kLitVertex;
            }
            // Kept apart from blended: only a model that is fading as a whole gets the depth pass
            // in SubmitDraws, not one whose material is see-through.
            d.faded = interface && slot.alpha < 1.0f;
            d.depth = depth;
            d.block = litBase;
            // The block's length in parts, absent ones included, which the shader uses as the
            // stride from one instance to the next.
            d.parts = n;
            // The place in build order, unique within the pass, settles ties when sorting.
            d.order = m_draws.size();
            m_draws.push_back(d);
        }
        if (hasShadow) {
            // The first material of the group can speak for all, since colour, queue and plane
            // height are equal within it.
            const Material& key = *g.shadowKeys[b];
            Draw d;
            d.mesh = shadowMesh;
            d.firstIndex = shadowFirst;
            d.indexCount = shadowCount;
            d.queue = key.renderQueue;
            d.shadow = true;
            d.shadowColor = key.shadowColor;
            d.plane = key.planeHeight();
            // Only a closed surface covers its shadow with either half of its faces; an open one,
            // such as a single sheet, has to be drawn from both sides.
            d.halfShadow = shadowLayout != nullptr ? shadowLayout->castersClosed : slot.mesh->closed;
            d.depth = depth;
            d.block = shadowBase;
            d.parts = n;
            d.order = m_draws.size();
            m_draws.push_back(d);
        }
    }
}

// Sends the pass's part data to a texture on unit 1, where the shaders look for it, and leaves it
// bound for the draws that follow.
void GlRenderer::UploadParts() {
    if (m_partData.empty()) {
        return;
    }
    // Rounded up to whole rows: 250 parts need (250 + 99) / 100 = 3. The data is then padded with
    // zeros to 300 parts, as the upload reads full rows.
    const int rows = static_cast<int>((m_partData.size() / kFloatsPerPart + kPartsPerRow - 1) / kPartsPerRow);
    m_partData.resize(static_cast<std::size_t>(rows) * kPartsPerRow * kFloatsPerPart, 0.0f);
    // Each pass of a frame writes a texture of its own: writing one that queued draws still read
    // would wait for them to finish (or make the driver copy it), and the interface draws its
    // models in several passes. The next frame writes them again, which keeps a software
    // rasterizer from queueing a second frame's scenes, and their memory, behind the first.
    if (m_partPass == m_partTextures.size()) {
        PartTexture t;
        glGenTextures(1, &t.id);
        m_gl.BindTexture(1, t.id);
        // 32-bit float textures cannot be filtered in core ES 3.0, so any linear filter would make
        // this one incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_partTextures.push_back(t);
    }
    PartTexture& texture = m_partTextures[m_partPass++];
    m_gl.BindTexture(1, texture.id);
    if (rows > texture.rows) {
        texture.rows = rows; // a pass needs about the same every frame: no room kept to grow
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPartsPerRow * kTexelsPerPart, texture.rows, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    // Writes only the rows in use. Rows below may keep old data from a larger pass, which no draw
    // of this pass refers to.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPartsPerRow * kTexelsPerPart, rows, GL_RGBA, GL_FLOAT,
                    m_partData.data());
}

// Sets what stays the same for a variant through a pass: camera and light. SubmitDraws calls it
// once for each variant it meets. Without a light in the world, a white one of intensity 1 is
// used.
void GlRenderer::SetLitUniforms(const View& view, int variant) {
    const LitUniforms& u = m_litU[variant];
    const Color lc = m_light != nullptr ? m_light->color : Color::White();
    const float li = m_light != nullptr ? m_light->intensity : 1.0f;
    const Vector3 dir = m_lightDirection;
    // Must come before the glUniform calls, which act on the program in use.
    m_gl.UseProgram(m_lit[variant].id());
    SetMatrix(u.viewProj, view.viewProj);
    glUniform3f(u.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(u.lightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(u.cameraPos, view.position.x, view.position.y, view.position.z);
    glUniform3f(u.cameraForward, view.forward.x, view.forward.y, view.forward.z);
    glUniform1i(u.orthographic, view.orthographic ? 1 : 0);
}

// Orders the draws, joins equal ones into instanced draws, uploads their part data and issues
// them. Interface draws keep the order they were built in and are not joined, since later items
// have to lie over earlier ones.
void GlRenderer::SubmitDraws(const View& view, bool interface) {
    if (m_draws.empty()) {
        return;
    }
    if (!interface) {
        // Lower queues first; in a queue the opaque draws grouped by program and state, then
        // the blended ones from the farthest to the nearest.
        std::sort(m_draws.begin(), m_draws.end(), [](const Draw& a, const Draw& b) {
            if (a.queue != b.queue) {
                return a.queue < b.queue;
            }
            if (a.blended != b.blended) {
                return !a.blended;
            }
            if (a.blended) {
                return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
            }
            // Everything that prevents joining is compared before the order number, so draws that
            // could be one instanced call tend to end up side by side. The unique order at the end
            // makes the result the same each time.
            return std::tie(a.shadow, a.variant, a.texture, a.frontCcw, a.mesh->serial, a.firstIndex,
                            a.indexCount, a.order) < std::tie(b.shadow, b.variant, b.texture, b.frontCcw,
                                                              b.mesh->serial, b.firstIndex, b.indexCount,
                                                              b.order);
        });
    }
    m_batched.clear();
    m_instanceBlocks.clear();
    for (const Draw& d : m_draws) {
        if (!interface && m_instancing && !m_batched.empty()) {
            Draw& last = m_batched.back();
            // Compares only with the last batch, relying on the sort above. Blended draws are not
            // joined, to keep them strictly from far to near. Everything the draw takes from
            // uniforms or state must be equal; the depth may differ, as the depth buffer sorts out
            // opaque surfaces.
            if (!d.blended && !last.blended && d.queue == last.queue && d.shadow == last.shadow &&
                d.variant == last.variant && d.texture == last.texture && d.frontCcw == last.frontCcw &&
                d.mesh == last.mesh && d.firstIndex == last.firstIndex && d.indexCount == last.indexCount &&
                d.shadowColor == last.shadowColor && d.plane == last.plane &&
                d.halfShadow == last.halfShadow) {
                ++last.instances;
                m_instanceBlocks.push_back(d.block);
                continue;
            }
        }
        m_batched.push_back(d);
        // Points into m_instanceBlocks, where the blocks of this batch follow each other, because
        // the entries for a batch are added before the next one starts.
        m_batched.back().firstInstance = m_instanceBlocks.size();
        m_batched.back().instances = 1;
        m_instanceBlocks.push_back(d.block);
    }
    // The instances of a draw lie one after the other in the pass's part texture, so the shader
    // finds its rows from the instance number alone.
    int cursor = 0;
    m_partData.clear();
    for (Draw& d : m_batched) {
        // With 12 parts and 3 instances the first draw takes places 0 to 35 and the next has base
        // 36. Part 5 of instance 2 is then found at 0 + 2 * 12 + 5 = 29.
        d.base = cursor;
        const std::size_t floats = d.parts * kFloatsPerPart;
        for (std::size_t k = 0; k < d.instances; ++k) {
            const float* from = m_blockData.data() + m_instanceBlocks[d.firstInstance + k] * kFloatsPerPart;
            m_partData.insert(m_partData.end(), from, from + floats);
        }
        cursor += static_cast<int>(d.parts * d.instances);
    }
    // Has to come before the first draw, as all draws of the pass read this one texture.
    UploadParts();
    bool litSet[kLitVariants] = {}, shadowSet = false;
    // Starting values that no ordinary shadow has: a negative colour, and NaN, which is unequal to
    // everything. The first shadow draw therefore sets both uniforms.
    Color shadowColor(-1.0f, -1.0f, -1.0f, -1.0f);
    float plane = std::numeric_limits<float>::quiet_NaN();
    for (const Draw& d : m_batched) {
        // Nothing to draw, as for an empty mesh or a group whose parts have no triangles at this
        // level.
        if (d.indexCount == 0) {
            continue;
        }
        if (d.shadow) {
            const Vector3 dir = m_lightDirection;
            if (dir.y > -0.05f) {
                continue; // a light from below or level casts no shadow on the ground
            }
            m_gl.UseProgram(m_shadow.id());
            if (!shadowSet) {
                SetMatrix(m_shadowU.viewProj, view.viewProj);
                glUniform3f(m_shadowU.lightDir, dir.x, dir.y, dir.z);
                shadowSet = true;
            }
            if (!(d.shadowColor == shadowColor)) {
                shadowColor = d.shadowColor;
                glUniform4f(m_shadowU.shadowColor, shadowColor.r, shadowColor.g, shadowColor.b,
                            shadowColor.a);
            }
            // Written as a negated equality because of the NaN start: a comparison with NaN is
            // false, so the first plane is always set.
            if (!(d.plane == plane)) {
                plane = d.plane;
                glUniform1f(m_shadowU.plane, plane);
            }
            // Shadows test the stencil, to blend once, and leave depth alone, so that they do not
            // hide one another or what is drawn later at the same place.
            m_gl.Stencil(true);
            m_gl.Blend(true);
            m_gl.DepthWrite(false);
            // Flattened onto the ground, a closed surface covers its shadow twice over: once with
            // the faces turned towards the light and once with those turned away (whatever the
            // part's mirroring, and where it dips below the ground too). Either half will do.
            m_gl.Cull(d.halfShadow);
            m_gl.FrontFace(GL_CW);
            m_gl.PolygonOffset(true);
        } else {
            if (!litSet[d.variant]) {
                SetLitUniforms(view, d.variant);
                litSet[d.variant] = true;
            }
            // Needed even when the uniforms are already set, because a draw with another program
            // may have come between.
            m_gl.UseProgram(m_lit[d.variant].id());
            m_gl.Stencil(false);
            m_gl.PolygonOffset(false);
            m_gl.Cull(true);
            m_gl.FrontFace(d.frontCcw ? GL_CCW : GL_CW);
            m_gl.BindTexture(0, d.texture);
            if (interface) {
                // A faded model shows its front surface only: depth first, then colour on it.
                const bool faded = d.blended && d.faded;
                // The first pass writes depth only. In the second, the less-or-equal test lets
                // just the nearest surface through, so a model at half alpha does not show its own
                // far side or inner parts through its front.
                if (faded) {
                    m_gl.ColourWrite(false);
                    m_gl.DepthWrite(true);
                    m_gl.Blend(false);
                    IssueDraw(d);
                    m_gl.ColourWrite(true);
                }
                // A see-through material that is not fading still writes depth here, unlike in the
                // world below, where blended draws never do because they are sorted by distance.
                m_gl.Blend(d.blended);
                m_gl.DepthWrite(!faded);
            } else {
                m_gl.Blend(d.blended);
                m_gl.DepthWrite(!d.blended);
            }
        }
        IssueDraw(d);
    }
}

// Issues one instanced draw. The caller has already chosen the program and state, since base and
// stride go to the program in use; the faded path calls this twice with the same draw.
void GlRenderer::IssueDraw(const Draw& d) {
    const bool shadow = d.shadow;
    const LitUniforms& lit = m_litU[d.variant];
    glUniform1i(shadow ? m_shadowU.base : lit.base, d.base);
    glUniform1i(shadow ? m_shadowU.stride : lit.stride, static_cast<GLint>(d.parts));
    m_gl.BindVertexArray(d.mesh->vao);
    // The offset is in bytes: first index 300 means 300 * 4 = 1200. It is read from the index
    // buffer recorded in the vertex array.
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(d.firstIndex) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(d.instances));
    const std::int64_t triangles =
        static_cast<std::int64_t>(d.indexCount / 3) * static_cast<std::int64_t>(d.instances);
    m_stats.Draw(triangles);
    m_sinceSplit += triangles;
    // Hands the work so far to the driver each time the count is reached, so that a software
    // renderer can start on it while more is being prepared. The count runs on across passes and
    // restarts with each frame.
    if (m_splitTriangles > 0 && m_sinceSplit >= m_splitTriangles) {
        glFlush();
        m_sinceSplit = 0;
    }
}

// Draws the models among the interface's items, called while the interface itself is being drawn.
// Items of one group may come in several calls; startsGroup marks the first, and the group's
// number selects its slice of the depth range.
void GlRenderer::DrawInterfaceModels(const std::vector<const UIDrawItem*>& items, int group, bool startsGroup,
                                     int width, int height) {
    if (width <= 0 || height <= 0 || items.empty() || group < 0) {
        return;
    }
    // The interface has been drawing with its own state, so m_gl must not skip a call on the
    // strength of what it last set.
    m_gl.Forget();
    m_slotCount = 0;
    m_slotOf.clear();
    for (const UIDrawItem* item : items) {
        const MeshRenderer* r = item->model;
        const float alpha = item->color.a;
        // Items without a mesh or fully faded take no slot. Their depth would otherwise still be
        // written by the faded path and hide what lies behind.
        if (r == nullptr || !r->mesh || alpha <= 0.0f) {
            continue;
        }
        if (MergedModel::DrawsPart(*r)) {
            const MergedModel* model = r->mergedModel.Get();
            // Parts of one model under different fades are drawn apart.
            std::size_t index = m_slotCount;
            // Looks for a slot with the same model and fade where this part's place is still
            // empty. If the same part is shown twice, the second finds its place taken and opens a
            // new slot, so both appear.
            for (std::size_t i = 0; i < m_slotCount; ++i) {
                if (m_slots[i].model == model && m_slots[i].alpha == alpha &&
                    m_slots[i].parts[static_cast<std::size_t>(r->mergedPart)] == nullptr) {
                    index = i;
                    break;
                }
            }
            if (index == m_slotCount) {
                Slot& slot = NewSlot();
                slot.model = model;
                slot.mesh = model->mesh;
                slot.alpha = alpha;
                slot.parts.assign(model->parts.size(), nullptr);
                slot.matrices.assign(model->parts.size(), Matrix4x4());
            }
            m_slots[index].parts[static_cast<std::size_t>(r->mergedPart)] = r;
            // The item's own matrix, in pixels, is used in place of the renderer's transform;
            // GroupParts picks it when building for the interface.
            m_slots[index].matrices[static_cast<std::size_t>(r->mergedPart)] = item->modelMatrix;
        } else {
            Slot& slot = NewSlot();
            slot.mesh = r->mesh;
            slot.alpha = alpha;
            slot.parts.push_back(r);
            slot.matrices.push_back(item->modelMatrix);
        }
    }
    if (m_slotCount == 0) {
        return;
    }
    // Happens at groups 0, 64, 128 and so on, and only on a group's first call, so models already
    // drawn in that group keep their depth. A call that ends early above does not clear.
    if (startsGroup && group % kDepthSlices == 0) {
        // The clear ignores the mask's scissor: the whole buffer starts over.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        // glClear leaves the depth buffer as it is while depth writing is off.
        m_gl.DepthWrite(true);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (scissor == GL_TRUE) {
            glEnable(GL_SCISSOR_TEST);
        }
    }
    // Later slices are nearer. Depth reaches far beyond the screen size, so a model scaled to
    // pixels never meets the near or far plane.
    const int slice = group % kDepthSlices;
    // Slice 0 covers depth 63/64 to 1, slice 1 covers 62/64 to 63/64, and slice 63 ends at 0. A
    // model of a later group thus passes the depth test against all earlier ones since the clear,
    // while parts within a group still hide each other properly.
    const float sliceFar = 1.0f - static_cast<float>(slice) / kDepthSlices;
    glDepthRangef(sliceFar - 1.0f / kDepthSlices, sliceFar);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // For a 450 x 800 screen, 6400 units to either side of the canvas plane.
    const float depth = 8.0f * std::max(w, h);
    View view;
    // Canvas z grows away from the viewer, GL view z towards it.
    view.viewProj = Matrix4x4::Ortho(0.0f, w, 0.0f, h, -depth, depth) * Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
    // The eye stands at the near end, looking along growing canvas z, so depths come out positive
    // and the fixed forward gives toon shading its rim.
    view.position = {w * 0.5f, h * 0.5f, -depth};
    view.forward = {0.0f, 0.0f, 1.0f};
    view.orthographic = true;
    view.pixelScale = 1.0f; // the items' matrices are in pixels already
    BuildDraws(view, true);

    m_gl.DepthTest(true);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // Alpha is added up by coverage rather than multiplied by itself: 0.5 over an opaque target
    // leaves 0.5 + 0.5 = 1, where the plain function would give 0.75 and leave the target partly
    // see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SubmitDraws(view, true);
    // The depth range is not reset by anything else here; left narrow, it would squeeze the next
    // frame's world into one slice.
    glDepthRangef(0.0f, 1.0f);
    m_gl.DepthWrite(true);
    m_gl.DepthTest(false);
    m_gl.Cull(false);
    m_gl.BindVertexArray(0);
    // The interface goes on with direct GL calls after this, so the remembered state is dropped
    // again.
    m_gl.Forget();
}

// Draws the particles of all visible effects in one call, as squares turned to the camera. They
// are not sorted, only tested against depth without writing it. It relies on RenderCamera for the
// depth test, viewport and scissor.
void GlRenderer::DrawParticles(const Camera& camera) {
    m_particleScratch.clear();
    for (const ParticleEffect* fx : World::Get().FindObjectsOfType<ParticleEffect>()) {
        if (!fx->enabled() || !LayerVisible(camera, fx->gameObject())) {
            continue;
        }
        for (const Particle& p : fx->particles()) {
            // Two triangles sharing a diagonal, six vertices of ten floats, so a particle takes 60
            // floats. Every corner repeats centre, size and colour, because the vertex shader sees
            // one vertex at a time.
            const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
            for (const auto& c : corners) {
                m_particleScratch.insert(m_particleScratch.end(),
                                         {p.position.x, p.position.y, p.position.z, c[0], c[1], p.size,
                                          p.color.r, p.color.g, p.color.b, p.color.a});
            }
        }
    }
    if (m_particleScratch.empty()) {
        return;
    }
    m_gl.Blend(true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.DepthWrite(false);
    // The squares always face the camera, so culling could save nothing and their winding need not
    // matter.
    m_gl.Cull(false);
    m_gl.Stencil(false);
    m_gl.PolygonOffset(false);
    m_gl.UseProgram(m_particles.id());
    SetMatrix(m_particles.Uniform("uViewProj"), camera.viewProjectionMatrix());
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    glUniform3f(m_particles.Uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(m_particles.Uniform("uUp"), up.x, up.y, up.z);
    m_gl.BindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Replaces the buffer's whole storage each time, so the driver need not wait for an earlier
    // camera's draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_particleScratch.size() * sizeof(float)),
                 m_particleScratch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_particleScratch.size() / 10));
    m_gl.BindVertexArray(0);
    // 30 floats make a triangle: one particle's 60 floats count as 6 vertices above and 2
    // triangles here.
    m_stats.Draw(static_cast<std::int64_t>(m_particleScratch.size() / 30));
}

} // namespace engine
