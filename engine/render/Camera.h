#pragma once
// Camera — looks along its transform's forward (+Z) and decides what is drawn where: projection,
// draw order (depth), which layers it sees (cullingMask) and how it clears its viewport.
// Screen points are pixels with the origin at the bottom-left, as Input reports them.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Ray.h" // header only: the ray type the physics queries take

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A rectangle in viewport units (0..1 of the screen) or pixels, origin bottom-left.
struct ViewRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the visible height, world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;              // lower depth draws first
    std::uint32_t cullingMask = ~0u; // bit n set: layer n is drawn
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::Hex(0x314d79);
    ViewRect rect; // viewport units

    // The enabled, active camera tagged "MainCamera" (the first made), or nullptr.
    static Camera* main();
    // Enabled, active cameras, lowest depth first (creation order among equals).
    static std::vector<Camera*> AllCameras();

    // The viewport in pixels of the current Screen.
    ViewRect pixelRect() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;
    // World to view space; view space looks down -Z, as GL expects.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A ray from the near plane through a screen point; its direction is unit length.
    Ray ScreenPointToRay(Vector2 pixels) const;
    // Screen pixels in x, y; z is the distance in front of the camera along its forward.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse of WorldToScreenPoint: z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Like ScreenToWorldPoint with x, y in viewport units (0..1 of this camera's rect).
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    Vector2 ViewportToNdc(Vector2 viewport) const {
        return {viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    }
    Vector2 ScreenToViewport(Vector2 pixels) const;
    // Clip-space depth (-1..1) of a point `distance` in front of the camera.
    float NdcDepthAt(float distance) const;
};

} // namespace engine
