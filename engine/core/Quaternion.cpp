/*
 * Creates, blends and converts rotations held as quaternions. The maths assumes unit length, which
 * AngleAxis and LookRotation establish and Normalized restores. Since q and -q are the same
 * rotation, Slerp and Angle both allow for the sign of the dot product.
 */
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // The rightmost factor acts first, so this order must match the extraction in EulerAngles.
    return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in: Up, or
    // Right if forward is itself nearly vertical.
    if (r.SqrMagnitude() < 1e-10f) {
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Right(), f);
    }
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f → quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by its largest component, keeping s away from zero. Looking along (0, 0,
    // -1) gives a diagonal of -1, 1, -1 and trace -1, where the first formula would divide by
    // zero; the m11 branch has s = 4 and yields (0, 1, 0, 0).
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) too small to divide by, so blend linearly and
    // renormalise.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Rounding can push the dot product past 1, where acos returns NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) {
        return Identity();
    }
    return {x / m, y / m, z / m, w / m};
}

// Same as q * v * inverse(q) for a unit quaternion, using two cross products.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Y * X * Z: pitch from the matrix element m12.
    Quaternion q = Normalized();
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float ex, ey, ez;
    // Euler(30, 0, 0) gives m12 = -0.5, so asin(0.5) returns 30 degrees. Near a pitch of 90 either
    // way, yaw and roll turn about the same axis, so the other branch sets roll to 0 and puts the
    // whole turn into yaw.
    if (std::fabs(m12) < 0.99999f) {
        ex = std::asin(-m12);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        ex = m12 < 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * Mathf::Rad2Deg, 360.0f);
        if (d < 0) {
            d += 360.0f;
        }
        // Rounding just below a full turn would otherwise report about 360 for no rotation.
        if (d >= 359.9999f) {
            d = 0.0f;
        }
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace engine
