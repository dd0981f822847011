#pragma once
// UIConfetti — a celebration over a panel: paper bits and stars shot up from the panel's lower
// corners that tumble down and fade, plus a few gold stars that fly from the panel into a counter
// of the interface (which punches as each lands). Plays each time its object is shown, on
// unscaled tweens, beside whatever the panel does: it never holds anything up. The pieces are
// interface images under this object, removed when they land.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class UIConfetti : public engine::Component {
public:
    static constexpr int kPieces = 44;
    static constexpr int kStars = 5;
    static constexpr float kSeconds = 1.6f;
    static constexpr float kStarSeconds = 0.7f;

    // Where the stars fly; none: no stars fly.
    engine::Ref<engine::GameObject> counter;

    void OnEnable() override;
    void OnDisable() override;

    // Pieces now in flight.
    int pieceCount() const;

private:
    void Burst();
    void Clear();
    unsigned m_seed = 1;
};

} // namespace game
