/*
 * Places models in a row along the world X axis and gives each an orthographic camera whose
 * viewport is one grid cell, so a single rendered frame becomes the whole sheet. Paths selects the
 * models, Build creates the scene and records one SheetEntry per model, and Label writes the names
 * into the rendered pixels. Build has to run before Label, which finds each cell from the entry's
 * index using the same column and line arithmetic.
 */
#include "tools/model-sheet/ModelSheet.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"
#include "tools/model-sheet/LabelFont.h"

namespace modelsheet {
namespace {

using engine::Color;
using engine::Vector3;

// Cells sit this far apart so no view sees its neighbours.
constexpr float kSpacing = 40.0f;
constexpr std::uint32_t kBackdrop = 0xfdf3e1;
constexpr std::uint32_t kInk = 0x5a4a6a;

// The pen's grass, in two shades so neighbouring cells read apart; white pets need the contrast.
constexpr std::uint32_t kPens[] = {0x9bd77a, 0x8fcf8a};

// Grows lo and hi to cover the world-space vertices of t and all its descendants. It only ever
// widens, so the caller must start with lo at the largest and hi at the lowest values; a tree
// without meshes leaves them that way. Transforming each vertex keeps the box tight around rotated
// parts.
void BoundsOf(engine::Transform& t, Vector3& lo, Vector3& hi) {
    if (auto* renderer = t.gameObject().GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh) {
        const engine::Matrix4x4 m = t.localToWorldMatrix();
        for (const Vector3& p : renderer->mesh->positions) {
            const Vector3 w = m.MultiplyPoint3x4(p);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }
    for (engine::Transform* child : t.children()) {
        BoundsOf(*child, lo, hi);
    }
}

} // namespace

ModelSheet::ModelSheet(Settings settings) : m_settings(std::move(settings)) {}

std::vector<std::string> ModelSheet::Paths() const {
    std::vector<std::string> paths;
    for (const engine::ResourceEntry& file : engine::Resources::LoadAll(m_settings.folder)) {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // taken as the name.
        const std::string name = file.path.substr(file.path.find_last_of('/') + 1);
        // The order stays that of LoadAll, not that of `only`, and a requested name that matches
        // no file is passed over silently.
        if (m_settings.only.empty() ||
            std::find(m_settings.only.begin(), m_settings.only.end(), name) != m_settings.only.end()) {
            paths.push_back(file.path);
        }
    }
    return paths;
}

int ModelSheet::Width() const {
    return m_settings.columns * m_settings.cellSize;
}

int ModelSheet::Height(int count) const {
    // Rounds up: 13 models in 6 columns give (13 + 5) / 6 = 3 rows. At least one row is kept so
    // that an empty sheet still has a height, which Build divides by. The column count must not be
    // zero.
    const int rows = std::max(1, (count + m_settings.columns - 1) / m_settings.columns);
    return rows * (m_settings.cellSize + m_settings.labelHeight);
}

const std::vector<SheetEntry>& ModelSheet::Build() {
    using namespace engine;
    const std::vector<std::string> files = Paths();
    const int count = static_cast<int>(files.size());
    const float width = static_cast<float>(Width());
    const float height = static_cast<float>(Height(count));
    const float cell = static_cast<float>(m_settings.cellSize);
    const float row = cell + static_cast<float>(m_settings.labelHeight);

    // One camera clears the whole sheet first, so the caption strips have a backdrop too.
    GameObject* backdrop = GameObject::Create("Backdrop Camera");
    auto* clear = backdrop->AddComponent<Camera>();
    clear->depth = -1.0f;
    // With an empty mask this camera clears but draws no objects.
    clear->cullingMask = 0;
    clear->backgroundColor = Color::Hex(kBackdrop);

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({55.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    for (int i = 0; i < count; ++i) {
        const int column = i % m_settings.columns;
        const int line = i / m_settings.columns;
        const Vector3 at{static_cast<float>(i) * kSpacing, 0.0f, 0.0f};

        GameObject* pen = GameObject::Create("Pen");
        pen->transform().SetPosition(at + Vector3{0.0f, -0.03f, 0.0f});
        pen->transform().SetLocalScale({1.9f, 0.03f, 1.9f});
        auto* penRenderer = pen->AddComponent<MeshRenderer>();
        penRenderer->mesh = MeshCache::Get("Cylinder");
        // Shades alternate by index, so with an even column count, such as the default 6, all
        // cells of a column share one shade.
        penRenderer->SetSharedMaterial(std::make_shared<Material>(
            ShaderKind::Toon, Color::Hex(kPens[static_cast<std::size_t>(i) % std::size(kPens)])));

        GameObject* model = ModelBuilder::Load(files[static_cast<std::size_t>(i)]);
        // Bounds as the model stands at the origin, facing +Z, before it is placed in its cell.
        SheetEntry entry{model->name(), Vector3::One() * std::numeric_limits<float>::max(),
                         Vector3::One() * -std::numeric_limits<float>::max()};
        // The entry starts inside out, so the first vertex sets both corners.
        BoundsOf(model->transform(), entry.min, entry.max);
        // Entries are stored in cell order, which Label depends on.
        m_entries.push_back(entry);
        model->transform().SetPosition(at);
        model->transform().SetEulerAngles({0.0f, m_settings.yaw, 0.0f});

        // The pen camera: from behind and above the pets, as in the game, aimed at the body.
        GameObject* eye = GameObject::Create("Cell Camera");
        // The rotation must be set first, because the position is derived from forward(). The view
        // is orthographic, so the 20 units of distance do not affect the size of the model in its
        // cell.
        eye->transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        const Vector3 aim = at + Vector3{0.0f, 0.65f, 0.0f};
        eye->transform().SetPosition(aim - eye->transform().forward() * 20.0f);
        auto* cam = eye->AddComponent<Camera>();
        cam->orthographic = true;
        // The size is half the visible height: 2.6 units give 1.3.
        cam->orthographicSize = m_settings.viewHeight * 0.5f;
        cam->backgroundColor = Color::Hex(kBackdrop);
        const float top = height - static_cast<float>(line) * row;
        cam->rect = {static_cast<float>(column) * cell / width, (top - cell) / height, cell / width,
                     cell / height};
    }
    return m_entries;
}

// Cell positions come from the settings, and width and height serve only for addressing and
// clipping, so the image must have the size given by Width and Height.
void ModelSheet::Label(std::vector<std::uint8_t>& rgba, int width, int height) const {
    const int scale = 2;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const int column = static_cast<int>(i) % m_settings.columns;
        const int line = static_cast<int>(i) / m_settings.columns;
        const std::string& name = m_entries[i].name;
        // Centres the name: 34 pixels in a 160 pixel cell start 63 in. A name wider than its cell
        // gives a negative offset and spills over both sides.
        const int x =
            column * m_settings.cellSize + (m_settings.cellSize - LabelFont::TextWidth(name, scale)) / 2;
        // Counts down from the top row, unlike the camera rects in Build. With the default strip
        // the 14 pixel letters sit (20 - 14) / 2 = 3 pixels below the view.
        const int y = line * (m_settings.cellSize + m_settings.labelHeight) + m_settings.cellSize +
                      (m_settings.labelHeight - LabelFont::GlyphHeight * scale) / 2;
        LabelFont::Draw(rgba, width, height, x, y, name, scale, kInk);
    }
}

} // namespace modelsheet
