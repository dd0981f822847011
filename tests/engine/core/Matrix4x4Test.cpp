#include "engine/core/Matrix4x4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Matrix4x4Test, LargestScaleIsTheLongestAxisWhateverTheTurnMirrorOrMove) {
    struct Case {
        Vector3 position, euler, scale;
        float largest;
    };
    const Case cases[] = {
        {{}, {}, {1, 1, 1}, 1.0f},
        {{5, -3, 2}, {}, {0.2f, 0.7f, 0.4f}, 0.7f},     // a move changes nothing
        {{}, {30, 60, 10}, {0.8f, 0.7f, 0.92f}, 0.92f}, // nor a turn
        {{}, {0, 90, 0}, {-2.5f, 1, 1}, 2.5f},          // a mirror counts by its length
        {{}, {}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        EXPECT_NEAR(m.LargestScale(), c.largest, 1e-5f) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
    // Of a product: the scales multiply.
    const Matrix4x4 parent = Matrix4x4::Scale({3, 3, 3});
    EXPECT_NEAR((parent * Matrix4x4::Scale({0.1f, 0.5f, 0.2f})).LargestScale(), 1.5f, 1e-5f);
}

} // namespace
} // namespace engine
