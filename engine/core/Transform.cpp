/*
 * Links transforms into a tree and keeps their cached world values in step with it. Setters store
 * local values only and mark the branch stale; the next read goes through Refresh to Recompute,
 * which brings the parent up to date first. The inverse matrix has its own flag and is made only
 * when asked for. SetParent changes both ends of the link, the child's pointer and the parents'
 * lists, and then marks the branch.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::InvalidateTree() {
    m_stale = true;
    m_inverseStale = true;
    for (Transform* child : m_children) {
        // Invalidate rather than InvalidateTree: a child that is already stale ends the walk, so
        // repeated moves between two reads stay cheap.
        child->Invalidate();
    }
}

void Transform::Recompute() const {
    // The same products the uncached walk up the chain gave, one level at a time.
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent == nullptr) {
        m_localToWorld = local;
        m_position = m_localPosition;
        m_rotation = m_localRotation;
        m_lossyScale = m_localScale;
    } else {
        // Climbs only as far as the nearest fresh ancestor. The parent's cached fields are read
        // directly below, so they must be current by now.
        m_parent->Refresh();
        m_localToWorld = m_parent->m_localToWorld * local;
        m_position = m_parent->m_localToWorld.MultiplyPoint3x4(m_localPosition);
        m_rotation = (m_parent->m_rotation * m_localRotation).Normalized();
        m_lossyScale = Vector3::Scale(m_localScale, m_parent->m_lossyScale);
    }
    m_stale = false;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    Refresh();
    if (m_inverseStale) {
        m_worldToLocal = m_localToWorld.Inverse();
        m_inverseStale = false;
    }
    return m_worldToLocal;
}

void Transform::SetPosition(Vector3 p) {
    // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as local x = 2.
    m_localPosition = m_parent != nullptr ? m_parent->InverseTransformPoint(p) : p;
    Invalidate();
}

void Transform::SetRotation(Quaternion q) {
    m_localRotation =
        m_parent != nullptr ? (m_parent->rotation().Inverse() * q).Normalized() : q.Normalized();
    Invalidate();
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    if (dir.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // IsChildOf also climbs from the new parent, so a descendant is refused; a loop in the chain
    // would keep root() from ever ending.
    if (parent == m_parent || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // The world pose has to be read before the link changes, as afterwards it would come from the
    // new chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (m_parent != nullptr) {
        std::erase(m_parent->m_children, this);
    }
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent != nullptr ? parent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // World scale 6 under a parent scale of 2 gives local 3; where the parent's scale is 0 the
        // world value is stored undivided.
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    InvalidateTree(); // the chain above changed even when the local values did not
    m_owner.OnParentChanged();
}

Transform* Transform::Find(const std::string& name) const {
    // A path "a/b" walks down; a plain name looks at direct children.
    auto slash = name.find('/');
    std::string head = slash == std::string::npos ? name : name.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->m_owner.name() == head) {
            if (slash == std::string::npos) {
                return child;
            }
            // For "a/b", a first "a" without a "b" does not end the search; later siblings named
            // "a" are tried too.
            if (Transform* deeper = child->Find(name.substr(slash + 1))) {
                return deeper;
            }
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent != nullptr) {
        t = t->m_parent;
    }
    return t;
}

int Transform::GetSiblingIndex() const {
    if (m_parent == nullptr) {
        return 0;
    }
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<int>(it - m_parent->m_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (m_parent == nullptr) {
        return;
    }
    auto& list = m_parent->m_children;
    std::erase(list, this);
    // The size is taken after removal: in [a, b, c], moving a to index 3 clamps to 2 and gives [b,
    // c, a].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent != nullptr) {
        SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
    }
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

} // namespace engine
