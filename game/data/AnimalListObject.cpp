/*
 * Reads the pet list from configuration and hands out entries by kind number. Reading is lenient:
 * a faulty entry is logged and kept, and an empty list gives way to the one held before. Problems
 * then reports only what leaves no kinds at all.
 */
#include "game/data/AnimalListObject.h"

#include "engine/core/Log.h"

namespace game {
namespace {

AnimalObject ReadAnimal(const ConfigFieldReader& parent, const PlistDictionary& table,
                        const std::string& where) {
    AnimalObject animal;
    const ConfigFieldReader fields = parent.Nested(table, where);
    fields.Text("model", animal.model);
    fields.Text("modelOnUI", animal.modelOnUI);
    fields.WarnUnknownKeys({"model", "modelOnUI"});
    // Only a warning: the entry is still returned, with the missing name left empty.
    if (animal.model.empty() || animal.modelOnUI.empty()) {
        engine::Log::Warning(where + " lacks a model or modelOnUI template name");
    }
    return animal;
}

} // namespace

// Kinds count from 1, so kind 1 is entry 0, while 0 and KindCount() + 1 give null. The pointer
// leads into the vector and is not valid after ReadFields refills it.
const AnimalObject* AnimalListObject::Kind(int kind) const {
    if (kind < 1 || kind > KindCount()) {
        return nullptr;
    }
    return &animalObjects[static_cast<std::size_t>(kind - 1)];
}

void AnimalListObject::ReadFields(const ConfigFieldReader& fields) {
    if (const std::vector<PlistValue>* list = fields.Array("animalObjects")) {
        // Keeps the earlier list for the fallback below. The clear that follows is needed because
        // a moved-from vector has no guaranteed content.
        const std::vector<AnimalObject> before = std::move(animalObjects);
        animalObjects.clear();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = fields.Source() + " >>> animalObjects[" + std::to_string(i) + "]";
            // A broken entry keeps its place: kind k must stay entry k − 1.
            if (const PlistDictionary* entry = (*list)[i].AsDictionary()) {
                animalObjects.push_back(ReadAnimal(fields, *entry, where));
            } else {
                engine::Log::Warning(where + " is not a <dict>; the kind has no model");
                animalObjects.emplace_back();
            }
        }
        // Broken entries also fill the list, so this is reached only when the array itself has no
        // elements.
        if (animalObjects.empty() && !before.empty()) {
            engine::Log::Error(fields.Source() +
                               " >>> field \"animalObjects\" has no pet kinds; the shipped pet list is used");
            animalObjects = before;
        } else if (animalObjects.empty()) {
            engine::Log::Error(fields.Source() +
                               " >>> field \"animalObjects\" has no pet kinds; the pen stays empty");
        }
    }
    if (const PlistDictionary* fish = fields.Dictionary("goldfish")) {
        // Replaces the goldfish whole: ReadAnimal starts from a blank entry, so names from the
        // earlier one are not kept.
        goldfish = ReadAnimal(fields, *fish, fields.Source() + " >>> goldfish");
    }
    // A new field must be added here as well, or its key is reported as unknown.
    fields.WarnUnknownKeys({"animalObjects", "goldfish"});
}

std::vector<std::string> AnimalListObject::Problems() const {
    if (animalObjects.empty()) {
        return {"no pet kinds"};
    }
    return {};
}

} // namespace game
