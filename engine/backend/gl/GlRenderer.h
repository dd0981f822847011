#pragma once
// GlRenderer — draws the world's cameras with OpenGL ES 3.0: for each enabled camera in depth
// order it clears its viewport, draws the MeshRenderers on the layers it sees (Toon, Unlit and
// Grey shading, then planar shadows, then transparent ones back to front) and the particle
// effects as soft billboards. An overlay drawer (the interface canvas) runs last over the whole
// window. MeshRenderers that sit in a canvas (UIDrawList::IsInterfaceModel) are left to the
// interface, which draws them with DrawInterfaceModels at their place among its graphics.
//
// A merged model (MergedModel) is one draw per pass however many parts it has: every part's
// matrix, normal matrix, colour, rim and shading go into a float texture each frame, and the
// vertex shader finds its part's row from the vertex's part index. Opaque draws of one mesh and
// state share one instanced draw call; a lone MeshRenderer is a model of one part.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlState.h"
#include "engine/backend/gl/RenderStats.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace engine {

class Camera;
class DrawnTexture;
class Light;
class Mesh;
class Material;
class MeshRenderer;
class MergedModel;
struct UIDrawItem;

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

    // Draws interface models over what is there: each item's modelMatrix maps its mesh to screen
    // pixels (z from the near side), projected orthographically over the width x height window,
    // lit by the scene light, colours faded by the item's alpha, inside the current scissor.
    // The items are one depth `group`: depth-tested against each other only. Groups count up
    // from 0 in each interface pass, each drawn in front of the ones before, and `startsGroup`
    // marks the first call of each. Parts of one merged model are drawn together. Leaves depth
    // testing off.
    void DrawInterfaceModels(const std::vector<const UIDrawItem*>& items, int group, bool startsGroup,
                             int width, int height);

    // Instanced draws for opaque models and shadows of one mesh (on by default).
    void SetInstancing(bool on) { m_instancing = on; }
    // Coarser merges for models small on screen (MergedModel::AtLevel; on by default).
    void SetLevelsOfDetail(bool on) { m_levelsOfDetail = on; }
    // Hands the driver what is drawn so far (glFlush) every `triangles` triangles of a frame; 0:
    // whole frames only. A software rasterizer then fills the first part on its threads while
    // the rest is set up, instead of after; on a GPU that bins into tiles, a flush mid-frame
    // would cut the frame into passes, so Init turns this on for software drivers alone. Each
    // part in flight keeps a binned scene of the driver's, so parts are large: 100 000 triangles
    // gave a 100-pet pen the same gain as 25 000, and the menu's peak memory stays as it was.
    void SetSplitTriangles(std::int64_t triangles) { m_splitTriangles = triangles; }
    std::int64_t splitTriangles() const { return m_splitTriangles; }
    // Whether a GL_RENDERER string names a software rasterizer (llvmpipe, softpipe, SwiftShader).
    static bool IsSoftwareRenderer(const char* renderer);
    static constexpr std::int64_t kSplitTriangles = 100000;

    // Counts of the frame being drawn (complete once Render returns), and of the one before.
    RenderStats& stats() { return m_stats; }
    const RenderStats& lastFrameStats() const { return m_lastStats; }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t revision = 0;
        bool colours = false;     // has vertex colours
        bool flatNormals = false; // every normal the same (a plane)
        // Order of upload: what draws sort by, so that a frame is drawn in the same order in any
        // run (heap addresses are not), and overlapping shadows keep the same one on top.
        std::uint64_t serial = 0;
    };
    // One model to draw this pass: a merged model's parts (null where a part is not drawn) or a
    // lone renderer.
    struct Slot {
        const MergedModel* model = nullptr;
        std::shared_ptr<const Mesh> mesh;
        std::vector<const MeshRenderer*> parts;
        std::vector<Matrix4x4> matrices; // interface pass: each part's own screen matrix
        float alpha = 1.0f;
    };
    // Lit draws of one state, or shadows of one colour.
    struct Draw {
        GpuMesh* mesh = nullptr;
        std::uint32_t firstIndex = 0, indexCount = 0;
        int queue = 0;
        bool shadow = false;
        bool blended = false;
        bool faded = false; // interface: drawn at its group's fade, front surface only
        bool frontCcw = false;
        int variant = 0; // which lit program (kLitFull, kLitPlain, kLitFlat, kLitVertex)
        GLuint texture = 0;
        Color shadowColor;
        float plane = 0.0f;      // height of the ground a shadow falls on
        bool halfShadow = false; // its casters are closed: drawn from one facing only
        float depth = 0.0f;      // distance along the view, for back-to-front order
        std::size_t block = 0;   // first part of its block in the pass's block data
        std::size_t parts = 0;   // parts of one instance
        std::size_t order = 0;
        // Filled when batching: its instances' blocks, and the part where they start in the texture.
        std::size_t firstInstance = 0, instances = 1;
        int base = 0;
    };
    // How one slot's parts fall into draws: lit parts by their material's state and which way
    // their triangles face, shadows by their colour, queue and plane. Group g of each kind is
    // drawn from block g of the slot's part rows. As many groups as a model's materials make.
    struct LitKey {
        std::size_t layer = 0;
        int queue = 0;
        bool blended = false;
        GLuint texture = 0;
        bool frontCcw = false;
        bool operator==(const LitKey&) const = default;
    };
    struct GroupEntry {
        std::size_t group = 0;
        std::size_t part = 0;
        const Material* material = nullptr;
    };
    struct SlotGroups {
        std::vector<LitKey> litKeys;
        std::vector<const Material*> shadowKeys;
        std::vector<GroupEntry> lit, shadows;
        std::vector<Matrix4x4> matrices; // each part's, as drawn
        std::vector<unsigned char> inLit, inShadow, none;
    };
    // Levels of detail of a merged model's lit and shadow draws (0: as built).
    struct SlotLevels {
        int lit = 0, shadow = 0;
    };
    struct View {
        Matrix4x4 viewProj;
        Vector3 position;
        Vector3 forward;
        bool orthographic = false;
        // Pixels a world unit spans: as it stands (orthographic), or at a distance of one.
        float pixelScale = 0.0f;
    };
    struct LitUniforms {
        GLint base = -1, stride = -1, viewProj = -1, lightDir = -1, lightColor = -1, cameraPos = -1,
              cameraForward = -1, orthographic = -1, texture = -1, parts = -1;
    };
    struct ShadowUniforms {
        GLint base = -1, stride = -1, viewProj = -1, lightDir = -1, shadowColor = -1, parts = -1, plane = -1;
    };

    void RenderCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers);
    // Part rows and draws for the slots of a pass; `interface` leaves shadows out.
    void BuildDraws(const View& view, bool interface);
    void AddSlotDraws(const Slot& slot, const View& view, bool interface);
    // The slot's matrices and groups into m_groups.
    void GroupParts(const Slot& slot, bool interface);
    SlotLevels ChooseLevels(const Slot& slot, const View& view, float depth) const;
    // The part rows of each group's block and its lit and shadow draws.
    void WriteBlocks(const Slot& slot, const View& view, bool interface, float depth, SlotLevels levels);
    void UploadParts();
    void SubmitDraws(const View& view, bool interface);
    void SetLitUniforms(const View& view, int variant);
    void IssueDraw(const Draw& draw);
    void DrawParticles(const Camera& camera);
    Slot& NewSlot();
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    GLuint Texture(const std::string& path);
    GLuint Texture(const Material& material);
    void ReleaseStaleMeshes();

    // The lit shader: in full; without texture, colours or eye position (an untextured model of
    // plain parts under an orthographic camera); reading a part's colour, rim and shading at the
    // corners instead of every pixel (lone meshes: few corners, many pixels).
    // And lit at the corners too, for a flat lone mesh under an orthographic camera.
    static constexpr int kLitFull = 0, kLitPlain = 1, kLitFlat = 2, kLitVertex = 3, kLitVariants = 4;
    GlProgram m_lit[kLitVariants];
    GlProgram m_shadow;
    GlProgram m_particles;
    LitUniforms m_litU[kLitVariants];
    ShadowUniforms m_shadowU;
    std::map<const Mesh*, GpuMesh> m_meshes;
    std::map<std::string, GLuint> m_textures;
    struct Drawn {
        std::weak_ptr<const DrawnTexture> owner;
        GLuint id = 0;
        std::uint64_t revision = 0;
    };
    std::map<const DrawnTexture*, Drawn> m_drawnTextures;
    GLuint m_white = 0;
    GLuint m_particleVao = 0, m_particleVbo = 0;
    struct PartTexture {
        GLuint id = 0;
        int rows = 0;
    };
    std::vector<PartTexture> m_partTextures; // one for each pass of a frame (see UploadParts)
    std::size_t m_partPass = 0;
    std::vector<float> m_particleScratch;
    OverlayDrawer m_overlay;
    RenderStats m_stats, m_lastStats;
    GlState m_gl{m_stats};
    bool m_instancing = true;
    bool m_levelsOfDetail = true;
    std::int64_t m_splitTriangles = 0;
    std::int64_t m_sinceSplit = 0; // triangles drawn since the last hand-over
    bool m_toldOfReleased = false;

    // Scratch of a pass, kept between frames so a steady frame allocates nothing.
    std::vector<Slot> m_slots;
    std::size_t m_slotCount = 0;
    std::unordered_map<const MergedModel*, std::size_t> m_slotOf;
    std::vector<float> m_blockData; // each slot's part blocks, in the order they were made
    std::vector<float> m_partData;  // this pass's part texture
    std::vector<Draw> m_draws;
    SlotGroups m_groups;
    std::uint64_t m_uploads = 0;
    std::vector<Draw> m_batched;
    std::vector<std::size_t> m_instanceBlocks;

    // The scene light of the frame being drawn (nullptr: the default direction, white).
    const Light* m_light = nullptr;
    Vector3 m_lightDirection;
    std::uint64_t m_frame = 0;
};

} // namespace engine
