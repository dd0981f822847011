/*
 * Decides from the reset count which trophies are on, and works out where they stand.
 * UpdateModelActive sets the active flags, lays out fixed rows with Arrange and then runs
 * LateUpdate, which, given a shelf and a camera, replaces those places every frame with ground
 * points under the shelf's cells, so the trophies follow camera and layout. A newly earned trophy
 * is kept in m_revealing with its own clock while LateUpdate takes it from mid-screen to its cell.
 * ShowModel is a separate path that switches models by index and moves nothing.
 */
#include "game/ui/reset/ResetRewardModels.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/profile/UserManager.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

// Only a trophy that was off gets the effect, so a repeated call does not replay it. If several
// turn on in one call, each gets the effect but the last takes over m_revealing, and the others go
// straight to their cells.
void ResetRewardModels::UpdateModelActive(bool useEffect) {
    const int resets = UserManager::Instance()->ResetCount();
    for (std::size_t i = 0; i < resetRewardModels.size(); ++i) {
        engine::GameObject* model = resetRewardModels[i].Get();
        if (model == nullptr) {
            continue;
        }
        const bool earned = static_cast<int>(i) < resets;
        if (useEffect && earned && !model->activeSelf()) {
            model->SetActive(true);
            TumbleAnimalSystem::Instance()->ShowResetRewardEffect(model->transform());
            if (shelf && camera) {
                m_revealing = model;
                m_revealTime = 0.0f;
            }
        } else {
            model->SetActive(earned);
        }
    }
    if (engine::RectTransform* rect = shelf.Get()) {
        if (auto* image = rect->gameObject().GetComponent<engine::Image>()) {
            image->SetColor(image->color().WithAlpha(resets > 0 ? kShelfAlpha : 0.0f));
        }
    }
    Arrange();
    // Run at once, so that with a shelf no trophy is left at Arrange's place until the next frame.
    LateUpdate();
}

// i counts the trophies that are on, not list positions. With the default 5 rows, few is 3: up to
// three trophies share one column of three cells, and a fourth switches to 2 columns of 5, so
// cells already in use change size. i is not checked against the grid; past the last cell the
// rectangle lies below the shelf.
bool ResetRewardModels::ShelfCell(int i, engine::Rect& cell) const {
    const engine::RectTransform* rect = shelf.Get();
    if (rect == nullptr || shelfColumns <= 0 || shelfRows <= 0) {
        return false;
    }
    // A few trophies stand one to a row, larger; more fill the grid.
    int shown = 0;
    for (const auto& ref : resetRewardModels) {
        const engine::GameObject* model = ref.Get();
        shown += model != nullptr && model->activeSelf() ? 1 : 0;
    }
    // At least one, because a single row gives 3 / 5 = 0 and this value becomes a divisor.
    const int few = std::max(1, shelfRows * 3 / 5);
    const int columns = shown <= few ? 1 : shelfColumns;
    const int rows = shown <= few ? few : shelfRows;
    const engine::Rect r = rect->ScreenRect();
    const float w = r.width / static_cast<float>(columns);
    const float h = r.height / static_cast<float>(rows);
    const int column = i % columns;
    const int row = i / columns;
    // Screen y grows upward, so rows are measured down from the top edge: with h = 100 in a shelf
    // 500 high, row 0 starts at r.y + 400.
    cell = engine::Rect(r.x + w * static_cast<float>(column),
                        r.y + r.height - h * static_cast<float>(row + 1), w, h);
    return true;
}

// Moves the model before measuring, because the pixels a unit of height covers depend on where it
// stands.
void ResetRewardModels::StandAt(engine::GameObject& model, engine::Vector2 feet, float pixels) const {
    const engine::Camera* cam = camera.Get();
    if (cam == nullptr) {
        return;
    }
    // Ground under the point (the pen's ground is y = 0).
    const engine::Ray ray = cam->ScreenPointToRay(feet);
    // A ray almost level with the ground would mean dividing by nearly zero; the model keeps its
    // last place and size.
    if (std::fabs(ray.direction.y) < 1e-4f) {
        return;
    }
    // Solves origin.y + t * direction.y = 0: from height 10 with direction.y = -0.5, t is 20.
    const engine::Vector3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
    model.transform().SetPosition(ground);
    // How many pixels of screen height a unit of height takes where it stands, under the camera's pitch.
    const float pixelsPerUnit = cam->WorldToScreenPoint(ground + engine::Vector3{0.0f, 1.0f, 0.0f}).y -
                                cam->WorldToScreenPoint(ground).y;
    // Seen from straight above, a unit of height covers no pixels; the old scale stays.
    if (pixelsPerUnit <= 1e-3f) {
        return;
    }
    // For 320 pixels at 100 pixels per unit: 320 / (1.6 * 100) = 2.
    const float scale = pixels / (kModelHeight * pixelsPerUnit);
    model.transform().SetLocalScale({scale, scale, scale});
}

void ResetRewardModels::LateUpdate() {
    if (!shelf || !camera) {
        return;
    }
    std::vector<engine::GameObject*> shown;
    for (const auto& ref : resetRewardModels) {
        if (engine::GameObject* model = ref.Get(); model != nullptr && model->activeSelf()) {
            shown.push_back(model);
        }
    }
    engine::GameObject* reveal = m_revealing.Get();
    // A trophy switched off during its reveal gives it up, or revealing() would go on returning
    // it.
    if (reveal != nullptr && !reveal->activeSelf()) {
        m_revealing = nullptr;
        reveal = nullptr;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        engine::Rect cell;
        if (!ShelfCell(static_cast<int>(i), cell)) {
            return;
        }
        const engine::Vector2 feet{cell.x + cell.width * 0.5f, cell.y + cell.height * 0.08f};
        // The width also limits the height, so trophies do not crowd a narrow cell: 100 wide by
        // 200 high gives min(160, 110) = 110.
        const float pixels = std::min(cell.height * 0.8f, cell.width * 1.1f);
        if (shown[i] != reveal) {
            StandAt(*shown[i], feet, pixels);
            continue;
        }
        // Large in the middle of the screen, turning, then down to its place.
        m_revealTime += engine::Time::unscaledDeltaTime();
        const float screenHeight = static_cast<float>(engine::Screen::height());
        const engine::Vector2 centre{static_cast<float>(engine::Screen::width()) * 0.5f,
                                     screenHeight * kRevealFeetHeight};
        const float large = screenHeight * kRevealScreenShare;
        // Stays 0 through the 1.1 second hold, is 0.5 at 1.375 seconds and reaches 1 at 1.65.
        const float fly = std::clamp((m_revealTime - kRevealHoldSeconds) / kRevealFlySeconds, 0.0f, 1.0f);
        const float e = engine::EaseValue(engine::Ease::InOutCubic, fly);
        // A pop as it appears: from small to a little over its size and back.
        const float pop = std::min(1.0f, m_revealTime / 0.25f) *
                          (1.0f + 0.12f * std::sin(std::min(1.0f, m_revealTime / 0.4f) * 3.14159f));
        // e moves place and size together from mid-screen to the cell. pop has settled at 1 after
        // 0.4 seconds, well before the flight, so dropping it then causes no jump.
        StandAt(*reveal, centre + (feet - centre) * e,
                (large + (pixels - large) * e) * (fly > 0.0f ? 1.0f : pop));
        // With the factor 1.5 below, the spin totals 540 degrees. It ends half a turn round, which
        // the matching handles hide when the rotation is cleared on landing.
        const float yaw = 360.0f * std::min(m_revealTime / (kRevealHoldSeconds + kRevealFlySeconds), 1.0f);
        // Leaned back away from the camera while large, so it is seen from the side rather than from
        // above (a cup seen from the pen camera's height is a flat ring), upright again as it lands.
        reveal->transform().SetLocalRotation(engine::Quaternion::Euler(kRevealLean * (1.0f - e), 0.0f, 0.0f) *
                                             engine::Quaternion::Euler(0.0f, yaw * 1.5f, 0.0f));
        if (fly >= 1.0f) {
            reveal->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            m_revealing = nullptr;
        }
    }
}

// Each row is centred on its own count: seven trophies, five to a row and 2.2 apart, put the last
// two at x = -1.1 and 1.1. Gaps left by inactive models are closed up.
void ResetRewardModels::Arrange() {
    if (rowLength <= 0) {
        return;
    }
    std::vector<engine::GameObject*> shown;
    for (const auto& ref : resetRewardModels) {
        if (engine::GameObject* model = ref.Get(); model != nullptr && model->activeSelf()) {
            shown.push_back(model);
        }
    }
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / rowLength;
        const int inRow = std::min(rowLength, count - row * rowLength);
        const float x = (static_cast<float>(i % rowLength) - 0.5f * static_cast<float>(inRow - 1)) * spacing;
        shown[static_cast<std::size_t>(i)]->transform().SetLocalPosition(
            {x, 0.0f, -rowStep * static_cast<float>(row)});
    }
}

// Given the reset count, this picks the next trophy: after 3 resets, index 3 is the one the fourth
// reset earns.
void ResetRewardModels::ShowModel(int modelIndex) {
    for (std::size_t i = 0; i < resetRewardModels.size(); ++i) {
        if (engine::GameObject* model = resetRewardModels[i].Get()) {
            model->SetActive(static_cast<int>(i) == modelIndex);
        }
    }
}

} // namespace game
