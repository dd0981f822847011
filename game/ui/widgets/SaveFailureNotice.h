#pragma once
// SaveFailureNotice — tells the player, once a run, in a toast in their language, that progress
// cannot be saved right now (a full disk, a read-only or locked data folder). The game plays on
// and the values are written as soon as the disk takes them again. Sits on the toast's object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class SaveFailureNotice : public engine::Component {
public:
    static constexpr const char* kMessageKey = "error.message.cannotsave";

    void OnEnable() override;
    void OnDisable() override;
    // Saving may have failed before this object existed (in the logo scene).
    void Start() override;

    bool Told() const { return m_told; }

private:
    void Tell();

    engine::EventToken m_token = 0;
    bool m_told = false;
};

} // namespace game
