#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/Intersect.h"

namespace engine {
namespace {

// Sweep sphere vs box: the fast path (classify where the grown box is entered) must agree with
// testing every piece of the rounded shape, over many sweeps that graze faces, edges and corners.
TEST(IntersectTest, BoxSweepFastPathMatchesThePieceByPieceReference) {
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.1f, 2.0f);
    int hits = 0;
    int edgeOrCorner = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 h{size(rng), size(rng), size(rng)};
        const float R = size(rng);
        const Vector3 o = Vector3(unit(rng), unit(rng), unit(rng)) * 6.0f;
        // Aim at a point near the box surface so that many sweeps only just touch.
        const Vector3 aim{unit(rng) * (h.x + R), unit(rng) * (h.y + R), unit(rng) * (h.z + R)};
        const Vector3 d = (aim - o).Normalized();
        if (d.SqrMagnitude() == 0.0f) {
            continue;
        }
        const float maxT = i % 4 == 0 ? 3.0f : 100.0f;
        float fast = -1.0f;
        float reference = -1.0f;
        const bool a = Intersect::SweepSphereBox(o, d, R, h, maxT, fast);
        const bool b = Intersect::SweepSphereBoxPieces(o, d, R, h, maxT, reference);
        if ((o - Intersect::ClosestPointOnBox(o, h)).SqrMagnitude() < R * R) {
            EXPECT_FALSE(a) << i; // overlapping at the start: never reported
            continue;
        }
        ASSERT_EQ(a, b) << "sweep " << i;
        if (a) {
            ++hits;
            EXPECT_NEAR(fast, reference, 1e-3f) << "sweep " << i;
            // At the reported distance the sphere touches the box: closest point exactly R away.
            const Vector3 c = o + d * fast;
            EXPECT_NEAR((c - Intersect::ClosestPointOnBox(c, h)).Magnitude(), R, 1e-3f) << "sweep " << i;
            const Vector3 q = Intersect::ClosestPointOnBox(c, h);
            const int onFaces = static_cast<int>(std::fabs(q.x) == h.x) +
                                static_cast<int>(std::fabs(q.y) == h.y) +
                                static_cast<int>(std::fabs(q.z) == h.z);
            edgeOrCorner += onFaces >= 2 ? 1 : 0;
        }
    }
    // The sample really exercises both kinds of contact.
    EXPECT_GT(hits, 5000);
    EXPECT_GT(edgeOrCorner, 1000);
}

struct SegmentCase {
    Vector3 p;
    Vector3 expected;
};

TEST(IntersectTest, ClosestPointOnSegmentClampsToTheEnds) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{0, 4, 0};
    const SegmentCase cases[] = {{{3, 2, 0}, {0, 2, 0}}, {{1, -5, 1}, {0, 0, 0}}, {{0, 9, -2}, {0, 4, 0}}};
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(Intersect::ClosestPointOnSegment(c.p, a, b), c.expected);
    }
    EXPECT_EQ(Intersect::ClosestPointOnSegment({5, 5, 5}, a, a), a);
}

} // namespace
} // namespace engine
