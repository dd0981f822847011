#include "game/ui/widgets/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/data/LogicDataManager.h"
#include "game/ui/widgets/UIToastMessage.h"

namespace game {

void SaveFailureNotice::OnEnable() {
    m_token = engine::Prefs::SavingFailed.Subscribe([this] { Tell(); });
}

void SaveFailureNotice::OnDisable() {
    engine::Prefs::SavingFailed.Unsubscribe(m_token);
    m_token = 0;
}

void SaveFailureNotice::Start() {
    if (engine::Prefs::HasUnsavedChanges()) {
        Tell();
    }
}

void SaveFailureNotice::Tell() {
    if (m_told) {
        return;
    }
    m_told = true;
    // Logged too, so a run without a screen (or its log afterwards) shows what the player saw.
    engine::Log::Info(std::string("UIToastMessage >>> toast ") + kMessageKey);
    if (auto* toast = gameObject().GetComponent<UIToastMessage>()) {
        toast->ShowMessage(LogicDataManager::Instance()->StringBag().GetString(kMessageKey));
    }
}

} // namespace game
