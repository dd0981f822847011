#pragma once
// PopupPetModel — how the popups find and place pet pictures: the kind's templates, a copy placed
// under an interface anchor (it takes the anchor's "UI3D" layer, so the interface camera draws it
// and the pen's touch queries never see it), and the text key of a kind's name.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace game {

class PopupPetModel {
public:
    PopupPetModel() = delete;

    // "pet." followed by the template's name in lower case ("Cat" → "pet.cat").
    static std::string NameKey(const std::string& templateName);
    // The template of kind's interface model (modelOnUI) / pen model (model); nullptr, logged,
    // for a kind outside the pet list or a template that is not registered.
    static const engine::Prefab* InterfaceTemplate(int kind);
    static const engine::Prefab* WorldTemplate(int kind);
    // A copy of model at anchor's origin on anchor's layer; nullptr without a template.
    static engine::GameObject* Place(const engine::Prefab* model, engine::GameObject& anchor);
    // Destroys the children of anchor (at the end of the frame) that are not already going.
    static void Clear(engine::GameObject& anchor);
};

} // namespace game
