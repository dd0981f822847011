#pragma once
// MainScreenResetRewards — the world row of reset reward models as the main screen uses it.
namespace game {

class MainScreenResetRewards {
public:
    virtual ~MainScreenResetRewards() = default;

    // Model i shown exactly when i < reset count; useEffect marks the newly shown ones.
    virtual void UpdateModelActive(bool useEffect) = 0;
};

} // namespace game
