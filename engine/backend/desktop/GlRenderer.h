#pragma once
// GlRenderer — draws the world's cameras with OpenGL ES 3.0: for each enabled camera in depth
// order it clears its viewport, draws the MeshRenderers on the layers it sees (Toon, Unlit and
// Grey shading, then planar shadows, then transparent ones) and the particle effects as soft
// billboards. An overlay drawer (the interface canvas) runs last over the whole window.
// MeshRenderers that sit in a canvas (UIDrawList::IsInterfaceModel) are left to the interface,
// which draws them with DrawInterfaceModel at their place among its graphics.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/backend/desktop/GlProgram.h"
#include "engine/core/Vector3.h"

namespace engine {

class Camera;
class Light;
struct Matrix4x4;
class Mesh;
class Material;
class MeshRenderer;

class GlRenderer {
public:
    using OverlayDrawer = std::function<void(int width, int height)>;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context. False (with `error`) when a shader does not build.
    bool Init(std::string& error);
    // Draws one frame into the current framebuffer of width x height pixels.
    void Render(int width, int height);
    // Called after every camera with the full window viewport, depth test off, blending on.
    void SetOverlayDrawer(OverlayDrawer drawer) { m_overlay = std::move(drawer); }

    // Draws an interface model over what is there: `model` maps its mesh to screen pixels
    // (z from the near side), projected orthographically over the width x height window, lit
    // by the scene light, colours faded by `alpha`, inside the current scissor. Models of one
    // `group` are depth-tested against each other only; groups count up from 0 in each
    // interface pass, each drawn in front of the ones before, and `startsGroup` marks the first
    // model of each. Leaves depth testing off.
    void DrawInterfaceModel(const MeshRenderer& renderer, const Matrix4x4& model, float alpha, int group,
                            bool startsGroup, int width, int height);

    // Draw calls of the last frame; for benchmarks.
    int drawCalls() const { return m_drawCalls; }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t revision = 0;
    };
    struct DrawItem {
        MeshRenderer* renderer;
        const Material* material;
        int queue;
        std::size_t order;
    };

    void RenderCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers);
    struct View {
        const float* viewProj; // column-major 4x4
        float position[3];
        float forward[3];
        bool orthographic;
    };
    void DrawLit(const DrawItem& item, const Camera& camera);
    void DrawLitMesh(const MeshRenderer& renderer, const Material& mat, const Matrix4x4& model,
                     const View& view, float alpha);
    void DrawShadow(const DrawItem& item, const Camera& camera);
    void DrawParticles(const Camera& camera);
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    GLuint Texture(const std::string& path);
    void ReleaseStaleMeshes();

    GlProgram m_lit;
    GlProgram m_shadow;
    GlProgram m_particles;
    std::map<const Mesh*, GpuMesh> m_meshes;
    std::map<std::string, GLuint> m_textures;
    GLuint m_white = 0;
    GLuint m_particleVao = 0, m_particleVbo = 0;
    std::vector<float> m_particleScratch;
    OverlayDrawer m_overlay;
    int m_drawCalls = 0;
    // The scene light of the frame being drawn (nullptr: the default direction, white).
    const Light* m_light = nullptr;
    Vector3 m_lightDirection;
    std::uint64_t m_frame = 0;
};

} // namespace engine
