/*
 * Draws the world and interface models with OpenGL ES 3 shaders. Init must succeed before drawing;
 * then Render runs once a frame, caches the main light, and has RenderCamera clear, sort and draw
 * for each camera before the overlay callback runs on top. Meshes and textures are uploaded on
 * first use and cached, meshes by address with a weak reference, textures by path. The draw
 * methods share GL state: each sets what it depends on, and RenderCamera resets the rest at its
 * end. GL calls need the context current, including those in the destructor.
 */
#include "engine/backend/desktop/GlRenderer.h"

#include "engine/resources/ImageFile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// These must equal the layout locations written in the shaders below. The particle shader uses 0,
// 1 and 3 too, but puts the corner and size in slot 1.
constexpr GLuint kPos = 0, kNormal = 1, kUv = 2, kColor = 3;
// Interface models share the depth buffer in slices, one per group, so a later group always
// lies in front without clearing; the buffer is cleared once every kDepthSlices groups.
constexpr int kDepthSlices = 64;

// Positions and normals go to world space here, because the fragment shader lights in world space.
// A mesh without colours gets white in aColor from the constant set in Init.
const char* kLitVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Toon: a soft two-tone step of the diffuse term, lifted by a sky/ground ambient, plus a rim.
const char* kLitFs = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform int uMode; // 0 toon, 1 unlit, 2 grey
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform int uOrthographic;
uniform vec4 uRim;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    if (uMode == 1) {
        fragColor = base;
        return;
    }
    if (uMode == 2) {
        float l = dot(base.rgb, vec3(0.299, 0.587, 0.114));
        base.rgb = vec3(0.38 + 0.4 * l);
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = uOrthographic == 1 ? -uCameraForward : normalize(uCameraPos - vWorld);
    float d = dot(n, -uLightDir);
    float lit = smoothstep(0.0, 0.25, d);
    vec3 ambient = mix(vec3(0.36, 0.33, 0.42), vec3(0.46, 0.50, 0.60), n.y * 0.5 + 0.5);
    vec3 colour = base.rgb * (ambient + uLightColor * (0.12 + 0.5 * lit + 0.1 * max(d, 0.0)));
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * uRim.a;
    colour += uRim.rgb * rim * (0.4 + 0.6 * lit);
    fragColor = vec4(min(colour, vec3(1.0)), base.a);
}
)";

// Flattens the model onto y = uPlane along the light; points already below stay on the plane.
const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform float uPlane;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    float height = max(world.y - uPlane, 0.0);
    vec3 p = world.xyz + uLightDir * (height / max(-uLightDir.y, 0.1));
    p.y = uPlane;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The colour is flat, so how dark a shadow looks depends on the alpha of uShadowColor and the
// blending set in DrawShadow.
const char* kShadowFs = R"(#version 300 es
precision mediump float;
uniform vec4 uShadowColor;
out vec4 fragColor;
void main() { fragColor = uShadowColor; }
)";

// Expands each corner along the camera's right and up axes, so the quad faces the camera. Corners
// run from -1 to 1 and are scaled by half the size: a size of 2 gives offsets of 1 each way, a
// quad 2 units wide.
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

// Makes a soft round dot out of the square: full alpha up to radius 0.35, half at 0.675, nothing
// from 1.0 on. The corners of the quad lie at radius 1.41 and are discarded.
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

// GL_FALSE means no transposing, so the matrix has to be stored column by column.
void SetMatrix(GLint location, const Matrix4x4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

// Inverse-transpose of the upper 3x3, so normals stay perpendicular under non-uniform scale.
std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    const Matrix4x4 it = model.Inverse().Transpose();
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Written column by column, as glUniformMatrix3fv expects without transposing: row 1
            // of column 2 lands at index 7.
            n[static_cast<std::size_t>(c * 3 + r)] = it.At(r, c);
        }
    }
    return n;
}

// Layer 5 is tested against bit 32 of the mask. The layer has to lie in 0..31 for the shift to be
// defined.
bool LayerVisible(const Camera& camera, const GameObject& go) {
    return (camera.cullingMask & (1u << static_cast<unsigned>(go.layer()))) != 0;
}

} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : m_meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    // A path that failed to load is cached as m_white, so that name may be deleted here and again
    // below; GL silently ignores names that no longer exist.
    for (auto& [path, texture] : m_textures) {
        glDeleteTextures(1, &texture);
    }
    if (m_white != 0) {
        glDeleteTextures(1, &m_white);
    }
    if (m_particleVao != 0) {
        glDeleteVertexArrays(1, &m_particleVao);
        glDeleteBuffers(1, &m_particleVbo);
    }
}

// Building stops at the first shader program that fails, and false is returned before any texture
// or buffer is made.
bool GlRenderer::Init(std::string& error) {
    if (!m_lit.Build(kLitVs, kLitFs, error) || !m_shadow.Build(kShadowVs, kShadowFs, error) ||
        !m_particles.Build(kParticleVs, kParticleFs, error)) {
        return false;
    }
    // One white pixel stands in for a missing texture: the shader multiplies by it, which leaves
    // the colour as it was. The filter must not be a mipmap one, since this texture has a single
    // level and GL's default minifying filter would make it incomplete.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &m_particleVao);
    glGenBuffers(1, &m_particleVbo);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Ten floats a vertex, 40 bytes: centre at 0, corner and size at 12, colour at 24.
    // DrawParticles has to write its data in this layout.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    // Meshes without colours read this constant instead.
    glVertexAttrib4f(kColor, 1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

// Returns the GPU copy of a mesh, uploading it on first use. The mesh must not be null; Render and
// DrawInterfaceModel filter those out. A live entry is returned without comparing contents, so
// changes made to a Mesh after its first draw do not show. The pointer leads into m_meshes, so use
// it before that entry is erased.
GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto it = m_meshes.find(mesh.get());
    if (it != m_meshes.end()) {
        if (!it->second.source.expired()) {
            return &it->second;
        }
        // Same address, new mesh: the old one is gone.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        m_meshes.erase(it);
    }
    const Mesh& m = *mesh;
    // Colours count only when there is one per vertex. That makes 12 floats (48 bytes) a vertex
    // instead of 8 (32 bytes), and the stride below follows from it.
    const bool colours = m.colors.size() == m.positions.size();
    const std::size_t floats = colours ? 12 : 8;
    std::vector<float> data;
    data.reserve(m.positions.size() * floats);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vector3 p = m.positions[i];
        // A short or missing normal or uv array is filled up with an upward normal and default
        // coordinates, so each vertex keeps the same layout.
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::Up();
        const Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (colours) {
            const Color c = m.colors[i];
            data.insert(data.end(), {c.r, c.g, c.b, c.a});
        }
    }
    GpuMesh g;
    g.source = mesh;
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The array object records the attribute pointers and the index buffer set while it is bound,
    // so a draw later needs only this one bind.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    if (colours) {
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(8 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // Unbound before another mesh is set up; otherwise the next index buffer bind would replace
    // this mesh's own.
    glBindVertexArray(0);
    return &m_meshes.emplace(mesh.get(), g).first->second;
}

// Frees the buffers of meshes nobody owns any more. Upload replaces an entry only when a new mesh
// reuses the address, so without this sweep the others would pile up.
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
}

// Gives the texture for a path, or m_white when the path is empty or the image cannot be loaded or
// decoded. A failed path stays white, as the cache is not retried. The first use binds the new
// texture to the active unit, so callers bind the returned name afterwards.
GLuint GlRenderer::Texture(const std::string& path) {
    if (path.empty()) {
        return m_white;
    }
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second;
    }
    GLuint texture = m_white;
    if (auto bytes = Resources::LoadBytes(path)) {
        if (const std::optional<ImageFile::Pixels> image = ImageFile::Decode(*bytes)) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image->rgba.data());
            // The minifying filter below reads mipmaps, so the levels have to exist for the
            // texture to be complete.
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

void GlRenderer::Render(int width, int height) {
    m_drawCalls = 0;
    // Looked up once a frame: finding the light scans the world, and every draw needs it.
    m_light = Light::Main();
    m_lightDirection = Light::MainDirection();
    // Every 120th frame, about two seconds at 60 frames a second, is often enough for the sweep.
    if (++m_frame % 120 == 0) {
        ReleaseStaleMeshes();
    }
    // glClear obeys the scissor, so one left on would limit the backdrop clear below to its
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    const std::vector<Camera*> cameras = Camera::AllCameras();
    if (cameras.empty()) {
        // Nothing looks at the world yet: a calm backdrop instead of garbage.
        glClearColor(0.19f, 0.30f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Collected and filtered once for all cameras; each camera then applies its own layer mask.
    // Interface models are left out here because they go through DrawInterfaceModel.
    std::vector<MeshRenderer*> renderers = World::Get().FindObjectsOfType<MeshRenderer>();
    std::erase_if(renderers, [](const MeshRenderer* r) {
        return !r->enabled() || !r->mesh || UIDrawList::IsInterfaceModel(r->gameObject());
    });
    for (const Camera* camera : cameras) {
        RenderCamera(*camera, renderers);
    }
    // RenderCamera leaves the scissor set to its own rectangle, which would cut the overlay.
    glDisable(GL_SCISSOR_TEST);
    if (m_overlay) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_overlay(width, height);
    }
}

// Draws one camera's view into its rectangle: clear, then materials by render queue, then
// particles. The renderers passed in must be enabled and have a mesh, as Render ensures.
void GlRenderer::RenderCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    const ViewRect r = camera.pixelRect();
    const auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const auto w = static_cast<GLsizei>(std::lround(r.width)),
               h = static_cast<GLsizei>(std::lround(r.height));
    // Rounding can reach zero: a width of 0.4 gives 0, and there is nothing to draw.
    if (w <= 0 || h <= 0) {
        return;
    }
    glViewport(x, y, w, h);
    // The viewport does not limit glClear but the scissor does, so this keeps one camera's clear
    // from wiping another's picture.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // Clears obey the write masks, so both must be open before the glClear below.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearStencil(0);
    // The stencil is cleared whatever the flags say, because DrawShadow counts from 0 for each
    // camera. With flags other than SolidColor and Depth, colour and depth stay as they are.
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(clear);

    std::vector<DrawItem> items;
    for (MeshRenderer* renderer : renderers) {
        if (!LayerVisible(camera, renderer->gameObject())) {
            continue;
        }
        // One item per material, each drawing the whole mesh: a renderer with a lit and a shadow
        // material yields two items, which may end up in different queues.
        for (const auto& material : renderer->sharedMaterials()) {
            if (!material || (material->shader == ShaderKind::PlanarShadow && !renderer->castsShadow)) {
                continue;
            }
            items.push_back({renderer, material.get(), material->renderQueue, items.size()});
        }
    }
    // Lower queues draw first. The sort is stable, so equal queues keep the order they were
    // collected in: queues 20, 10, 20 become 10, 20, 20 with the two 20s unswapped. Distance to
    // the camera plays no part.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.queue < b.queue; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the engine's meshes wind clockwise as seen from outside
    for (const DrawItem& item : items) {
        if (item.material->shader == ShaderKind::PlanarShadow) {
            DrawShadow(item, camera);
        } else {
            DrawLit(item, camera);
        }
    }
    // Particles come after the whole queue, so they blend over what is already drawn and are
    // hidden by the depth it wrote.
    DrawParticles(camera);
    // Undoes what the last item or the particles left on, so the next camera and the overlay start
    // from known state.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawLit(const DrawItem& item, const Camera& camera) {
    const Material& mat = *item.material;
    const Matrix4x4 viewProj = camera.viewProjectionMatrix();
    const Vector3 cp = camera.transform().position();
    const Vector3 cf = camera.transform().forward();
    // The view borrows viewProj's storage by pointer, so viewProj has to outlive the draw call.
    const View view{viewProj.m.data(), {cp.x, cp.y, cp.z}, {cf.x, cf.y, cf.z}, camera.orthographic};
    const bool blended = mat.IsTransparent() || mat.color.a < 1.0f;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against depth but do not write it, so they do not hide
        // things drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    DrawLitMesh(*item.renderer, mat, item.renderer->transform().localToWorldMatrix(), view, 1.0f);
}

// Shared by the world and the interface. The caller chooses blending, depth writes and depth
// range; this sets the stencil, polygon offset and culling itself, since DrawShadow may just have
// changed them. The alpha factor multiplies the material's: 0.5 with 0.5 gives 0.25.
void GlRenderer::DrawLitMesh(const MeshRenderer& renderer, const Material& mat, const Matrix4x4& model,
                             const View& view, float alpha) {
    GpuMesh* mesh = Upload(renderer.mesh);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);

    m_lit.Use();
    SetMatrix(m_lit.Uniform("uModel"), model);
    glUniformMatrix4fv(m_lit.Uniform("uViewProj"), 1, GL_FALSE, view.viewProj);
    const auto normal = NormalMatrix(model);
    glUniformMatrix3fv(m_lit.Uniform("uNormalMatrix"), 1, GL_FALSE, normal.data());
    glUniform4f(m_lit.Uniform("uColor"), mat.color.r, mat.color.g, mat.color.b, mat.color.a * alpha);
    // Must match the uMode values in the lit fragment shader; kinds other than Unlit and Grey are
    // drawn as toon.
    const int mode = mat.shader == ShaderKind::Unlit ? 1 : (mat.shader == ShaderKind::Grey ? 2 : 0);
    glUniform1i(m_lit.Uniform("uMode"), mode);
    const Light* light = m_light;
    const Vector3 dir = m_lightDirection;
    // Without a light in the scene, models are lit by plain white at intensity 1 from the cached
    // direction.
    const Color lc = light != nullptr ? light->color : Color::White();
    const float li = light != nullptr ? light->intensity : 1.0f;
    glUniform3f(m_lit.Uniform("uLightDir"), dir.x, dir.y, dir.z);
    glUniform3f(m_lit.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(m_lit.Uniform("uCameraPos"), view.position[0], view.position[1], view.position[2]);
    glUniform3f(m_lit.Uniform("uCameraForward"), view.forward[0], view.forward[1], view.forward[2]);
    glUniform1i(m_lit.Uniform("uOrthographic"), view.orthographic ? 1 : 0);
    glUniform4f(m_lit.Uniform("uRim"), mat.rimColor.r, mat.rimColor.g, mat.rimColor.b, mat.rimColor.a);
    glActiveTexture(GL_TEXTURE0);
    // Texture() may bind while uploading, so the unit is selected before it and the result bound
    // after it.
    glBindTexture(GL_TEXTURE_2D, Texture(mat.texture));
    glUniform1i(m_lit.Uniform("uTexture"), 0);

    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++m_drawCalls;
}

// Draws one model in canvas pixels inside the depth slice of its group. Groups have to arrive in
// rising order, with startsGroup set on the first model of each, because the depth buffer is
// cleared only when groups 0, 64, 128 and so on begin. A negative group is refused, as its
// remainder would give a slice outside the range.
void GlRenderer::DrawInterfaceModel(const MeshRenderer& renderer, const Matrix4x4& model, float alpha,
                                    int group, bool startsGroup, int width, int height) {
    if (width <= 0 || height <= 0 || alpha <= 0.0f || !renderer.mesh || group < 0) {
        return;
    }
    if (startsGroup && group % kDepthSlices == 0) {
        // The clear ignores the mask's scissor: the whole buffer starts over.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (scissor == GL_TRUE) {
            glEnable(GL_SCISSOR_TEST);
        }
    }
    // Later slices are nearer. Depth reaches far beyond the screen size, so a model scaled to
    // pixels never meets the near or far plane.
    const int slice = group % kDepthSlices;
    // Slice 0 covers depth 0.984375 to 1, slice 1 covers 0.96875 to 0.984375, and slice 63 ends at
    // 0. Models of one group still hide each other correctly within their slice.
    const float sliceFar = 1.0f - static_cast<float>(slice) / kDepthSlices;
    glDepthRangef(sliceFar - 1.0f / kDepthSlices, sliceFar);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // A 1920 by 1080 canvas gives 15360 units in front of and behind the canvas plane.
    const float depth = 8.0f * std::max(w, h);
    // Canvas z grows away from the viewer, GL view z towards it.
    const Matrix4x4 viewProj =
        Matrix4x4::Ortho(0.0f, w, 0.0f, h, -depth, depth) * Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
    // With the orthographic flag set the shader takes the view direction from the forward vector,
    // so the position has no effect on the rim.
    const View view{viewProj.m.data(), {w * 0.5f, h * 0.5f, -depth}, {0.0f, 0.0f, 1.0f}, true};

    // Render turns the depth test and culling off before the overlay, so they are needed again for
    // a solid model.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (const auto& material : renderer.sharedMaterials()) {
        if (!material || material->shader == ShaderKind::PlanarShadow) {
            continue; // no ground to cast on in the interface
        }
        const Material& mat = *material;
        const bool blended = alpha < 1.0f || mat.IsTransparent() || mat.color.a < 1.0f;
        if (blended && alpha < 1.0f) {
            // A faded model shows its front surface only: depth first, then colour on it.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            // This pass fills in depth only. The colour pass below uses the same matrices, so
            // under GL_LEQUAL just the nearest surface passes and the model's far side does not
            // shine through.
            DrawLitMesh(renderer, mat, model, view, 1.0f);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        if (blended) {
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that an opaque target stays opaque: source 0.5 over
            // 1.0 gives 0.5 + 0.5 = 1.0, where the plain function would give 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // A faded model has its depth from the first pass already. A transparent material at
            // full alpha had no such pass and writes depth here.
            glDepthMask(alpha < 1.0f ? GL_FALSE : GL_TRUE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        DrawLitMesh(renderer, mat, model, view, alpha);
    }
    // Back to the full range; otherwise world drawing would be squeezed into this group's slice.
    glDepthRangef(0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    // These two go back to the state Render gives the overlay.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Draws the mesh flattened onto the material's plane by the shadow vertex shader. It relies on
// RenderCamera having cleared the stencil and opened its mask, and leaves stencil test, offset and
// culling changed for the next draw to set.
void GlRenderer::DrawShadow(const DrawItem& item, const Camera& camera) {
    const Vector3 dir = m_lightDirection;
    if (dir.y > -0.05f) {
        return; // a light from below or level casts no shadow on the ground
    }
    GpuMesh* mesh = Upload(item.renderer->mesh);
    const Material& mat = *item.material;
    // Each pixel of a shadow is blended once, however many triangles overlap there.
    glEnable(GL_STENCIL_TEST);
    // A pixel passes while its count is 0 and is then raised to 1, so a second triangle there
    // fails. The count lasts for the whole camera, so overlapping shadows of different models do
    // not darken twice either. A fragment that fails the depth test leaves the count alone.
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // flattening turns half the triangles over
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The flattened mesh may lie in the same plane as the ground; the negative offset pulls it
    // slightly nearer so that it wins the depth test without flicker.
    glPolygonOffset(-1.0f, -1.0f);

    m_shadow.Use();
    SetMatrix(m_shadow.Uniform("uModel"), item.renderer->transform().localToWorldMatrix());
    SetMatrix(m_shadow.Uniform("uViewProj"), camera.viewProjectionMatrix());
    glUniform3f(m_shadow.Uniform("uLightDir"), dir.x, dir.y, dir.z);
    glUniform1f(m_shadow.Uniform("uPlane"), mat.planeHeight());
    const Color c = mat.shadowColor;
    glUniform4f(m_shadow.Uniform("uShadowColor"), c.r, c.g, c.b, c.a);
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++m_drawCalls;
}

// Gathers the particles of each visible effect into one buffer and draws them with a single call.
// They are not sorted by distance, so overlapping ones blend in the order they were gathered. The
// depth test is still on from RenderCamera.
void GlRenderer::DrawParticles(const Camera& camera) {
    m_particleScratch.clear();
    for (const ParticleEffect* fx : World::Get().FindObjectsOfType<ParticleEffect>()) {
        if (!fx->enabled() || !LayerVisible(camera, fx->gameObject())) {
            continue;
        }
        for (const Particle& p : fx->particles()) {
            // Two triangles make the quad, 6 vertices of 10 floats, so a particle takes 60 floats.
            // Their winding does not matter, as culling is turned off below.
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
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_particles.Use();
    SetMatrix(m_particles.Uniform("uViewProj"), camera.viewProjectionMatrix());
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    glUniform3f(m_particles.Uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(m_particles.Uniform("uUp"), up.x, up.y, up.z);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // The contents are replaced for each camera, hence the stream hint. m_particleScratch is only
    // cleared between uses, so its capacity is reused.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_particleScratch.size() * sizeof(float)),
                 m_particleScratch.data(), GL_STREAM_DRAW);
    // Ten floats make a vertex: 5 particles fill 300 floats and draw 30 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_particleScratch.size() / 10));
    glBindVertexArray(0);
    ++m_drawCalls;
}

} // namespace engine
