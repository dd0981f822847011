// The tutorial's pointers: the bobbing hand, the pointer that travels between two pets and the
// markers that keep over a pet's screen position.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "game/app/GameReset.h"
#include "game/tutorial/Tutorial3DPointer.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/tutorial/UIFollowObject.h"
#include "game/tutorial/UIWorldSize.h"
#include "tests/game/tutorial/TutorialTestSupport.h"

namespace game::testing {
namespace {

// A screen, a camera looking down on the ground and one interface canvas.
class PointerTest : public ::testing::Test {
protected:
    // The reset comes before anything is created, so the camera and canvas below belong to the
    // world the test steps. TearDown resets again, so no object of one test is still stepped in
    // the next.
    void SetUp() override {
        game::GameReset::All();
        engine::GameObject* cam = engine::GameObject::Create("PenCamera");
        cam->transform().SetPosition({0.0f, 50.0f, 0.0f});
        // Turned 90 degrees about x the camera looks straight down: world +x runs right on the
        // screen, world +z runs up, and height (y) does not move a pet's screen point because the
        // projection is orthographic.
        cam->transform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half the visible height, so the screen shows 40 units from bottom to top. At 1334 pixels
        // of height one unit is 33.35 pixels, the factor behind the distances in these tests.
        camera->orthographicSize = 20.0f;
        // The complement of the interface's layer bit: the camera draws every layer but UI.
        camera->cullingMask = ~engine::LayerMask::Of(engine::Layers::UI).value;
        canvas = engine::GameObject::Create("Canvas");
        canvas->SetLayer(engine::Layers::UI);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { game::GameReset::All(); }

    // Elements hang under the canvas and start 80 by 80; the ring test relies on that 80 as the
    // size it finds before a target is set.
    engine::GameObject* Element(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name, &canvas->transform());
        go->SetLayer(engine::Layers::UI);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({80.0f, 80.0f});
        return go;
    }
    // Only a layer and a position, with no behaviour attached, so a pet stays exactly where the
    // test puts it and a marker moves only if the test moves the pet.
    engine::GameObject* Pet(engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Pet");
        go->SetLayer(engine::Layers::NameToLayer("Animal"));
        go->transform().SetPosition(at);
        return go;
    }
    // The pet's screen point as canvas world space (screen pixels).
    engine::Vector3 ScreenOf(const engine::GameObject& go, engine::Vector3 offset = {}) const {
        // The offset is added after projection, so it counts in pixels. The camera depth is
        // dropped and z comes from the offset alone, which keeps depth out of distances between
        // two such points.
        const engine::Vector3 s = camera->WorldToScreenPoint(go.transform().position());
        return {s.x + offset.x, s.y + offset.y, offset.z};
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(kFrame);
        }
    }
    // Compares x and y only; z carries no screen position and a mismatch there goes unnoticed.
    static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 0.01f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* canvas = nullptr;
};

class TutorialPointerTest : public PointerTest {
protected:
    // Wires by hand the references the pointer works with. The object is switched off last, so a
    // test that finds it active knows Show did that.
    void SetUp() override {
        PointerTest::SetUp();
        engine::GameObject* go = Element("Pointer");
        pointer = go->AddComponent<TutorialPointer>();
        pointer->rect = go->GetComponent<engine::RectTransform>();
        pointer->objectUp = Element("Up");
        pointer->objectDown = Element("Down");
        pointer->objectLeft = Element("Left");
        pointer->objectRight = Element("Right");
        // The follower sits on the pointer's own object, so following a pet and bobbing both write
        // the same transform; only one of them may run at a time.
        pointer->pointerFollowObject = go->AddComponent<UIFollowObject>();
        for (engine::GameObject* arrow : {pointer->objectUp.Get(), pointer->objectDown.Get(),
                                          pointer->objectLeft.Get(), pointer->objectRight.Get()}) {
            // The arrows were created under the canvas and move under the pointer here, so they
            // travel with it. Passing false keeps their local placement instead of their world
            // position.
            arrow->transform().SetParent(&go->transform(), false);
        }
        go->SetActive(false);
    }
    // Measured from the anchors in canvas units, unlike transform().position(), which the
    // following tests compare with screen pixels.
    engine::Vector2 At() const { return pointer->rect->anchoredPosition(); }

    TutorialPointer* pointer = nullptr;
};

TEST_F(TutorialPointerTest, BobsBetweenItsTwoPointsUntilHidden) {
    const engine::Vector2 anchor{0.25f, 0.75f};
    pointer->Show(anchor, anchor, {10.0f, 160.0f}, {10.0f, 130.0f}, TutorialPointer::Direction::Left);
    EXPECT_TRUE(pointer->gameObject().activeSelf());
    EXPECT_EQ(pointer->rect->anchorMin(), anchor);
    EXPECT_EQ(pointer->rect->anchorMax(), anchor);
    // Read without stepping a frame: Show itself puts the hand on its start point.
    EXPECT_EQ(At(), (engine::Vector2{10.0f, 160.0f}));
    EXPECT_TRUE(pointer->objectLeft->activeSelf());
    EXPECT_FALSE(pointer->objectUp->activeSelf());
    EXPECT_FALSE(pointer->objectDown->activeSelf());
    EXPECT_FALSE(pointer->objectRight->activeSelf());

    // Eases in (slow start) and snaps to whole units on the way.
    Step(30);
    const float half = At().y;
    // 145 is the midpoint of 160 and 130. Being still above it after 30 frames means fewer than 15
    // of the 30 units are covered, while the next check makes sure the hand has left its start.
    EXPECT_GT(half, 145.0f);
    EXPECT_LT(half, 160.0f);
    EXPECT_EQ(half, std::round(half));
    // The 30 frames already stepped are taken off, so the whole way in lasts exactly
    // TweenFrames(kMoveSeconds) and the end point can be compared without a tolerance.
    Step(TweenFrames(TutorialPointer::kMoveSeconds) - 30);
    EXPECT_EQ(At(), (engine::Vector2{10.0f, 130.0f}));
    // Back out quickly (most of the way in the first fifth), then in again.
    Step(TweenFrames(0.1f));
    EXPECT_GT(At().y, 145.0f);
    // Subtracts the same rounded frame count that was stepped above, not 0.1 seconds, so the two
    // parts add up to the full way back with no frame lost to rounding.
    Step(TweenFrames(TutorialPointer::kMoveBackSeconds) - TweenFrames(0.1f));
    EXPECT_EQ(At(), (engine::Vector2{10.0f, 160.0f}));
    Step(TweenFrames(TutorialPointer::kMoveSeconds));
    EXPECT_EQ(At(), (engine::Vector2{10.0f, 130.0f}));

    // Hidden mid-way it stays where it was; shown again it starts at its new start point.
    Step(20);
    // Has to be read before Hide, 20 frames into the way back, so that it is neither end point; a
    // hand that jumped to an end on hiding would then fail the comparison.
    const engine::Vector2 stopped = At();
    pointer->Hide();
    EXPECT_FALSE(pointer->gameObject().activeSelf());
    // Enough frames for a bob that was still running to show itself as a changed position.
    Step(60);
    EXPECT_EQ(At(), stopped);
    pointer->Show(anchor, anchor, {0.0f, -60.0f}, {0.0f, -30.0f}, TutorialPointer::Direction::Up);
    EXPECT_EQ(At(), (engine::Vector2{0.0f, -60.0f}));
    EXPECT_TRUE(pointer->objectUp->activeSelf());
    Step(TweenFrames(TutorialPointer::kMoveSeconds));
    EXPECT_EQ(At(), (engine::Vector2{0.0f, -30.0f}));
}

TEST_F(TutorialPointerTest, FollowKeepsOverTheTargetAndShowStopsIt) {
    engine::GameObject* pet = Pet({2.0f, 0.0f, 3.0f});
    // The offset is in the pen: two units further up the screen.
    const engine::Vector3 offset{0.0f, 0.0f, 2.0f};
    // Adds the offset in the world before projecting, so two units of z become 66.7 pixels up the
    // screen. The pet's position is read at each call, which keeps the lambda valid after the pet
    // is moved.
    const auto over = [&] {
        const engine::Vector3 s = camera->WorldToScreenPoint(pet->transform().position() + offset);
        return engine::Vector3{s.x, s.y, 0.0f};
    };
    pointer->Follow(pet, offset, TutorialPointer::Direction::Down);
    EXPECT_TRUE(pointer->objectDown->activeSelf());
    EXPECT_TRUE(pointer->pointerFollowObject->isPlaying());
    Step(2);
    ExpectNear(pointer->transform().position(), over());
    // Guards against an offset that is ignored: the pointer should be about 66.7 pixels above the
    // pet, well over the 10 asked for here.
    EXPECT_GT(pointer->transform().position().y, ScreenOf(*pet).y + 10.0f);
    pet->transform().SetPosition({-4.0f, 0.0f, -6.0f});
    Step();
    ExpectNear(pointer->transform().position(), over());

    pointer->Show({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {0.0f, 30.0f}, TutorialPointer::Direction::Down);
    // Show has to stop the follower, or it would overwrite the bobbing position as soon as the pet
    // moved.
    EXPECT_FALSE(pointer->pointerFollowObject->isPlaying());
    pet->transform().SetPosition({6.0f, 0.0f, 6.0f});
    Step();
    // The offset has no x part, so a pointer still following would share the pet's x. The pet is
    // now 6 units, about 200 pixels, right of the middle, while the hand stays anchored at the
    // middle.
    EXPECT_NE(pointer->transform().position().x, ScreenOf(*pet).x);
}

class FollowObjectTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        marker = Element("Marker")->AddComponent<UIFollowObject>();
    }
    UIFollowObject* marker = nullptr;
};

TEST_F(FollowObjectTest, MovesOnlyWhenTheTargetMovesOnScreenAndStopsWhenItIsGone) {
    engine::GameObject* pet = Pet({3.0f, 0.0f, -5.0f});
    // With true as the last argument following begins at once, without a call to Play. No camera
    // is passed; the next line checks that the marker found the pen's camera itself.
    marker->SetTarget(pet, engine::Vector3::Zero(), true);
    EXPECT_EQ(marker->targetCamera(), camera);
    Step();
    ExpectNear(marker->transform().position(), ScreenOf(*pet));

    // Unchanged on screen: the element is left alone (moved by hand here to see it).
    marker->transform().SetPosition({1.0f, 2.0f, 0.0f});
    Step(3);
    ExpectNear(marker->transform().position(), {1.0f, 2.0f, 0.0f});
    // Writes the position the pet already has. The marker must judge by the screen point and not
    // by the fact that the transform was written, so the hand-placed element still stays put.
    pet->transform().SetPosition({3.0f, 0.0f, -5.0f});
    Step();
    ExpectNear(marker->transform().position(), {1.0f, 2.0f, 0.0f});
    pet->transform().SetPosition({-2.0f, 0.0f, 7.0f});
    Step();
    ExpectNear(marker->transform().position(), ScreenOf(*pet));

    // Taken before the pet is destroyed, because afterwards there is no target to compute the
    // expected point from. The marker has to stop by itself and keep this place.
    const engine::Vector3 last = marker->transform().position();
    engine::Destroy(pet);
    Step(2);
    EXPECT_FALSE(marker->isPlaying());
    ExpectNear(marker->transform().position(), last);
}

TEST_F(FollowObjectTest, WithoutAutoPlayWaitsForPlay) {
    engine::GameObject* pet = Pet({3.0f, 0.0f, -5.0f});
    // Remembered before SetTarget, which with false may store the target but must not move the
    // element.
    const engine::Vector3 start = marker->transform().position();
    marker->SetTarget(pet, {0.0f, 0.0f, 0.0f}, false);
    Step(2);
    ExpectNear(marker->transform().position(), start);
    marker->Play();
    Step();
    ExpectNear(marker->transform().position(), ScreenOf(*pet));
    marker->Stop();
    pet->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Step();
    // The pet went from z = -5 to 0, which is about 167 pixels up the screen, so a marker that
    // still followed would have matched its new y.
    EXPECT_NE(marker->transform().position().y, ScreenOf(*pet).y);
}

class Tutorial3DPointerTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        engine::GameObject* go = Element("Pointer 3D");
        pointer = go->AddComponent<Tutorial3DPointer>();
        pointer->rect = go->GetComponent<engine::RectTransform>();
        pointer->objectDown = Element("Down");
        pointer->objectUp = Element("Up");
        // Pixels per second: speed1 drives the way to the second pet and speed2 the way back.
        // Three times apart, they make a mix-up of the two legs show in the distance checks.
        pointer->speed1 = 300.0f;
        pointer->speed2 = 900.0f;
        go->SetActive(false);
    }
    // The point the pointer aims at for a pet. kTargetOffset is added in screen pixels, whereas
    // the offset given to TutorialPointer::Follow is in pen units.
    engine::Vector3 Goal(const engine::GameObject& pet) const {
        return ScreenOf(pet, Tutorial3DPointer::kTargetOffset);
    }
    Tutorial3DPointer* pointer = nullptr;
};

TEST_F(Tutorial3DPointerTest, TravelsToTheSecondPetAtItsSpeedAndBackFaster) {
    // The pets are 12 units apart in x and 20 in z, about 23.3 units or 778 pixels on the screen,
    // so the way there takes about 2.6 seconds at 300 pixels per second.
    engine::GameObject* a = Pet({-6.0f, 0.0f, -10.0f});
    engine::GameObject* b = Pet({6.0f, 0.0f, 10.0f});
    pointer->Show(a, b, Tutorial3DPointer::Direction::Down);
    EXPECT_TRUE(pointer->gameObject().activeSelf());
    EXPECT_TRUE(pointer->isMoving);
    EXPECT_TRUE(pointer->isTarget2);
    EXPECT_TRUE(pointer->objectDown->activeSelf());
    EXPECT_FALSE(pointer->objectUp->activeSelf());
    ExpectNear(pointer->transform().position(), Goal(*a));

    const float span = engine::Vector3::Distance(Goal(*a), Goal(*b));
    Step(10);
    EXPECT_NEAR(engine::Vector3::Distance(pointer->transform().position(), Goal(*a)), 10 * kFrame * 300.0f,
                0.5f);
    // Arrives without overshooting, turns, and heads back three times as fast.
    int frames = 10;
    // isTarget2 turns false on arrival at the second pet. The cap on frames ends the loop if that
    // never happens, and the checks below then fail instead of the test hanging.
    while (pointer->isTarget2 && frames < 1000) {
        Step();
        ++frames;
        EXPECT_LE(engine::Vector3::Distance(pointer->transform().position(), Goal(*a)), span + 0.01f);
    }
    // Arrival falls somewhere inside a frame, so travelled time and span may differ by part of a
    // step; two frames of travel are allowed.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame * 300.0f, span, 300.0f * kFrame * 2.0f);
    // In the frame of the turn the pointer stands on the second pet: what is left of that step is
    // not spent on the way back, so the next distance can be measured from here.
    ExpectNear(pointer->transform().position(), Goal(*b));
    Step(10);
    EXPECT_NEAR(engine::Vector3::Distance(pointer->transform().position(), Goal(*b)), 10 * kFrame * 900.0f,
                0.5f);

    // Follows a pet that moves.
    a->transform().SetPosition({0.0f, 0.0f, 0.0f});
    // frames keeps counting from the first leg, so 2000 bounds both legs together. Goal is worked
    // out anew below and therefore means the first pet's new place.
    while (!pointer->isTarget2 && frames < 2000) {
        Step();
        ++frames;
    }
    ExpectNear(pointer->transform().position(), Goal(*a));

    // Hidden, it stops; shown again it starts over from the first pet.
    pointer->Hide();
    EXPECT_FALSE(pointer->isMoving);
    // The pets are passed in swapped order, so starting at b proves that Show takes its first
    // argument as the start and keeps nothing of the earlier trip.
    pointer->Show(b, a, Tutorial3DPointer::Direction::Up);
    ExpectNear(pointer->transform().position(), Goal(*b));
    EXPECT_TRUE(pointer->objectUp->activeSelf());
}

// With no distance to cover, each step counts as an arrival and turns the pointer round. The
// position check also catches a direction computed from a zero-length vector, since a NaN would
// fail it.
TEST_F(Tutorial3DPointerTest, TargetsOnOneScreenPointFlipEveryFrameAndStayThere) {
    engine::GameObject* a = Pet({2.0f, 0.0f, 2.0f});
    engine::GameObject* b = Pet({2.0f, 3.0f, 2.0f}); // straight above: same screen point
    pointer->Show(a, b, Tutorial3DPointer::Direction::Down);
    for (int i = 0; i < 4; ++i) {
        const bool before = pointer->isTarget2;
        Step();
        EXPECT_NE(pointer->isTarget2, before);
        ExpectNear(pointer->transform().position(), Goal(*a));
    }
}

// The overlay of the game: the merge markers and the travelling pointer on the guided pair.
// A ring keeps the width of a pen length on screen: the pen drawn twice as large (a camera half
// the size) gives a ring twice as wide, a larger canvas scale a ring as many units smaller, and
// the clamp keeps it visible and bounded.
TEST_F(FollowObjectTest, RingKeepsThePensWidthOnScreen) {
    engine::GameObject* pet = Pet({3.0f, 0.0f, -5.0f});
    auto* ring = marker->gameObject().AddComponent<UIWorldSize>();
    // The ring learns through the follower which pet it measures at; as long as the follower has
    // no target the ring must leave the size alone.
    ring->follow = marker;
    ring->worldSize = 4.0f;
    ring->minSize = 30.0f;
    ring->maxSize = 500.0f;
    const auto width = [&] { return marker->GetComponent<engine::RectTransform>()->sizeDelta().x; };
    // Untargeted: the layout's size stands.
    Step();
    EXPECT_FLOAT_EQ(width(), 80.0f);
    marker->SetTarget(pet, engine::Vector3::Zero(), true);
    // 1334 pixels show 40 units: 4 units are 133.4 pixels.
    const struct {
        float cameraSize;
        float canvasScale;
        float expected;
    } cases[] = {{20.0f, 1.0f, 133.4f},
                 {10.0f, 1.0f, 266.8f},
                 {20.0f, 2.0f, 66.7f},
                 {2.0f, 1.0f, 500.0f},
                 {200.0f, 1.0f, 30.0f}};
    for (const auto& c : cases) {
        camera->orthographicSize = c.cameraSize;
        canvas->GetComponent<engine::Canvas>()->SetScaleFactor(c.canvasScale);
        // The canvas transform is scaled along with the factor, so that one layout unit covers the
        // same number of pixels by either measure.
        canvas->transform().SetLocalScale({c.canvasScale, c.canvasScale, 1.0f});
        Step();
        EXPECT_NEAR(width(), c.expected, 0.3f) << "camera " << c.cameraSize << ", canvas x" << c.canvasScale;
        EXPECT_FLOAT_EQ(marker->GetComponent<engine::RectTransform>()->sizeDelta().y, width());
    }
    // The last case left the camera at size 200, where 400 units fill the height. PixelsAcross
    // gives the plain 13.34 pixels, without the clamp that held the ring at 30.
    EXPECT_NEAR(UIWorldSize::PixelsAcross(*camera, pet->transform().position(), 4.0f),
                1334.0f / 400.0f * 4.0f, 0.01f);
}

class TutorialOverlayTest : public TutorialTest {};

TEST_F(TutorialOverlayTest, MergeStepMarksAndTravelsBetweenTheGuidedPets) {
    MakeTutorialScene();
    // Written before SetMenu, because laying out the menu may start the tutorial's first step.
    engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    ui->SetMenu();
    Step(30);
    // A second pet of ID 1 gives the merge step its pair; the test expects this one in the second
    // slot.
    AnimalComponent* twin = pen->SummonAnimal(1, {5.0f, 0.0f, 12.0f}, false);
    manager->PlayMergeTutorial(1, nullptr, nullptr);
    // An ASSERT, since mergePets is dereferenced right below and the step needs some frames before
    // the overlay is up.
    ASSERT_TRUE(StepUntil([&] { return manager->Is3DTutorial(); }, 300));
    ASSERT_EQ(manager->mergePets[1].Get(), twin);
    AnimalComponent* first = manager->mergePets[0].Get();
    EXPECT_TRUE(manager->pointer3D->gameObject().activeInHierarchy());
    EXPECT_TRUE(manager->imageBackground3D->isActiveAndEnabled());
    EXPECT_FALSE(manager->imageBackground->gameObject().activeSelf());

    // Pets wander; the markers keep over them.
    first->StopAll();
    twin->StopAll();
    first->transform().SetPosition({-5.0f, 0.0f, -12.0f});
    Step(2);
    const auto screenOf = [&](const AnimalComponent& pet) {
        const engine::Vector3 s = camera->WorldToScreenPoint(pet.transform().position());
        return engine::Vector2{s.x, s.y};
    };
    const auto at = [](const UIFollowObject& marker) {
        const engine::Vector3 p = marker.transform().position();
        return engine::Vector2{p.x, p.y};
    };
    EXPECT_EQ(at(*manager->followObject1), screenOf(*first));
    EXPECT_EQ(at(*manager->followObject2), screenOf(*twin));
    // The pointer leaves the first pet for the second.
    const engine::Vector3 p = manager->pointer3D->transform().position();
    const engine::Vector2 from = screenOf(*first);
    const engine::Vector2 to = screenOf(*twin);
    // The pointer aims beside the pet by its own offset, so no exact point is expected, only that
    // it is nearer to the second pet than the first pet is.
    EXPECT_LT(std::hypot(p.x - to.x, p.y - to.y), std::hypot(from.x - to.x, from.y - to.y));
    EXPECT_TRUE(manager->pointer3D->isTarget2);

    manager->Display3DTutorial(false);
    EXPECT_FALSE(manager->pointer3D->gameObject().activeSelf());
    EXPECT_FALSE(manager->textMessage3D->enabled());
}

} // namespace
} // namespace game::testing
