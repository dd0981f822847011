#pragma once
// RenderBench — a pen of procedural pets (the packaged models in the game's pen: lawn, fence, props
// and contact patches, under a pen camera), kept moving so transforms change every frame, and the summary of
// the frame times measured while it is drawn.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

class RenderBench {
public:
    struct Summary {
        double medianMs = 0.0;
        double p95Ms = 0.0;
        // Median CPU time of the drawing thread a frame: what the driver's vertex and set-up
        // work costs, steadier than the frame time on a shared machine, where the rasterizer's
        // threads wait for cores.
        double mainThreadMs = 0.0;
    };
    // What the renderer counted in a frame (the median frame of each count).
    struct Counts {
        int drawCalls = 0;
        long long triangles = 0;
        int stateChanges = 0;
    };

    // Builds the scene in the current world: `pets` models cycling through every packaged kind,
    // laid out in a grid the camera sees whole. Returns the parent of the pets.
    static engine::GameObject* BuildScene(int pets, float aspect);
    // Median and 95th percentile (nearest rank) of frame times given in seconds; zeros when empty.
    static Summary Summarise(std::vector<double> seconds);
    // The one line the benchmark prints.
    static std::string Line(int pets, int frames, const Summary& summary, const Counts& counts);
};

} // namespace app
