/*
 * Turns a list of interface items into batched draw calls that keep overlapping items in list
 * order. DrawItems builds a graphic's quads in m_pending through DrawText or DrawImage, ItemBox
 * works out clip and bounds, and Place adds the result to a batch. Emit uploads the batches
 * together and draws them in order, handing model batches to an outside drawer. One shader covers
 * glyphs, shapes and sprites, told apart by data in the vertices. The bound sprite page and the
 * scissor are remembered in members that DrawItems resets at the start of a pass. Init has to
 * succeed before anything is drawn.
 */
#include "engine/backend/gl/UiRenderer.h"

#include "engine/resources/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/backend/gl/UiSprite.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontFace.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UIDrawItem.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// Shape kinds, as the fragment shader reads them.
enum Kind {
    // The numbers reach the shader as floats in shape[0] and are compared there with literals, so
    // both places change together. kTexture has no test of its own: the shader's last branch takes
    // it.
    kText = 0,
    kRect = 1,
    kRounded = 2,
    kEllipse = 3,
    kStar = 4,
    kHeart = 5,
    kArrow = 6,
    kTexture = 7
};
// Fill methods: 1..4 keep one side of a line (left of, right of, below, above), 5 a radial sector.
enum Fill { kNoFill = 0, kKeepLeft = 1, kKeepRight = 2, kKeepBelow = 3, kKeepAbove = 4, kSector = 5 };

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxRasterPx = 160; // larger text scales its glyphs instead of filling the atlas

// Positions arrive in screen pixels with y up and become clip coordinates: on a 1920 wide screen,
// x = 480 gives 480 / 1920 * 2 - 1 = -0.5. The locations must match the attrib calls in Init. The
// flat outputs hold one value for all six vertices of a quad, so they are passed on without
// interpolation.
const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aSize;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aFill;
layout(location = 7) in vec4 aFill2;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vSize;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vFill2;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vSize = aSize;
    vShape = aShape;
    vFill = aFill;
    vFill2 = aFill2;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in pixels, so edges stay one pixel soft at every size.
const char* kFs = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vSize;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vFill2;
uniform sampler2D uGlyphs;  // unit 0: the font atlas (one channel)
uniform sampler2D uSprites; // unit 1: the sprite page of the batch
out vec4 fragColor;

float sdRoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}
float dot2(vec2 v) { return dot(v, v); }
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

void main() {
    int kind = int(vShape.x + 0.5);
    vec4 colour = vColor;
    vec2 half_ = vSize * 0.5;
    vec2 p = vLocal - half_;
    float unit = max(min(half_.x, half_.y), 0.5);
    float d = -1.0;
    if (kind == 0) {
        colour.a *= texture(uGlyphs, vUv / vec2(textureSize(uGlyphs, 0))).r;
    } else if (kind == 1) {
        d = sdRoundBox(p, half_, 0.0);
    } else if (kind == 2) {
        d = sdRoundBox(p, half_, min(vShape.y, unit));
    } else if (kind == 3) {
        d = (length(p / max(half_, vec2(0.5))) - 1.0) * unit;
    } else if (kind == 4) {
        d = (sdStar5(p / unit * vec2(1.0, 1.0) + vec2(0.0, 0.06), 0.92, 0.52) - 0.06) * unit;
    } else if (kind == 5) {
        d = sdHeart(p / unit * 0.6 + vec2(0.0, 0.54)) / 0.6 * unit;
    } else if (kind == 6) {
        vec2 q = p / unit;
        int dir = int(vShape.z + 0.5);
        if (dir == 1) q = vec2(q.y, -q.x);
        else if (dir == 2) q = vec2(-q.x, q.y);
        else if (dir == 3) q = vec2(-q.y, q.x);
        if (vShape.w > 0.5) {
            // The head alone, centred on its box, corners rounded: a play mark.
            d = (sdTriangle(q, vec2(0.78, 0.0), vec2(-0.62, 0.8), vec2(-0.62, -0.8)) - 0.14) * unit;
        } else {
            float head = sdTriangle(q, vec2(0.95, 0.0), vec2(0.05, 0.85), vec2(0.05, -0.85)) - 0.06;
            float shaft = sdRoundBox(q - vec2(-0.4, 0.0), vec2(0.5, 0.28), 0.12);
            d = min(head, shaft) * unit;
        }
    } else {
        colour *= texture(uSprites, vUv / vec2(textureSize(uSprites, 0)));
        d = sdRoundBox(p, half_, 0.0);
    }
    float coverage = kind == 0 ? 1.0 : clamp(0.5 - d, 0.0, 1.0);

    int fill = int(vFill.x + 0.5);
    if (fill == 1) coverage *= clamp(vFill.y - vLocal.x + 0.5, 0.0, 1.0);
    else if (fill == 2) coverage *= clamp(vLocal.x - vFill.y + 0.5, 0.0, 1.0);
    else if (fill == 3) coverage *= clamp(vFill.y - vLocal.y + 0.5, 0.0, 1.0);
    else if (fill == 4) coverage *= clamp(vLocal.y - vFill.y + 0.5, 0.0, 1.0);
    else if (fill == 5) {
        // Sector from angle vFill.w sweeping vFill2.x radians (negative: clockwise) around vFill.yz.
        vec2 c = vLocal - vFill.yz;
        float a = atan(c.y, c.x) - vFill.w;
        float sweep = vFill2.x;
        float rel = sweep < 0.0 ? -a : a;
        rel = mod(rel, 6.28318530718);
        if (rel > abs(sweep) + 1e-4) coverage = 0.0;
    }
    fragColor = vec4(colour.rgb, colour.a * coverage);
    if (fragColor.a <= 0.002) discard;
}
)";

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

UiRenderer::UiRenderer(FontConfig fonts) : m_fonts(std::move(fonts)) {}

UiRenderer::~UiRenderer() {
    if (m_vbo != 0) {
        glDeleteBuffers(1, &m_vbo);
    }
    if (m_vao != 0) {
        glDeleteVertexArrays(1, &m_vao);
    }
}

// Needs a current GL context. A shader that fails to build ends it with false before the atlas,
// vertex array or buffer is set up.
bool UiRenderer::Init(std::string& error) {
    if (!m_program.Build(kVs, kFs, error)) {
        return false;
    }
    m_atlas.Init();
    // Quads already batched point at glyphs that are about to go.
    m_atlas.SetFlushHook([this] { Emit(); });
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    // The vertex array records the buffer bound when each attribute is set, so both are bound
    // before the attrib calls.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    static constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto attrib = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    // Index, float count and member have to agree with the layout lines of the vertex shader and
    // with the Vertex struct; a mismatch raises no error but feeds the shader wrong data.
    attrib(0, 2, offsetof(Vertex, pos));
    attrib(1, 2, offsetof(Vertex, local));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, color));
    attrib(4, 2, offsetof(Vertex, size));
    attrib(5, 4, offsetof(Vertex, shape));
    attrib(6, 4, offsetof(Vertex, fill));
    attrib(7, 4, offsetof(Vertex, fill2));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::Draw(int width, int height) {
    m_canvasStats = DrawItems(UIDrawList::Collect(), width, height);
}

// Returns the counts for this pass alone: m_own from drawing here plus m_models for what the model
// drawer added. An empty list or a size of zero touches no GL state and leaves the cached layouts
// as they are.
RenderStats UiRenderer::DrawItems(const std::vector<UIDrawItem>& items, int width, int height) {
    m_own = {};
    m_models = {};
    if (items.empty() || width <= 0 || height <= 0) {
        return {};
    }
    m_width = width;
    m_height = height;
    // Layouts are kept in two generations: those of the last pass move to m_lastLayouts, and
    // LayOut carries them over when they are used again. Text that goes undrawn for a whole pass
    // loses its layout at the next swap.
    m_lastLayouts.swap(m_layouts);
    m_layouts.clear();
    glViewport(0, 0, width, height);
    // Zero before BindState, which then puts the font atlas on unit 1: what was bound there since
    // the last pass is not relied on.
    m_boundSprites = 0;
    BindState();
    m_clipOn = false;
    glDisable(GL_SCISSOR_TEST);
    m_batchCount = 0;
    // Counts up over the whole pass, also across an Emit forced in the middle by the font atlas,
    // so no two model batches share a group.
    m_group = 0;
    // Run number of the latest model, -1 before the first. Two models, an image and a third model,
    // all with one anchor, get runs 0, 0 and 1.
    int run = -1;
    const UIDrawItem* previous = nullptr;
    for (const UIDrawItem& item : items) {
        const bool model = item.kind == UIDrawItem::Kind::Model;
        // A graphic in between, or another anchor, starts a new run of models.
        if (model && (previous == nullptr || previous->kind != UIDrawItem::Kind::Model ||
                      previous->anchor != item.anchor)) {
            ++run;
        }
        // Set even for graphics that end up drawing nothing, so those still split the models
        // around them into two runs.
        previous = &item;
        if (model) {
            const Rect& r = item.screenRect;
            // Without a model drawer no model batch is made, which is what lets Emit call the
            // drawer unchecked.
            if (m_modelDrawer &&
                ItemBox(item.clipped, item.clipRect, {r.xMin(), r.yMin(), r.xMax(), r.yMax()}, true)) {
                Place(&item, run);
            }
            continue;
        }
        m_pending.clear();
        m_pendingSprites = 0;
        if (item.kind == UIDrawItem::Kind::Text) {
            DrawText(item);
        } else {
            DrawImage(item, width, height);
        }
        if (m_pending.empty()) {
            continue;
        }
        // Taken from the quads rather than from the item's rectangle, because glyphs may reach
        // outside it and a kept aspect may shrink the picture.
        Box box{m_pending[0].pos[0], m_pending[0].pos[1], m_pending[0].pos[0], m_pending[0].pos[1]};
        for (const Vertex& v : m_pending) {
            box.x0 = std::min(box.x0, v.pos[0]);
            box.y0 = std::min(box.y0, v.pos[1]);
            box.x1 = std::max(box.x1, v.pos[0]);
            box.y1 = std::max(box.y1, v.pos[1]);
        }
        if (ItemBox(item.clipped, item.clipRect, box, false)) {
            Place(nullptr, run);
        }
    }
    Emit();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    if (m_stats != nullptr) {
        *m_stats += m_own; // the models' counts are in there already
    }
    RenderStats pass = m_own;
    pass += m_models;
    return pass;
}

// Sets up what a quad batch needs except the scissor, and runs again after each model batch. It
// reads m_boundSprites, so the sprite page in use survives a model drawn in between.
void UiRenderer::BindState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by alpha; the framebuffer's own alpha stays opaque (screenshots read it).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program.Use();
    glUniform2f(m_program.Uniform("uScreen"), static_cast<float>(m_width), static_cast<float>(m_height));
    glUniform1i(m_program.Uniform("uGlyphs"), 0);
    glUniform1i(m_program.Uniform("uSprites"), 1);
    // Unit 1 holds the font atlas too until a sprite page is wanted: no sampler is left empty.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_boundSprites != 0 ? m_boundSprites : m_atlas.texture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_atlas.texture());
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
}

// Leaves the item's clip in m_itemClip and its padded bounds in m_itemBox, where Place reads them,
// so Place must follow for the same item. False means the clip leaves nothing to draw, and
// m_itemBox still holds an earlier item's bounds.
bool UiRenderer::ItemBox(bool clipped, const Rect& clipRect, Box box, bool model) {
    m_itemClipped = clipped;
    std::fill(m_itemClip, m_itemClip + 4, 0);
    if (clipped) {
        // The clip is widened to whole pixels: x = 10.3 with width 20.5 ends at 30.8, which gives
        // a left edge of 10 and a width of 31 - 10 = 21.
        m_itemClip[0] = static_cast<GLint>(std::floor(clipRect.x));
        m_itemClip[1] = static_cast<GLint>(std::floor(clipRect.y));
        m_itemClip[2] =
            std::max(0, static_cast<GLint>(std::ceil(clipRect.x + clipRect.width)) - m_itemClip[0]);
        m_itemClip[3] =
            std::max(0, static_cast<GLint>(std::ceil(clipRect.y + clipRect.height)) - m_itemClip[1]);
        box.x0 = std::max(box.x0, static_cast<float>(m_itemClip[0]));
        box.y0 = std::max(box.y0, static_cast<float>(m_itemClip[1]));
        box.x1 = std::min(box.x1, static_cast<float>(m_itemClip[0] + m_itemClip[2]));
        box.y1 = std::min(box.y1, static_cast<float>(m_itemClip[1] + m_itemClip[3]));
        if (box.x0 >= box.x1 || box.y0 >= box.y1) {
            return false;
        }
    }
    // Pixels are covered by their centres, so quads whose boxes only touch share none. A model's
    // box is its full mesh's: a coarser level of detail may stray half a pixel outside it.
    const float margin = model ? 1.0f : 1.0f / 16.0f;
    // The margin goes on after clipping and serves the overlap tests only; the scissor and the
    // vertices do not see it.
    m_itemBox = {box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
    return true;
}

// Adds the current item to the earliest batch that can take it without changing what covers what.
// The search starts at the last batch the item overlaps, since it shares no pixels with those
// after it. With batch A under one clip and batch B under another, an item with A's clip that
// overlaps nothing in B joins A, although B was opened later; if it overlaps B, a third batch is
// opened.
void UiRenderer::Place(const UIDrawItem* model, int run) {
    const Box& box = m_itemBox;
    const auto sameClip = [this](const Batch& b) {
        return b.clipped == m_itemClipped && (!b.clipped || std::equal(b.clip, b.clip + 4, m_itemClip));
    };
    // The last batch holding something this overlaps: the item is drawn after it, or in it.
    std::size_t after = 0;
    // Tells an overlap in batch 0 from no overlap at all, since after is 0 in both cases.
    bool overlapsInAfter = false;
    for (std::size_t i = m_batchCount; i-- > 0;) {
        const Batch& b = m_batches[i];
        if (b.bounds.Overlaps(box) &&
            std::any_of(b.boxes.begin(), b.boxes.end(), [&box](const Box& o) { return o.Overlaps(box); })) {
            after = i;
            overlapsInAfter = true;
            break;
        }
    }
    Batch* target = nullptr;
    for (std::size_t i = after; i < m_batchCount && target == nullptr; ++i) {
        Batch& b = m_batches[i];
        if (b.models != (model != nullptr) || !sameClip(b)) {
            continue;
        }
        if (model != nullptr) {
            // Drawn in one depth group: only models of one run may overlap there.
            bool clear = true;
            // Quads in one batch are drawn in order, but models there share a depth group, so an
            // overlap with a box of another run pushes this model to a later batch. Later batches
            // need no such test, as nothing in them overlaps it.
            if (i == after && overlapsInAfter) {
                for (std::size_t k = 0; k < b.boxes.size() && clear; ++k) {
                    clear = b.runs[k] == run || !b.boxes[k].Overlaps(box);
                }
            }
            if (clear) {
                target = &b;
            }
        } else if (m_pendingSprites == 0 || b.sprites == 0 || b.sprites == m_pendingSprites) {
            // A batch has one sprite page at most. Glyphs and shapes need none, so they fit beside
            // any page, and a batch without one takes on the page of the first sprite that joins.
            target = &b;
        }
    }
    if (target == nullptr) {
        if (m_batchCount == m_batches.size()) {
            m_batches.emplace_back();
        }
        target = &m_batches[m_batchCount++];
        target->models = model != nullptr;
        target->clipped = m_itemClipped;
        std::copy(m_itemClip, m_itemClip + 4, target->clip);
        target->sprites = 0;
        target->bounds = box;
        target->boxes.clear();
        target->runs.clear();
        target->vertices.clear();
        target->items.clear();
    }
    target->bounds = {std::min(target->bounds.x0, box.x0), std::min(target->bounds.y0, box.y0),
                      std::max(target->bounds.x1, box.x1), std::max(target->bounds.y1, box.y1)};
    target->boxes.push_back(box);
    if (model != nullptr) {
        // Kept parallel to boxes in model batches; the overlap test above reads both with one
        // index.
        target->runs.push_back(run);
        target->items.push_back(model);
    } else {
        if (m_pendingSprites != 0) {
            target->sprites = m_pendingSprites;
        }
        target->vertices.insert(target->vertices.end(), m_pending.begin(), m_pending.end());
    }
}

// Runs at the end of a pass and also from the font atlas's flush hook, while the old glyphs are
// still in place. The batches count as empty afterwards, so items that follow start new ones and
// are drawn over these.
void UiRenderer::Emit() {
    if (m_batchCount == 0) {
        return;
    }
    m_stream.clear();
    for (std::size_t i = 0; i < m_batchCount; ++i) {
        Batch& b = m_batches[i];
        // Start of the batch in the shared stream, counted in vertices: after a first batch of 12,
        // the next begins at 12.
        b.first = m_stream.size();
        m_stream.insert(m_stream.end(), b.vertices.begin(), b.vertices.end());
    }
    if (!m_stream.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_stream.size() * sizeof(Vertex)),
                     m_stream.data(), GL_STREAM_DRAW);
    }
    for (std::size_t i = 0; i < m_batchCount; ++i) {
        const Batch& b = m_batches[i];
        ApplyClip(b.clipped, b.clip);
        if (b.models) {
            // The models' share is the difference between two readings of the shared stats;
            // without m_stats, m_models stays zero.
            const RenderStats before = m_stats != nullptr ? *m_stats : RenderStats{};
            m_modelDrawer(b.items, m_group++, true, m_width, m_height);
            if (m_stats != nullptr) {
                m_models += *m_stats - before;
            }
            // The model drawer leaves its own program, buffers, textures and blending behind.
            BindState();
            CountStateChange();
            continue;
        }
        if (b.sprites != 0) {
            BindSprites(b.sprites);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.vertices.size()));
        m_own.Draw(static_cast<std::int64_t>(b.vertices.size() / 3));
    }
    m_batchCount = 0;
}

void UiRenderer::ApplyClip(bool clipped, const GLint (&box)[4]) {
    if (clipped == m_clipOn && (!clipped || std::equal(box, box + 4, m_clip))) {
        return;
    }
    CountStateChange();
    m_clipOn = clipped;
    std::copy(box, box + 4, m_clip);
    if (clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void UiRenderer::BindSprites(GLuint page) {
    if (page == m_boundSprites) {
        return;
    }
    CountStateChange();
    m_boundSprites = page;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, page);
    // Unit 0 has to be active again, because SpriteEntry rebinds the font atlas without choosing a
    // unit.
    glActiveTexture(GL_TEXTURE0);
}

// Appends two triangles to m_pending. w and h are the lengths of the quad's sides in pixels and
// scale the local coordinates, so the shader measures shapes and fills in pixels whichever way the
// corners are turned.
void UiRenderer::Quad(const float (&corners)[4][2], const float (&uv)[4][2], float w, float h,
                      const float color[4], const float shape[4], const float fill[4], const float fill2[4]) {
    // Corners: bottom-left, top-left, top-right, bottom-right.
    static constexpr float kLocal[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
        Vertex v{};
        v.pos[0] = corners[i][0];
        v.pos[1] = corners[i][1];
        v.local[0] = kLocal[i][0] * w;
        v.local[1] = kLocal[i][1] * h;
        v.uv[0] = uv[i][0];
        v.uv[1] = uv[i][1];
        std::copy(color, color + 4, v.color);
        v.size[0] = w;
        v.size[1] = h;
        std::copy(shape, shape + 4, v.shape);
        std::copy(fill, fill + 4, v.fill);
        std::copy(fill2, fill2 + 4, v.fill2);
        m_pending.push_back(v);
    }
}

// Looks a sprite up by name and loads it at the first request. Failures are cached too, as an
// entry with page 0, so a missing file is searched for and logged once, and DrawImage falls back
// to a shape each time.
const SpriteAtlas::Entry& UiRenderer::SpriteEntry(const std::string& name) {
    auto it = m_sprites.find(name);
    if (it == m_sprites.end()) {
        SpriteAtlas::Entry entry;
        if (!name.empty() && name.find(':') == std::string::npos) {
            const std::optional<std::string> file = Resources::Resolve("Sprites/" + name);
            if (file && std::filesystem::path(*file).extension() == ".png") {
                const auto bytes = Resources::LoadBytes("Sprites/" + name);
                const std::optional<ImageFile::Pixels> image =
                    bytes ? ImageFile::Decode(*bytes) : std::optional<ImageFile::Pixels>();
                if (image) {
                    // Rows go top-down into the page; the quad's UVs flip instead of the pixels.
                    entry = m_spriteAtlas.Add(*image);
                    // Adding bound the page to unit 0, where the font atlas belongs.
                    glBindTexture(GL_TEXTURE_2D, m_atlas.texture());
                    if (entry.page == 0) {
                        Log::Warning("UiRenderer: sprite '" + *file + "' is larger than a texture may be (" +
                                     std::to_string(image->width) + "x" + std::to_string(image->height) +
                                     "); drawn as a shape");
                    }
                } else {
                    Log::Warning("UiRenderer: sprite '" + *file +
                                 "' is not a readable PNG; drawn as a shape");
                }
            } else if (!UiSprite::Parse(name).named) {
                Log::Info("UiRenderer: no image for sprite '" + name + "'; drawn as a rounded rectangle");
            }
        }
        it = m_sprites.emplace(name, entry).first;
    }
    return it->second;
}

// Works in three steps: the sides of the rectangle, then a sprite's texels or a named shape, then
// the fill cut. All of it ends in one quad; a rectangle without area or a fill of zero adds none.
void UiRenderer::DrawImage(const UIDrawItem& item, int width, int height) {
    // Rectangle axes in screen pixels (the item may be rotated or scaled).
    const Vector2 bl = item.corners[0], tl = item.corners[1], tr = item.corners[2], br = item.corners[3];
    // Measured along the sides, so a turned item keeps its true width and height. Zero is turned
    // away before the aspect step divides by them.
    float w = Length(tr - tl);
    float h = Length(tl - bl);
    if (w <= 0.0f || h <= 0.0f) {
        return;
    }
    float corners[4][2] = {{bl.x, bl.y}, {tl.x, tl.y}, {tr.x, tr.y}, {br.x, br.y}};
    const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
    float shape[4] = {static_cast<float>(kRounded), 0, 0, 0};
    float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

    const SpriteAtlas::Entry& sprite = SpriteEntry(item.sprite);
    const int texW = sprite.width, texH = sprite.height;
    if (sprite.page != 0) {
        shape[0] = kTexture;
        const auto x0 = static_cast<float>(sprite.x), y0 = static_cast<float>(sprite.y);
        const auto x1 = static_cast<float>(sprite.x + sprite.width),
                   y1 = static_cast<float>(sprite.y + sprite.height);
        // The page's rows run top-down, so y0 is the picture's top row and goes to the two top
        // corners.
        const float page[4][2] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
        std::copy(&page[0][0], &page[0][0] + 8, &uv[0][0]);
        if (item.preserveAspect && texW > 0 && texH > 0) {
            // Shrink the quad about its centre to the sprite's aspect.
            const float aspect = static_cast<float>(texW) / static_cast<float>(texH);
            // At most one factor falls below 1. A 64 x 64 sprite in a 200 x 100 rectangle has
            // aspect 1, so sx = 100 / 200 = 0.5, sy is held at 1, and the quad becomes 100 x 100.
            const float sx = std::min(1.0f, h * aspect / w), sy = std::min(1.0f, w / aspect / h);
            const Vector2 c = (bl + tr) * 0.5f;
            const Vector2 ax = (tr - tl) * 0.5f * sx, ay = (tl - bl) * 0.5f * sy;
            const Vector2 q[4] = {c - ax - ay, c - ax + ay, c + ax + ay, c + ax - ay};
            for (int i = 0; i < 4; ++i) {
                corners[i][0] = q[i].x;
                corners[i][1] = q[i].y;
            }
            // The size has to follow the shrunken corners, or the fill and the edges would be
            // measured on the full rectangle.
            w *= sx;
            h *= sy;
        }
        m_pendingSprites = sprite.page;
    } else {
        const UiSprite shapeName = UiSprite::Parse(item.sprite);
        const float scale = item.pixelScale > 0.0f ? item.pixelScale : 1.0f;
        // shape[0] starts as kRounded, so the rounded rectangle and the pill need only a radius. A
        // pill of 80 x 30 gets 15, half its shorter side.
        switch (shapeName.shape) {
        case UiSprite::Shape::Rect:
            shape[0] = kRect;
            break;
        case UiSprite::Shape::RoundedRect: {
            shape[1] = shapeName.radius * scale;
            // A plain rectangle over the whole screen (a backdrop, a dimmer) keeps square corners.
            const bool coversScreen = item.screenRect.xMin() <= 0.5f && item.screenRect.yMin() <= 0.5f &&
                                      item.screenRect.xMax() >= static_cast<float>(width) - 0.5f &&
                                      item.screenRect.yMax() >= static_cast<float>(height) - 0.5f;
            if (item.sprite.empty() && coversScreen) {
                shape[0] = kRect;
            }
            break;
        }
        case UiSprite::Shape::Pill:
            shape[1] = std::min(w, h) * 0.5f;
            break;
        case UiSprite::Shape::Circle:
            shape[0] = kEllipse;
            break;
        case UiSprite::Shape::Star:
            shape[0] = kStar;
            break;
        case UiSprite::Shape::Heart:
            shape[0] = kHeart;
            break;
        case UiSprite::Shape::Arrow:
        case UiSprite::Shape::Play:
            shape[0] = kArrow;
            shape[2] = static_cast<float>(shapeName.direction);
            shape[3] = shapeName.shape == UiSprite::Shape::Play ? 1.0f : 0.0f;
            break;
        }
    }

    float fill[4] = {kNoFill, 0, 0, 0};
    float fill2[4] = {0, 0, 0, 0};
    if (item.imageType == Image::Type::Filled && item.fillAmount < 1.0f) {
        const float a = std::clamp(item.fillAmount, 0.0f, 1.0f);
        if (a <= 0.0f) {
            return;
        }
        const int origin = item.fillOrigin;
        switch (item.fillMethod) {
        case Image::FillMethod::Horizontal: // origin 0 left, 1 right
            fill[0] = origin == 1 ? kKeepRight : kKeepLeft;
            // The line lies where the kept part ends: with w = 200 and a = 0.25, the left origin
            // keeps x below 50 and the right origin keeps x above 150.
            fill[1] = origin == 1 ? w * (1.0f - a) : w * a;
            break;
        case Image::FillMethod::Vertical: // origin 0 bottom, 1 top
            fill[0] = origin == 1 ? kKeepAbove : kKeepBelow;
            fill[1] = origin == 1 ? h * (1.0f - a) : h * a;
            break;
        case Image::FillMethod::Radial90:
        case Image::FillMethod::Radial180:
        case Image::FillMethod::Radial360: {
            // Centre, and the angle of the direction the sweep is centred on (inward from the origin).
            float cx = 0.5f, cy = 0.5f, inward = 0.0f, total = 2.0f * kPi;
            if (item.fillMethod == Image::FillMethod::Radial360) {
                // Origin: 0 bottom, 1 right, 2 top, 3 left; the sweep starts there.
                static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
                // Half a turn is taken off or added so that the start computed below, inward plus
                // or minus total / 2, comes back to kStart.
                inward = kStart[((origin % 4) + 4) % 4] + (item.fillClockwise ? -kPi : kPi);
            } else if (item.fillMethod == Image::FillMethod::Radial180) {
                // Origin: 0 bottom, 1 left, 2 top, 3 right: the centre of that edge.
                static constexpr float kCx[4] = {0.5f, 0.0f, 0.5f, 1.0f}, kCy[4] = {0.0f, 0.5f, 1.0f, 0.5f};
                static constexpr float kIn[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
                // The double remainder brings negative origins into 0..3 as well: -1 becomes (-1 +
                // 4) % 4 = 3.
                const int o = ((origin % 4) + 4) % 4;
                cx = kCx[o];
                cy = kCy[o];
                inward = kIn[o];
                total = kPi;
            } else {
                // Origin: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right: that corner.
                static constexpr float kCx[4] = {0.0f, 0.0f, 1.0f, 1.0f}, kCy[4] = {0.0f, 1.0f, 1.0f, 0.0f};
                static constexpr float kIn[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
                const int o = ((origin % 4) + 4) % 4;
                cx = kCx[o];
                cy = kCy[o];
                inward = kIn[o];
                total = kPi / 2;
            }
            // Clockwise sweeps start on the counter-clockwise side of the inward direction.
            const float start = item.fillClockwise ? inward + total / 2 : inward - total / 2;
            // For Radial180 from the bottom, clockwise and half filled, inward is pi / 2, start is
            // pi, pointing left, and the sweep is -pi / 2, so the left half is kept. The sign of
            // the sweep is what tells the shader the direction.
            fill[0] = kSector;
            fill[1] = cx * w;
            fill[2] = cy * h;
            fill[3] = start;
            fill2[0] = (item.fillClockwise ? -1.0f : 1.0f) * total * a;
            break;
        }
        }
    }
    Quad(corners, uv, w, h, color, shape, fill, fill2);
}

// Cached layouts refer to the faces found before the rescan, and their keys could still match, so
// both generations are dropped.
void UiRenderer::ReloadFonts() {
    m_fonts.Rescan();
    m_layouts.clear();
    m_lastLayouts.clear();
}

// Returns the layout of the item's text, taken from this pass, from the last one, or made now. The
// result lives in m_layouts, so it must not be kept past the pass.
const TextLayout::Result& UiRenderer::LayOut(const UIDrawItem& item) {
    const Vector2 bl = item.corners[0], tl = item.corners[1], tr = item.corners[2];
    const float scale = item.pixelScale > 0.0f ? item.pixelScale : 1.0f;
    TextLayout::Settings s;
    s.width = Length(tr - tl);
    s.height = Length(tl - bl);
    s.px = std::round(static_cast<float>(item.fontSize) * scale);
    s.alignment = item.alignment;
    s.lineSpacing = item.lineSpacing;
    s.bestFit = item.bestFit;
    s.minPx = static_cast<float>(item.bestFitMinSize) * scale;
    s.maxPx = static_cast<float>(item.bestFitMaxSize) * scale;
    // The key holds the text, the font, the default region and every setting filled in above; a
    // setting added there has to be added here too, or a stale layout would be returned. The zero
    // characters mark where one string ends: without them, text "ab" with font "c" would match
    // text "a" with font "bc".
    std::string key = item.text;
    key += '\0' + item.font + '\0' + m_fonts.defaultRegion() + '\0';
    for (float v : {s.width, s.height, s.px, s.lineSpacing, s.minPx, s.maxPx}) {
        key += std::to_string(v) + ',';
    }
    key += std::to_string(static_cast<int>(s.alignment)) + (s.bestFit ? "b" : "");
    if (auto it = m_layouts.find(key); it != m_layouts.end()) {
        return it->second;
    }
    if (auto it = m_lastLayouts.find(key); it != m_lastLayouts.end()) {
        // Moves the layout into the current generation. The emptied entry left behind is not read
        // again, because m_layouts is searched first.
        return m_layouts.emplace(key, std::move(it->second)).first->second;
    }
    return m_layouts.emplace(key, TextLayout::Lay(m_fonts.Stack(item.font), Utf8::Decode(item.text), s))
        .first->second;
}

// Lays the text out, fetches its glyphs from the atlas, then makes one quad for each glyph that
// has pixels. Layout positions count from the top-left corner with y down; ex and ey turn them
// into screen positions, for rotated text as well.
void UiRenderer::DrawText(const UIDrawItem& item) {
    if (item.text.empty() || item.fontSize <= 0) {
        return;
    }
    const TextLayout::Result& layout = LayOut(item);
    if (layout.glyphs.empty() || layout.px <= 0.0f) {
        return;
    }
    const Vector2 bl = item.corners[0], tl = item.corners[1], tr = item.corners[2];
    const float w = Length(tr - tl), h = Length(tl - bl);
    const Vector2 ex = (tr - tl) * (1.0f / w); // right
    const Vector2 ey = (bl - tl) * (1.0f / h); // down
    // True for text that is neither turned nor mirrored left to right; rounding to pixels is done
    // for such text only.
    const bool upright = std::abs(ex.y) < 1e-4f && ex.x > 0.0f && std::abs(ey.x) < 1e-4f;
    const int rasterPx = std::min(static_cast<int>(std::lround(layout.px)), kMaxRasterPx);
    // Makes up for the difference between the wanted and the rasterised size: 200 pixels gives
    // rasterPx 160 and k = 1.25, and 18.4 gives 18 and about 1.02.
    const float k = layout.px / static_cast<float>(rasterPx);

    // Fetch every glyph first: if the atlas starts over meanwhile, fetch again (once).
    std::vector<const FontAtlas::Entry*>& entries = m_glyphEntries;
    entries.assign(layout.glyphs.size(), nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A glyph fetched before a reset may have lost its place in the atlas, so the count is
        // compared after the loop. The flush that a reset sets off draws only finished batches, as
        // this item has no quads in m_pending yet.
        const int resets = m_atlas.resets();
        for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
            const auto& g = layout.glyphs[i];
            entries[i] =
                g.glyph.face != nullptr ? m_atlas.Get(*g.glyph.face, g.glyph.index, rasterPx) : nullptr;
        }
        if (resets == m_atlas.resets()) {
            break;
        }
    }
    const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
    const float shape[4] = {static_cast<float>(kText), 0, 0, 0};
    const float none[4] = {kNoFill, 0, 0, 0};
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const FontAtlas::Entry* e = entries[i];
        if (e == nullptr || e->width == 0) {
            continue;
        }
        float x = layout.glyphs[i].x;
        float y = layout.glyphs[i].baseline;
        if (upright) {
            // Whole pixels keep small text crisp.
            x = std::round(tl.x + x) - tl.x;
            // Screen y grows upward while layout y grows downward, so the baseline is rounded as
            // tl.y - y and converted back: 100.5 - 20.2 = 80.3 becomes 80, and y becomes 20.5.
            y = tl.y - std::round(tl.y - y);
        }
        // left and top are offsets in raster pixels from the pen position on the baseline, so k
        // scales them like the size. A glyph that rises above the baseline has a negative top.
        const float gx0 = x + static_cast<float>(e->left) * k, gy0 = y + static_cast<float>(e->top) * k;
        const float gx1 = gx0 + static_cast<float>(e->width) * k,
                    gy1 = gy0 + static_cast<float>(e->height) * k;
        const auto at = [&](float gx, float gy) { return tl + ex * gx + ey * gy; };
        const Vector2 p[4] = {at(gx0, gy1), at(gx0, gy0), at(gx1, gy0), at(gx1, gy1)};
        const float corners[4][2] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
        // Atlas texels: they stay right when the atlas grows under batched quads.
        const auto u0 = static_cast<float>(e->x), v0 = static_cast<float>(e->y);
        const auto u1 = static_cast<float>(e->x + e->width), v1 = static_cast<float>(e->y + e->height);
        const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        Quad(corners, uv, gx1 - gx0, gy1 - gy0, color, shape, none, none);
    }
}

} // namespace engine
