#pragma once
// ModelSheet — lays out every model of a resource folder in a grid of small pen views (the
// game's camera angle, light and shadows), one camera per cell, with the names underneath.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace modelsheet {

struct SheetEntry {
    std::string name;
    engine::Vector3 min; // world bounds of the built model
    engine::Vector3 max;
};

class ModelSheet {
public:
    struct Settings {
        std::string folder = "Models";
        int columns = 6;
        int cellSize = 160;            // pixels of each square view
        int labelHeight = 20;          // pixels of the caption strip under each view
        float viewHeight = 2.6f;       // world units seen top to bottom in a view
        float yaw = 205.0f;            // how the models are turned: a three-quarter view of the face
        std::vector<std::string> only; // model names to draw; empty: all
    };

    explicit ModelSheet(Settings settings);

    // The model resource paths that will be drawn, in sheet order.
    std::vector<std::string> Paths() const;

    // Window size that fits `count` models.
    int Width() const;
    int Height(int count) const;

    // Builds the views of every model in the folder (into the current World). Call once.
    const std::vector<SheetEntry>& Build();
    // Writes the names onto top-row-first RGBA pixels of the rendered sheet.
    void Label(std::vector<std::uint8_t>& rgba, int width, int height) const;

private:
    Settings m_settings;
    std::vector<SheetEntry> m_entries;
};

} // namespace modelsheet
