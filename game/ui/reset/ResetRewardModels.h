#pragma once
// ResetRewardModels — a row of reward models, model i (from 0) earned by the (i+1)-th reset. The
// world row shows every earned model; the reset popup's own row previews the next one.
//
// With a shelf (a rectangle of the interface) and the pen camera, the world row stands on the
// ground under that rectangle, a grid of trophies where pets do not walk, whatever the screen's
// shape or the camera's zoom. A trophy earned with the effect is first revealed large in the middle
// of the screen, turning, then flies to its place on the shelf.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/main/MainScreenResetRewards.h"

namespace game {

class ResetRewardModels : public engine::Component, public MainScreenResetRewards {
public:
    // Height of a model in its own units (plinth to crown).
    static constexpr float kModelHeight = 1.6f;
    // The reveal: seconds shown large, seconds of the flight to the shelf, and the share of the
    // screen's height the trophy stands at while shown.
    static constexpr float kRevealHoldSeconds = 1.1f;
    static constexpr float kRevealFlySeconds = 0.55f;
    static constexpr float kRevealScreenShare = 0.28f;
    // Where its feet stand while shown, as a share of the screen height from the bottom: the pen's
    // middle, above the play button.
    static constexpr float kRevealFeetHeight = 0.48f;
    // Degrees the trophy leans back, away from the camera, while it is shown large.
    static constexpr float kRevealLean = 34.0f;
    // The shelf's case once a trophy stands in it (empty, it is not drawn).
    static constexpr float kShelfAlpha = 0.1f;

    std::vector<engine::Ref<engine::GameObject>> resetRewardModels;
    // With rowLength > 0 the shown models are laid out after each update: centred on the row's
    // origin, rowLength to a row, spacing apart, each further row rowStep nearer the camera (-z).
    // Zero leaves every model where it stands (the popup's preview).
    int rowLength = 0;
    float spacing = 0.0f;
    float rowStep = 0.0f;
    // The shelf: where on screen the earned trophies stand, shelfColumns to a row from the top.
    engine::Ref<engine::RectTransform> shelf;
    engine::Ref<engine::Camera> camera;
    int shelfColumns = 2;
    int shelfRows = 5;

    // Model i active exactly when i < the reset count; with useEffect a model that turns on gets
    // the pen's reset-reward effect.
    void UpdateModelActive(bool useEffect) override;
    // Only model modelIndex active (none when it is past the list).
    void ShowModel(int modelIndex);

    void LateUpdate() override;

    // The model being revealed, or nullptr.
    engine::GameObject* revealing() const { return m_revealing.Get(); }
    // Screen rectangle (pixels) of shelf cell i; false without a shelf. While few trophies stand
    // (three fifths of shelfRows or fewer) they stand one to a row in that many rows, larger.
    bool ShelfCell(int i, engine::Rect& cell) const;

private:
    void Arrange();
    // Stands model on the ground under screen point feet (pixels), pixels tall on screen.
    void StandAt(engine::GameObject& model, engine::Vector2 feet, float pixels) const;

    engine::Ref<engine::GameObject> m_revealing;
    float m_revealTime = 0.0f;
};

} // namespace game
