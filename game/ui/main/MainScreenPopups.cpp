/*
 * Keeps the popups in one vector, keyed by name, and answers each query by walking it in
 * registration order. An entry whose popup has gone with its lifetime object stays in the vector,
 * so the open-state queries test the PlugRef before they call IsOpen.
 */
#include "game/ui/main/MainScreenPopups.h"

#include <algorithm>

namespace game {

void MainScreenPopups::Register(MainScreenPopup* popup, Traits traits, engine::Object* lifetime) {
    const auto same = [&](const Entry& entry) { return entry.traits.name == traits.name; };
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), same);
    if (popup == nullptr) {
        if (found != m_entries.end()) {
            m_entries.erase(found);
        }
        return;
    }
    Entry entry{std::move(traits), {}};
    entry.popup.Set(popup, lifetime);
    // Overwriting in place keeps the entry's position, which Entries() exposes and which settles
    // ties in BackKeyTarget.
    if (found != m_entries.end()) {
        *found = std::move(entry);
    } else {
        m_entries.push_back(std::move(entry));
    }
}

MainScreenPopup* MainScreenPopups::Find(std::string_view name) const {
    for (const Entry& entry : m_entries) {
        if (entry.traits.name == name) {
            return entry.popup.Get();
        }
    }
    return nullptr;
}

bool MainScreenPopups::AnyOpenHoldingQueue() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
        return entry.traits.holdsQueue && entry.popup && entry.popup->IsOpen();
    });
}

MainScreenPopup* MainScreenPopups::BackKeyTarget() const {
    const Entry* target = nullptr;
    for (const Entry& entry : m_entries) {
        // The strict comparison leaves a tie with the popup registered first: open popups of
        // orders 20, 10, 10 give the second.
        if (entry.popup && entry.popup->IsOpen() &&
            (target == nullptr || entry.traits.backOrder < target->traits.backOrder)) {
            target = &entry;
        }
    }
    return target != nullptr ? target->popup.Get() : nullptr;
}

} // namespace game
