/*
 * Fills the clear panel from the current level record and the player's highest pet id, then hands
 * control to UIMain from its menu and next buttons. SetClearUI puts one interface model in each
 * slot it shows, and CentreShownSlots then spaces those slots around the middle. NextList,
 * NextAnimalList and NameList run in parallel: one index addresses a slot, its model anchor and
 * its name label.
 */
#include "game/ui/main/UIClear.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/data/AnimalListObject.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/main/UIMain.h"
#include "game/world/InstantiationHelper.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void UIClear::SetClearUI() {
    SoundEffect::Play(AudioClipType::newpet);
    gameObject().SetActive(true);
    const AnimalListObject& list = AnimalListObject::Instance();
    const int kinds = list.KindCount();
    const LevelData record = TumbleAnimalSystem::CurrentLevelData();
    // Pet ids are 1-based, so the highest id is also the zero-based index of the next kind: with
    // id 4, animalObjects[4] is kind 5.
    int i = UserManager::Instance()->MaxPetID();
    int add = record.addanimal;
    // Caps the count at the kinds left: with 30 kinds, id 29 and addanimal 3, add becomes 1.
    if (i + add > kinds) {
        add = kinds - i;
    }
    NewText->SetActive(add > 0);
    if (NoNewBand) {
        NoNewBand->SetActive(add <= 0);
    }
    if (card && cardHeight > 0.0f && compactCardHeight > 0.0f) {
        card->SetSizeDelta({card->sizeDelta().x, add > 0 ? cardHeight : compactCardHeight});
    }
    for (int j = 0; j < static_cast<int>(NextList.size()); ++j) {
        engine::GameObject& slot = *NextList[static_cast<std::size_t>(j)];
        engine::Transform& anchor = NextAnimalList[static_cast<std::size_t>(j)]->transform();
        slot.SetActive(j < add);
        // Runs before the hidden-slot check below, so a model from an earlier showing is removed
        // from unused slots too.
        if (anchor.childCount() > 0) {
            engine::Destroy(&anchor.GetChild(0)->gameObject());
        }
        if (j >= add) {
            continue;
        }
        if (i + 1 > kinds) {
            slot.SetActive(false);
        } else {
            const engine::Prefab* model =
                engine::Prefab::Find(list.animalObjects[static_cast<std::size_t>(i)].modelOnUI);
            if (model == nullptr) {
                engine::Log::Error("UIClear SetClearUI >>> no interface model of kind " +
                                   std::to_string(i + 1));
            } else {
                InstantiationHelper::Instantiate(model, &anchor, true);
                NameList[static_cast<std::size_t>(j)]->SetText(
                    LogicDataManager::Instance()->StringBag().GetString("pet." + Lower(model->name())));
            }
        }
        ++i;
    }
    // Must follow the loop, since it reads which slots are active.
    CentreShownSlots();
}

void UIClear::CentreShownSlots() {
    if (slotSpacing <= 0.0f) {
        return;
    }
    std::vector<engine::RectTransform*> shown;
    for (const auto& slot : NextList) {
        if (slot && slot->activeSelf()) {
            if (auto* rect = slot->GetComponent<engine::RectTransform>()) {
                shown.push_back(rect);
            }
        }
    }
    // Three slots at spacing 200 start at -200 and land on -200, 0 and 200; the empty check keeps
    // the unsigned size from wrapping below zero.
    const float first = -0.5f * slotSpacing * static_cast<float>(shown.size() - (shown.empty() ? 0 : 1));
    for (std::size_t j = 0; j < shown.size(); ++j) {
        const float y = shown[j]->anchoredPosition().y;
        shown[j]->SetAnchoredPosition({first + slotSpacing * static_cast<float>(j), y});
    }
}

void UIClear::OnClickMenuBt() {
    SoundEffect::Play(AudioClipType::touch);
    GameClear();
}

void UIClear::GameClear() {
    uiMain->SetMenu();
}

void UIClear::OnClickNextBt() {
    SoundEffect::Play(AudioClipType::touch);
    gameObject().SetActive(false);
    uiMain->OnClickPlay();
}

} // namespace game
