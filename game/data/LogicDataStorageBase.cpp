/*
 * Chains resource loading, plist parsing and the table's own build step, stopping at the first
 * failure, which is logged with the path and returned to the caller.
 */
#include "game/data/LogicDataStorageBase.h"

#include "engine/core/Log.h"
#include "game/data/PlistReader.h"
#include "game/data/ResourcesTextLoader.h"

namespace game {

DataLoadResult LogicDataStorageBase::Load(const std::string& path) {
    ResourcesTextLoader loader;
    if (!loader.LoadTextAsset(path)) {
        std::string error = "resource not found: " + path;
        engine::Log::Error("LogicDataStorageBase! Load >>> " + error);
        return DataLoadResult::Failure(std::move(error));
    }
    PlistReader::Result parsed = PlistReader::Read(*loader.TextAsset());
    if (!parsed) {
        engine::Log::Error("LogicDataStorageBase! Load >>> " + path + ": " + parsed.error + " (" +
                           parsed.where + ")");
        return DataLoadResult::Failure(parsed.error);
    }
    // Overload resolution picks the dictionary version here, which the derived table implements.
    // It runs only after a complete parse, when parsed.dictionary is set.
    DataLoadResult built = Load(*parsed.dictionary);
    if (!built) {
        engine::Log::Error("LogicDataStorageBase! Load >>> " + path + ": " + built.error);
    }
    return built;
}

} // namespace game
