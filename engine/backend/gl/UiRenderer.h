#pragma once
// UiRenderer — draws the interface canvases over the 3D pass (GlRenderer's overlay hook): every
// UIDrawList item in order, images as smooth procedural shapes or PNG sprites (see UiSprite),
// filled images cut horizontally, vertically or radially, text from a FontAtlas laid out by
// TextLayout, alphas from canvas groups already in the item colours, RectMask2D clips as
// scissor rectangles. Model items go to the model drawer (GlRenderer::DrawInterfaceModels).
//
// Shapes need no texture, glyphs sample the font atlas on unit 0 and sprites a SpriteAtlas page
// on unit 1, so quads of every kind share one vertex stream. Items are sorted into batches: an
// item joins the earliest batch of its kind, clip (and sprite page) that comes after every
// batch holding something it overlaps on screen, so only overlap fixes the order — a model
// under a label, or a mask, splits the stream; a graphic beside a model does not. Models of
// different runs (consecutive models of one anchor) share a batch, and a depth group, only
// where they do not overlap. All quads go up in one buffer; each batch is one draw.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/RenderStats.h"
#include "engine/backend/gl/SpriteAtlas.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Rect.h"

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
    // A font file arrived: texts are laid out again with the fonts there are now.
    void ReloadFonts();
    const FontAtlas& atlas() const { return m_atlas; }
    const SpriteAtlas& sprites() const { return m_spriteAtlas; }
    // Lays out an item's text as it is drawn: pixels, relative to the item's top-left corner.
    // Valid until the next frame.
    const TextLayout::Result& LayOut(const UIDrawItem& item);

private:
    struct Vertex {
        float pos[2];   // screen pixels, origin bottom-left
        float local[2]; // pixels inside the rectangle, origin bottom-left
        float uv[2];    // texels of the font atlas (text) or the sprite page (sprites)
        float color[4];
        float size[2];  // rectangle in pixels
        float shape[4]; // kind, corner radius px, direction, unused
        float fill[4];  // method, parameters
        float fill2[4];
    };

    // Screen pixels, origin bottom-left.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    struct Batch {
        bool models = false;
        bool clipped = false;
        GLint clip[4] = {0, 0, 0, 0};
        GLuint sprites = 0; // the sprite page its sprites sample (0: none yet)
        Box bounds;         // of everything in it
        std::vector<Box> boxes;
        std::vector<int> runs; // models: the run each one came from
        std::vector<Vertex> vertices;
        std::vector<const UIDrawItem*> items; // models
        std::size_t first = 0;                // where its vertices start in the stream
    };
    void DrawImage(const UIDrawItem& item, int width, int height);
    void DrawText(const UIDrawItem& item);
    void CountStateChange() { ++m_own.stateChanges; }
    void BindState();
    void Quad(const float (&corners)[4][2], const float (&uv)[4][2], float w, float h, const float color[4],
              const float shape[4], const float fill[4], const float fill2[4]);
    // The item's scissor box, and its on-screen box cut by it (false: nothing of it shows).
    bool ItemBox(bool clipped, const Rect& clipRect, Box box, bool model);
    // Puts the pending quads, or a model, into the batch it may join (see the top).
    void Place(const UIDrawItem* model, int run);
    // Draws every batch so far, in order, and starts the list over.
    void Emit();
    void ApplyClip(bool clipped, const GLint (&box)[4]);
    void BindSprites(GLuint page);
    const SpriteAtlas::Entry& SpriteEntry(const std::string& name);

    ModelDrawer m_modelDrawer;
    RenderStats* m_stats = nullptr;
    RenderStats m_own, m_models; // of the DrawItems call under way
    RenderStats m_canvasStats;
    FontLibrary m_fonts;
    FontAtlas m_atlas;
    SpriteAtlas m_spriteAtlas;
    GlProgram m_program;
    GLuint m_vao = 0, m_vbo = 0;
    int m_width = 0, m_height = 0;
    // The item being placed: its quads, sprite page, scissor box and cut box.
    std::vector<Vertex> m_pending;
    std::vector<const FontAtlas::Entry*> m_glyphEntries;
    GLuint m_pendingSprites = 0;
    bool m_itemClipped = false;
    GLint m_itemClip[4] = {0, 0, 0, 0};
    Box m_itemBox;
    // Batches of the pass (kept between frames, so a steady frame allocates nothing).
    std::vector<Batch> m_batches;
    std::size_t m_batchCount = 0;
    std::vector<Vertex> m_stream;
    int m_group = 0; // next depth group of the pass
    // GL state as left by the last draw.
    bool m_clipOn = false;
    GLint m_clip[4] = {0, 0, 0, 0};
    GLuint m_boundSprites = 0;
    std::map<std::string, SpriteAtlas::Entry> m_sprites; // no page: no PNG, drawn as a shape
    // Layouts of this frame and the last: a text that stays the same is laid out once.
    std::unordered_map<std::string, TextLayout::Result> m_layouts, m_lastLayouts;
};

} // namespace engine
