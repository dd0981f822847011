#pragma once
// Layers — names of the 32 physics layers. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI". Layers 8..31 belong to the game, which names the ones it
// uses with Define; until then they have no name.
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int FirstUserLayer = 8;

    // Layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or "" when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // Names a game layer (8..31); false for built-in or out-of-range indices and empty names.
    static bool Define(int layer, std::string name);
    // Forgets every name the game gave: only the built-in layers are named.
    static void Reset();
};

} // namespace engine
