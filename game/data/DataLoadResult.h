#pragma once
// DataLoadResult — outcome of loading a data table: success, or the error text for the caller.
#include <string>

namespace game {

struct DataLoadResult {
    bool ok = true;
    std::string error; // empty on success

    static DataLoadResult Success() { return {}; }
    static DataLoadResult Failure(std::string error) { return {false, std::move(error)}; }

    explicit operator bool() const { return ok; }
};

} // namespace game
