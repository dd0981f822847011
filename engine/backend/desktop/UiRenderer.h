#pragma once
// UiRenderer — draws the interface canvases over the 3D pass (GlRenderer's overlay hook): every
// UIDrawList item in order, images as smooth procedural shapes or PNG sprites (see UiSprite),
// filled images cut horizontally, vertically or radially, text from a FontAtlas laid out by
// TextLayout, alphas from canvas groups already in the item colours, RectMask2D clips as
// scissor rectangles. Quads are batched and flushed when the texture or the clip changes.
// Model items go to the model drawer (GlRenderer::DrawInterfaceModels) at their place in the
// order, inside their clip: each run of consecutive models of one anchor and clip at once, and
// consecutive models of one anchor share a depth group.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/backend/desktop/FontAtlas.h"
#include "engine/backend/desktop/FontLibrary.h"
#include "engine/backend/desktop/GlProgram.h"
#include "engine/backend/desktop/RenderStats.h"
#include "engine/backend/desktop/TextLayout.h"

namespace engine {

struct UIDrawItem;

class UiRenderer {
public:
    // Draws a run of model items into the current framebuffer; `group` and `startsGroup` as
    // GlRenderer::DrawInterfaceModels takes them.
    using ModelDrawer = std::function<void(const std::vector<const UIDrawItem*>& items, int group,
                                           bool startsGroup, int width, int height)>;

    explicit UiRenderer(FontConfig fonts = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context. False (with `error`) when the shader does not build.
    bool Init(std::string& error);
    // Draws every canvas of the world into the current framebuffer of width x height pixels.
    void Draw(int width, int height);
    // Draws the given items (what Draw does after collecting them). Returns what they cost: the
    // canvas's own draws and state changes, plus its models' when stats are set.
    RenderStats DrawItems(const std::vector<UIDrawItem>& items, int width, int height);
    // What the last Draw cost (the canvases of the world, not other DrawItems calls).
    const RenderStats& canvasStats() const { return m_canvasStats; }

    // Without one, model items are skipped.
    void SetModelDrawer(ModelDrawer drawer) { m_modelDrawer = std::move(drawer); }
    // Where the frame's draw calls and state changes are added up (the model drawer counts its
    // own there too).
    void SetStats(RenderStats* stats) { m_stats = stats; }

    FontLibrary& fonts() { return m_fonts; }
    const FontAtlas& atlas() const { return m_atlas; }
    // Lays out an item's text as it is drawn: pixels, relative to the item's top-left corner.
    // Valid until the next frame.
    const TextLayout::Result& LayOut(const UIDrawItem& item);

private:
    struct Vertex {
        float pos[2];   // screen pixels, origin bottom-left
        float local[2]; // pixels inside the rectangle, origin bottom-left
        float uv[2];
        float color[4];
        float size[2];  // rectangle in pixels
        float shape[4]; // kind, corner radius px, direction, unused
        float fill[4];  // method, parameters
        float fill2[4];
    };

    void DrawImage(const UIDrawItem& item, int width, int height);
    void DrawText(const UIDrawItem& item);
    void DrawModels(int group, bool startsGroup);
    void CountStateChange() { ++m_own.stateChanges; }
    void BindState();
    void Quad(const float (&corners)[4][2], const float (&uv)[4][2], float w, float h, const float color[4],
              const float shape[4], const float fill[4], const float fill2[4]);
    void UseTexture(GLuint texture);
    void SetClip(bool clipped, float x, float y, float w, float h);
    void Flush();
    GLuint SpriteTexture(const std::string& name, int& w, int& h);

    ModelDrawer m_modelDrawer;
    RenderStats* m_stats = nullptr;
    RenderStats m_own, m_models; // of the DrawItems call under way
    RenderStats m_canvasStats;
    std::vector<const UIDrawItem*> m_modelRun;
    FontLibrary m_fonts;
    FontAtlas m_atlas;
    GlProgram m_program;
    GLuint m_vao = 0, m_vbo = 0;
    std::vector<Vertex> m_vertices;
    GLuint m_boundTexture = 0;
    bool m_clipOn = false;
    GLint m_clip[4] = {0, 0, 0, 0};
    int m_width = 0, m_height = 0;
    struct Sprite {
        GLuint texture = 0;
        int width = 0, height = 0;
    };
    std::map<std::string, Sprite> m_sprites; // name → texture (0: no PNG, drawn as a shape)
    // Layouts of this frame and the last: a text that stays the same is laid out once.
    std::unordered_map<std::string, TextLayout::Result> m_layouts, m_lastLayouts;
};

} // namespace engine
