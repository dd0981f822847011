/*
 * Computes the ground and prop meshes from the walkable rectangle alone; chance comes from a
 * coordinate hash and a generator with a fixed seed, so equal rectangles give equal meshes. Areas
 * and Vector2 spots hold world z in y. FenceLine widens the rectangle, and FenceDistance and
 * PathCentre measure from it for ground colours, gate and scattered props alike, which keeps path,
 * gate and planting in agreement. Ground colours a grid vertex by vertex, while Props appends
 * scaled primitives to two meshes, one for standing things and one for flowers and tufts.
 */
#include "game/world/PenDecorMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

namespace game {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;

// A small generator of our own: the pen's layout must not draw from the game's random source.
class Dice {
public:
    // The xorshift in Next would stay at zero for good if it started there, so the seed is mixed
    // first; seed 0 starts at 0x9e3779b9.
    explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9e3779b9u) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // A float holds 24 bits exactly, so the result can be 0 but not 1.
        return static_cast<float>(m_state & 0xffffffu) / static_cast<float>(0x1000000);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t m_state;
};

float Hash(int x, int z) {
    // Unsigned arithmetic makes negative coordinates and overflow wrap in a defined way, so a grid
    // point gives the same value on each call.
    auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise in 0..1.
float Noise(float x, float z) {
    // floor, not a cast, keeps the fraction in 0..1 left of zero: x = -0.5 gives cell -1 and
    // fraction 0.5, where a cast would give cell 0 and fraction -0.5.
    const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    const float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
    // These weights are flat at both ends of a cell, so no crease shows where cells meet.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sz = fz * fz * (3.0f - 2.0f * fz);
    const float a = Hash(ix, iz), b = Hash(ix + 1, iz), c = Hash(ix, iz + 1), d = Hash(ix + 1, iz + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

float Smooth(float e0, float e1, float x) {
    // Also works with e0 above e1, as a falling ramp: Smooth(10, 7, 8.5) is 0.5 and x beyond 10
    // gives 0. Equal edges would divide by zero.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color Scale(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Vector2 Centre(const PenDecorMeshes::Area& a) {
    return {(a.min.x + a.max.x) * 0.5f, (a.min.y + a.max.y) * 0.5f};
}

// Grid lines: fine (three quarters of a unit) over the pen, where the path and the lawn's edge
// need it, a unit and a half out to what the widest view shows (the colour there changes
// slowly), then a few coarse steps out to the reach.
std::vector<float> GridLines(float centre, float penLo, float penHi, float lo, float hi, float reach) {
    std::vector<float> lines;
    // Each run starts exactly on its own bound, so the edges of the fine zone become grid lines
    // whatever the rectangle's size.
    for (float v = centre - reach; v < lo; v += 24.0f) {
        lines.push_back(v);
    }
    for (float v = lo; v < penLo; v += 1.5f) {
        lines.push_back(v);
    }
    for (float v = penLo; v < penHi; v += 0.75f) {
        lines.push_back(v);
    }
    for (float v = penHi; v < hi; v += 1.5f) {
        lines.push_back(v);
    }
    for (float v = hi; v <= centre + reach; v += 24.0f) {
        lines.push_back(v);
    }
    // The coarse steps may stop short of the reach, so the outer edge is added by hand.
    lines.push_back(centre + reach);
    std::sort(lines.begin(), lines.end());
    // A run can end just before the next one starts: from 0 to 9.1 the fine steps reach 9.0, and
    // 9.1 follows. Such pairs would make sliver cells, so the upper line goes. Sorting first
    // brings close lines next to each other, as unique needs.
    lines.erase(
        std::unique(lines.begin(), lines.end(), [](float a, float b) { return std::fabs(a - b) < 0.2f; }),
        lines.end());
    return lines;
}

// The most of the ground's colour the path's earth takes, where it is trodden most.
constexpr float kPathCover = 0.75f;

Color GroundColour(const PenDecorMeshes::Area& area, float x, float z) {
    const float d = PenDecorMeshes::FenceDistance(area, x, z);
    // The same noise as in PathShare: n1 varies over about 11 units and n2 over about 3. Sand
    // brightness and path width thus follow the same n2.
    const float n1 = Noise(x * 0.09f, z * 0.09f);
    const float n2 = Noise(x * 0.35f + 17.0f, z * 0.35f - 5.0f);
    // Mown lawn inside with soft stripes, longer and darker grass outside.
    const float stripe = 0.03f * std::sin((x - area.min.x) * kPi / 2.4f);
    // The stripe's sine repeats every 4.8 units, 2.4 light and 2.4 dark, counted from the
    // rectangle's left edge. The whole factor stays between 0.90 and 1.09.
    const Color lawn = Scale(Color::Hex(0x93d66c), 0.93f + 0.09f * n1 + 0.04f * n2 + stripe);
    const Color meadow = Scale(Color::Hex(0x74b85a), 0.88f + 0.16f * n1 + 0.07f * n2);
    // d is negative inside the fence: pure lawn up to 0.4 units short of it, pure meadow from one
    // unit beyond.
    Color c = Color::Lerp(lawn, meadow, Smooth(-0.4f, 1.0f, d));
    if (const float path = PenDecorMeshes::PathShare(area, x, z); path > 0.0f) {
        // Trodden earth, warm, with grass creeping in at the edges.
        const Color sand = Scale(Color::Hex(0xd6c290), 0.96f + 0.06f * n2);
        c = Color::Lerp(c, sand, kPathCover * path);
    }
    // A little shade along the fence on both sides.
    c = Scale(c, 1.0f - 0.13f * std::exp(-d * d / 0.7f));
    // The fence shade was applied last, so it darkens the path too: 13% on the line and about 3%
    // one unit away.
    return c;
}

void Add(Mesh& into, const Mesh& part, Vector3 at, Vector3 scale, Color colour, float yaw = 0.0f,
         float tilt = 0.0f) {
    // Scale acts along the part's own axes before it is turned; the fence rails depend on this,
    // being stretched along z and then yawed.
    into.Append(part, Matrix4x4::TRS(at, Quaternion::Euler(tilt, yaw, 0.0f), scale), colour);
}

// Made once for a whole Props call and appended many times. The segment counts are low because
// each use repeats the part's vertices.
struct Parts {
    Mesh ball = Mesh::Sphere(10, 7);
    Mesh bead = Mesh::Sphere(6, 4);
    Mesh box = Mesh::Box();
    Mesh cone = Mesh::Cone(6);
    Mesh blade = Mesh::Cone(4);
    Mesh stem = Mesh::Cylinder(5);
    Mesh disc = Mesh::Cylinder(24);
};

// Points along the fence line at `step` apart, counter-clockwise from the middle of the near side.
std::vector<Vector2> FencePoints(const PenDecorMeshes::Area& fence, float step) {
    // Works in two passes: first an outline of corner arcs, whose end points leave the straight
    // sides between them, then a walk along it that drops a point at equal distances.
    const float r = PenDecorMeshes::CornerRadius(fence);
    std::vector<Vector2> dense;
    const Vector2 lo{fence.min.x + r, fence.min.y + r}, hi{fence.max.x - r, fence.max.y - r};
    auto arc = [&](Vector2 c, float from) {
        for (int i = 0; i <= 12; ++i) {
            // Thirteen points a quarter turn, 7.5 degrees apart. The four calls must run in this
            // order, or the outline would cross itself.
            const float a = (from + 90.0f * static_cast<float>(i) / 12.0f) * kPi / 180.0f;
            dense.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
    };
    dense.push_back({(fence.min.x + fence.max.x) * 0.5f, fence.min.y});
    arc({hi.x, lo.y}, -90.0f);
    arc({hi.x, hi.y}, 0.0f);
    arc({lo.x, hi.y}, 90.0f);
    arc({lo.x, lo.y}, 180.0f);
    dense.push_back(dense.front());
    std::vector<Vector2> points{dense.front()};
    // Distance walked since the last point, carried over from one piece to the next. It stays
    // below step after each piece, so a piece of zero length never reaches the division.
    float carried = 0.0f;
    for (std::size_t i = 1; i < dense.size(); ++i) {
        Vector2 a = dense[i - 1];
        const Vector2 b = dense[i];
        float length = (b - a).Magnitude();
        // With step 1.9, 1.5 carried and a piece of length 1, t is 0.4: a point lands there and
        // 0.6 is carried on. A step of zero would loop forever.
        while (carried + length >= step) {
            const float t = (step - carried) / length;
            a = a + (b - a) * t;
            length -= step - carried;
            carried = 0.0f;
            points.push_back(a);
        }
        carried += length;
    }
    // The gap from the last point back to the first is what remains of the outline, so it can be
    // much shorter than step.
    return points;
}

void AddFence(Mesh& mesh, const Parts& parts, const PenDecorMeshes::Area& area) {
    const PenDecorMeshes::Area fence = PenDecorMeshes::FenceLine(area);
    const std::vector<Vector2> posts = FencePoints(fence, 1.9f);
    // Taken from the same curve that colours the path, so the opening sits where the path crosses
    // the near fence.
    const float gate = PenDecorMeshes::PathCentre(area, fence.min.y);
    auto inGate = [&](Vector2 p) {
        // The z test limits the gate to the near side; without it a far post at the same x would
        // vanish as well.
        return std::fabs(p.y - fence.min.y) < 0.05f && std::fabs(p.x - gate) < 1.5f;
    };
    const Color post = Color::Hex(0xfff4e0), rail = Color::Hex(0xf3dcc0), cap = Color::Hex(0xffd9a8);
    const float h = PenDecorMeshes::kFenceHeight;
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const Vector2 p = posts[i];
        if (inGate(p)) {
            continue;
        }
        Add(mesh, parts.box, {p.x, h * 0.5f, p.y}, {0.28f, h, 0.28f}, post);
        Add(mesh, parts.cone, {p.x, h + 0.12f, p.y}, {0.34f, 0.26f, 0.34f}, cap, 45.0f);
        // Wraps round so the last post is joined to the first. A rail needs both its posts, and a
        // closing gap under 0.2 units gets none.
        const Vector2 q = posts[(i + 1) % posts.size()];
        if (inGate(q) || (q - p).Magnitude() < 0.2f) {
            continue;
        }
        const Vector2 mid = (p + q) * 0.5f;
        const float length = (q - p).Magnitude();
        // The rail box is long along z, so the angle is measured from z towards x: a rail running
        // along +x gets 90 degrees.
        const float yaw = std::atan2(q.x - p.x, q.y - p.y) * 180.0f / kPi;
        for (const float y : {0.42f, 0.82f}) {
            Add(mesh, parts.box, {mid.x, y, mid.y}, {0.1f, 0.14f, length}, rail, yaw);
        }
    }
    // Two round gate posts either side of the path.
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 at{gate + side * 1.5f, h * 0.6f, fence.min.y};
        Add(mesh, parts.box, at, {0.4f, h * 1.2f, 0.4f}, post);
        Add(mesh, parts.ball, {at.x, h * 1.25f, at.z}, {0.46f, 0.46f, 0.46f}, cap);
    }
}

// A spot outside the fence (between `from` and `to` units beyond it) that the camera may see.
bool OutsideSpot(const PenDecorMeshes::Area& area, Dice& dice, float from, float to, Vector2& spot) {
    // Draws points in the fence's box grown by `to` and keeps the first whose distance fits. After
    // 40 misses it returns false and leaves spot unchanged, and the callers then skip that item.
    const PenDecorMeshes::Area fence = PenDecorMeshes::FenceLine(area);
    for (int tries = 0; tries < 40; ++tries) {
        // Braces fix the order of the two draws, x before z; as function arguments their order
        // would be unspecified.
        const Vector2 p{dice.Range(fence.min.x - to, fence.max.x + to),
                        dice.Range(fence.min.y - to, fence.max.y + to)};
        const float d = PenDecorMeshes::FenceDistance(area, p.x, p.y);
        if (d >= from && d <= to) {
            spot = p;
            return true;
        }
    }
    return false;
}

void AddBush(Mesh& mesh, const Parts& parts, Dice& dice, Vector2 at, float size) {
    const Color leaf = Color::Lerp(Color::Hex(0x4f9d4c), Color::Hex(0x66b75a), dice.Next());
    // Three or four lumps, since Next stays below 1.
    const int lumps = 3 + static_cast<int>(dice.Next() * 2.0f);
    for (int i = 0; i < lumps; ++i) {
        // Even spacing plus up to one radian of jitter, drawn anew for each lump, so bushes of
        // equal size still differ.
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(lumps) + dice.Next();
        const float r = size * dice.Range(0.55f, 0.8f);
        const Vector3 c{at.x + std::cos(a) * size * 0.45f, r * 0.75f, at.y + std::sin(a) * size * 0.45f};
        Add(mesh, parts.ball, c, {r * 2.0f, r * 1.7f, r * 2.0f}, Scale(leaf, dice.Range(0.92f, 1.05f)));
    }
    // Fills the hollow in the middle of the ring and is a little lighter, as if lit from above.
    Add(mesh, parts.ball, {at.x, size * 0.95f, at.y}, {size * 1.3f, size * 1.1f, size * 1.3f},
        Scale(leaf, 1.1f));
}

void AddFlower(Mesh& mesh, const Parts& parts, Dice& dice, Vector2 at) {
    static constexpr std::uint32_t kPetals[] = {0xff9ecb, 0xffffff, 0xc9a7ff, 0xff8f7a, 0xffd166};
    // The product stays below 5; the remainder keeps the index inside the table whatever the
    // rounding.
    const Color petal = Color::Hex(kPetals[static_cast<std::size_t>(dice.Next() * 5.0f) % 5]);
    const float top = dice.Range(0.35f, 0.55f);
    Add(mesh, parts.stem, {at.x, top * 0.5f, at.y}, {0.06f, top * 0.5f, 0.06f}, Color::Hex(0x5aa04a));
    Add(mesh, parts.bead, {at.x, top + 0.03f, at.y}, {0.17f, 0.14f, 0.17f}, Color::Hex(0xffe066));
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 5.0f;
        Add(mesh, parts.bead, {at.x + std::cos(a) * 0.15f, top, at.y + std::sin(a) * 0.15f},
            {0.19f, 0.1f, 0.19f}, petal);
    }
}

void AddTuft(Mesh& mesh, const Parts& parts, Dice& dice, Vector2 at, Color colour) {
    for (int i = 0; i < 3; ++i) {
        // Blades stand 120 degrees apart, give or take 20, so two of them are at least 80 degrees
        // apart.
        const float yaw = static_cast<float>(i) * 120.0f + dice.Range(-20.0f, 20.0f);
        const float height = dice.Range(0.3f, 0.5f);
        Add(mesh, parts.blade, {at.x, height * 0.5f, at.y}, {0.12f, height, 0.12f}, colour, yaw,
            dice.Range(10.0f, 22.0f));
    }
}

void AddPond(Mesh& mesh, const Parts& parts, Vector2 at, Vector2 radii) {
    // Stone rim, water, a lighter shallow band and two lily pads.
    Add(mesh, parts.disc, {at.x, 0.02f, at.y}, {radii.x * 2.0f + 0.5f, 0.02f, radii.y * 2.0f + 0.5f},
        Color::Hex(0xd8d0c0));
    // Each disc lies higher than the larger one below and leaves a ring of it showing; at equal
    // heights the surfaces would flicker.
    Add(mesh, parts.disc, {at.x, 0.05f, at.y}, {radii.x * 2.0f, 0.02f, radii.y * 2.0f}, Color::Hex(0x9fdcf0));
    // Covers 1.55 / 2, or 77.5%, of the water's radius; the rest shows as the lighter band.
    Add(mesh, parts.disc, {at.x, 0.07f, at.y}, {radii.x * 1.55f, 0.02f, radii.y * 1.55f},
        Color::Hex(0x6cc2e6));
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 10.0f + 0.3f;
        // Stone widths repeat as 0.35, 0.47 and 0.59.
        const float s = 0.35f + 0.12f * static_cast<float>(i % 3);
        Add(mesh, parts.ball,
            {at.x + std::cos(a) * (radii.x + 0.2f), 0.08f, at.y + std::sin(a) * (radii.y + 0.2f)},
            {s, s * 0.5f, s}, Color::Hex(0xc9c1d4));
    }
    Add(mesh, parts.disc, {at.x - radii.x * 0.3f, 0.1f, at.y + radii.y * 0.25f}, {0.7f, 0.02f, 0.7f},
        Color::Hex(0x5fb35a));
    Add(mesh, parts.disc, {at.x + radii.x * 0.25f, 0.1f, at.y - radii.y * 0.35f}, {0.5f, 0.02f, 0.5f},
        Color::Hex(0x6cc463));
    // A blossom on the first lily pad: its x and z offsets must stay equal to that pad's.
    Add(mesh, parts.bead, {at.x - radii.x * 0.3f, 0.2f, at.y + radii.y * 0.25f}, {0.22f, 0.15f, 0.22f},
        Color::Hex(0xff9ecb));
}

} // namespace

PenDecorMeshes::Area PenDecorMeshes::FenceLine(const Area& area) {
    return {{area.min.x - kFenceMargin, area.min.y - kFenceMargin},
            {area.max.x + kFenceMargin, area.max.y + kFenceMargin}};
}

float PenDecorMeshes::CornerRadius(const Area& fence) {
    // Expects the fence line, not the walkable rectangle. A fence 10 units across gets a radius of
    // 2, and from 15 units on it stays at 3.
    const float shorter = std::min(fence.max.x - fence.min.x, fence.max.y - fence.min.y);
    return std::clamp(shorter * 0.2f, 0.5f, 3.0f);
}

float PenDecorMeshes::FenceDistance(const Area& area, float x, float z) {
    const Area fence = FenceLine(area);
    const float r = CornerRadius(fence);
    const Vector2 c = Centre(fence);
    // Signed distance to a rounded rectangle: the distance to a box shrunk by r, less r. For a 20
    // by 20 fence round the origin, r is 3 and hx is 7: the point (12, 0) gives 5 - 3 = 2, the
    // centre gives -7 - 3 = -10, and the square corner (10, 10) gives about 1.24, as the rounding
    // leaves it outside.
    const float hx = (fence.max.x - fence.min.x) * 0.5f - r, hz = (fence.max.y - fence.min.y) * 0.5f - r;
    const float qx = std::fabs(x - c.x) - hx, qz = std::fabs(z - c.y) - hz;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qz, 0.0f));
    return outside + std::min(std::max(qx, qz), 0.0f) - r;
}

float PenDecorMeshes::PathCentre(const Area& area, float z) {
    const Vector2 c = Centre(area);
    const float half = (area.max.x - area.min.x) * 0.5f;
    // The swing is at most 30% of half the width, 2.1 units in a pen 14 wide, so the path stays
    // well inside. One full wave takes about 57 units of z.
    return c.x + 0.3f * half * std::sin((z - c.y) * 0.11f + 0.7f);
}

float PenDecorMeshes::PathShare(const Area& area, float x, float z) {
    // The path winds up the pen from the gate and fades out before the far fence.
    const float n1 = Noise(x * 0.09f, z * 0.09f);
    const float n2 = Noise(x * 0.35f + 17.0f, z * 0.35f - 5.0f);
    const float half = 0.8f + 0.25f * n2;
    const float across = std::fabs(x - PathCentre(area, z));
    const Area fence = FenceLine(area);
    // Half-width and edge vary with n2: full out to between 0.45 and 0.7 units from the centre
    // line, gone by 1.1 to 1.35.
    float path = 1.0f - Smooth(half - 0.35f, half + 0.3f, across);
    // The first ramp has its edges reversed and falls from 3.5 to 0.5 units before the far fence.
    // The second rises from 9 to 4 units in front of the near one, so the path leads in through
    // the gate.
    path *=
        Smooth(fence.max.y - 0.5f, fence.max.y - 3.5f, z) * Smooth(fence.min.y - 9.0f, fence.min.y - 4.0f, z);
    if (path <= 0.0f) {
        return 0.0f;
    }
    // Cuts faint traces under 0.05 and counts 0.7 as full, which tightens the soft edge. The
    // result is at most 1.
    return Smooth(0.05f, 0.7f, path) * (0.85f + 0.15f * n1);
}

Mesh PenDecorMeshes::Ground(const Area& area) {
    Mesh mesh;
    mesh.name = "PenGround";
    const Vector2 c = Centre(area);
    const Area fence = FenceLine(area);
    const float wide = std::max(45.0f, (fence.max.x - fence.min.x) * 0.5f + 30.0f);
    const float deep = std::max(60.0f, (fence.max.y - fence.min.y) * 0.5f + 30.0f);
    // Two units beyond the fence hold the change from lawn to meadow, which ends one unit out.
    const std::vector<float> xs =
        GridLines(c.x, fence.min.x - 2.0f, fence.max.x + 2.0f, c.x - wide, c.x + wide, kGroundReach);
    // The fine lines start 9 units in front of the near fence because PathShare lets the path
    // begin there.
    const std::vector<float> zs =
        GridLines(c.y, fence.min.y - 9.0f, fence.max.y + 2.0f, c.y - deep, c.y + deep, kGroundReach);
    const auto columns = static_cast<std::uint32_t>(xs.size());
    for (const float z : zs) {
        for (const float x : xs) {
            mesh.positions.push_back({x, 0.0f, z});
            mesh.normals.push_back(Vector3::Up());
            // World coordinates serve as texture coordinates, so the uneven grid does not stretch
            // the texture and a rebuild does not shift it.
            mesh.uvs.push_back({x, z});
            mesh.colors.push_back(GroundColour(area, x, z));
        }
    }
    // Vertices lie in rows of equal z, so the next row is `columns` further on: with 10 columns, j
    // = 2 and i = 3 give a = 23, b = 33, d = 24, e = 34.
    for (std::uint32_t j = 0; j + 1 < zs.size(); ++j) {
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            const std::uint32_t a = j * columns + i, b = a + columns, d = a + 1, e = b + 1;
            // Cross(b - a, d - a) points up: the same winding as the engine's plane.
            mesh.indices.insert(mesh.indices.end(), {a, b, e, a, e, d});
        }
    }
    return mesh;
}

PenDecorMeshes::PropMeshes PenDecorMeshes::Props(const Area& area) {
    PropMeshes meshes;
    Mesh& mesh = meshes.standing;
    mesh.name = "PenProps";
    Mesh& small = meshes.small;
    small.name = "PenSmallProps";
    const Parts parts;
    AddFence(mesh, parts, area);
    const Area fence = FenceLine(area);
    // A fixed seed keeps the layout the same at each rebuild of one rectangle. All the scattering
    // below shares this sequence, so adding a draw or changing a loop count moves whatever comes
    // after it.
    Dice dice(7);

    // The pond sits beside the pen, to the right and a little below the middle.
    const Vector2 pondRadii{1.9f, 2.8f};
    // With a half-width of 1.9, the water starts one unit outside the fence.
    const Vector2 pond{fence.max.x + 2.9f, fence.min.y + (fence.max.y - fence.min.y) * 0.38f};
    AddPond(mesh, parts, pond, pondRadii);
    auto clearOfPond = [&](Vector2 p, float room) {
        // Tests against the pond's ellipse grown by room: for a bush with room 2.2 the half axes
        // are 4.1 and 5.0.
        const float dx = (p.x - pond.x) / (pondRadii.x + room), dz = (p.y - pond.y) / (pondRadii.y + room);
        return dx * dx + dz * dz > 1.0f;
    };
    std::vector<Vector2> taken;
    // Room is that of the new item, measured centre to centre against those already placed.
    auto free = [&](Vector2 p, float room) {
        return clearOfPond(p, room) && std::none_of(taken.begin(), taken.end(),
                                                    [&](Vector2 q) { return (q - p).Magnitude() < room; });
    };

    Vector2 spot;
    // The counts here are attempts: an item that finds no spot, or a taken one, is dropped and not
    // retried.
    for (int i = 0; i < 14; ++i) {
        const float size = dice.Range(0.8f, 1.2f);
        // Size is drawn first because it sets the least distance, 2.3 units from the fence for a
        // size of 1. OutsideSpot must come before free, which reads the spot it fills.
        if (OutsideSpot(area, dice, 1.3f + size, 6.0f, spot) && free(spot, 2.2f)) {
            AddBush(mesh, parts, dice, spot, size);
            taken.push_back(spot);
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (OutsideSpot(area, dice, 1.0f, 6.0f, spot) && free(spot, 1.0f)) {
            const float s = dice.Range(0.4f, 0.8f);
            Add(mesh, parts.ball, {spot.x, s * 0.2f, spot.y}, {s * 1.3f, s * 0.7f, s}, Color::Hex(0xcfc6d8),
                dice.Range(0.0f, 180.0f));
            taken.push_back(spot);
        }
    }
    for (int i = 0; i < 50; ++i) {
        if (OutsideSpot(area, dice, 0.7f, 6.5f, spot) && free(spot, 0.45f)) {
            AddFlower(small, parts, dice, spot);
            taken.push_back(spot);
        }
    }
    for (int i = 0; i < 60; ++i) {
        // Tufts neither check nor join the taken spots, so grass may grow up against bushes,
        // stones and flowers; only the pond is kept clear.
        if (OutsideSpot(area, dice, 0.5f, 7.0f, spot) && clearOfPond(spot, 0.3f)) {
            AddTuft(small, parts, dice, spot, Color::Hex(0x5e9f48));
        }
    }
    // Low tufts inside the pen, off the path.
    for (int i = 0; i < 40; ++i) {
        const Vector2 p{dice.Range(fence.min.x, fence.max.x), dice.Range(fence.min.y, fence.max.y)};
        // The draws cover the fence's full box, so the distance test also drops points outside its
        // rounded corners. 1.6 units clears the path's widest edge of 1.35.
        if (FenceDistance(area, p.x, p.y) < -0.4f && std::fabs(p.x - PathCentre(area, p.y)) > 1.6f) {
            AddTuft(small, parts, dice, p, Color::Hex(0x79bf58));
        }
    }
    return meshes;
}

} // namespace game
