#pragma once
// Transform — position, rotation and scale of a game object relative to its parent. World
// values are cached and recomputed on first use after a local change here or up the chain.
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) {
        m_localPosition = p;
        Invalidate();
    }
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q) {
        m_localRotation = q.Normalized();
        Invalidate();
    }
    Vector3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        m_localRotation = Quaternion::Euler(e);
        Invalidate();
    }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) {
        m_localScale = s;
        Invalidate();
    }

    Vector3 position() const {
        Refresh();
        return m_position;
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        Refresh();
        return m_rotation;
    }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vector3 lossyScale() const {
        Refresh();
        return m_lossyScale;
    }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    Matrix4x4 localToWorldMatrix() const {
        Refresh();
        return m_localToWorld;
    }
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) {
        m_localRotation = (m_localRotation * Quaternion::Euler(eulerDegrees)).Normalized();
        Invalidate();
    }
    // Turns so that forward points at the target.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());

    Transform* parent() const { return m_parent; }
    // With worldPositionStays the world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.at(static_cast<std::size_t>(index)); }
    Transform* Find(const std::string& name) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

private:
    friend class World;
    // Marks this transform and everything below it stale. A stale transform never has a fresh
    // descendant, so the walk stops at the first one already stale.
    void Invalidate() {
        if (!m_stale) {
            InvalidateTree();
        }
    }
    void InvalidateTree();
    void Refresh() const {
        if (m_stale) {
            Recompute();
        }
    }
    void Recompute() const;

    GameObject& m_owner;
    Transform* m_parent = nullptr;
    // The world values, read by every physics query: kept next to the parent pointer.
    mutable bool m_stale = true;
    mutable bool m_inverseStale = true;
    mutable Vector3 m_position;
    mutable Vector3 m_lossyScale = Vector3::One();
    mutable Quaternion m_rotation;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    std::vector<Transform*> m_children;
    mutable Matrix4x4 m_localToWorld;
    mutable Matrix4x4 m_worldToLocal;
};

} // namespace engine
