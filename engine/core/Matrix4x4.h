#pragma once
// Matrix4x4 — column-major 4x4 matrix (m[column * 4 + row]), as OpenGL expects it.
#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Maps the view box to GL clip space; the view looks down -Z.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);

    float& At(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float At(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Point with w = 1, divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Point with w = 1, no division (affine matrices).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    // The length of the longest of the upper 3x3's axes: how much it scales at most.
    float LargestScale() const;
};

} // namespace engine
