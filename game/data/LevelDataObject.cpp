#include "game/data/LevelDataObject.h"

#include "engine/core/Log.h"

namespace game {
namespace {

// A negative count or time has no meaning and would make the level sums run backwards.
void NotNegative(int& value, const std::string& where) {
    if (value < 0) {
        engine::Log::Warning(where + " is negative (" + std::to_string(value) + "); 0 is used");
        value = 0;
    }
}

} // namespace

LevelData LevelDataObject::RecordForLevel(int level) const {
    if (Datas.empty()) {
        return {};
    }
    const auto count = static_cast<long long>(Datas.size());
    long long k = (level < 1 ? 1 : level) % count;
    if (k == 0) {
        k = count;
    }
    return Datas[static_cast<std::size_t>(k - 1)];
}

void LevelDataObject::ReadFields(const ConfigFieldReader& fields) {
    fields.Int("basicAnimal", basicAnimal);
    fields.Int("baseHint", baseHint);
    fields.Int("ADHint", ADHint);
    fields.Float("continueTime", continueTime);
    if (const std::vector<PlistValue>* list = fields.Array("Datas")) {
        Datas.clear();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = fields.Source() + " >>> Datas[" + std::to_string(i) + "]";
            LevelData record;
            // A broken entry keeps its place so the later levels still find their records.
            if (const PlistDictionary* entry = (*list)[i].AsDictionary()) {
                const ConfigFieldReader entryFields(*entry, where);
                entryFields.Int("stagetime", record.stagetime);
                entryFields.Int("animalcount", record.animalcount);
                entryFields.Int("addanimal", record.addanimal);
                entryFields.WarnUnknownKeys({"stagetime", "animalcount", "addanimal"});
                NotNegative(record.stagetime, where + ".stagetime");
                NotNegative(record.animalcount, where + ".animalcount");
                NotNegative(record.addanimal, where + ".addanimal");
            } else {
                engine::Log::Warning(where + " is not a <dict>; an all-zero stage is used");
            }
            Datas.push_back(record);
        }
    }
    fields.WarnUnknownKeys({"basicAnimal", "Datas", "baseHint", "ADHint", "continueTime"});
}

} // namespace game
