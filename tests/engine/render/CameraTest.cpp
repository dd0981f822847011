/*
 * Checks how Camera maps between pixels, viewport and world, its projection range and how cameras
 * are chosen and ordered, against values worked out by hand. World and Screen are shared state, so
 * the fixture resets the world and sets an 800 x 600 screen before each test, and the expected
 * pixels depend on that size. The geometry tests build on two cameras, one orthographic and
 * looking down, one perspective and looking along +Z, whose near plane the expected ray origins
 * place at 0.3.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(800, 600, 96.0f);
    }
    void TearDown() override {
        World::Reset();
        // Screen outlives the test, so a size left at 800 x 600 would reach whatever runs next.
        Screen::Set(750, 1334, 326.0f);
    }

    // 10 units above the origin looking straight down: screen up is world +Z, right is +X.
    Camera* TopDownOrtho() {
        GameObject* go = GameObject::Create("Cam");
        go->transform().SetPosition({0, 10, 0});
        go->transform().SetEulerAngles({90, 0, 0});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5.0f;
        return cam;
    }

    // At the origin looking along +Z with a 90° vertical field of view.
    Camera* ForwardPerspective() {
        auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->fieldOfView = 90.0f;
        return cam;
    }
};

TEST_F(CameraTest, OrthographicRaysStartOnTheNearPlaneAndRunAlongForward) {
    Camera* cam = TopDownOrtho();
    // orthographicSize is half the view's height, so half the width is 5 * 800 / 600 = 6.67.
    const float halfWidth = 5.0f * 800.0f / 600.0f;
    struct Case {
        Vector2 screen;
        Vector3 origin;
    };
    // The origins lie 0.3 below the camera, at 10 - 0.3 = 9.7. Pixel y grows upwards: 600 gives z
    // = 5. Pixel (600, 150) is 200 of 400 to the right and 150 of 300 down, so half of each
    // extent.
    const Case cases[] = {
        {{400, 300}, {0, 9.7f, 0}},
        {{800, 600}, {halfWidth, 9.7f, 5}},
        {{0, 0}, {-halfWidth, 9.7f, -5}},
        {{600, 150}, {halfWidth / 2, 9.7f, -2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        Ray ray = cam->ScreenPointToRay(c.screen);
        ExpectNear(ray.origin, c.origin);
        ExpectNear(ray.direction, {0, -1, 0});
    }
}

TEST_F(CameraTest, PerspectiveRaysFanOutFromTheCamera) {
    Camera* cam = ForwardPerspective();
    // At distance 10 the view is 20 tall and 26.67 wide; x pixel 700 is 3/4 of the way out.
    Ray centre = cam->ScreenPointToRay({400, 300});
    ExpectNear(centre.origin, {0, 0, 0.3f});
    ExpectNear(centre.direction, {0, 0, 1});
    // 3/4 of the half width 13.33 is 10 sideways at distance 10, a 45° ray. The near plane is
    // flat, so the origin has z = 0.3 and x = 0.3, farther than 0.3 from the camera.
    Ray side = cam->ScreenPointToRay({700, 300});
    const float s = 1.0f / std::sqrt(2.0f);
    ExpectNear(side.direction, {s, 0, s});
    ExpectNear(side.origin, {0.3f, 0, 0.3f});
    Ray top = cam->ScreenPointToRay({400, 600});
    ExpectNear(top.direction, {0, s, s});
}

TEST_F(CameraTest, WorldToScreenMatchesHandComputedPixels) {
    Camera* ortho = TopDownOrtho();
    // 600 pixels cover 10 units, 60 to a unit: 400 + 2 * 60 = 520 and 300 - 60 = 240. The third
    // value is the distance along forward.
    ExpectNear(ortho->WorldToScreenPoint({2, 0, -1}), {520, 240, 10});
    ExpectNear(ortho->WorldToScreenPoint({0, 4, 0}), {400, 300, 6});

    ortho->gameObject().SetActive(false);
    Camera* persp = ForwardPerspective();
    ExpectNear(persp->WorldToScreenPoint({0, 0, 10}), {400, 300, 10});
    // At distance 10 half the height is 10 units over 300 pixels, 30 to a unit: x = 10 lands on
    // 700, y = 5 on 450. At distance 4 it is 75 to a unit, so y = -2 lands on 150.
    ExpectNear(persp->WorldToScreenPoint({10, 0, 10}), {700, 300, 10});
    ExpectNear(persp->WorldToScreenPoint({0, 5, 10}), {400, 450, 10});
    ExpectNear(persp->WorldToScreenPoint({0, -2, 4}), {400, 150, 4});
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    Camera* cams[] = {TopDownOrtho(), ForwardPerspective()};
    cams[1]->transform().SetPosition({1, 2, -3});
    cams[1]->transform().SetEulerAngles({20, 35, 0});
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0.5f, 2}, {-3, 1, 4}};
    for (Camera* cam : cams) {
        for (Vector3 p : points) {
            // The depth in z is what makes the way back possible. The points lie in front of both
            // cameras, for the perspective one at depths of about 2.5 to 4.6.
            Vector3 screen = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f);
        }
    }
    ExpectNear(cams[1]->ViewportToWorldPoint({0.5f, 0.5f, 10}),
               cams[1]->transform().position() + cams[1]->transform().forward() * 10.0f);
    ExpectNear(cams[0]->ViewportToWorldPoint({1, 1, 10}), {5.0f * 800.0f / 600.0f, 0, 5});
}

TEST_F(CameraTest, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
    Camera* cam = TopDownOrtho();
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f}; // right half: 400 x 600 pixels
    ViewRect r = cam->pixelRect();
    EXPECT_FLOAT_EQ(r.x, 400);
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 600.0f);
    // The view's centre is now pixel 400 + 200 = 600. Half the world width shrinks to 5 * 400 /
    // 600 = 3.33, which lands on the right edge at 800.
    ExpectNear(cam->ScreenPointToRay({600, 300}).origin, {0, 9.7f, 0});
    ExpectNear(cam->WorldToScreenPoint({5.0f * 400.0f / 600.0f, 0, 0}), {800, 300, 10});
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheClipRange) {
    for (bool ortho : {true, false}) {
        Camera* cam = ForwardPerspective();
        cam->orthographic = ortho;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 50.0f;
        // The z compared here is after the divide by w: without it the perspective round would
        // give -0.5 and 50 instead of -1 and 1.
        EXPECT_NEAR(cam->viewProjectionMatrix().MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
        EXPECT_NEAR(cam->viewProjectionMatrix().MultiplyPoint({0, 0, 50.0f}).z, 1.0f, 1e-4f);
        // Behind the camera is outside the clip range.
        EXPECT_GT(std::fabs(cam->viewProjectionMatrix().MultiplyPoint({0, 0, -1}).z), 1.0f);
        DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, MainIsTheEnabledMainCameraAndAllAreInDepthOrder) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto make = [](const char* name, float depth, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    };
    Camera* ui = make("UI", 5, "Untagged");
    Camera* pen = make("Pen", -1, "MainCamera");
    Camera* off = make("Off", 0, "MainCamera");
    Camera* hidden = make("Hidden", 1, "Untagged");
    // Two ways to drop out are covered: a disabled component and an inactive object.
    off->SetEnabled(false);
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), pen);
    // Lowest depth first, -1 before 5, although ui was created first.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{pen, ui}));
    pen->SetEnabled(false);
    off->SetEnabled(true);
    EXPECT_EQ(Camera::main(), off);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{off, ui}));
}

} // namespace
} // namespace engine
