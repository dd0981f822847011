/*
 * Keeps one program-wide list of layer names and turns a name into its index, the number that draw
 * order is compared by. Replacing the list can shift indices, so a value read earlier may no
 * longer match.
 */
#include "engine/ui/SortingLayer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string>& Order() {
    static std::vector<std::string> order{"Default"};
    return order;
}

} // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        names.insert(names.begin(), "Default");
    }
    Order() = std::move(names);
}

const std::vector<std::string>& SortingLayer::Layers() {
    return Order();
}

int SortingLayer::Value(const std::string& name) {
    const auto& order = Order();
    auto it = std::find(order.begin(), order.end(), name);
    if (it == order.end()) {
        // SetLayers keeps "Default" in the list, so this search succeeds: with {"Back", "Default"}
        // an unknown name gives 1.
        it = std::find(order.begin(), order.end(), "Default");
    }
    return static_cast<int>(it - order.begin());
}

bool SortingLayer::Exists(const std::string& name) {
    const auto& order = Order();
    return std::find(order.begin(), order.end(), name) != order.end();
}

} // namespace engine
