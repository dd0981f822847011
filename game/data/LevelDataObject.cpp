/*
 * Picks the stage record for a level and fills the stage list and hint settings from a parsed
 * table. A level past the end of the list wraps round to its start. Since position decides which
 * levels use a record, a broken entry is stored as zeros instead of being dropped.
 */
#include "game/data/LevelDataObject.h"

#include "engine/core/Log.h"

namespace game {

LevelData LevelDataObject::RecordForLevel(int level) const {
    if (Datas.empty()) {
        return {};
    }
    // The empty list has returned above, so the modulus below never divides by zero.
    const auto count = static_cast<long long>(Datas.size());
    // With 5 records, level 5 leaves remainder 0 and takes record 5, level 6 takes record 1, and
    // level 0 counts as level 1.
    long long k = (level < 1 ? 1 : level) % count;
    if (k == 0) {
        k = count;
    }
    return Datas[static_cast<std::size_t>(k - 1)];
}

void LevelDataObject::ReadFields(const ConfigFieldReader& fields) {
    // Outside these a stage cannot be played: no pets, no time, or level sums that run backwards.
    fields.Int("basicAnimal", basicAnimal, 1, 10000);
    fields.Int("baseHint", baseHint, 0, 1000000);
    fields.Int("ADHint", ADHint, 0, 1000000);
    fields.Float("continueTime", continueTime, 1.0f, 86400.0f);
    if (const std::vector<PlistValue>* list = fields.Array("Datas")) {
        // Any array replaces the old list, even an empty one; without an array the old list stays.
        Datas.clear();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = fields.Source() + " >>> Datas[" + std::to_string(i) + "]";
            // Made anew for each entry, so an absent or refused field stays 0 and does not inherit
            // the previous stage's value.
            LevelData record;
            // A broken entry keeps its place so the later levels still find their records.
            if (const PlistDictionary* entry = (*list)[i].AsDictionary()) {
                const ConfigFieldReader entryFields = fields.Nested(*entry, where);
                entryFields.Int("stagetime", record.stagetime, 1, 86400);
                entryFields.Int("animalcount", record.animalcount, 1, 10000);
                entryFields.Int("addanimal", record.addanimal, 0, 10000);
                entryFields.WarnUnknownKeys({"stagetime", "animalcount", "addanimal"});
            } else {
                engine::Log::Warning(where + " is not a <dict>; an all-zero stage is used");
            }
            Datas.push_back(record);
        }
        if (Datas.empty()) {
            engine::Log::Error(fields.Source() + " >>> field \"Datas\" has no stages; no stage can start");
        }
    }
    fields.WarnUnknownKeys({"basicAnimal", "Datas", "baseHint", "ADHint", "continueTime"});
}

} // namespace game
