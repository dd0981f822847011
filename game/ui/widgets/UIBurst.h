#pragma once
// UIBurst — a reward's burst on the interface: a ring that swells and fades and a spray of stars
// and dots thrown out from the centre of this object's rectangle, on unscaled tweens. Play() starts
// one; the pieces are images under this object, removed as they fade. It never takes a tap.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class UIBurst : public engine::Component {
public:
    static constexpr int kPieces = 18;
    static constexpr float kSeconds = 0.75f;

    // How far the spray flies and how large the ring grows, in canvas units of the reference screen.
    float reach = 260.0f;
    engine::Color ringColour = engine::Color::Hex(0xfff3a0);

    void Play();
    void OnDisable() override;

    // Pieces now in flight (the ring among them).
    int pieceCount() const;

private:
    void Clear();
    unsigned m_seed = 7;
};

} // namespace game
