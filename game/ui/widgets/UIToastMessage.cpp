#include "game/ui/widgets/UIToastMessage.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/data/LogicDataManager.h"

namespace game {

void UIToastMessage::Initialize() {
    if (engine::Animator* anim = animator.Get()) {
        m_listened = anim;
        m_markToken = anim->onEvent.Subscribe([this](const std::string& mark) {
            if (mark == kEndMark && textParent) {
                textParent->SetActive(false);
            }
        });
    }
    if (textParent) {
        textParent->SetActive(false);
    }
}

void UIToastMessage::OnDestroy() {
    if (engine::Animator* anim = m_listened.Get()) {
        anim->onEvent.Unsubscribe(m_markToken);
    }
}

void UIToastMessage::ShowMessage(const std::string& message) {
    ShowMessage(message, engine::Color::White());
}

void UIToastMessage::ShowMessage(const std::string& message, engine::Color color) {
    if (!textParent || !textMessage || !animator) {
        engine::Log::Warning("UIToastMessage >>> no layout, toast not shown: " + message);
        return;
    }
    textMessage->SetText(message);
    textMessage->SetColor(color);
    engine::Tweens::KillTweensOf(textParent->transform());
    textParent->transform().SetLocalPosition(engine::Vector3::Zero());
    textParent->SetActive(true);
    animator->Play(kStateName, 0, 0.0f);
}

void UIToastMessage::ShowLocalized(const std::string& key) {
    Instance()->ShowMessage(LogicDataManager::Instance()->Sheet().Localize(key));
}

} // namespace game
