#include "game/world/PenDecorMeshes.h"

#include <algorithm>
#include <bit>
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

// A standing prop: drawn, and remembered as the shape whose shadow the ground's picture bakes.
void AddCaster(PenDecorMeshes::PropMeshes& into, const Mesh& part, bool box, Vector3 at, Vector3 scale,
               Color colour, float yaw = 0.0f) {
    const Matrix4x4 model = Matrix4x4::TRS(at, Quaternion::Euler(0.0f, yaw, 0.0f), scale);
    into.standing.Append(part, model, colour);
    const float reach = 0.5f * std::sqrt(scale.x * scale.x + scale.y * scale.y + scale.z * scale.z);
    into.casters.push_back({model.Inverse(), at, reach, box});
}

// Low builds: the props are small on screen, and every triangle of theirs is drawn each frame.
// Even spheres suit the lumpy leaves and stones; flat discs need few sides.
// Seen larger, the lumps take lathe builds: even ones show their facets there. Stones always do
// (an even one seen from above is a square).
struct Parts {
    explicit Parts(bool fine)
        : lump(fine ? Mesh::RingSphere(10, 7) : Mesh::SpreadSphere(14)),
          pebble(fine ? Mesh::RingSphere(9, 6) : Mesh::RingSphere(7, 4)),
          knob(fine ? Mesh::Sphere(10, 7) : Mesh::Sphere(8, 5)),
          bead(fine ? Mesh::RingSphere(6, 4) : Mesh::SpreadSphere(5)), petals(Mesh::Cylinder(fine ? 10 : 5)),
          disc(Mesh::Cylinder(fine ? 24 : 18)) {}
    Mesh lump;
    Mesh pebble;
    Mesh knob;
    Mesh bead;
    Mesh petals;
    Mesh disc;
    Mesh box = Mesh::Box();
    Mesh cap = Mesh::Cone(4);
    Mesh cap5 = Mesh::Cone(5);
    Mesh blade = Mesh::Cone(3);
    Mesh stem = Mesh::Cone(3);
    Mesh pad = Mesh::Cylinder(8);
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

void AddFence(PenDecorMeshes::PropMeshes& into, const Parts& parts, const PenDecorMeshes::Area& area) {
    const PenDecorMeshes::Area fence = PenDecorMeshes::FenceLine(area);
    const std::vector<Vector2> posts = FencePoints(fence, 1.9f);
    const float gate = PenDecorMeshes::PathCentre(area, fence.min.y);
    auto inGate = [&](Vector2 p) {
        return std::fabs(p.y - fence.min.y) < 0.05f && std::fabs(p.x - gate) < 1.5f;
    };
    const Color post = Color::Hex(0xfff4e0), rail = Color::Hex(0xf3dcc0), cap = Color::Hex(0xffd9a8);
    const float h = PenDecorMeshes::kFenceHeight;
    auto yawOf = [](Vector2 p, Vector2 q) { return std::atan2(q.x - p.x, q.y - p.y) * 180.0f / kPi; };
    auto rails = [&](Vector2 p, Vector2 q) {
        const Vector2 mid = (p + q) * 0.5f;
        const float length = (q - p).Magnitude();
        for (const float y : {0.42f, 0.82f}) {
            AddCaster(into, parts.box, true, {mid.x, y, mid.y}, {0.1f, 0.14f, length}, rail, yawOf(p, q));
        }
    };
    // A straight run of posts shares one pair of rails: a side of the pen is two boxes, not two a post.
    std::size_t runStart = posts.size();
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const Vector2 p = posts[i];
        if (inGate(p)) {
            continue;
        }
        AddCaster(into, parts.box, true, {p.x, h * 0.5f, p.y}, {0.28f, h, 0.28f}, post);
        Add(into.standing, parts.cap, {p.x, h + 0.12f, p.y}, {0.34f, 0.26f, 0.34f}, cap, 45.0f);
        const Vector2 q = posts[(i + 1) % posts.size()];
        const bool joins = !inGate(q) && (q - p).Magnitude() >= 0.2f && i + 1 < posts.size();
        if (runStart == posts.size()) {
            runStart = i;
        }
        if (!joins) {
            if (!inGate(q) && (q - p).Magnitude() >= 0.2f) {
                rails(posts[runStart], p);
                rails(p, q);
            } else if (runStart != i) {
                rails(posts[runStart], p);
            }
            runStart = posts.size();
            continue;
        }
        const Vector2 first = posts[runStart];
        const bool straight = i == runStart || std::fabs(yawOf(first, p) - yawOf(p, q)) < 0.5f;
        if (!straight) {
            rails(first, p);
            runStart = i;
        }
    }
    // Two round gate posts either side of the path.
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 at{gate + side * 1.5f, h * 0.6f, fence.min.y};
        AddCaster(into, parts.box, true, at, {0.4f, h * 1.2f, 0.4f}, post);
        AddCaster(into, parts.knob, false, {at.x, h * 1.25f, at.z}, {0.46f, 0.46f, 0.46f}, cap);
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

void AddBush(PenDecorMeshes::PropMeshes& into, const Parts& parts, Dice& dice, Vector2 at, float size) {
    const Color leaf = Color::Lerp(Color::Hex(0x4f9d4c), Color::Hex(0x66b75a), dice.Next());
    const int lumps = 3 + static_cast<int>(dice.Next() * 2.0f);
    for (int i = 0; i < lumps; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(lumps) + dice.Next();
        const float r = size * dice.Range(0.55f, 0.8f);
        const Vector3 c{at.x + std::cos(a) * size * 0.45f, r * 0.75f, at.y + std::sin(a) * size * 0.45f};
        // Each lump turned its own way (from its place, not the dice: the layout keeps its draws).
        AddCaster(into, parts.lump, false, c, {r * 2.0f, r * 1.7f, r * 2.0f},
                  Scale(leaf, dice.Range(0.92f, 1.05f)), static_cast<float>(i) * 83.0f + at.x * 37.0f);
    }
    AddCaster(into, parts.lump, false, {at.x, size * 0.95f, at.y}, {size * 1.3f, size * 1.1f, size * 1.3f},
              Scale(leaf, 1.1f), at.y * 41.0f);
}

// How far back on the ground a point `height` up shows (see kViewPitch).
float Raised(float height) {
    return height / std::tan(PenDecorMeshes::kViewPitch * kPi / 180.0f);
}

void AddFlower(Mesh& mesh, const Parts& parts, Dice& dice, Vector2 at,
               std::vector<PenDecorMeshes::Mark>* marks) {
    static constexpr std::uint32_t kPetals[] = {0xff9ecb, 0xffffff, 0xc9a7ff, 0xff8f7a, 0xffd166};
    const Color petal = Color::Hex(kPetals[static_cast<std::size_t>(dice.Next() * 5.0f) % 5]);
    const float top = dice.Range(0.35f, 0.55f);
    Add(mesh, parts.stem, {at.x, top * 0.5f, at.y}, {0.07f, top, 0.07f}, Color::Hex(0x5aa04a));
    // Five petals as one flat pentagon under a raised yellow eye: seen small, the base of a
    // cone turned over (what shows of it from above is the pentagon).
    if (marks != nullptr) {
        Add(mesh, parts.cap5, {at.x, top, at.y}, {0.46f, 0.08f, 0.46f}, petal, at.x * 53.0f, 180.0f);
    } else {
        Add(mesh, parts.petals, {at.x, top, at.y}, {0.46f, 0.05f, 0.46f}, petal, at.x * 53.0f);
    }
    Add(mesh, parts.bead, {at.x, top + 0.04f, at.y}, {0.17f, 0.12f, 0.17f}, Color::Hex(0xffe066));
}

void AddTuft(Mesh& mesh, const Parts& parts, Dice& dice, Vector2 at, Color colour,
             std::vector<PenDecorMeshes::Mark>* marks) {
    for (int i = 0; i < 3; ++i) {
        const float yaw = static_cast<float>(i) * 120.0f + dice.Range(-20.0f, 20.0f);
        const float height = dice.Range(0.3f, 0.5f);
        const float tilt = dice.Range(10.0f, 22.0f);
        if (marks != nullptr) {
            // Each blade a dark stroke from its foot towards its tip.
            const float a = yaw * kPi / 180.0f, lean = height * 0.5f * std::sin(tilt * kPi / 180.0f);
            marks->push_back({{at.x + std::sin(a) * lean, at.y + std::cos(a) * lean + Raised(height * 0.5f)},
                              0.05f,
                              colour});
            continue;
        }
        Add(mesh, parts.blade, {at.x, height * 0.5f, at.y}, {0.12f, height, 0.12f}, colour, yaw, tilt);
    }
}

void AddPond(PenDecorMeshes::PropMeshes& into, const Parts& parts, Vector2 at, Vector2 radii) {
    // Stone rim, water, a lighter shallow band and two lily pads: flat, so they cast nothing.
    into.ponds.push_back({at, radii});
    Mesh& mesh = into.standing;
    Add(mesh, parts.disc, {at.x, 0.02f, at.y}, {radii.x * 2.0f + 0.5f, 0.02f, radii.y * 2.0f + 0.5f},
        Color::Hex(0xd8d0c0));
    Add(mesh, parts.disc, {at.x, 0.05f, at.y}, {radii.x * 2.0f, 0.02f, radii.y * 2.0f}, Color::Hex(0x9fdcf0));
    Add(mesh, parts.disc, {at.x, 0.07f, at.y}, {radii.x * 1.55f, 0.02f, radii.y * 1.55f},
        Color::Hex(0x6cc2e6));
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 10.0f + 0.3f;
        const float s = 0.35f + 0.12f * static_cast<float>(i % 3);
        AddCaster(into, parts.pebble, false,
                  {at.x + std::cos(a) * (radii.x + 0.2f), 0.08f, at.y + std::sin(a) * (radii.y + 0.2f)},
                  {s, s * 0.5f, s}, Color::Hex(0xc9c1d4), static_cast<float>(i) * 47.0f);
    }
    Add(mesh, parts.pad, {at.x - radii.x * 0.3f, 0.1f, at.y + radii.y * 0.25f}, {0.7f, 0.02f, 0.7f},
        Color::Hex(0x5fb35a));
    Add(mesh, parts.pad, {at.x + radii.x * 0.25f, 0.1f, at.y - radii.y * 0.35f}, {0.5f, 0.02f, 0.5f},
        Color::Hex(0x6cc463));
    Add(mesh, parts.bead, {at.x - radii.x * 0.3f, 0.2f, at.y + radii.y * 0.25f}, {0.22f, 0.15f, 0.22f},
        Color::Hex(0xff9ecb));
}

// Whether the ray from `from` along `dir` (towards the light) meets the caster's shape.
bool Hits(const PenDecorMeshes::Caster& c, Vector3 from, Vector3 dir) {
    const Vector3 o = c.toLocal.MultiplyPoint3x4(from), d = c.toLocal.MultiplyVector(dir);
    if (!c.box) {
        // |o + t d| = 1/2 for some t > 0.
        const float a = Vector3::Dot(d, d), b = Vector3::Dot(o, d), k = Vector3::Dot(o, o) - 0.25f;
        const float disc = b * b - a * k;
        return disc >= 0.0f && -b + std::sqrt(disc) > 0.0f;
    }
    float lo = 0.0f, hi = 1e9f;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ds[i]) < 1e-8f) {
            if (std::fabs(os[i]) > 0.5f) {
                return false;
            }
            continue;
        }
        float t0 = (-0.5f - os[i]) / ds[i], t1 = (0.5f - os[i]) / ds[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) {
            return false;
        }
    }
    return true;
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

Color PenDecorMeshes::GroundLook::At(Vector2 world) const {
    if (colours.empty()) {
        return Color::White();
    }
    const int x = std::clamp(static_cast<int>(std::floor((world.x - min.x) / texel)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(std::floor((world.y - min.y) / texel)), 0, height - 1);
    return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
}

float PenDecorMeshes::GroundLook::ShareAt(Vector2 world) const {
    if (pathShare.empty()) {
        return 0.0f;
    }
    const int x = std::clamp(static_cast<int>(std::floor((world.x - min.x) / texel)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(std::floor((world.y - min.y) / texel)), 0, height - 1);
    return pathShare[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
}

PenDecorMeshes::GroundLook PenDecorMeshes::BakeGround(const Area& area, const std::vector<Caster>& casters,
                                                      Vector3 light, Color shadow, bool fine,
                                                      const std::vector<Mark>& marks) {
    GroundLook look;
    // What the widest view shows around the pen; beyond it the colour hardly changes.
    const Vector2 c = Centre(area);
    const Area fence = FenceLine(area);
    const float wide = std::max(45.0f, (fence.max.x - fence.min.x) * 0.5f + 30.0f);
    const float deep = std::max(60.0f, (fence.max.y - fence.min.y) * 0.5f + 30.0f);
    look.texel =
        std::max(fine ? kFineTexel : kTexel, 2.0f * std::max(wide, deep) / static_cast<float>(kMostTexels));
    look.width = static_cast<int>(std::ceil(2.0f * wide / look.texel));
    look.height = static_cast<int>(std::ceil(2.0f * deep / look.texel));
    look.min = {c.x - wide, c.y - deep};
    look.max = {look.min.x + static_cast<float>(look.width) * look.texel,
                look.min.y + static_cast<float>(look.height) * look.texel};
    const std::size_t count = static_cast<std::size_t>(look.width) * static_cast<std::size_t>(look.height);
    look.colours.resize(count);
    look.pathShare.resize(count);
    for (int y = 0; y < look.height; ++y) {
        const float z = look.min.y + (static_cast<float>(y) + 0.5f) * look.texel;
        for (int x = 0; x < look.width; ++x) {
            const float wx = look.min.x + (static_cast<float>(x) + 0.5f) * look.texel;
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(look.width) +
                                  static_cast<std::size_t>(x);
            look.colours[i] = GroundColour(area, wx, z);
            look.pathShare[i] = PathShare(area, wx, z);
        }
    }
    // Marks: soft discs, full colour out to two thirds of the radius.
    for (const Mark& mark : marks) {
        const float reach = mark.radius + look.texel;
        const int x0 =
            std::max(0, static_cast<int>(std::floor((mark.at.x - reach - look.min.x) / look.texel)));
        const int x1 = std::min(look.width - 1,
                                static_cast<int>(std::floor((mark.at.x + reach - look.min.x) / look.texel)));
        const int y0 =
            std::max(0, static_cast<int>(std::floor((mark.at.y - reach - look.min.y) / look.texel)));
        const int y1 = std::min(look.height - 1,
                                static_cast<int>(std::floor((mark.at.y + reach - look.min.y) / look.texel)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p{look.min.x + (static_cast<float>(x) + 0.5f) * look.texel,
                                look.min.y + (static_cast<float>(y) + 0.5f) * look.texel};
                const float d = (p - mark.at).Magnitude();
                const float cover = 1.0f - Smooth(mark.radius * 0.66f, mark.radius + look.texel * 0.5f, d);
                if (cover > 0.0f) {
                    Color& c =
                        look.colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(look.width) +
                                     static_cast<std::size_t>(x)];
                    c = Color::Lerp(c, mark.colour, cover).WithAlpha(c.a);
                }
            }
        }
    }
    // Shadows: a texel is covered by the share of its four sample points whose way to the light
    // meets a caster. Each caster only looks at the texels under its shadow's bounds.
    if (light.y >= -0.05f) {
        return look;
    }
    const Vector3 toLight = light * -1.0f;
    std::vector<std::uint8_t> covered(count, 0);
    for (const Caster& caster : casters) {
        const float along = std::max(caster.centre.y, 0.0f) / -light.y;
        const Vector2 foot{caster.centre.x + light.x * along, caster.centre.z + light.z * along};
        const float spread = caster.reach / -light.y;
        const int x0 = std::max(0, static_cast<int>(std::floor((foot.x - spread - look.min.x) / look.texel)));
        const int x1 = std::min(look.width - 1,
                                static_cast<int>(std::floor((foot.x + spread - look.min.x) / look.texel)));
        const int y0 = std::max(0, static_cast<int>(std::floor((foot.y - spread - look.min.y) / look.texel)));
        const int y1 = std::min(look.height - 1,
                                static_cast<int>(std::floor((foot.y + spread - look.min.y) / look.texel)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                std::uint8_t& bits =
                    covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(look.width) +
                            static_cast<std::size_t>(x)];
                for (int s = 0; s < 4; ++s) {
                    if ((bits & (1u << s)) != 0) {
                        continue;
                    }
                    const Vector3 at{
                        look.min.x +
                            (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1)) * look.texel,
                        0.0f,
                        look.min.y +
                            (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1)) * look.texel};
                    if (Hits(caster, at, toLight)) {
                        bits = static_cast<std::uint8_t>(bits | (1u << s));
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (covered[i] != 0) {
            const float share = static_cast<float>(std::popcount(covered[i])) / 4.0f;
            const Color under = look.colours[i];
            const Color over = Color::Lerp(under, shadow, shadow.a * share);
            look.colours[i] = {over.r, over.g, over.b, under.a};
        }
    }
    return look;
}

Mesh PenDecorMeshes::Ground(const GroundLook& look) {
    Mesh mesh;
    mesh.name = "PenGround";
    const Vector2 c = (look.min + look.max) * 0.5f;
    const float xs[] = {c.x - kGroundReach, look.min.x, look.max.x, c.x + kGroundReach};
    const float zs[] = {c.y - kGroundReach, look.min.y, look.max.y, c.y + kGroundReach};
    const Vector2 size = look.max - look.min;
    for (const float z : zs) {
        for (const float x : xs) {
            mesh.positions.push_back({x, 0.0f, z});
            mesh.normals.push_back(Vector3::Up());
            // Beyond the picture the texture's edge (clamped) goes on.
            mesh.uvs.push_back({std::clamp((x - look.min.x) / size.x, 0.0f, 1.0f),
                                std::clamp((z - look.min.y) / size.y, 0.0f, 1.0f)});
            mesh.colors.push_back({kTexelRange, kTexelRange, kTexelRange, 1.0f});
        }
    }
    constexpr std::uint32_t columns = 4;
    for (std::uint32_t j = 0; j + 1 < 4; ++j) {
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            const std::uint32_t a = j * columns + i, b = a + columns, d = a + 1, e = b + 1;
            // Cross(b - a, d - a) points up: the same winding as the engine's plane.
            mesh.indices.insert(mesh.indices.end(), {a, b, e, a, e, d});
        }
    }
    return mesh;
}

// A round-crowned tree: a trunk and a crown of leaf lumps, all casting.
void AddTree(PenDecorMeshes::PropMeshes& into, const Parts& parts, Dice& dice, Vector2 at, float size) {
    const Color bark = Scale(Color::Hex(0x9b6b43), dice.Range(0.9f, 1.05f));
    const Color leaf = Color::Lerp(Color::Hex(0x3f8f45), Color::Hex(0x5aa84e), dice.Next());
    const float trunk = 1.5f * size;
    AddCaster(into, parts.box, true, {at.x, trunk * 0.5f, at.y}, {0.42f * size, trunk, 0.42f * size}, bark,
              dice.Range(0.0f, 90.0f));
    // Two lumps only: every lump drawn over another is paid for again in every pixel it covers.
    const float crown = trunk + 0.9f * size;
    AddCaster(into, parts.lump, false, {at.x, crown, at.y}, {2.3f * size, 2.0f * size, 2.3f * size}, leaf,
              at.x * 43.0f);
    AddCaster(into, parts.lump, false, {at.x - 0.35f * size, crown + 0.55f * size, at.y - 0.3f * size},
              {1.2f * size, 1.0f * size, 1.2f * size}, Scale(leaf, 1.12f), at.y * 29.0f);
}

// The lawns beside the pen that only a wide view shows: a loose grid of cells out to the view's
// edge, each holding a tree, a bush, a bed of flowers, a few stones or nothing. Dice of their own,
// so the pen's near surroundings are laid out the same in every view.
void AddSideLawns(PenDecorMeshes::PropMeshes& into, const Parts& parts, const PenDecorMeshes::Area& area,
                  float viewHalfWidth, std::vector<PenDecorMeshes::Mark>* marks) {
    const PenDecorMeshes::Area fence = PenDecorMeshes::FenceLine(area);
    const float middle = (area.min.x + area.max.x) * 0.5f;
    const float reach = viewHalfWidth + PenDecorMeshes::kSideLawnOverreach;
    constexpr float kCell = 4.2f;
    Dice dice(23);
    // A pond of its own on the left lawn, when the view reaches it.
    const Vector2 pondRadii{2.6f, 3.4f};
    const Vector2 pond{fence.min.x - PenDecorMeshes::kSideLawnFrom - 7.0f,
                       fence.min.y + (fence.max.y - fence.min.y) * 0.62f};
    const bool hasPond = middle - pond.x + pondRadii.x < reach;
    if (hasPond) {
        AddPond(into, parts, pond, pondRadii);
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float from =
            (side < 0.0f ? middle - fence.min.x : fence.max.x - middle) + PenDecorMeshes::kSideLawnFrom;
        if (reach <= from) {
            continue;
        }
        const int columns = static_cast<int>(std::ceil((reach - from) / kCell));
        const int rows = static_cast<int>(std::ceil((fence.max.y - fence.min.y + 10.0f) / kCell));
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                const float pick = dice.Next();
                const Vector2 at{
                    middle + side * (from + (static_cast<float>(column) + dice.Range(0.2f, 0.8f)) * kCell),
                    fence.min.y - 5.0f + (static_cast<float>(row) + dice.Range(0.2f, 0.8f)) * kCell};
                if (std::fabs(at.x - middle) > reach) {
                    continue; // past the view's edge
                }
                if (hasPond) {
                    // Room for a tree's crown beside the water.
                    const float dx = (at.x - pond.x) / (pondRadii.x + 3.5f),
                                dz = (at.y - pond.y) / (pondRadii.y + 3.5f);
                    if (dx * dx + dz * dz < 1.0f) {
                        continue;
                    }
                }
                // Trees gather in a few groves, with open meadow and flower beds between them (each
                // prop's pixels are drawn over the lawn's again: a software rasterizer pays for
                // every one of them, so the lawn is dressed sparingly).
                const float grove = Noise(at.x * 0.11f + 40.0f, at.y * 0.11f - 12.0f);
                if (grove > 0.64f && pick < 0.5f) {
                    AddTree(into, parts, dice, at, dice.Range(0.9f, 1.3f));
                } else if (pick < 0.03f) {
                    AddTree(into, parts, dice, at, dice.Range(1.0f, 1.3f));
                } else if (pick < 0.16f) {
                    AddBush(into, parts, dice, at, dice.Range(0.8f, 1.2f));
                } else if (pick < 0.62f) {
                    const int flowers = 5 + static_cast<int>(dice.Next() * 4.0f);
                    for (int i = 0; i < flowers; ++i) {
                        const float a = dice.Range(0.0f, 2.0f * kPi), r = dice.Range(0.1f, 1.3f);
                        AddFlower(into.small, parts, dice, {at.x + std::cos(a) * r, at.y + std::sin(a) * r},
                                  marks);
                    }
                } else if (pick < 0.7f) {
                    for (int i = 0; i < 2; ++i) {
                        const float s = dice.Range(0.45f, 0.85f);
                        AddCaster(
                            into, parts.pebble, false,
                            {at.x + static_cast<float>(i) * 0.8f, s * 0.2f, at.y + dice.Range(-0.4f, 0.4f)},
                            {s * 1.3f, s * 0.7f, s}, Color::Hex(0xcfc6d8), dice.Range(0.0f, 180.0f));
                    }
                }
            }
        }
    }
}

PenDecorMeshes::PropMeshes PenDecorMeshes::Props(const Area& area, bool fine, float viewHalfWidth) {
    PropMeshes meshes;
    Mesh& mesh = meshes.standing;
    mesh.name = "PenProps";
    Mesh& small = meshes.small;
    small.name = "PenSmallProps";
    const Parts parts(fine);
    // Seen small, flowers and tufts are painted into the ground's picture.
    std::vector<Mark>* marks = fine ? nullptr : &meshes.marks;
    AddFence(meshes, parts, area);
    const Area fence = FenceLine(area);
    Dice dice(7);

    // The pond sits beside the pen, to the right and a little below the middle.
    const Vector2 pondRadii{1.9f, 2.8f};
    const Vector2 pond{fence.max.x + 2.9f, fence.min.y + (fence.max.y - fence.min.y) * 0.38f};
    AddPond(meshes, parts, pond, pondRadii);
    auto clearOfPond = [&](Vector2 p, float room) {
        const float dx = (p.x - pond.x) / (pondRadii.x + room), dz = (p.y - pond.y) / (pondRadii.y + room);
        return dx * dx + dz * dz > 1.0f;
    };
    std::vector<Vector2> taken;
    auto free = [&](Vector2 p, float room) {
        return clearOfPond(p, room) && std::none_of(taken.begin(), taken.end(),
                                                    [&](Vector2 q) { return (q - p).Magnitude() < room; });
    };

    Vector2 spot;
    for (int i = 0; i < 14; ++i) {
        const float size = dice.Range(0.8f, 1.2f);
        if (OutsideSpot(area, dice, 1.3f + size, 6.0f, spot) && free(spot, 2.2f)) {
            AddBush(meshes, parts, dice, spot, size);
            taken.push_back(spot);
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (OutsideSpot(area, dice, 1.0f, 6.0f, spot) && free(spot, 1.0f)) {
            const float s = dice.Range(0.4f, 0.8f);
            AddCaster(meshes, parts.pebble, false, {spot.x, s * 0.2f, spot.y}, {s * 1.3f, s * 0.7f, s},
                      Color::Hex(0xcfc6d8), dice.Range(0.0f, 180.0f));
            taken.push_back(spot);
        }
    }
    for (int i = 0; i < 50; ++i) {
        if (OutsideSpot(area, dice, 0.7f, 6.5f, spot) && free(spot, 0.45f)) {
            AddFlower(small, parts, dice, spot, marks);
            taken.push_back(spot);
        }
    }
    for (int i = 0; i < 60; ++i) {
        if (OutsideSpot(area, dice, 0.5f, 7.0f, spot) && clearOfPond(spot, 0.3f)) {
            AddTuft(small, parts, dice, spot, Color::Hex(0x5e9f48), marks);
        }
    }
    // Low tufts inside the pen, off the path.
    for (int i = 0; i < 40; ++i) {
        const Vector2 p{dice.Range(fence.min.x, fence.max.x), dice.Range(fence.min.y, fence.max.y)};
        if (FenceDistance(area, p.x, p.y) < -0.4f && std::fabs(p.x - PathCentre(area, p.y)) > 1.6f) {
            AddTuft(small, parts, dice, p, Color::Hex(0x79bf58), marks);
        }
    }
    AddSideLawns(meshes, parts, area, viewHalfWidth, marks);
    return meshes;
}

} // namespace game
