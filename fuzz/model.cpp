// Model descriptions.
#include "engine/render/ModelDescription.h"
#include "fuzz/FuzzQuiet.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parses the input as a description and, if a model results, looks up the parent of each part,
// including parents that name no existing part.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const engine::ModelParseResult parsed =
        engine::ModelDescription::Parse(std::string(reinterpret_cast<const char*>(data), size), "Fuzz");
    if (parsed.model) {
        for (const engine::ModelPart& part : parsed.model->parts) {
            (void)parsed.model->Find(part.parent);
        }
    }
    return 0;
}
