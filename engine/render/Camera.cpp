/*
 * Converts points between world, viewport and screen coordinates and finds the cameras that draw.
 * Screen pixels go through the viewport rectangle to 0..1, then to -1..1, and the inverse
 * view-projection matrix carries them into the world; projecting a world point runs the other way.
 * Matrices and rectangles are worked out on each call from the transform, the public fields and
 * the current Screen size, so a change to any of them needs no refresh.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* c : World::Get().FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->gameObject().CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : World::Get().FindObjectsOfType<Camera>()) {
        if (c->enabled()) {
            out.push_back(c);
        }
    }
    // The sort must be stable, or cameras of equal depth could change places.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

ViewRect Camera::pixelRect() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    ViewRect r = pixelRect();
    // A viewport of no height gives 1 so the projection is not built from a division by zero. Half
    // the width of a 1920x1080 screen gives 960 / 1080, about 0.89.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfH = orthographicSize;
        const float halfW = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfW, halfW, -halfH, halfH, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The camera's pose without scale, then a Z flip: forward (+Z) becomes GL's -Z.
    const Matrix4x4 pose = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One());
    // The flip stands on the left so it acts after the inverse pose: a point 5 units ahead has z 5
    // there and leaves with -5.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * pose.Inverse();
}

Vector2 Camera::ScreenToViewport(Vector2 pixels) const {
    ViewRect r = pixelRect();
    return {r.width > 0.0f ? (pixels.x - r.x) / r.width : 0.0f,
            r.height > 0.0f ? (pixels.y - r.y) / r.height : 0.0f};
}

float Camera::NdcDepthAt(float distance) const {
    const Matrix4x4 p = projectionMatrix();
    // View-space z is -distance; clip z and w from the projection's last two rows.
    const float z = -distance;
    const float clipZ = p.At(2, 2) * z + p.At(2, 3);
    const float clipW = p.At(3, 2) * z + p.At(3, 3);
    // In perspective clipW equals the distance, so a point level with the camera would divide by
    // zero.
    return clipW != 0.0f ? clipZ / clipW : 0.0f;
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
    const Vector2 ndc = ViewportToNdc(ScreenToViewport(pixels));
    const Matrix4x4 inv = viewProjectionMatrix().Inverse();
    const Vector3 nearPoint = inv.MultiplyPoint({ndc.x, ndc.y, -1.0f});
    const Vector3 farPoint = inv.MultiplyPoint({ndc.x, ndc.y, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 ndc = viewProjectionMatrix().MultiplyPoint(world);
    // Distance is measured along forward, not read from the depth, because ViewportToWorldPoint
    // takes it in that form. It is negative behind the camera.
    const float distance = Vector3::Dot(world - transform().position(), transform().forward());
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, distance};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    ViewRect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 ndc = ViewportToNdc({viewport.x, viewport.y});
    return viewProjectionMatrix().Inverse().MultiplyPoint({ndc.x, ndc.y, NdcDepthAt(viewport.z)});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 v = ScreenToViewport({screen.x, screen.y});
    return ViewportToWorldPoint({v.x, v.y, screen.z});
}

} // namespace engine
