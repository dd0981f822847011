/*
 * Finds the registered prefab of a pet kind, places copies under an anchor and clears them again.
 * Both template lookups share FindTemplate, which goes from kind to list entry, from entry to
 * path, and from path to prefab.
 */
#include "game/ui/popups/PopupPetModel.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/AnimalListObject.h"
#include "game/world/InstantiationHelper.h"

namespace game {
namespace {

// The two failures log different messages, so the log tells an unknown kind from a path with no
// registered prefab. Either way the caller gets nullptr.
const engine::Prefab* FindTemplate(int kind, bool onUI) {
    const AnimalObject* entry = AnimalListObject::Instance().Kind(kind);
    if (entry == nullptr) {
        engine::Log::Error("PopupPetModel >>> no pet kind " + std::to_string(kind));
        return nullptr;
    }
    const std::string& path = onUI ? entry->modelOnUI : entry->model;
    const engine::Prefab* model = engine::Prefab::Find(path);
    if (model == nullptr) {
        engine::Log::Error("PopupPetModel >>> no template \"" + path + "\" for kind " + std::to_string(kind));
    }
    return model;
}

} // namespace

std::string PopupPetModel::NameKey(const std::string& templateName) {
    std::string lower = templateName;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "pet." + lower;
}

const engine::Prefab* PopupPetModel::InterfaceTemplate(int kind) {
    return FindTemplate(kind, true);
}

const engine::Prefab* PopupPetModel::WorldTemplate(int kind) {
    return FindTemplate(kind, false);
}

engine::GameObject* PopupPetModel::Place(const engine::Prefab* model, engine::GameObject& anchor) {
    return InstantiationHelper::Instantiate(model, &anchor.transform(), true);
}

void PopupPetModel::Clear(engine::GameObject& anchor) {
    // Copied first: destroying does not detach, but the list must not change under the loop.
    const std::vector<engine::Transform*> children = anchor.transform().children();
    for (engine::Transform* child : children) {
        // A destroyed child stays in the list until the end of the frame, so a second Clear in the
        // same frame meets it again and must skip it.
        if (!child->gameObject().IsDestroying()) {
            engine::Destroy(&child->gameObject());
        }
    }
}

} // namespace game
