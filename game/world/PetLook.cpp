/*
 * Spreads the materials set on one root renderer over the renderers below it. Awake records the
 * root's starting materials and, for each part, its own first material and whether it casts a
 * shadow. LateUpdate compares the root with what was last carried over and calls Sync on a
 * difference; Sync gives a part its own material or a tinted one from Derived, plus the root's
 * shadow material.
 */
#include "game/world/PetLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {
namespace {

// How much of a tinting look's colour a part takes; the rest keeps the parts apart.
constexpr float kTintShare = 0.75f;

// A white substitute counts as no tint: Derived then keeps the part's own colour and rim colour.
bool IsWhite(const engine::Color& c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

void Collect(engine::Transform& t, const engine::MeshRenderer* skip,
             std::vector<engine::MeshRenderer*>& out) {
    for (engine::Transform* child : t.children()) {
        if (auto* r = child->gameObject().GetComponent<engine::MeshRenderer>(); r != nullptr && r != skip) {
            out.push_back(r);
        }
        Collect(*child, skip, out);
    }
}

} // namespace

void PetLook::Awake() {
    if (!look) {
        look = GetComponent<engine::MeshRenderer>();
    }
    if (!look) {
        return;
    }
    // Taking the current state as already applied keeps LateUpdate from syncing until something
    // changes.
    m_applied = look->sharedMaterials();
    m_appliedShadowFlag = look->castsShadow;
    m_texture = m_applied.empty() ? nullptr : m_applied.front();
    std::vector<engine::MeshRenderer*> renderers;
    Collect(transform(), look.Get(), renderers);
    for (engine::MeshRenderer* r : renderers) {
        if (!r->mesh || r->sharedMaterials().empty()) {
            continue;
        }
        bool shadow = false;
        for (const auto& m : r->sharedMaterials()) {
            shadow = shadow || (m && m->shader == engine::ShaderKind::PlanarShadow);
        }
        m_parts.push_back({r, r->sharedMaterials().front(), shadow && r->castsShadow});
    }
}

void PetLook::LateUpdate() {
    // Materials compare by pointer, so a colour edited inside the same material does not set off a
    // Sync.
    if (look && (look->sharedMaterials() != m_applied || look->castsShadow != m_appliedShadowFlag)) {
        Sync();
    }
}

void PetLook::Sync() {
    if (!look) {
        return;
    }
    m_applied = look->sharedMaterials();
    m_appliedShadowFlag = look->castsShadow;
    std::shared_ptr<engine::Material> face;
    std::shared_ptr<engine::Material> shadow;
    for (const auto& m : m_applied) {
        if (!m) {
            continue;
        }
        if (m->shader == engine::ShaderKind::PlanarShadow) {
            shadow = shadow ? shadow : m;
        } else if (!face) {
            face = m;
        }
    }
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        Part& part = m_parts[i];
        if (!part.renderer) {
            continue;
        }
        std::vector<std::shared_ptr<engine::Material>> materials;
        if (face) {
            // The root's starting material stands for "undressed". The index also picks the slot
            // in the derived list, so m_parts must keep its order.
            materials.push_back(face == m_texture ? part.own : Derived(face, i));
        }
        if (shadow && part.castsShadow) {
            materials.push_back(shadow);
        }
        part.renderer->castsShadow = part.castsShadow && look->castsShadow;
        part.renderer->SetSharedMaterials(std::move(materials));
    }
}

const std::shared_ptr<engine::Material>& PetLook::Derived(const std::shared_ptr<engine::Material>& look,
                                                          std::size_t part) {
    const engine::Material& substitute = *look;
    // The key is a shared pointer, which keeps the look alive and its address from being reused by
    // another. Results are cached, so later edits of a look do not reach parts already made.
    auto& list = m_derived[look];
    if (list.size() != m_parts.size()) {
        list.assign(m_parts.size(), nullptr);
    }
    std::shared_ptr<engine::Material>& slot = list[part];
    if (slot) {
        return slot;
    }
    const engine::Material& own = *m_parts[part].own;
    // Eyes and other unlit marks stay as they are under a lit tint, so the face still reads.
    if (own.shader == engine::ShaderKind::Unlit && substitute.shader == engine::ShaderKind::Toon) {
        slot = m_parts[part].own;
        return slot;
    }
    auto made = std::make_shared<engine::Material>(own);
    made->shader = substitute.shader;
    if (!IsWhite(substitute.color)) {
        const engine::Color& a = own.color;
        const engine::Color& b = substitute.color;
        // An own red of 0.2 under a red of 1.0 becomes 0.2 + 0.8 × 0.75 = 0.8; alpha stays the
        // part's.
        made->color = engine::Color(a.r + (b.r - a.r) * kTintShare, a.g + (b.g - a.g) * kTintShare,
                                    a.b + (b.b - a.b) * kTintShare, a.a);
        made->rimColor = substitute.rimColor;
    }
    if (!substitute.texture.empty()) {
        made->texture = substitute.texture;
    }
    slot = std::move(made);
    return slot;
}

} // namespace game
