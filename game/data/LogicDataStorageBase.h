#pragma once
// LogicDataStorageBase — base of every data table. Load(path) reads and parses the whole file
// first and only then hands the dictionary to the table, so a file that fails leaves the table
// exactly as it was.
#include "game/data/ILogicDataStorage.h"
#include "game/data/PlistDictionary.h"

#include <string>

namespace game {

class LogicDataStorageBase : public ILogicDataStorage {
public:
    // Loads the packaged table at `path`. On failure the table is untouched, the error is logged
    // and returned.
    DataLoadResult Load(const std::string& path) override;

protected:
    // Builds the table's in-memory form from a parsed file. A table that refuses the data returns
    // a failure and must then keep its previous form.
    virtual DataLoadResult Load(const PlistDictionary& dictionary) = 0;
};

} // namespace game
