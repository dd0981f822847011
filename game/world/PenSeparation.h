#pragma once
// PenSeparation — personal space for the pets on the pen's ground. Each body is a circle on the
// ground (x, z, radius); overlapping bodies are pushed apart along the line between their
// centres, a movable one by its share of the overlap (all of it against a body that cannot move:
// a pet held, spinning or rolling into its twin), at most maxStep units a call. Neighbours are
// found through a grid of cells one widest pet across, so a frame costs about one pass over the
// pets however many stand in the pen.
#include <vector>

namespace game {

class PenSeparation {
public:
    struct Body {
        float x = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
        bool movable = true;
    };

    // Moves the movable bodies apart in place; returns how many moved.
    int Resolve(std::vector<Body>& bodies, float maxStep);
    // The deepest overlap between two bodies (0 when none overlap), by brute force: for tests.
    static float DeepestOverlap(const std::vector<Body>& bodies);

private:
    // Scratch kept between frames, so a frame allocates nothing once the pen has settled.
    std::vector<int> m_cellStart;
    std::vector<int> m_order;
    std::vector<int> m_next;
    std::vector<int> m_cellOf;
    std::vector<float> m_pushX;
    std::vector<float> m_pushZ;
};

} // namespace game
