/*
 * Builds triangle meshes in memory, joins them and lets their arrays go while keeping counts and
 * bounds. The static builders start from a fresh Mesh: surfaces turned about Y sweep a profile
 * through AddLathe and may cap it with AddDisc, while the other spheres and the flat-faced shapes
 * place their own vertices. Vertices enter those builders through AddVertex, and positions.size()
 * is read before a block is added so that its triangles can be indexed from there. Corner order
 * decides which way a triangle faces, so the steps that emit triangles choose or correct it.
 * Append copies a placed mesh into another, ReleaseArrays freezes the totals before dropping the
 * data, and Clear makes a mesh fillable again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

// Maps a unit normal to longitude and latitude: u is 0.5 at +X, v runs from 0 at the bottom to 1
// at the top, so (0, 1, 0) gives (0.5, 1). AddLathe puts u = 0 at +X instead, so the two mappings
// are half a turn apart. The clamp matters because rounding can leave n.y a hair past 1, where
// asin returns NaN.
Vector2 SphereUv(Vector3 n) {
    return {0.5f + std::atan2(n.z, n.x) / kTwoPi, 0.5f + std::asin(std::clamp(n.y, -1.0f, 1.0f)) / Mathf::PI};
}

// Points on the unit sphere from a golden-angle spiral, then pushed apart as charges repel
// until they barely move: the spreads that cover the sphere most evenly (4, 6 and 12 points
// settle into the tetrahedron, the octahedron and the icosahedron).
std::vector<Vector3> SpreadPoints(int count) {
    // The count must be positive, since it is a divisor below; SpreadSphere passes at least 4.
    std::vector<Vector3> p(static_cast<std::size_t>(count));
    const float turn = Mathf::PI * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        // Heights are the middles of equal slabs, so no point starts on a pole: for 4 points y is
        // 0.75, 0.25, -0.25 and -0.75. Slabs of equal height cut equal areas from a sphere, which
        // makes this an even start.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = turn * static_cast<float>(i);
        p[static_cast<std::size_t>(i)] = {r * std::cos(a), y, r * std::sin(a)};
    }
    // The number of rounds is fixed, with no test for having settled, so the cost grows with the
    // square of the count: 100 points take 400 * 100 * 99, nearly 4 million pair steps.
    constexpr int kRounds = 400;
    // The pushes for a round are all worked out before a point moves, so each is measured against
    // the same positions and the result does not lean on the order of the points.
    std::vector<Vector3> push(p.size());
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            Vector3 f;
            for (std::size_t j = 0; j < p.size(); ++j) {
                if (j != i) {
                    const Vector3 d = p[i] - p[j];
                    // The floor keeps two points that nearly coincide from dividing by zero.
                    const float r2 = std::max(d.SqrMagnitude(), 1e-8f);
                    // d over its length cubed is a push along d that fades with the square of the
                    // distance.
                    f = f + d / (r2 * std::sqrt(r2));
                }
            }
            push[i] = f - p[i] * Vector3::Dot(f, p[i]); // along the surface only
        }
        // A point is pushed by count - 1 others, so the step shrinks as the count grows to keep
        // the moves from overshooting.
        const float step = 0.4f / static_cast<float>(count);
        for (std::size_t i = 0; i < p.size(); ++i) {
            // A move along the tangent leaves the sphere slightly; normalising brings the point
            // back onto it.
            p[i] = (p[i] + push[i] * step).Normalized();
        }
    }
    return p;
}

// The convex hull of points that all lie on it (each one a corner), added one at a time: the
// faces a new point sees go, and the rim they leave is closed with faces to the point.
std::vector<std::array<std::uint32_t, 3>> Hull(const std::vector<Vector3>& p) {
    using Face = std::array<std::uint32_t, 3>;
    // The faces form a closed surface wound outwards after each point, which the edge search below
    // relies on. Four corners give 4 faces and each further one adds 2: a point that sees a single
    // face removes 1 and closes 3 rim edges. Twelve points so end with 20.
    std::vector<Face> faces;
    // Fewer than four points enclose no volume, so the result is empty.
    if (p.size() < 4) {
        return faces;
    }
    // True when q lies in front of f, on the side its winding faces. The normal is not normalised,
    // so the margin applies to distance times twice the face's area; a point level with the face
    // within that margin counts as unseen.
    const auto above = [&](const Face& f, Vector3 q) {
        const Vector3 n = Vector3::Cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]]);
        return Vector3::Dot(n, q - p[f[0]]) > 1e-6f;
    };
    // A first tetrahedron from the first three points and the one farthest off their plane.
    std::uint32_t fourth = 3;
    float farthest = 0.0f;
    // The first three points must not lie on one line, or this normal is zero and no fourth point
    // stands out.
    const Vector3 n0 = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    for (std::uint32_t i = 3; i < p.size(); ++i) {
        const float d = std::fabs(Vector3::Dot(n0, p[i] - p[0]));
        if (d > farthest) {
            farthest = d;
            fourth = i;
        }
    }
    const std::uint32_t start[4] = {0, 1, 2, fourth};
    // The average of the four corners lies within the tetrahedron, so a face that sees it is wound
    // inwards and gets two corners swapped.
    const Vector3 inside = (p[0] + p[1] + p[2] + p[fourth]) * 0.25f;
    for (int k = 0; k < 4; ++k) {
        Face f = {start[k], start[(k + 1) % 4], start[(k + 2) % 4]};
        if (above(f, inside)) {
            std::swap(f[1], f[2]);
        }
        faces.push_back(f);
    }
    for (std::uint32_t i = 0; i < p.size(); ++i) {
        if (i == start[0] || i == start[1] || i == start[2] || i == start[3]) {
            continue;
        }
        std::vector<Face> kept;
        // Edges are keyed in the direction their face runs them. Neighbours with matching winding
        // run a shared edge in opposite directions, so each key belongs to one face and the
        // reversed key finds the face across.
        std::map<std::pair<std::uint32_t, std::uint32_t>, bool> seen; // edge -> of a face that sees i
        for (const Face& f : faces) {
            const bool sees = above(f, p[i]);
            for (int k = 0; k < 3; ++k) {
                seen[{f[k], f[(k + 1) % 3]}] = sees;
            }
            if (!sees) {
                kept.push_back(f);
            }
        }
        for (const auto& [edge, sees] : seen) {
            // A rim edge: its face sees the point, the face across it does not.
            if (sees) {
                const auto across = seen.find({edge.second, edge.first});
                if (across != seen.end() && !across->second) {
                    // Keeping the edge in the direction of the face that goes gives the new face
                    // the same outward winding and still pairs it with the reversed edge of the
                    // face that stays.
                    kept.push_back({edge.first, edge.second, i});
                }
            }
        }
        faces = std::move(kept);
    }
    return faces;
}

} // namespace

void Mesh::Bounds(Vector3& min, Vector3& max) const {
    // Once the arrays are gone, the answer comes from the corners that ReleaseArrays stored.
    if (m_released) {
        min = m_releasedMin;
        max = m_releasedMax;
        return;
    }
    if (positions.empty()) {
        min = max = Vector3::Zero();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: a mesh spanning x from 2 to 3
    // would otherwise report 0 to 3.
    min = max = positions.front();
    for (const Vector3& p : positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

void Mesh::Append(const Mesh& part, const Matrix4x4& model, Color colour) {
    // Keep colours per vertex once any vertex has one; white stands in for the rest.
    if (colors.size() < positions.size()) {
        colors.resize(positions.size(), Color::White());
    }
    // Must be decided before the vertices go in, while an empty target can still be told apart. An
    // empty mesh takes the part's flag; after that one open part makes the whole open for good:
    // Box gives true, adding Plane gives false, and a later Sphere leaves it false.
    closed = (positions.empty() || closed) && part.closed;
    // The part's indices count from its own first vertex, so they are shifted by the number of
    // vertices already here.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With x scaled
    // by 2, the normal along (1, 1, 0) becomes (0.5, 1, 0), about (0.447, 0.894, 0) once
    // normalised. The model must therefore be invertible.
    const Matrix4x4 normalMatrix = model.Inverse().Transpose();
    // The part's colours count only when there is one per vertex; otherwise the whole part is
    // taken as white and gets just the tint.
    const bool partColours = part.colors.size() == part.positions.size();
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        positions.push_back(model.MultiplyPoint3x4(part.positions[i]));
        // A part short of normals or texture coordinates still yields an entry per vertex, so the
        // arrays stay in step.
        const Vector3 n = i < part.normals.size() ? part.normals[i] : Vector3::Up();
        normals.push_back(normalMatrix.MultiplyVector(n).Normalized());
        uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vector2());
        const Color c = partColours ? part.colors[i] : Color::White();
        colors.push_back({c.r * colour.r, c.g * colour.g, c.b * colour.b, c.a * colour.a});
    }
    // A mirroring placement turns the triangles inside out; swap two corners to keep them facing out.
    const Vector3 x = model.MultiplyVector({1, 0, 0}), y = model.MultiplyVector({0, 1, 0}),
                  z = model.MultiplyVector({0, 0, 1});
    // The sign of the determinant of the three axes: for a scale of (-1, 1, 1), Cross(x, y) is (0,
    // 0, -1) and its dot with z is -1, a mirror. Two mirrored axes cancel out and need no swap.
    const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f;
    // One or two indices left over at the end make no triangle and are passed over.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = base + part.indices[i], b = base + part.indices[i + 1],
                            c = base + part.indices[i + 2];
        if (mirrored) {
            indices.insert(indices.end(), {a, c, b});
        } else {
            indices.insert(indices.end(), {a, b, c});
        }
    }
    ++revision;
}

void Mesh::ReleaseArrays() {
    // A second call would store the counts of empty arrays over the real ones.
    if (m_released) {
        return;
    }
    // Bounds and counts have to be taken while the arrays are full and before the flag is set;
    // with m_released already true, Bounds would just hand back the stored corners.
    Bounds(m_releasedMin, m_releasedMax);
    m_releasedVertices = positions.size();
    m_releasedIndices = indices.size();
    m_released = true;
    // Swapped with empty ones: clear() alone would keep the memory.
    std::vector<Vector3>().swap(positions);
    std::vector<Vector3>().swap(normals);
    std::vector<Vector2>().swap(uvs);
    std::vector<Color>().swap(colors);
    std::vector<std::uint16_t>().swap(parts);
    std::vector<std::uint32_t>().swap(indices);
}

void Mesh::Clear() {
    // From here counts and bounds are read from the arrays again, so a released mesh can be
    // refilled. The closed flag can stay as it is, because Append ignores it while there are no
    // vertices.
    m_released = false;
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    ++revision;
}

// Grows three arrays together so that one index fits them all. Colours are left alone: the
// builders leave them empty, which stands for white.
void Mesh::AddVertex(Vector3 p, Vector3 n, Vector2 uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
}

void Mesh::AddUnlessCollapsed(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The length of e is twice the triangle's area, so the test drops anything whose doubled area
    // is at most 1e-6. The limit is absolute, and it suits the unit-sized shapes built here.
    const Vector3 e = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (e.SqrMagnitude() > 1e-12f) {
        indices.insert(indices.end(), {a, b, c});
    }
}

// The corners must follow the outline in order, as the quad is split along a-c, and their order
// sets the side it faces. Nothing is checked for collapse here.
void Mesh::AddQuadIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

// Lays down one row of vertices per profile point and joins neighbouring rows with two triangles
// per cell. normalRY needs an entry for each profile point, and segments must be at least 1.
// Sphere's defaults give 17 rows of 25 vertices, and 768 triangles less the 24 that collapse at
// each pole, 720.
void Mesh::AddLathe(const std::vector<Vector2>& profile, const std::vector<Vector2>& normalRY, int segments,
                    float vFrom, float vTo) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    const auto rows = static_cast<std::uint32_t>(profile.size());
    // One column more than there are segments: the last lies where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the final cell.
    const auto cols = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i < rows; ++i) {
        // A single row would divide zero by zero, so it takes vFrom.
        const float v =
            rows > 1 ? vFrom + (vTo - vFrom) * static_cast<float>(i) / static_cast<float>(rows - 1) : vFrom;
        for (std::uint32_t j = 0; j < cols; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float a = u * kTwoPi;
            const float c = std::cos(a), s = std::sin(a);
            const Vector2 rh = profile[i];
            const Vector2 n = normalRY[i];
            AddVertex({rh.x * c, rh.y, rh.x * s}, Vector3(n.x * c, n.y, n.x * s).Normalized(), {u, v});
        }
    }
    for (std::uint32_t i = 0; i + 1 < rows; ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = base + i * cols + j;
            const std::uint32_t b = a + cols;
            // Along the profile (b), then round (+1): with the profile's normal on its right-hand
            // side (radius, height), Cross(along, round) points outwards.
            AddUnlessCollapsed(a, b, b + 1);
            AddUnlessCollapsed(a, b + 1, a + 1);
        }
    }
}

void Mesh::AddDisc(float y, float radius, bool up, int segments) {
    const auto centre = static_cast<std::uint32_t>(positions.size());
    const Vector3 n = up ? Vector3::Up() : Vector3::Down();
    AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    // The rim's first point is repeated at the end, so the fan below can use a + 1 without
    // wrapping.
    for (int j = 0; j <= segments; ++j) {
        const float a = static_cast<float>(j) / static_cast<float>(segments) * kTwoPi;
        AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int j = 0; j < segments; ++j) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(j);
        // Angles run from +X towards +Z, and Cross(+X, +Z) is -Y, so rising order faces down and
        // the upward disc needs the reverse.
        if (up) {
            indices.insert(indices.end(), {centre, a + 1, a});
        } else {
            indices.insert(indices.end(), {centre, a, a + 1});
        }
    }
}

Mesh Mesh::Sphere(int segments, int rings) {
    // Fewer than 3 segments or 2 rings would enclose no volume, so smaller requests are raised.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    m.name = "Sphere";
    m.closed = true;
    std::vector<Vector2> profile, normal;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        normal.push_back({std::cos(phi), std::sin(phi)});
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
    }
    m.AddLathe(profile, normal, segments, 0.0f, 1.0f);
    return m;
}

// Cuts each of the 20 faces into f * f triangles and pushes the lattice points out to the sphere.
// A frequency of 2 gives 80 triangles on 42 vertices.
Mesh Mesh::Geosphere(int frequency) {
    const int f = std::max(frequency, 1);
    Mesh m;
    m.name = "Geosphere";
    m.closed = true;
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const Vector3 corners[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // A point of the lattice, by its weights on the icosahedron's corners, is made once: faces
    // that share an edge share its vertices.
    std::map<std::array<int, 6>, std::uint32_t> made;
    const auto vertex = [&](const int(&face)[3], int i, int j) {
        const int weights[3] = {f - i - j, i, j};
        std::array<std::pair<int, int>, 3> key{};
        for (int k = 0; k < 3; ++k) {
            // A corner of zero weight is blanked so that a point on an edge does not name the
            // third corner, and sorting removes the order. At f = 2 the middle of edge 0-11 has
            // weights (1, 1, 0) in face {0, 11, 5} and (1, 0, 1) in {0, 10, 11}; both become (-1,
            // 0), (0, 1), (11, 1).
            key[static_cast<std::size_t>(k)] =
                weights[k] > 0 ? std::make_pair(face[k], weights[k]) : std::make_pair(-1, 0);
        }
        std::sort(key.begin(), key.end());
        const std::array<int, 6> flat = {key[0].first,  key[0].second, key[1].first,
                                         key[1].second, key[2].first,  key[2].second};
        if (auto it = made.find(flat); it != made.end()) {
            return it->second;
        }
        Vector3 p;
        for (int k = 0; k < 3; ++k) {
            p = p + corners[face[k]] * static_cast<float>(weights[k]);
        }
        // The weights add up to f rather than 1, which does no harm since only the direction is
        // kept.
        const Vector3 n = p.Normalized();
        const auto index = static_cast<std::uint32_t>(m.positions.size());
        m.AddVertex(n * 0.5f, n, SphereUv(n));
        made.emplace(flat, index);
        return index;
    };
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
        // The sphere is centred on the origin, so the sum of the corners points outwards; a normal
        // against it means the triangle is inside out. This spares the callers from minding corner
        // order.
        if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), pa + pb + pc) < 0.0f) {
            std::swap(b, c);
        }
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (const auto& face : faces) {
        for (int i = 0; i < f; ++i) {
            for (int j = 0; i + j < f; ++j) {
                add(vertex(face, i, j), vertex(face, i + 1, j), vertex(face, i, j + 1));
                // The triangle pointing the other way fits only where the lattice has a point at
                // (i + 1, j + 1), so the last one in each strip has no partner.
                if (i + j + 1 < f) {
                    add(vertex(face, i + 1, j), vertex(face, i + 1, j + 1), vertex(face, i, j + 1));
                }
            }
        }
    }
    return m;
}

Mesh Mesh::RingSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    m.name = "RingSphere";
    m.closed = true;
    // Ring i: its first vertex and its segment count (a pole is one segment, two vertices with
    // the texture's two edges).
    std::vector<std::uint32_t> first;
    std::vector<int> count;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        const bool pole = i == 0 || i == rings;
        // Vertices needed shrink with the cosine of the latitude. With 24 segments and 6 rings the
        // counts are 1, 12, 21, 24, 21, 12, 1. The small subtraction stops rounding from turning a
        // whole number such as 12.000001 into 13, and the floor of 3 keeps a ring from going flat.
        const int n =
            pole ? 1
                 : std::max(
                       3, static_cast<int>(std::ceil(static_cast<float>(segments) * std::cos(phi) - 1e-3f)));
        // Rings differ in length, so where each begins has to be noted before its vertices go in.
        first.push_back(static_cast<std::uint32_t>(m.positions.size()));
        count.push_back(n);
        for (int j = 0; j <= n; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(n);
            const float a = u * kTwoPi;
            const Vector3 normal =
                pole ? Vector3(0.0f, i == 0 ? -1.0f : 1.0f, 0.0f)
                     : Vector3(std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a));
            m.AddVertex(normal * 0.5f, normal, {u, static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    // Each band zips its lower ring to its upper one, always stepping along the ring whose next
    // vertex comes sooner round the axis, winding like Sphere's cells.
    for (int i = 0; i < rings; ++i) {
        const int nl = count[static_cast<std::size_t>(i)], nu = count[static_cast<std::size_t>(i) + 1];
        const std::uint32_t l0 = first[static_cast<std::size_t>(i)],
                            u0 = first[static_cast<std::size_t>(i) + 1];
        int l = 0, u = 0;
        // Each pass makes one triangle and moves one ring on, so a band takes nl + nu steps. At a
        // pole the single step along its ring joins two vertices at one place, and
        // AddUnlessCollapsed drops it.
        while (l < nl || u < nu) {
            // Compares (u + 1) / nu with (l + 1) / nl, multiplied out so that whole numbers decide
            // exactly; a tie moves the upper ring. With nl = 12 and nu = 21 the first step is
            // upper (12 <= 21) and the second lower (24 > 21). The end tests keep either ring from
            // running past its last vertex.
            const bool upper = l == nl || (u < nu && (u + 1) * nl <= (l + 1) * nu);
            if (upper) {
                m.AddUnlessCollapsed(l0 + static_cast<std::uint32_t>(l), u0 + static_cast<std::uint32_t>(u),
                                     u0 + static_cast<std::uint32_t>(u + 1));
                ++u;
            } else {
                m.AddUnlessCollapsed(l0 + static_cast<std::uint32_t>(l), u0 + static_cast<std::uint32_t>(u),
                                     l0 + static_cast<std::uint32_t>(l + 1));
                ++l;
            }
        }
    }
    return m;
}

Mesh Mesh::SpreadSphere(int corners) {
    Mesh m;
    m.name = "SpreadSphere";
    m.closed = true;
    const std::vector<Vector3> points = SpreadPoints(std::max(corners, 4));
    // Vertices go in the order of the points, because Hull's indices refer to that order and are
    // copied unchanged.
    for (const Vector3& n : points) {
        m.AddVertex(n * 0.5f, n, SphereUv(n));
    }
    for (const auto& f : Hull(points)) {
        m.indices.insert(m.indices.end(), f.begin(), f.end());
    }
    return m;
}

Mesh Mesh::Box() {
    Mesh m;
    m.name = "Box";
    m.closed = true;
    // Each face: its normal and one edge direction u; v = Cross(n, u) so that Cross(u, v) = n.
    const Vector3 faces[6][2] = {
        {{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}},
    };
    // Each face has four vertices of its own, 24 in all, since corners shared between faces could
    // not hold three flat normals.
    for (const auto& f : faces) {
        // For the first face n is +X and u is +Z, so v is -Y and Cross(u, v) comes back to +X,
        // which makes the quad below face outwards.
        const Vector3 n = f[0], u = f[1], v = Vector3::Cross(n, u);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const Vector3 c = n * 0.5f;
        m.AddVertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        m.AddVertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        m.AddVertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        m.AddVertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        m.AddQuadIndices(base, base + 1, base + 2, base + 3);
    }
    return m;
}

Mesh Mesh::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    m.name = "Capsule";
    m.closed = true;
    std::vector<Vector2> profile, normal;
    // Bottom cap from the pole to the equator, then the top cap: a 1-tall cylinder between them.
    for (int i = 0; i <= rings; ++i) {
        const float phi =
            -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        normal.push_back({std::cos(phi), std::sin(phi)});
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi)});
    }
    // The equator is entered a second time, now at height 0.5 instead of -0.5. The band between
    // these two rows is the straight wall, and both have level normals, so shading runs smoothly
    // from caps to wall.
    for (int i = 0; i <= rings; ++i) {
        const float phi = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        normal.push_back({std::cos(phi), std::sin(phi)});
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    m.AddLathe(profile, normal, segments, 0.0f, 1.0f);
    return m;
}

Mesh Mesh::Cylinder(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    m.name = "Cylinder";
    m.closed = true;
    m.AddLathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, segments, 0.0f, 1.0f);
    // The discs bring their own rim vertices, which keeps the edge sharp: the wall's normals point
    // sideways, the discs' up and down.
    m.AddDisc(1.0f, 0.5f, true, segments);
    m.AddDisc(-1.0f, 0.5f, false, segments);
    return m;
}

Mesh Mesh::Cone(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    m.name = "Cone";
    m.closed = true;
    // Slope normal of a cone with radius 0.5 and height 1: (1, 0.5) normalised.
    const Vector2 n{1.0f / std::sqrt(1.25f), 0.5f / std::sqrt(1.25f)};
    // The apex is a whole row of vertices at one place, each with the slope normal of its own
    // direction, so the shading turns round the tip. Of each cell's two triangles the one with two
    // apex corners collapses and is dropped.
    m.AddLathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, {n, n}, segments, 0.0f, 1.0f);
    m.AddDisc(-0.5f, 0.5f, false, segments);
    return m;
}

Mesh Mesh::Star(int points, float inner, float depth) {
    points = std::max(points, 3);
    Mesh m;
    m.name = "Star";
    m.closed = true;
    const float half = depth * 0.5f;
    const int corners = points * 2;
    std::vector<Vector2> outline;
    for (int i = 0; i < corners; ++i) {
        // The first tip points up.
        const float a = Mathf::PI * 0.5f + kTwoPi * static_cast<float>(i) / static_cast<float>(corners);
        // Even corners are tips and odd ones notches. With 5 points and inner 0.45, corner 0 is at
        // 90 degrees with radius 0.5 and corner 1 at 126 degrees with radius 0.225.
        const float r = (i % 2 == 0 ? 0.5f : 0.5f * inner);
        outline.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    // Faces: a fan around the middle, front (-Z) and back (+Z).
    for (const float side : {-1.0f, 1.0f}) {
        const auto centre = static_cast<std::uint32_t>(m.positions.size());
        m.AddVertex({0.0f, 0.0f, side * half}, {0.0f, 0.0f, side}, {0.5f, 0.5f});
        for (const Vector2 p : outline) {
            m.AddVertex({p.x, p.y, side * half}, {0.0f, 0.0f, side}, {p.x + 0.5f, p.y + 0.5f});
        }
        for (int i = 0; i < corners; ++i) {
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
            // The rim wraps to its first vertex here, unlike AddDisc's: texture coordinates come
            // straight from the position, so a repeated vertex would be identical.
            const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % corners);
            // The outline runs from +X towards +Y, so rising order faces +Z; the front must be
            // reversed to face -Z.
            if (side < 0.0f) {
                m.indices.insert(m.indices.end(), {centre, b, a});
            } else {
                m.indices.insert(m.indices.end(), {centre, a, b});
            }
        }
    }
    // Sides: one flat quad per edge, facing out.
    for (int i = 0; i < corners; ++i) {
        const Vector2 a = outline[static_cast<std::size_t>(i)];
        const Vector2 b = outline[static_cast<std::size_t>((i + 1) % corners)];
        // The edge direction turned a quarter turn clockwise, which points away from the middle
        // because the outline runs anticlockwise.
        const Vector3 n = Vector3(b.y - a.y, a.x - b.x, 0.0f).Normalized();
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        m.AddVertex({a.x, a.y, -half}, n, {0.0f, 0.0f});
        m.AddVertex({b.x, b.y, -half}, n, {1.0f, 0.0f});
        m.AddVertex({b.x, b.y, half}, n, {1.0f, 1.0f});
        m.AddVertex({a.x, a.y, half}, n, {0.0f, 1.0f});
        m.AddQuadIndices(base, base + 1, base + 2, base + 3);
    }
    return m;
}

Mesh Mesh::Plane(int divisions) {
    divisions = std::max(divisions, 1);
    Mesh m;
    m.name = "Plane";
    // Rows hold one vertex more than cells. With 2 divisions cols is 3, and the cell at i = 1, j =
    // 1 joins vertices 4, 7, 8 and 5.
    const auto cols = static_cast<std::uint32_t>(divisions + 1);
    for (int i = 0; i <= divisions; ++i) {
        for (int j = 0; j <= divisions; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(divisions);
            const float v = static_cast<float>(i) / static_cast<float>(divisions);
            m.AddVertex({u - 0.5f, 0.0f, v - 0.5f}, Vector3::Up(), {u, v});
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(divisions); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(divisions); ++j) {
            const std::uint32_t a = i * cols + j;
            // Cross(+Z, +X) = +Y.
            m.AddQuadIndices(a, a + cols, a + cols + 1, a + 1);
        }
    }
    return m;
}

Mesh Mesh::Quad() {
    Mesh m;
    m.name = "Quad";
    const Vector3 n = Vector3::Back();
    m.AddVertex({-0.5f, -0.5f, 0}, n, {0, 0});
    m.AddVertex({-0.5f, 0.5f, 0}, n, {0, 1});
    m.AddVertex({0.5f, 0.5f, 0}, n, {1, 1});
    m.AddVertex({0.5f, -0.5f, 0}, n, {1, 0});
    // Cross(+Y, +X) = -Z.
    m.AddQuadIndices(0, 1, 2, 3);
    return m;
}

Mesh Mesh::Torus(int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    Mesh m;
    m.name = "Torus";
    m.closed = true;
    const float ring = 0.35f, tube = 0.15f;
    std::vector<Vector2> profile, normal;
    // Round the tube from its outer edge, over the top, through the hole and under.
    for (int i = 0; i <= sides; ++i) {
        const float a = -Mathf::PI + kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
        // At -pi this is (1, 0), the outer edge; at -pi/2 it is (0, 1), the top; at 0 it is (-1,
        // 0), the side of the hole. Going round this way keeps the outside on the side AddLathe's
        // winding expects. The radius thus runs between 0.5 and 0.2, and the last row repeats the
        // first so that v can reach 1.
        const Vector2 dir{-std::cos(a), -std::sin(a)};
        profile.push_back({ring + tube * dir.x, tube * dir.y});
        normal.push_back(dir);
    }
    m.AddLathe(profile, normal, segments, 0.0f, 1.0f);
    return m;
}

} // namespace engine
