#include "game/world/PenSeparation.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The grid never grows past this many cells a side (a pen of pets scattered far apart).
constexpr int kMaxCellsPerSide = 256;

} // namespace

int PenSeparation::Resolve(std::vector<Body>& bodies, float maxStep) {
    const int n = static_cast<int>(bodies.size());
    if (n < 2 || maxStep <= 0.0f) {
        return 0;
    }
    float minX = bodies[0].x, maxX = bodies[0].x, minZ = bodies[0].z, maxZ = bodies[0].z, widest = 0.0f;
    for (const Body& b : bodies) {
        minX = std::min(minX, b.x);
        maxX = std::max(maxX, b.x);
        minZ = std::min(minZ, b.z);
        maxZ = std::max(maxZ, b.z);
        widest = std::max(widest, b.radius);
    }
    if (widest <= 0.0f) {
        return 0;
    }
    // Two bodies that touch are at most two widest radii apart: one cell that wide, and the
    // neighbours of a cell hold every body that can touch one in it.
    float cell = 2.0f * widest;
    const float spanX = maxX - minX;
    const float spanZ = maxZ - minZ;
    cell = std::max({cell, spanX / kMaxCellsPerSide, spanZ / kMaxCellsPerSide});
    const int w = static_cast<int>(spanX / cell) + 1;
    const int h = static_cast<int>(spanZ / cell) + 1;
    m_cellStart.assign(static_cast<std::size_t>(w * h + 1), 0);
    m_cellOf.resize(static_cast<std::size_t>(n));
    m_order.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int cx = std::min(static_cast<int>((bodies[i].x - minX) / cell), w - 1);
        const int cz = std::min(static_cast<int>((bodies[i].z - minZ) / cell), h - 1);
        m_cellOf[i] = cz * w + cx;
        ++m_cellStart[m_cellOf[i] + 1];
    }
    for (int c = 0; c < w * h; ++c) {
        m_cellStart[c + 1] += m_cellStart[c];
    }
    // Bodies ordered by cell (a counting sort); m_next is where the next one of a cell goes.
    m_next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (int i = 0; i < n; ++i) {
        m_order[m_next[m_cellOf[i]]++] = i;
    }
    m_pushX.assign(static_cast<std::size_t>(n), 0.0f);
    m_pushZ.assign(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const Body& a = bodies[i];
        const int cx = m_cellOf[i] % w;
        const int cz = m_cellOf[i] / w;
        for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, h - 1); ++z) {
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, w - 1); ++x) {
                const int c = z * w + x;
                for (int k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
                    const int j = m_order[k];
                    if (j <= i) {
                        continue; // each pair once
                    }
                    const Body& b = bodies[j];
                    if (!a.movable && !b.movable) {
                        continue;
                    }
                    float dx = b.x - a.x;
                    float dz = b.z - a.z;
                    const float reach = a.radius + b.radius;
                    const float d2 = dx * dx + dz * dz;
                    if (d2 >= reach * reach) {
                        continue;
                    }
                    const float d = std::sqrt(d2);
                    if (d < 1e-4f) {
                        // Two at one spot: part them along a direction of their own, the same
                        // every frame, so they do not jitter.
                        const float angle = static_cast<float>((i * 7919 + j * 104729) % 628) * 0.01f;
                        dx = std::cos(angle);
                        dz = std::sin(angle);
                    } else {
                        dx /= d;
                        dz /= d;
                    }
                    const float overlap = reach - d;
                    // A movable body takes half the overlap, or all of it against one that cannot move.
                    const float shareA = !a.movable ? 0.0f : (b.movable ? 0.5f : 1.0f);
                    const float shareB = !b.movable ? 0.0f : (a.movable ? 0.5f : 1.0f);
                    m_pushX[i] -= dx * overlap * shareA;
                    m_pushZ[i] -= dz * overlap * shareA;
                    m_pushX[j] += dx * overlap * shareB;
                    m_pushZ[j] += dz * overlap * shareB;
                }
            }
        }
    }
    int moved = 0;
    for (int i = 0; i < n; ++i) {
        float px = m_pushX[i];
        float pz = m_pushZ[i];
        const float length = std::sqrt(px * px + pz * pz);
        if (length <= 0.0f || !bodies[i].movable) {
            continue;
        }
        if (length > maxStep) {
            px *= maxStep / length;
            pz *= maxStep / length;
        }
        bodies[i].x += px;
        bodies[i].z += pz;
        ++moved;
    }
    return moved;
}

float PenSeparation::DeepestOverlap(const std::vector<Body>& bodies) {
    float deepest = 0.0f;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            const float dx = bodies[j].x - bodies[i].x;
            const float dz = bodies[j].z - bodies[i].z;
            deepest = std::max(deepest, bodies[i].radius + bodies[j].radius - std::sqrt(dx * dx + dz * dz));
        }
    }
    return deepest;
}

} // namespace game
