// The pen's ambient life: butterflies, swaying grass and rings on the ponds, laid out from the
// decor's build and moved by the clock alone.
#include "game/world/PenLife.h"

#include <cmath>
#include <set>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/PenDecorMeshes.h"
#include "game/world/PenSceneBuilder.h"
#include "tests/game/world/PenTestSupport.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Builds the pen once per test on a phone-sized portrait screen. The screen is set before the
// build, so the decor and the life laid out from it start from that view, and only the wide view
// test changes it afterwards.
class PenLifeTest : public PenTest {
protected:
    void SetUp() override {
        PenTest::SetUp();
        engine::Screen::Set(750, 1334, 326.0f);
        scene = PenSceneBuilder::Build();
        profile = UserManager::Create();
        pen = scene.registry;
        Steps(2);
    }
    // Advances the world by fixed frames, so the time that passes depends only on n and the tests
    // repeat exactly.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine::World::Get().Step(kFrame);
        }
    }
    PenScene scene;
};

TEST_F(PenLifeTest, EveryKindIsLaidOutOnOneSharedMeshAndKeepsOffThePetsGround) {
    PenLife& life = *scene.life;
    ASSERT_EQ(life.butterflies().size(), static_cast<std::size_t>(PenLife::kButterflies));
    ASSERT_EQ(life.grass().size(), static_cast<std::size_t>(PenLife::kGrassClumps));
    EXPECT_EQ(life.ripples().size(), scene.decor->ponds().size() * PenLife::kRipplesPerPond);
    // Without a pond the ripple count above would hold as zero equals zero and the ring loop below
    // would check nothing.
    ASSERT_FALSE(scene.decor->ponds().empty());
    const PenDecorMeshes::Area area = scene.decor->builtArea();
    // The three getters give lists of one type, so their addresses fit in one initializer list and
    // the same checks serve butterflies, grass and rings.
    for (const auto* list : {&life.butterflies(), &life.grass(), &life.ripples()}) {
        // One mesh per kind, no shadows: the renderer draws a kind as one instanced call.
        std::set<const engine::Mesh*> meshes;
        for (const auto& go : *list) {
            const auto* renderer = go->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            meshes.insert(renderer->mesh.get());
            EXPECT_FALSE(renderer->castsShadow);
        }
        EXPECT_EQ(meshes.size(), 1u);
    }
    for (const auto& clump : life.grass()) {
        const Vector3 p = clump->transform().position();
        // The distance is positive outside the fence, and the 0.3 keeps a clump clear of the rails
        // and not just past the line.
        EXPECT_GT(PenDecorMeshes::FenceDistance(area, p.x, p.z), 0.3f)
            << "tall grass stands outside the fence";
    }
    for (const auto& ring : life.ripples()) {
        const Vector3 p = ring->transform().position();
        bool onWater = false;
        for (const PenDecorMeshes::Pond& pond : scene.decor->ponds()) {
            // Dividing by the radii turns the pond's ellipse into a unit circle, with at.y and
            // radii.y standing for world z. The limit 0.25 is 0.5 squared, so a ring's centre must
            // lie within half the radii. With radii 4 and 2, a ring 1 off in x and 0.5 off in z
            // gives 0.0625 + 0.0625 = 0.125 and passes.
            const float dx = (p.x - pond.at.x) / pond.radii.x, dz = (p.z - pond.at.y) / pond.radii.y;
            onWater = onWater || dx * dx + dz * dz < 0.25f;
        }
        EXPECT_TRUE(onWater) << p.x << ", " << p.z;
    }
}

TEST_F(PenLifeTest, ItMovesWithTheClockAndStandsStillWhileTheGameIsPaused) {
    PenLife& life = *scene.life;
    // Three entries per object, in a fixed order, so index i means the same value of the same
    // object in two snapshots as long as nothing is laid out again between them.
    const auto pose = [&] {
        std::vector<Vector3> p;
        for (const auto* list : {&life.butterflies(), &life.grass(), &life.ripples()}) {
            for (const auto& go : *list) {
                p.push_back(go->transform().position());
                p.push_back(go->transform().eulerAngles());
                p.push_back(go->transform().localScale());
            }
        }
        return p;
    };
    const std::vector<Vector3> before = pose();
    Steps(20);
    const std::vector<Vector3> moved = pose();
    // The lower bound asks for three changed entries per butterfly, which are its position, angles
    // and scale, but just one per clump and per ring.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        changed += before[i] != moved[i] ? 1 : 0;
    }
    // Every butterfly flies and beats, every clump sways, every ring spreads.
    EXPECT_GE(changed, static_cast<std::size_t>(PenLife::kButterflies * 3 + PenLife::kGrassClumps +
                                                life.ripples().size()));
    // At time scale zero the frames still run but game time does not advance, so the poses must
    // match exactly, without a tolerance. The check is an EXPECT, so even a failure goes on to the
    // line that restores the scale.
    engine::Time::SetTimeScale(0.0f);
    Steps(20);
    EXPECT_EQ(pose(), moved);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(PenLifeTest, ButterfliesNeverSinkToThePetsAndRingsFadeIntoTheWater) {
    for (int index = 0; index < PenLife::kButterflies; ++index) {
        // FlightAt is worked out from index, time and centre alone, so a minute of flight is
        // sampled without stepping the world. Steps of 0.37 seconds give about 163 samples per
        // butterfly.
        for (double t = 0.0; t < 60.0; t += 0.37) {
            const Vector3 p = PenLife::FlightAt(index, t, {3.0f, -4.0f});
            ASSERT_GE(p.y, PenLife::kFlightFloor) << index << " at " << t;
            // Height is left out here: x and z form a flat vector, and the distance is measured
            // along the ground from the same centre that was passed in.
            ASSERT_LT((Vector2{p.x, p.z} - Vector2{3.0f, -4.0f}).Magnitude(), 6.0f)
                << "a loop round its centre";
        }
    }
    // A ring starts light and small and ends large in the water's own colour, then starts again.
    const engine::GameObject& ring = *scene.life->ripples().front();
    const auto* material = ring.GetComponent<engine::MeshRenderer>()->sharedMaterials().front().get();
    // Each extreme starts at the far end of its range, so the first frame replaces it. The red
    // channel stands in for how light the ring is.
    float smallest = 1e9f, largest = 0.0f, darkest = 1.0f, lightest = 0.0f;
    // One full period of the ring, counted at 60 frames a second. Whatever phase the ring is in at
    // the start, a whole period passes through both its smallest and its largest size.
    for (int i = 0; i < static_cast<int>(PenLife::kRippleSeconds * 60.0f); ++i) {
        Steps(1);
        smallest = std::min(smallest, ring.transform().localScale().x);
        largest = std::max(largest, ring.transform().localScale().x);
        darkest = std::min(darkest, material->color.r);
        lightest = std::max(lightest, material->color.r);
    }
    EXPECT_GT(largest, smallest * 3.0f);
    EXPECT_LT(darkest, 0.5f);
    EXPECT_GT(lightest, 0.85f);
}

TEST_F(PenLifeTest, AWideViewLaysItOutAgainOverTheSideLawns) {
    const std::size_t phoneRipples = scene.life->ripples().size();
    float phoneReach = 0.0f;
    // Reach is the largest distance from the middle to either side, so a butterfly at x = -7
    // counts as 7.
    for (const auto& b : scene.life->butterflies()) {
        phoneReach = std::max(phoneReach, std::fabs(b->transform().position().x));
    }
    engine::Screen::Set(1280, 720, 96.0f);
    Steps(3);
    // The pond count must have grown first; otherwise the next line could pass with the old layout
    // still in place.
    EXPECT_GT(scene.decor->ponds().size() * PenLife::kRipplesPerPond, phoneRipples) << "the side lawn's pond";
    EXPECT_EQ(scene.life->ripples().size(), scene.decor->ponds().size() * PenLife::kRipplesPerPond);
    EXPECT_EQ(scene.life->butterflies().size(), static_cast<std::size_t>(PenLife::kButterflies));
    float wideReach = 0.0f;
    for (const auto& b : scene.life->butterflies()) {
        wideReach = std::max(wideReach, std::fabs(b->transform().position().x));
    }
    EXPECT_GT(wideReach, phoneReach + 3.0f);
    // The upper bound keeps the wider layout tied to the view: butterflies may pass its edge by
    // less than 3 units.
    EXPECT_LT(wideReach, scene.decor->ViewHalfWidth() + 3.0f);
}

} // namespace
} // namespace game::testing
