#pragma once
// UICollectionCell — one pet kind in the collection: an unlocked kind shows its animated model and
// name, a locked one a grey, still model and "?". The model copy is made once and reused.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/world/AnimalComponent.h"

namespace game {

class UICollectionCell : public engine::Component {
public:
    // Layout references.
    engine::Ref<engine::GameObject> parent; // anchor of the model
    engine::Ref<engine::Text> textNumber;   // the kind's name or "?"
    std::shared_ptr<engine::Material> materialGrayscale;

    // The kind (1-based) and its pen model template.
    int number = 0;
    const engine::Prefab* petTemplate = nullptr;
    // The pet component of the model copy.
    engine::Ref<AnimalComponent> animalComponent;

    // Stores the kind, makes the model copy on first use (interface mode), refreshes, activates.
    void SetCell(int number, const engine::Prefab* petTemplate);
    // Locked (MaxPetID < number) or unlocked look.
    void UpdateCell();

    // The model copy, or nullptr.
    engine::GameObject* Model() const { return m_model.Get(); }

private:
    engine::Ref<engine::GameObject> m_model;
};

} // namespace game
