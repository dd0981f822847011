#include "game/world/PenLife.h"

#include <cmath>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;
// A cartoon butterfly is large beside the pets (about 2 units across), or it is a speck.
constexpr float kButterflySize = 1.9f;

// A fixed spread of values in 0..1 per index, so the same pen always has the same life.
float Spread(int index, int salt) {
    auto h = static_cast<std::uint32_t>(index) * 2654435761u + static_cast<std::uint32_t>(salt) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65535.0f;
}

std::shared_ptr<const Mesh> ButterflyMesh() {
    Mesh mesh;
    mesh.name = "Butterfly";
    const Mesh wing = Mesh::Cylinder(8);
    // Fore and hind wing on each side, flat, white (the material gives the colour); a dark body.
    for (const float side : {-1.0f, 1.0f}) {
        mesh.Append(wing,
                    Matrix4x4::TRS({side * 0.3f, 0.0f, 0.12f}, Quaternion::Euler(0.0f, side * 20.0f, 0.0f),
                                   {0.55f, 0.03f, 0.42f}),
                    Color::White());
        mesh.Append(wing,
                    Matrix4x4::TRS({side * 0.24f, 0.0f, -0.2f}, Quaternion::Euler(0.0f, side * -25.0f, 0.0f),
                                   {0.38f, 0.03f, 0.3f}),
                    Color(0.92f, 0.92f, 0.92f));
    }
    mesh.Append(Mesh::Box(),
                Matrix4x4::TRS({0.0f, 0.03f, -0.02f}, Quaternion::Identity(), {0.08f, 0.08f, 0.5f}),
                Color(0.18f, 0.15f, 0.22f));
    return std::make_shared<const Mesh>(std::move(mesh));
}

std::shared_ptr<const Mesh> GrassMesh() {
    Mesh mesh;
    mesh.name = "TallGrass";
    const Mesh blade = Mesh::Cone(3);
    // Seven long blades fanned out from one foot (the object's origin, where it sways from), every
    // other one a little darker, as if in the others' shade.
    for (int i = 0; i < 7; ++i) {
        const float yaw = static_cast<float>(i) * (360.0f / 7.0f) + 15.0f;
        const float tilt = 10.0f + static_cast<float>(i % 3) * 8.0f;
        const float height = 1.3f + 0.3f * static_cast<float>(i % 2);
        const Quaternion turn = Quaternion::Euler(tilt, yaw, 0.0f);
        mesh.Append(blade,
                    Matrix4x4::TRS(turn * Vector3{0.0f, height * 0.5f, 0.0f}, turn, {0.26f, height, 0.26f}),
                    i % 2 == 0 ? Color::White() : Color(0.85f, 0.88f, 0.85f));
    }
    return std::make_shared<const Mesh>(std::move(mesh));
}

// A flat ring 1 across, a quarter of its radius wide, facing up: a ripple's crest.
std::shared_ptr<const Mesh> RingMesh() {
    Mesh mesh;
    mesh.name = "Ripple";
    constexpr int kSegments = 24;
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kSegments);
        for (const float r : {0.36f, 0.5f}) {
            mesh.positions.push_back({std::cos(a) * r, 0.0f, std::sin(a) * r});
            mesh.normals.push_back(Vector3::Up());
            mesh.uvs.push_back({0.0f, 0.0f});
        }
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        const std::uint32_t inner = 2 * i, outer = inner + 1, nextInner = inner + 2, nextOuter = inner + 3;
        // Faces turned up (as the engine's plane): the angle runs from +x towards +z.
        mesh.indices.insert(mesh.indices.end(), {inner, nextInner, nextOuter, inner, nextOuter, outer});
    }
    return std::make_shared<const Mesh>(std::move(mesh));
}

} // namespace

PenLife* PenLife::Create(engine::Transform* under, PenDecor* decor) {
    engine::GameObject* go = engine::GameObject::Create("PenLife", under);
    if (under != nullptr) {
        go->SetLayer(under->gameObject().layer());
    }
    auto* life = go->AddComponent<PenLife>();
    life->decor = decor;
    return life;
}

engine::GameObject* PenLife::Make(const char* name, const std::shared_ptr<const Mesh>& mesh, Color colour) {
    engine::GameObject* go = engine::GameObject::Create(name, &transform());
    go->SetLayer(gameObject().layer());
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Toon, colour);
    material->name = name;
    material->rimColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    renderer->SetSharedMaterial(std::move(material));
    renderer->castsShadow = false;
    return go;
}

Vector3 PenLife::FlightAt(int index, double time, Vector2 centre) {
    const float speed = 0.35f + 0.2f * Spread(index, 1);
    const auto t = static_cast<float>(std::fmod(time, 4096.0)) * speed + Spread(index, 2) * 2.0f * kPi;
    const float rx = 2.2f + 1.6f * Spread(index, 3), rz = 1.6f + 1.4f * Spread(index, 4);
    // A loop with a slower wobble on top, and a flutter up and down.
    return {centre.x + std::sin(t) * rx + 0.6f * std::sin(t * 2.7f),
            kFlightFloor + 0.8f + 0.5f * std::sin(t * 1.9f) + 0.25f * std::sin(t * 7.0f),
            centre.y + std::sin(t * 2.0f) * rz + 0.5f * std::cos(t * 1.3f)};
}

void PenLife::Layout() {
    const PenDecor* d = decor.Get();
    if (d == nullptr) {
        return;
    }
    m_laidFor = d->builds();
    for (auto* list : {&m_butterflies, &m_grass, &m_ripples}) {
        for (const auto& go : *list) {
            if (go) {
                engine::Destroy(go.Get());
            }
        }
        list->clear();
    }
    m_flightCentres.clear();
    m_rippleSpots.clear();
    if (m_butterflyMesh == nullptr) {
        m_butterflyMesh = ButterflyMesh();
        m_grassMesh = GrassMesh();
        m_rippleMesh = RingMesh();
    }
    const PenDecorMeshes::Area area = d->builtArea();
    const PenDecorMeshes::Area fence = PenDecorMeshes::FenceLine(area);
    const float middle = (area.min.x + area.max.x) * 0.5f;
    // Wide views spread the butterflies over the side lawns too.
    const float reach = std::max(fence.max.x - middle + 4.0f, d->builtViewHalfWidth() - 3.0f);
    static constexpr std::uint32_t kWings[] = {0xffd166, 0xff9ecb, 0xffffff, 0xa8d8ff, 0xffb07a};
    for (int i = 0; i < kButterflies; ++i) {
        // Along the fence, either side and the far end, where they seldom cover a pet.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float out =
            fence.max.x - middle + 1.5f + (reach - (fence.max.x - middle) - 1.5f) * Spread(i, 5);
        const Vector2 centre{middle + side * out,
                             fence.min.y + (fence.max.y - fence.min.y) * (0.15f + 0.8f * Spread(i, 6))};
        m_flightCentres.push_back(centre);
        m_butterflies.emplace_back(Make("Butterfly", m_butterflyMesh, Color::Hex(kWings[i % 5])));
        m_butterflies.back()->transform().SetLocalScale({kButterflySize, kButterflySize, kButterflySize});
    }
    for (int i = 0; i < kGrassClumps; ++i) {
        // Just outside the fence, on both long sides and the far end.
        const float along = Spread(i, 7);
        Vector2 at;
        if (i % 3 == 2) {
            at = {fence.min.x + (fence.max.x - fence.min.x) * along, fence.max.y + 0.9f + Spread(i, 8)};
        } else {
            const float side = i % 3 == 0 ? -1.0f : 1.0f;
            at = {middle + side * (fence.max.x - middle + 0.8f + 1.2f * Spread(i, 8)),
                  fence.min.y + 1.0f + (fence.max.y - fence.min.y - 2.0f) * along};
        }
        engine::GameObject* clump = Make("TallGrass", m_grassMesh, Color::Hex(0x86cf5c));
        clump->transform().SetPosition({at.x, 0.0f, at.y});
        const float size = 0.9f + 0.5f * Spread(i, 9);
        clump->transform().SetLocalScale({size, size, size});
        m_grass.emplace_back(clump);
    }
    for (const PenDecorMeshes::Pond& pond : d->ponds()) {
        for (int i = 0; i < kRipplesPerPond; ++i) {
            m_rippleSpots.push_back({pond.at + Vector2{pond.radii.x * 0.12f * (i == 0 ? -1.0f : 0.6f),
                                                       pond.radii.y * 0.1f * (i == 0 ? 0.4f : -0.9f)},
                                     pond.radii,
                                     static_cast<float>(i) / static_cast<float>(kRipplesPerPond)});
            m_ripples.emplace_back(Make("Ripple", m_rippleMesh, Color::Hex(0xffffff)));
        }
    }
}

void PenLife::Animate(double time) {
    const auto seconds = static_cast<float>(std::fmod(time, 4096.0));
    for (std::size_t i = 0; i < m_butterflies.size(); ++i) {
        engine::GameObject* go = m_butterflies[i].Get();
        if (go == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        const Vector3 at = FlightAt(index, time, m_flightCentres[i]);
        const Vector3 ahead = FlightAt(index, time + 0.05, m_flightCentres[i]);
        const float yaw = std::atan2(ahead.x - at.x, ahead.z - at.z) * 180.0f / kPi;
        go->transform().SetPosition(at);
        go->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        // Wings beat by folding towards the body: seen from above, the span narrows and opens.
        const float beat = std::fabs(std::sin(seconds * (11.0f + 3.0f * Spread(index, 10))));
        go->transform().SetLocalScale(
            {kButterflySize * (0.2f + 0.8f * beat), kButterflySize, kButterflySize});
    }
    for (std::size_t i = 0; i < m_grass.size(); ++i) {
        engine::GameObject* go = m_grass[i].Get();
        if (go == nullptr) {
            continue;
        }
        // One wind for the whole pen, its gusts running across it.
        const Vector3 p = go->transform().position();
        const float wave = std::sin(seconds * 1.7f - p.x * 0.25f - p.z * 0.1f);
        const float gust = 0.6f + 0.4f * std::sin(seconds * 0.43f - p.x * 0.05f);
        go->transform().SetLocalEulerAngles({3.0f * wave * gust, 0.0f, -9.0f * wave * gust});
    }
    for (std::size_t i = 0; i < m_ripples.size(); ++i) {
        engine::GameObject* go = m_ripples[i].Get();
        if (go == nullptr) {
            continue;
        }
        const Ripple& r = m_rippleSpots[i];
        const float x = std::fmod(seconds / kRippleSeconds + r.phase, 1.0f);
        // A ring spreads from its spot and thins into the water's colour.
        const float size = 0.3f + 1.8f * x;
        go->transform().SetPosition(
            {r.at.x, 0.13f, r.at.y}); // clear of the water and its pads in the depth test
        go->transform().SetLocalScale({size * r.radii.x * 0.6f, 1.0f, size * r.radii.y * 0.6f});
        auto* renderer = go->GetComponent<engine::MeshRenderer>();
        if (renderer != nullptr && !renderer->sharedMaterials().empty()) {
            renderer->sharedMaterials().front()->color =
                Color::Lerp(Color::Hex(0xffffff), Color::Hex(0x6cc2e6), x * x);
        }
    }
}

void PenLife::LateUpdate() {
    const PenDecor* d = decor.Get();
    if (d == nullptr) {
        return;
    }
    if (d->builds() != m_laidFor) {
        Layout();
    }
    Animate(engine::Time::time());
}

} // namespace game
