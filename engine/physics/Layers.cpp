/*
 * Keeps one process-wide table of 32 layer names, indexed by layer number, and answers name
 * lookups from it by linear search. LayerMask's name functions go through the same table, so a
 * mask built by name reflects the names defined at that moment.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <utility>

#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

std::array<std::string, 32> BuiltIn() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

// Built on first use, so it is ready even for calls made during static initialization.
std::array<std::string, 32>& Table() {
    static std::array<std::string, 32> names = BuiltIn();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) {
        return -1;
    }
    const auto& table = Table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) {
        return {};
    }
    return Table()[static_cast<std::size_t>(layer)];
}

bool Layers::Define(int layer, std::string name) {
    if (layer < FirstUserLayer || layer >= 32 || name.empty()) {
        return false;
    }
    auto& table = Table();
    // A name stays unique: taking it for a new layer frees the old one.
    for (std::size_t i = FirstUserLayer; i < table.size(); ++i) {
        if (table[i] == name) {
            table[i].clear();
        }
    }
    // Must follow the clearing loop, which would wipe the name again when a layer is redefined
    // with its current one.
    table[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

void Layers::Reset() {
    Table() = BuiltIn();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask;
    for (std::string_view name : layerNames) {
        // An unknown name gives -1, which Of turns into an empty mask; "Default" and "Water" give
        // 1 | 16 = 17.
        mask = mask | Of(Layers::NameToLayer(name));
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    return Layers::NameToLayer(layerName);
}

} // namespace engine
