#pragma once
// Mesh — triangles with per-vertex normals, texture coordinates and optional colours.
// Triangles wind so that Cross(b - a, c - a) points out of the surface.
// The builders make unit-sized primitives centred on the origin:
//   Sphere, Box: 1 across; Capsule, Cylinder: 1 across and 2 tall (along Y); Cone: 1 across its
//   base, 1 tall; Plane: 1 x 1 in XZ facing +Y; Quad: 1 x 1 in XY facing -Z (towards a camera
//   that looks along +Z); Torus: 1 across, ring in XZ with a tube 0.3 thick; Star: 1 across in XY.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors; // empty: white
    // Which part of a merged model each vertex belongs to (see MergedModel); empty: all part 0.
    std::vector<std::uint16_t> parts;
    std::vector<std::uint32_t> indices;
    // Bumped by whoever edits a mesh in place after it was drawn, so renderers upload it again.
    std::uint64_t revision = 0;
    // Set by a maker whose mesh only a renderer reads (merged models, the pen's ground and props),
    // made as a non-const object: once the renderer has uploaded it, it calls ReleaseArrays and
    // the GPU holds the only copy.
    bool releaseAfterUpload = false;
    // Its triangles close round solids (every built-in primitive but Plane and Quad). Seen from
    // any side, such a surface is covered by its faces turned one way as fully as by all of
    // them, which is what lets a flat shadow draw only half.
    bool closed = false;

    std::size_t VertexCount() const { return m_released ? m_releasedVertices : positions.size(); }
    std::size_t TriangleCount() const { return (m_released ? m_releasedIndices : indices.size()) / 3; }
    // Drops the arrays (counts and bounds still answer); for the renderer, after an upload.
    void ReleaseArrays();
    bool released() const { return m_released; }
    // Smallest and largest corner of the vertices; zero for an empty mesh.
    void Bounds(Vector3& min, Vector3& max) const;

    static Mesh Sphere(int segments = 24, int rings = 16);
    // A sphere 1 across from an icosahedron whose faces are cut `frequency` times along each
    // edge: nearly even triangles, so about half as many as Sphere for the same largest gap to
    // the true surface. Its texture coordinates wrap round a seam, so it suits untextured parts.
    static Mesh Geosphere(int frequency);
    // A sphere 1 across in the rings of Sphere(segments, rings), each ring with only as many
    // segments as its girth needs (fewer towards the poles), rings joined by zips of triangles:
    // about three quarters of Sphere's triangles, lined up with it round the same axis.
    static Mesh RingSphere(int segments, int rings);
    // A sphere 1 across on `corners` points (4 or more) spread evenly over it (a spiral pushed
    // apart until it settles) and wrapped in their hull: 2 * corners - 4 triangles, for builds
    // between the few that Geosphere's steps give. Texture coordinates as Geosphere's.
    static Mesh SpreadSphere(int corners);
    static Mesh Box();
    static Mesh Capsule(int segments = 24, int rings = 8);
    static Mesh Cylinder(int segments = 24);
    static Mesh Cone(int segments = 24);
    static Mesh Plane(int divisions = 1);
    static Mesh Quad();
    static Mesh Torus(int segments = 24, int sides = 12);
    // A star prism: `points` tips 1 across in XY, inner corners at `inner` of the tip radius,
    // `depth` thick along Z, its face towards -Z like Quad.
    static Mesh Star(int points = 5, float inner = 0.45f, float depth = 0.3f);

    // Adds `part` placed by `model` (normals follow), every vertex coloured `colour` times the
    // part's own colours: many props become one mesh and one draw.
    void Append(const Mesh& part, const Matrix4x4& model, Color colour = Color::White());
    // Drops every vertex and index (keeps the name and counts a new revision).
    void Clear();

private:
    bool m_released = false;
    std::size_t m_releasedVertices = 0, m_releasedIndices = 0;
    Vector3 m_releasedMin, m_releasedMax;

    void AddVertex(Vector3 p, Vector3 n, Vector2 uv);
    // Adds triangle a-b-c unless it collapses onto a point or a line (at a pole, an apex).
    void AddUnlessCollapsed(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Adds two triangles a-b-c, a-c-d.
    void AddQuadIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // A ring-by-ring surface of revolution around Y; profile points go from bottom to top.
    void AddLathe(const std::vector<Vector2>& radiusHeight, const std::vector<Vector2>& normalRY,
                  int segments, float vFrom, float vTo);
    // A flat disc facing up (+Y) or down at height y.
    void AddDisc(float y, float radius, bool up, int segments);
};

} // namespace engine
