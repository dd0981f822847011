#pragma once
// MainScreenPopups — every popup of the main screen, each registered once by whoever builds it.
// The screen asks it whether a popup holds the queue and which open popup the back key goes to;
// the screen tour and the layout report walk it to show and name every popup. Nothing else keeps a
// list of popups.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/main/MainScreenPopup.h"
#include "game/ui/main/PlugRef.h"

namespace game {

class MainScreenPopups {
public:
    // Names the screen and other folders look popups up by.
    static constexpr const char* kNewPet = "newpet";
    static constexpr const char* kOptions = "options";
    static constexpr const char* kLanguage = "language";
    static constexpr const char* kCollection = "collection";
    static constexpr const char* kUpgrade = "upgrade";
    static constexpr const char* kReset = "reset";

    struct Traits {
        Traits(std::string popupName, int order) : name(std::move(popupName)), backOrder(order) {}
        Traits& NotHoldingQueue() {
            holdsQueue = false;
            return *this;
        }
        Traits& NotToured() {
            toured = false;
            return *this;
        }
        Traits& Tour(int order, std::string button, std::function<void()> show = nullptr) {
            tourOrder = order;
            openButton = std::move(button);
            tourShow = std::move(show);
            return *this;
        }

        // What others look it up by; also its screen's name in the tour ("options").
        std::string name;
        // The back key goes to the open popup of the lowest order: one that opens over others
        // (the alert, a new kind) takes a lower one than those it covers.
        int backOrder = 0;
        // While it is open, queued popups wait. The reset and upgrade popups do not hold it.
        bool holdsQueue = true;
        // The screen tour shows it (from the menu) and checks its layout, in tourOrder (then in
        // the order registered).
        bool toured = true;
        int tourOrder = 100;
        // The button the tour presses to open it, as a player would; empty: tourShow, else Show.
        std::string openButton;
        std::function<void()> tourShow;
    };

    struct Entry {
        Traits traits;
        PlugRef<MainScreenPopup> popup;
    };

    // lifetime (optional): the object whose destruction unplugs it. A name registered again
    // replaces the earlier popup in its place; a null popup takes the name out.
    void Register(MainScreenPopup* popup, Traits traits, engine::Object* lifetime = nullptr);

    // The popup registered under name, or nullptr (none, or gone with its lifetime).
    MainScreenPopup* Find(std::string_view name) const;
    template <typename T> T* Find(std::string_view name) const { return dynamic_cast<T*>(Find(name)); }

    // A popup that holds the queue is open.
    bool AnyOpenHoldingQueue() const;
    // The open popup the back key goes to, or nullptr when none is open.
    MainScreenPopup* BackKeyTarget() const;

    // In the order they were first registered.
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

} // namespace game
