#pragma once
// SortingLayer — the ordered list of canvas sorting layers; later layers draw in front.
// The list is project configuration: set it once at start-up (the default is just "Default").
#include <string>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Replaces the order; "Default" is put first if the list lacks it.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Layers();
    // Position of a layer in the order; unknown names sort as "Default".
    static int Value(const std::string& name);
    static bool Exists(const std::string& name);
};

} // namespace engine
