#include "engine/backend/gl/UiRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawItem.h"
#include "tests/engine/backend/sdl/OffscreenWindow.h"
#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

constexpr int kSize = 128;

struct Pixel {
    int r, g, b;
};

// A real GL context (OffscreenWindow); the tests skip where none can be made.
class UiRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_backend = OffscreenWindow::Open(kSize, kSize); }
    static void TearDownTestSuite() {
        s_renderer.reset();
        OffscreenWindow::KeepUntilExit(s_backend);
        World::Reset();
    }
    void SetUp() override {
        if (!s_backend) {
            GTEST_SKIP() << "no GL context here";
        }
        if (!s_renderer) {
            s_renderer = std::make_unique<UiRenderer>();
            std::string error;
            ASSERT_TRUE(s_renderer->Init(error)) << error;
        }
    }

    // Clears to black, draws the items and reads the frame back.
    void Draw(const std::vector<UIDrawItem>& items) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        s_renderer->DrawItems(items, kSize, kSize);
        glFinish();
        m_pixels = Screenshot::ReadPixels(kSize, kSize);
    }
    // Pixel at screen x, y with the origin bottom-left (as the items use).
    Pixel At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(kSize - 1 - y) * kSize + static_cast<std::size_t>(x)) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }
    bool Lit(int x, int y) const { return At(x, y).r > 128; }

    // What a pixel of the last frame should be, and where.
    struct Expect {
        const char* what;
        int x, y;
        Pixel colour;
    };
    void ExpectPixels(const char* scene, std::initializer_list<Expect> expects) const {
        for (const Expect& e : expects) {
            const Pixel p = At(e.x, e.y);
            EXPECT_NEAR(p.r, e.colour.r, 8) << scene << ": " << e.what;
            EXPECT_NEAR(p.g, e.colour.g, 8) << scene << ": " << e.what;
            EXPECT_NEAR(p.b, e.colour.b, 8) << scene << ": " << e.what;
        }
    }

    static UIDrawItem Box(float x, float y, float w, float h, const char* sprite = "rect") {
        UIDrawItem item;
        item.corners = {Vector2{x, y}, Vector2{x, y + h}, Vector2{x + w, y + h}, Vector2{x + w, y}};
        item.screenRect = Rect(x, y, w, h);
        item.color = Color::Red();
        item.sprite = sprite;
        return item;
    }

    static std::unique_ptr<DesktopBackend> s_backend;
    static std::unique_ptr<UiRenderer> s_renderer;
    std::vector<std::uint8_t> m_pixels;
};

std::unique_ptr<DesktopBackend> UiRendererTest::s_backend;
std::unique_ptr<UiRenderer> UiRendererTest::s_renderer;

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<std::pair<int, int>> lit;  // points (in a 128 × 128 image) that must be filled
    std::vector<std::pair<int, int>> dark; // and that must not
};

TEST_F(UiRendererTest, FilledImagesShowOnlyTheirAmount) {
    using M = Image::FillMethod;
    const FillCase cases[] = {
        {"horizontal_left", M::Horizontal, 0, true, 0.5f, {{20, 64}, {60, 64}}, {{70, 64}, {120, 64}}},
        {"horizontal_right", M::Horizontal, 1, true, 0.25f, {{110, 64}}, {{90, 64}, {20, 64}}},
        {"vertical_top", M::Vertical, 1, true, 0.25f, {{64, 120}}, {{64, 90}, {64, 10}}},
        {"vertical_bottom", M::Vertical, 0, true, 0.75f, {{64, 10}, {64, 90}}, {{64, 110}}},
        // From the top, clockwise a quarter: the upper-right quadrant only.
        {"radial360_top_cw", M::Radial360, 2, true, 0.25f, {{90, 110}}, {{30, 110}, {90, 20}, {30, 20}}},
        {"radial360_top_ccw", M::Radial360, 2, false, 0.25f, {{30, 110}}, {{90, 110}, {90, 20}}},
        {"radial360_bottom_half", M::Radial360, 0, true, 0.5f, {{20, 64}}, {{110, 64}}},
        {"radial90_bottom_left_cw", M::Radial90, 0, true, 0.5f, {{20, 100}}, {{100, 20}}},
        {"radial180_bottom_cw", M::Radial180, 0, true, 0.5f, {{20, 30}}, {{108, 30}}},
    };
    for (const FillCase& c : cases) {
        UIDrawItem item = Box(0, 0, kSize, kSize);
        item.imageType = Image::Type::Filled;
        item.fillMethod = c.method;
        item.fillOrigin = c.origin;
        item.fillClockwise = c.clockwise;
        item.fillAmount = c.amount;
        Draw({item});
        for (auto [x, y] : c.lit) {
            EXPECT_TRUE(Lit(x, y)) << c.name << " at " << x << "," << y;
        }
        for (auto [x, y] : c.dark) {
            EXPECT_FALSE(Lit(x, y)) << c.name << " at " << x << "," << y;
        }
    }
}

TEST_F(UiRendererTest, ShapesKeepTheirCornersClear) {
    struct ShapeCase {
        const char* sprite;
        bool cornerLit;
    };
    const ShapeCase cases[] = {{"rect", true},    {"", false},     {"round:30", false}, {"pill", false},
                               {"circle", false}, {"star", false}, {"heart", false},    {"arrow", false}};
    for (const ShapeCase& c : cases) {
        Draw({Box(14, 14, 100, 100, c.sprite)});
        EXPECT_TRUE(Lit(64, 60)) << c.sprite; // the middle
        EXPECT_EQ(Lit(16, 16), c.cornerLit) << c.sprite;
        EXPECT_FALSE(Lit(5, 64)) << c.sprite; // outside the rectangle
    }
}

TEST_F(UiRendererTest, MasksClipAndGroupAlphaBlends) {
    UIDrawItem item = Box(0, 0, kSize, kSize);
    item.clipped = true;
    item.clipRect = Rect(0, 0, 64, kSize);
    Draw({item});
    EXPECT_TRUE(Lit(30, 64));
    EXPECT_FALSE(Lit(100, 64));

    UIDrawItem faded = Box(0, 0, kSize, kSize);
    faded.color = Color::Red().WithAlpha(0.5f);
    Draw({faded});
    EXPECT_NEAR(At(64, 64).r, 128, 3);
}

TEST_F(UiRendererTest, TextLeavesInkInsideItsRectangle) {
    UIDrawItem text = Box(4, 40, 120, 48);
    text.kind = UIDrawItem::Kind::Text;
    text.color = Color::White();
    text.text = "Hi 안녕 你好";
    text.fontSize = 24;
    text.alignment = TextAnchor::MiddleCenter;
    Draw({text});
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (Lit(x, y)) {
                (y >= 36 && y <= 92 ? inside : outside)++;
            }
        }
    }
    if (s_renderer->fonts().Stack("").empty()) {
        EXPECT_EQ(inside + outside, 0); // no font here: nothing drawn, nothing broken
        return;
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRendererTest, AtlasGrowsThenStartsOverWhenFull) {
    // The full system face, not the packaged subset, so forty consecutive Han characters exist.
    const std::filesystem::path emptyAssets =
        std::filesystem::path(::testing::TempDir()) / "petpen-no-assets";
    std::filesystem::create_directories(emptyAssets);
    Resources::SetRoot(emptyAssets.string());
    FontLibrary systemFonts;
    const FontStack& stack = systemFonts.Stack("Font/NotoSansCJKsc-Black");
    Resources::SetRoot("");
    if (stack.empty()) {
        GTEST_SKIP() << "no fonts here";
    }
    FontAtlas atlas(64, 128);
    atlas.Init();
    int flushes = 0;
    atlas.SetFlushHook([&flushes] { ++flushes; });
    const FontFace& face = *stack.faces().front();
    int firstSize = atlas.size();
    for (char32_t c = U'一'; c < U'一' + 40; ++c) {
        const FontAtlas::Entry* e = atlas.Get(face, face.FindGlyph(c), 28);
        ASSERT_NE(e, nullptr);
        EXPECT_GT(e->width, 0);
        EXPECT_LE(e->x + e->width, atlas.size());
        EXPECT_LE(e->y + e->height, atlas.size());
    }
    EXPECT_EQ(firstSize, 64);
    EXPECT_EQ(atlas.size(), 128);
    EXPECT_GE(atlas.resets(), 1);
    // Only before starting over: growing keeps every glyph at its pixel.
    EXPECT_EQ(flushes, atlas.resets());
    // The same glyph again is served from the atlas, not rasterised anew.
    const int count = atlas.glyphCount();
    atlas.Get(face, face.FindGlyph(U'一' + 39), 28);
    EXPECT_EQ(atlas.glyphCount(), count);
    // A glyph larger than the whole atlas is refused, not drawn out of bounds.
    EXPECT_EQ(atlas.Get(face, face.FindGlyph(U'一'), 400), nullptr);
}

TEST_F(UiRendererTest, TextBatchedBeforeTheAtlasGrowsStillDraws) {
    if (s_renderer->fonts().Stack("").empty()) {
        GTEST_SKIP() << "no fonts here";
    }
    UIDrawItem label = Box(4, 40, 120, 48);
    label.kind = UIDrawItem::Kind::Text;
    label.color = Color::White();
    label.text = "Hi 42";
    label.fontSize = 24;
    // Off the frame, in the same batch: large glyphs enough to make the atlas grow.
    std::vector<UIDrawItem> items = {label};
    for (int px = 60; px <= 120; px += 4) {
        UIDrawItem big = label;
        big.corners = {Vector2{200, 0}, Vector2{200, 400}, Vector2{1400, 400}, Vector2{1400, 0}};
        big.screenRect = Rect(200, 0, 1200, 400);
        big.text = "ABCDEFGH";
        big.fontSize = px;
        items.push_back(big);
    }
    const auto frame = [this](UiRenderer& ui, const std::vector<UIDrawItem>& drawn) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.DrawItems(drawn, kSize, kSize);
        glFinish();
        return Screenshot::ReadPixels(kSize, kSize);
    };
    UiRenderer alone, grown;
    std::string error;
    ASSERT_TRUE(alone.Init(error)) << error;
    ASSERT_TRUE(grown.Init(error)) << error;
    const auto expected = frame(alone, {label});
    const int startSize = grown.atlas().size();
    const auto seen = frame(grown, items);
    ASSERT_GT(grown.atlas().size(), startSize);
    ASSERT_EQ(grown.atlas().resets(), 0);
    int lit = 0, wrong = 0;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        lit += expected[i] > 128 ? 1 : 0;
        wrong += std::abs(expected[i] - seen[i]) > 2 ? 1 : 0;
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(wrong, 0);
}

// Builders for a canvas at scale 1, so canvas units are the test frame's pixels.
RectTransform* Anchor(const char* name, Component* parent, Vector2 centre, Vector2 size) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return rt;
}

Image* Panel(const char* name, Component* parent, Vector2 centre, Vector2 size, Color colour) {
    Image* image = Anchor(name, parent, centre, size)->gameObject().AddComponent<Image>();
    image->SetSprite("rect");
    image->SetColor(colour);
    return image;
}

MeshRenderer* BoxModel(const char* name, Component* parent, Vector3 position, float size, Material material) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale({size, size, size});
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<const Mesh>(Mesh::Box());
    renderer->SetSharedMaterial(std::make_shared<Material>(std::move(material)));
    return renderer;
}

TEST_F(UiRendererTest, ModelsUnderAnchorsDrawInCanvasOrder) {
    World::Reset();
    Screen::Set(kSize, kSize, 96);
    // A world camera that would see the models where the canvas puts them.
    GameObject* eye = GameObject::Create("Eye");
    eye->transform().SetLocalPosition({64, 64, -500});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 64;
    camera->farClipPlane = 2000;
    camera->backgroundColor = Color::Black();

    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    Panel("Behind", canvas, {64, 64}, {kSize, kSize}, Color::Red());
    // A green box 40 px wide at (40, 64); a magenta part of the same model behind it stays hidden.
    RectTransform* slot = Anchor("Slot", canvas, {40, 64}, {40, 40});
    MeshRenderer* pet = BoxModel("Pet", slot, {}, 40, Material(ShaderKind::Unlit, Color(0, 1, 0)));
    BoxModel("Hidden Part", pet, {0, 0, 0.8f}, 0.5f, Material(ShaderKind::Unlit, Color(1, 0, 1)));
    Panel("Over", canvas, {60, 64}, {20, 20}, Color(0, 0, 1));
    // A mask cuts the second box at x = 108.
    RectTransform* viewport = Anchor("Viewport", canvas, {93, 64}, {30, 40});
    viewport->gameObject().AddComponent<RectMask2D>();
    RectTransform* cell = Anchor("Cell", viewport, {5, 20}, {20, 20});
    BoxModel("Clipped", cell, {}, 40, Material(ShaderKind::Unlit, Color(0, 1, 0)));
    // Half faded, and lit by the scene light.
    RectTransform* faded = Anchor("Faded", canvas, {40, 108}, {20, 20});
    faded->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    BoxModel("Faded Pet", faded, {}, 30, Material(ShaderKind::Unlit, Color(0, 1, 0)));
    RectTransform* lit = Anchor("Lit", canvas, {98, 108}, {20, 20});
    BoxModel("Lit Pet", lit, {}, 24, Material(ShaderKind::Toon, Color::White()))
        ->transform()
        .SetLocalRotation(Quaternion::Euler(30, 40, 0));

    const auto frame = [this] {
        s_backend->renderer().Render(kSize, kSize);
        glFinish();
        m_pixels = Screenshot::ReadPixels(kSize, kSize);
    };
    frame();
    ExpectPixels("models among panels", {
                                            {"model over the panel behind", 30, 64, {0, 255, 0}},
                                            {"model's own far part hidden", 40, 64, {0, 255, 0}},
                                            {"panel after the model", 55, 64, {0, 0, 255}},
                                            {"outside the model", 10, 64, {255, 0, 0}},
                                            {"model inside the mask", 100, 64, {0, 255, 0}},
                                            {"model cut by the mask", 113, 64, {255, 0, 0}},
                                            {"faded model", 40, 108, {128, 128, 0}},
                                        });
    const Pixel shaded = At(98, 108);
    EXPECT_GT(shaded.g, 60) << "a white toon box, not the red panel";
    EXPECT_GT(shaded.b, 60);

    // Without the canvas the models are gone: the world camera leaves them to the interface.
    canvas->SetEnabled(false);
    frame();
    for (auto [x, y] : {std::pair{40, 64}, std::pair{64, 64}, std::pair{98, 108}}) {
        const Pixel p = At(x, y);
        EXPECT_EQ(p.r + p.g + p.b, 0) << x << "," << y;
    }
    World::Reset();
}

// Small PNG sprites (and one larger than half a sprite page) in a scratch asset folder that
// borrows the real fonts.
class UiRendererSpriteTest : public UiRendererTest {
protected:
    void SetUp() override {
        UiRendererTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const std::filesystem::path real = Resources::Root();
        // A fresh folder of its own: the same test may run in another process at the same time.
        m_root = m_dir.Path();
        std::filesystem::create_directories(m_root / "Sprites");
        if (std::filesystem::exists(real / "Font")) {
            std::filesystem::create_directory_symlink(real / "Font", m_root / "Font");
        }
        // Quarters: red top-left, green top-right, blue bottom-left, white bottom-right.
        WriteSprite("quarters", 8, 8, [](int x, int y) -> Pixel {
            if (y < 4) {
                return x < 4 ? Pixel{255, 0, 0} : Pixel{0, 255, 0};
            }
            return x < 4 ? Pixel{0, 0, 255} : Pixel{255, 255, 255};
        });
        WriteSprite("yellow", 6, 6, [](int, int) { return Pixel{255, 255, 0}; });
        // Over half a page on a side: each gets a page of its own.
        WriteSprite("big_cyan", 300, 20, [](int, int) { return Pixel{0, 255, 255}; });
        WriteSprite("big_magenta", 300, 20, [](int, int) { return Pixel{255, 0, 255}; });
        Resources::SetRoot(m_root.string());
    }
    void TearDown() override { Resources::SetRoot(""); }

    template <typename F> void WriteSprite(const char* name, int w, int h, F colour) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Pixel p = colour(x, y);
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                                         static_cast<std::uint8_t>(p.b), 255});
            }
        }
        ASSERT_TRUE(
            Screenshot::WritePng((m_root / "Sprites" / (std::string(name) + ".png")).string(), w, h, rgba));
    }

    static UIDrawItem Sprite(float x, float y, float w, float h, const char* name) {
        UIDrawItem item = Box(x, y, w, h, name);
        item.color = Color::White();
        return item;
    }
    static UIDrawItem Label(float x, float y, const char* text) {
        UIDrawItem item = Box(x, y, 60, 20);
        item.kind = UIDrawItem::Kind::Text;
        item.color = Color::White();
        item.text = text;
        item.fontSize = 12;
        return item;
    }
    static UIDrawItem Clipped(UIDrawItem item, const Rect& clip) {
        item.clipped = true;
        item.clipRect = clip;
        return item;
    }

    testutil::TempDir m_dir;
    std::filesystem::path m_root;
};

TEST_F(UiRendererSpriteTest, DrawCallsGrowOnlyWhereOverlapDemandsABreak) {
    const Rect left(0, 0, 64, kSize), right(64, 0, 64, kSize), all(0, 0, kSize, kSize);
    struct Case {
        const char* name;
        int n;
        // The i-th item of the canvas.
        std::function<UIDrawItem(int)> item;
        int draws;
    };
    // Shapes, both small sprites and texts, every one over the ones before, under one clip.
    const auto mixed = [&all](int i) {
        const float x = static_cast<float>(i % 5) * 8, y = static_cast<float>(i % 7) * 8;
        switch (i % 4) {
        case 0:
            return Clipped(Box(x, y, 50, 50, "round:8"), all);
        case 1:
            return Clipped(Sprite(x, y, 40, 40, "quarters"), all);
        case 2:
            return Clipped(Label(x, y, "Ab 12"), all);
        default:
            return Clipped(Sprite(x, y, 30, 30, "yellow"), all);
        }
    };
    const Case cases[] = {
        {"mixed_8", 8, mixed, 1},
        {"mixed_200", 200, mixed, 1},
        // Two masks side by side take turns: nothing of one covers the other.
        {"masks_apart", 40,
         [&](int i) { return Clipped(Box(i % 2 == 0 ? 0 : 68, 10, 60, 40), i % 2 == 0 ? left : right); }, 2},
        // Masks taking turns over one spot: each item must follow the one before.
        {"masks_stacked", 12, [&](int i) { return Clipped(Box(20, 20, 60, 60), i % 2 == 0 ? left : all); },
         12},
        // Sprites on two pages taking turns, apart and over one another.
        {"pages_apart", 40,
         [](int i) {
             return Sprite(0, static_cast<float>(i % 2) * 64, 120, 20,
                           i % 2 == 0 ? "big_cyan" : "big_magenta");
         },
         2},
        {"pages_stacked", 10,
         [](int i) { return Sprite(0, 40, 120, 20, i % 2 == 0 ? "big_cyan" : "big_magenta"); }, 10},
    };
    for (const Case& c : cases) {
        std::vector<UIDrawItem> items;
        for (int i = 0; i < c.n; ++i) {
            items.push_back(c.item(i));
        }
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        const RenderStats cost = s_renderer->DrawItems(items, kSize, kSize);
        EXPECT_EQ(cost.drawCalls, c.draws) << c.name;
    }
    EXPECT_EQ(s_renderer->sprites().pageCount(), 3); // the small sprites share one
}

TEST_F(UiRendererSpriteTest, SpritesFromSharedPagesKeepTheirPicturesAndOrder) {
    // The quarters sprite large, a yellow one over its middle, the cut-off magenta page after a
    // cyan one on the same rows.
    Draw({Sprite(0, 0, 128, 128, "quarters"), Sprite(56, 56, 16, 16, "yellow"),
          Sprite(0, 100, 128, 20, "big_cyan"), Sprite(64, 100, 128, 20, "big_magenta")});
    ExpectPixels("sprites on pages", {
                                         {"top-left quarter", 20, 80, {255, 0, 0}},
                                         {"top-right quarter", 108, 80, {0, 255, 0}},
                                         {"bottom-left quarter", 20, 20, {0, 0, 255}},
                                         {"bottom-right quarter", 108, 20, {255, 255, 255}},
                                         {"sprite over sprite", 64, 64, {255, 255, 0}},
                                         {"edge of a sprite on a shared page", 1, 1, {0, 0, 255}},
                                         {"edge beside another sprite on the page", 126, 20, {255, 255, 255}},
                                         {"second page after the first", 100, 110, {255, 0, 255}},
                                         {"first page where the second is not", 30, 110, {0, 255, 255}},
                                     });
}

TEST_F(UiRendererTest, ModelsSplitTheStreamOnlyWhereTheyOverlap) {
    World::Reset();
    // Models the canvas would hold, drawn through the 3D renderer; no camera sees them.
    const auto model = [](const char* name, Color colour) {
        auto* renderer = GameObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->mesh = std::make_shared<const Mesh>(Mesh::Box());
        renderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, colour));
        return renderer;
    };
    MeshRenderer* green = model("Green", Color(0, 1, 0));
    MeshRenderer* green2 = model("Green 2", Color(0, 1, 0));
    MeshRenderer* magenta = model("Magenta", Color(1, 0, 1));
    const GameObject* slotA = GameObject::Create("Slot A");
    const GameObject* slotB = GameObject::Create("Slot B");
    const auto modelItem = [](const MeshRenderer* r, const GameObject* anchor, Vector3 centre, float size) {
        UIDrawItem item = Box(centre.x - size / 2, centre.y - size / 2, size, size);
        item.kind = UIDrawItem::Kind::Model;
        item.model = r;
        item.anchor = anchor;
        item.modelMatrix = Matrix4x4::TRS(centre, Quaternion::Identity(), {size, size, size});
        item.color = Color::White();
        return item;
    };
    const auto blue = [](float x, float y) {
        UIDrawItem item = Box(x - 5, y - 5, 10, 10);
        item.color = Color(0, 0, 1);
        return item;
    };
    UIDrawItem white = Box(70, 0, 58, 60);
    white.color = Color::White();
    UIDrawItem yellow = Box(70, 50, 58, 78);
    yellow.color = Color(1, 1, 0);

    UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    std::vector<std::size_t> calls; // models handed over per call
    GlRenderer& gl = s_backend->renderer();
    ui.SetModelDrawer(
        [&](const std::vector<const UIDrawItem*>& models, int group, bool starts, int w, int h) {
            calls.push_back(models.size());
            gl.DrawInterfaceModels(models, group, starts, w, h);
        });
    const auto frame = [&](const std::vector<UIDrawItem>& items) {
        calls.clear();
        gl.Render(kSize, kSize); // a frame of the 3D renderer to draw the models in
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const RenderStats cost = ui.DrawItems(items, kSize, kSize);
        glFinish();
        m_pixels = Screenshot::ReadPixels(kSize, kSize);
        return cost;
    };
    const auto check = [this](const char* scene, std::initializer_list<Expect> expects) {
        ExpectPixels(scene, expects);
    };

    // Two pets on a red panel, each under a blue badge, and panels beside them in between.
    const std::vector<UIDrawItem> apart = {Box(0, 0, 64, kSize),
                                           modelItem(green, slotA, {32, 40, 0}, 30),
                                           blue(32, 40),
                                           white,
                                           modelItem(green2, slotB, {32, 100, 0}, 30),
                                           blue(32, 100),
                                           yellow};
    frame(apart);
    // Panels, then both pets at once, then both badges.
    EXPECT_EQ(calls, std::vector<std::size_t>{2});
    check("apart", {{"badge over the first pet", 32, 40, {0, 0, 255}},
                    {"first pet over the panel", 22, 40, {0, 255, 0}},
                    {"badge over the second pet", 32, 100, {0, 0, 255}},
                    {"second pet", 42, 100, {0, 255, 0}},
                    {"panel", 5, 70, {255, 0, 0}},
                    {"later panel over an earlier one", 100, 55, {255, 255, 0}},
                    {"earlier panel", 100, 20, {255, 255, 255}}});

    // The second pet, farther back, now stands over a corner of the first (not its badge): it is
    // still drawn in front, in a depth group of its own.
    std::vector<UIDrawItem> over = apart;
    over[4] = modelItem(magenta, slotB, {56, 64, 40}, 30);
    over[5] = blue(60, 70);
    frame(over);
    EXPECT_EQ(calls, (std::vector<std::size_t>{1, 1}));
    check("over", {{"later pet over the earlier one", 44, 52, {255, 0, 255}},
                   {"earlier pet where the later is not", 22, 32, {0, 255, 0}},
                   {"first badge", 32, 40, {0, 0, 255}},
                   {"second badge", 60, 70, {0, 0, 255}}});
    World::Reset();
}

} // namespace
} // namespace engine
