#pragma once
// MainScreenPopup — a popup of the main screen that lives in another folder (options, language,
// collection, upgrade): whether it is open, how it opens, and what the back key does to it.
namespace game {

class MainScreenPopup {
public:
    virtual ~MainScreenPopup() = default;

    // The popup's object is active.
    virtual bool IsOpen() const = 0;
    // Fills and opens it.
    virtual void Show() = 0;
    // The back key while it is open: its close button (the options popup closes an open
    // sub-view first).
    virtual void OnBackKey() = 0;
};

} // namespace game
