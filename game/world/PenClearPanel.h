#pragma once
// PenClearPanel — the stage-clear panel as the pen sees it: shown when the pen is emptied.
namespace game {

class PenClearPanel {
public:
    virtual ~PenClearPanel() = default;

    // Shows the panel; it reads maxPetId and level before the pen raises them.
    virtual void SetClearUI() = 0;
};

} // namespace game
