/*
 * Sets up a grid of hopping, turning models for a benchmark to draw, then turns the measured frame
 * times into one printed line. BuildScene works out the grid's width and depth first, because the
 * camera's view, the decor's area and the pets' places all derive from them and share the origin
 * as centre. After that each Bobber moves its own pet from the engine's clock. Summarise and Line
 * touch no scene: the caller collects the times, fills in mainThreadMs itself and passes the
 * result to Line.
 */
#include "app/RenderBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"
#include "game/world/ContactShadows.h"
#include "game/world/PenDecor.h"
#include "game/world/PenLife.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The pen's camera: pitched down, orthographic, far enough back to see the whole ground.
constexpr float kCameraPitch = 42.0f;
// The projection is orthographic, so distance does not change how large things look; it puts the
// origin 60 units deep, between the clip planes at 1 and 200.
constexpr float kCameraDistance = 60.0f;
// Lower bound of the view's half-height, so a small grid is still drawn with the pen around it.
constexpr float kCameraSize = 20.0f;
constexpr float kSpacing = 2.0f;

// Hops and turns, each pet out of step with the others.
class Bobber : public engine::Component {
public:
    explicit Bobber(float phase) : m_phase(phase) {}
    // The height is set outright from the time, so hops do not drift, and the absolute sine keeps
    // it between 0 and 0.4. The turn adds up frame by frame, scaled by the frame's length to 90
    // degrees a second. x and z keep the grid place.
    void Update() override {
        const double t = engine::Time::time() * 4.0 + m_phase;
        Vector3 p = transform().localPosition();
        p.y = 0.4f * static_cast<float>(std::fabs(std::sin(t)));
        transform().SetLocalPosition(p);
        transform().Rotate({0.0f, 90.0f * engine::Time::deltaTime(), 0.0f});
    }

private:
    float m_phase;
};

} // namespace

GameObject* RenderBench::BuildScene(int pets, float aspect) {
    // A near-square grid: 10 pets give 4 columns and (10 + 3) / 4 = 3 rows. At least one column,
    // since the row count divides by it.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pets)))));
    const int rows = (pets + columns - 1) / columns;
    const float width = static_cast<float>(columns) * kSpacing;
    const float depth = static_cast<float>(rows) * kSpacing;

    GameObject* cameraObject = GameObject::Create("PenCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetEulerAngles({kCameraPitch, 0.0f, 0.0f});
    // Backs away from the origin along the view direction, which keeps the grid's centre
    // mid-screen. The angles must be set before this, as forward() depends on them.
    cameraObject->transform().SetPosition(Vector3::Zero() -
                                          cameraObject->transform().forward() * kCameraDistance);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // Wide enough for the grid across, tall enough for its depth seen at the pitch.
    const float across = width * 0.5f / std::max(aspect, 0.1f);
    const float along = depth * 0.5f * std::sin(kCameraPitch * 3.14159265f / 180.0f);
    // The grid's depth starts to decide at 27 rows: 27 * sin(42°) is about 18.1, plus the margin
    // of 2 gives 20.1, just over kCameraSize.
    camera->orthographicSize = std::max({kCameraSize, across + 2.0f, along + 2.0f});
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 200.0f;
    camera->backgroundColor = Color::Hex(0xbfe6f5);

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({55.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>();

    // The game's pen around the grid: lawn, fence and props, its life, and the pets' contact patches.
    GameObject* ground = GameObject::Create("Ground");
    GameObject* look = GameObject::Create("GroundMesh", &ground->transform());
    auto* renderer = look->AddComponent<engine::MeshRenderer>();
    game::PenDecor* decor = game::PenDecor::Create(*renderer, &ground->transform(), camera, nullptr);
    decor->fixedArea = {{-width * 0.5f, -depth * 0.5f}, {width * 0.5f, depth * 0.5f}};
    // Its life: butterflies, swaying grass, rings on the pond.
    game::PenLife::Create(&ground->transform(), decor);

    std::vector<std::string> kinds;
    for (const engine::ResourceEntry& entry : engine::Resources::LoadAll("Models")) {
        kinds.push_back(entry.path);
    }
    // Sorted so that which pet gets which model does not hang on the order LoadAll returns.
    std::sort(kinds.begin(), kinds.end());
    if (kinds.empty()) {
        engine::Log::Error("RenderBench >>> no models under " + engine::Resources::Root() + "/Models");
        kinds.push_back("Models/Missing"); // the builder's grey stand-in still gives something to draw
    }

    GameObject* parent = GameObject::Create("AnimalParent");
    game::ContactShadows::Create(*parent)->camera = camera;
    for (int i = 0; i < pets; ++i) {
        // The fallback entry above keeps kinds from being empty, so the modulo has no zero
        // divisor.
        GameObject* pet = engine::ModelBuilder::Load(kinds[static_cast<std::size_t>(i) % kinds.size()],
                                                     &parent->transform());
        // Cell centres, shifted by half the grid. With 10 pets, pet 5 is in column 1, row 1: x =
        // 1.5 * 2 - 4 = -1 and z = 1.5 * 2 - 3 = 0.
        const float x = (static_cast<float>(i % columns) + 0.5f) * kSpacing - width * 0.5f;
        const float z = (static_cast<float>(i / columns) + 0.5f) * kSpacing - depth * 0.5f;
        pet->transform().SetLocalPosition({x, 0.0f, z});
        // 37 shares no factor with 360, so the first 360 pets all start at different headings.
        pet->transform().SetLocalEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        pet->AddComponent<Bobber>(static_cast<float>(i) * 0.7f);
        // What gives a pet its contact patch in the game.
        pet->AddComponent<engine::CapsuleCollider>()->radius = 0.8f;
    }
    return parent;
}

// Takes its own copy, so sorting leaves the caller's frame order alone.
RenderBench::Summary RenderBench::Summarise(std::vector<double> seconds) {
    Summary s;
    if (seconds.empty()) {
        return s;
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    // An even count averages the two middle times: 10, 12, 14 and 20 ms give 13 ms.
    s.medianMs = (n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) * 0.5) * 1000.0;
    // Nearest rank: the smallest time that at least 95% of the frames do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    // Ranks count from 1 and indexes from 0. Four times give rank ceil(3.8) = 4, the largest one.
    s.p95Ms = seconds[std::max<std::size_t>(rank, 1) - 1] * 1000.0;
    return s;
}

std::string RenderBench::Line(int pets, int frames, const Summary& summary, const Counts& counts) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "bench-render pets=%d frames=%d median_ms=%.3f p95_ms=%.3f draw_calls=%d triangles=%lld "
                  "state_changes=%d main_thread_ms=%.3f",
                  pets, frames, summary.medianMs, summary.p95Ms, counts.drawCalls, counts.triangles,
                  counts.stateChanges, summary.mainThreadMs);
    return buffer;
}

} // namespace app
