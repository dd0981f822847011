#include "game/world/ContactShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MergedModel.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

constexpr int kSegments = 14;
// Just above the lawn, below everything that stands on it.
constexpr float kLift = 0.03f;

} // namespace

ContactShadows* ContactShadows::Create(engine::GameObject& pets, engine::Transform* under) {
    engine::GameObject* go = engine::GameObject::Create("ContactShadows", under);
    auto* shadows = go->AddComponent<ContactShadows>();
    shadows->parent = &pets;
    return shadows;
}

void ContactShadows::Awake() {
    m_mesh->name = "ContactShadows";
    auto* renderer = gameObject().AddComponent<engine::MeshRenderer>();
    renderer->mesh = m_mesh;
    renderer->castsShadow = false;
    // Blended (an alpha below 1 asks for it) after the opaque pen, before the pets' planar shadows;
    // the vertices carry the fade.
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit,
                                                       engine::Color(0.16f, 0.18f, 0.28f, 0.999f));
    material->name = "ContactShadow";
    material->renderQueue = engine::Material::QueueShadow - 10;
    renderer->SetSharedMaterial(std::move(material));
}

void ContactShadows::LateUpdate() {
    m_mesh->Clear();
    m_patches = 0;
    m_blobs = 0;
    engine::GameObject* pets = parent.Get();
    if (pets == nullptr) {
        return;
    }
    // Pixels a unit spans on screen; 0 (no blobs) without an orthographic camera.
    float pixels = 0.0f;
    if (const engine::Camera* cam = camera.Get();
        cam != nullptr && cam->orthographic && cam->orthographicSize > 0.0f) {
        pixels = static_cast<float>(engine::Screen::height()) / (2.0f * cam->orthographicSize);
    }
    const float crowdPixels = crowdShare * static_cast<float>(engine::Screen::height());
    m_standing.clear();
    int planar = 0; // pets big enough for the planar shadow on their own
    for (engine::Transform* child : pets->transform().children()) {
        engine::GameObject& pet = child->gameObject();
        // A pet removed this frame (a finished merge) is gone before the frame is drawn.
        if (!pet.activeInHierarchy() || pet.IsDestroying()) {
            continue;
        }
        float radius = -1.0f;
        const float scale = std::max(child->lossyScale().x, child->lossyScale().z);
        if (const auto* capsule = pet.GetComponent<engine::CapsuleCollider>()) {
            radius = capsule->radius * scale;
        } else if (const auto* sphere = pet.GetComponent<engine::SphereCollider>()) {
            radius = sphere->radius * scale;
        } else if (pet.GetComponent<engine::Collider>() != nullptr) {
            radius = defaultRadius / radiusScale;
        }
        if (radius <= 0.0f) {
            continue;
        }
        m_standing.push_back({child, radius});
        planar += pixels <= 0.0f || 2.0f * radius * pixels >= planarFromPixels ? 1 : 0;
    }
    if (planar > crowdFrom) {
        m_crowded = true;
    } else if (planar < crowdEnds) {
        m_crowded = false;
    }
    for (const Standing& s : m_standing) {
        const float across = 2.0f * s.radius * pixels;
        const bool blob = pixels > 0.0f && (across < planarFromPixels || (m_crowded && across < crowdPixels));
        if (auto* model = s.pet->gameObject().GetComponent<engine::MergedModel>()) {
            model->castsShadow = !blob;
        }
        const engine::Vector3 p = s.pet->position();
        const float height = std::max(p.y, 0.0f);
        const float lifted = std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f);
        if (lifted <= 0.0f) {
            continue;
        }
        const float size = s.radius * radiusScale * (0.6f + 0.4f * lifted);
        if (blob) {
            AddPatch({p.x, kLift, p.z}, size * blobScale, blobStrength * lifted);
            ++m_blobs;
        } else {
            AddPatch({p.x, kLift, p.z}, size, strength * lifted);
        }
    }
}

void ContactShadows::AddPatch(engine::Vector3 foot, float radius, float alpha) {
    engine::Mesh& m = *m_mesh;
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // A centre, an inner ring at two thirds of the darkness and an outer ring that fades out.
    const float rings[2][2] = {{0.55f, 0.7f}, {1.0f, 0.0f}};
    m.positions.push_back(foot);
    m.normals.push_back(engine::Vector3::Up());
    m.uvs.push_back({0.5f, 0.5f});
    m.colors.push_back(engine::Color(1.0f, 1.0f, 1.0f, alpha));
    for (const auto& ring : rings) {
        for (int i = 0; i < kSegments; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(kSegments);
            m.positions.push_back(
                {foot.x + std::cos(a) * radius * ring[0], foot.y, foot.z + std::sin(a) * radius * ring[0]});
            m.normals.push_back(engine::Vector3::Up());
            m.uvs.push_back({0.5f, 0.5f});
            m.colors.push_back(engine::Color(1.0f, 1.0f, 1.0f, alpha * ring[1]));
        }
    }
    const auto n = static_cast<std::uint32_t>(kSegments);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        const std::uint32_t in0 = base + 1 + i, in1 = base + 1 + j, out0 = base + 1 + n + i,
                            out1 = base + 1 + n + j;
        // Facing up: Cross(b - a, c - a) = +Y with the ring running from +X towards +Z.
        m.indices.insert(m.indices.end(), {base, in1, in0});
        m.indices.insert(m.indices.end(), {in0, in1, out1, in0, out1, out0});
    }
    ++m.revision;
    ++m_patches;
}

} // namespace game
