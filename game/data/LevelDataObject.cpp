#include "game/data/LevelDataObject.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace game {
namespace {

// Outside these a stage cannot be played: no pets, no time, or level sums that run backwards.
struct IntField {
    const char* key;
    int LevelDataObject::*field;
    int min;
    int max;
};
struct StageField {
    const char* key;
    int LevelData::*field;
    int min;
    int max;
};

constexpr IntField kInts[] = {
    {"basicAnimal", &LevelDataObject::basicAnimal, 1, 10000},
    {"baseHint", &LevelDataObject::baseHint, 0, 1000000},
    {"ADHint", &LevelDataObject::ADHint, 0, 1000000},
};
constexpr float kContinueMin = 1.0f;
constexpr float kContinueMax = 86400.0f;
constexpr StageField kStageFields[] = {
    {"stagetime", &LevelData::stagetime, 1, 86400},
    {"animalcount", &LevelData::animalcount, 1, 10000},
    {"addanimal", &LevelData::addanimal, 0, 10000},
};

std::string OutOfRange(const char* key, const std::string& value, const std::string& min,
                       const std::string& max) {
    return "field \"" + std::string(key) + "\" is " + value + ", it must be from " + min + " to " + max;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Why a stage record cannot be played; empty when it can.
std::string StageProblem(const LevelData& stage) {
    for (const StageField& f : kStageFields) {
        const int value = stage.*f.field;
        if (value < f.min || value > f.max) {
            return OutOfRange(f.key, std::to_string(value), std::to_string(f.min), std::to_string(f.max));
        }
    }
    return {};
}

} // namespace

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
    for (const IntField& f : kInts) {
        fields.Int(f.key, this->*f.field, f.min, f.max);
    }
    fields.Float("continueTime", continueTime, kContinueMin, kContinueMax);
    if (const std::vector<PlistValue>* list = fields.Array("Datas")) {
        // The list the record started with (the shipped one in the game): an entry's field the
        // file leaves out or gets wrong keeps the value of the same entry there.
        const std::vector<LevelData> before = std::move(Datas);
        Datas.clear();
        bool playable = !list->empty();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = fields.Source() + " >>> Datas[" + std::to_string(i) + "]";
            LevelData record = i < before.size() ? before[i] : LevelData{};
            // A broken entry keeps its place so the later levels still find their records.
            if (const PlistDictionary* entry = (*list)[i].AsDictionary()) {
                const ConfigFieldReader entryFields = i < before.size()
                                                          ? fields.Nested(*entry, where)
                                                          : fields.Nested(*entry, where, "the class default");
                for (const StageField& f : kStageFields) {
                    entryFields.Int(f.key, record.*f.field, f.min, f.max);
                }
                entryFields.WarnUnknownKeys({"stagetime", "animalcount", "addanimal"});
            } else {
                engine::Log::Warning(
                    where + " is not a <dict>; " +
                    (i < before.size() ? "the shipped stage is used" : "an all-zero stage is used"));
            }
            playable = playable && StageProblem(record).empty();
            Datas.push_back(record);
        }
        if (!playable && !before.empty()) {
            // A stage that cannot start would stop the game at its level: the whole shipped list
            // keeps the levels and their records in step.
            engine::Log::Error(fields.Source() + " >>> field \"Datas\" " +
                               (list->empty() ? "has no stages" : "has a stage that cannot be played") +
                               "; the shipped stage list is used");
            Datas = before;
        } else if (Datas.empty()) {
            engine::Log::Error(fields.Source() + " >>> field \"Datas\" has no stages; no stage can start");
        }
    }
    fields.WarnUnknownKeys({"basicAnimal", "Datas", "baseHint", "ADHint", "continueTime"});
}

std::vector<std::string> LevelDataObject::Problems() const {
    std::vector<std::string> problems;
    for (const IntField& f : kInts) {
        const int value = this->*f.field;
        if (value < f.min || value > f.max) {
            problems.push_back(
                OutOfRange(f.key, std::to_string(value), std::to_string(f.min), std::to_string(f.max)));
        }
    }
    if (!(continueTime >= kContinueMin && continueTime <= kContinueMax)) {
        problems.push_back(
            OutOfRange("continueTime", Number(continueTime), Number(kContinueMin), Number(kContinueMax)));
    }
    if (Datas.empty()) {
        problems.push_back("no stages");
    }
    for (std::size_t i = 0; i < Datas.size(); ++i) {
        if (const std::string problem = StageProblem(Datas[i]); !problem.empty()) {
            problems.push_back("Datas[" + std::to_string(i) + "]: " + problem);
        }
    }
    return problems;
}

} // namespace game
