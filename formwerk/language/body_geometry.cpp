/*
 * Turns shape parameters into indexed face sets held in plain vectors, without touching a scene.
 * Boxes, pyramids and hexahedra first become eight corners in one fixed order, and the side table
 * then picks four of them per mask bit. The round bodies instead lay out rows of points step by
 * step and join neighbouring steps with quads. In both cases the index arithmetic depends on the
 * order in which points were appended, so a change to one must be matched in the other. Contour
 * filling stands apart and returns bare triangles in the plane.
 */
#include "formwerk/language/body_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace formwerk::language {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

float Cos(double degrees) {
    return static_cast<float>(std::cos(degrees * kDegree));
}
float Sin(double degrees) {
    return static_cast<float>(std::sin(degrees * kDegree));
}

// Bits 1, 2, 4, 8 the walls, 16 top, 32 bottom.
constexpr std::array<std::array<int, 4>, 6> kSides = {{
    {0, 1, 5, 4},
    {1, 2, 6, 5},
    {2, 3, 7, 6},
    {3, 0, 4, 7},
    {4, 5, 6, 7},
    {3, 2, 1, 0},
}};

// One coordinate of a set from the pair (a, b) of model coordinates, turned by q quarters.
std::array<float, 2> SetCoordinate(float a, float b, const TextureFrame& f) {
    const float as = a * f.ratio * f.scale, bs = b * f.scale;
    switch (f.quarterTurns) {
    case 1:
        return {b * f.ratio * f.scale, -a * f.scale};
    case 2:
        return {-as, -bs};
    case 3:
        return {-b * f.ratio * f.scale, a * f.scale};
    default:
        return {as, bs};
    }
}

} // namespace

// Counts the -1 terminators, so a polygon whose terminator has not been appended yet is not
// included.
int FaceSetData::Faces() const {
    return static_cast<int>(std::count(indices.begin(), indices.end(), -1));
}

Corners BoxCorners(Vec3 a, Vec3 b) {
    return {{{a.x, a.y, a.z},
             {b.x, a.y, a.z},
             {b.x, b.y, a.z},
             {a.x, b.y, a.z},
             {a.x, a.y, b.z},
             {b.x, a.y, b.z},
             {b.x, b.y, b.z},
             {a.x, b.y, b.z}}};
}

// Sorting fixes which corner is index 0, so the texture coordinates and the drawing order of the
// sides no longer depend on which two opposite corners were given.
Corners SortedBoxCorners(Vec3 a, Vec3 b) {
    return BoxCorners({std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                      {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)});
}

// The result follows the corner order of BoxCorners, which lets the same side table serve both.
// With b = 0 the four upper corners coincide and the walls narrow to a point.
Corners PyramidCorners(float x, float y, float z, float h, float a, float b) {
    const float ha = a / 2, hb = b / 2;
    return {{{x - ha, y - ha, z},
             {x + ha, y - ha, z},
             {x + ha, y + ha, z},
             {x - ha, y + ha, z},
             {x - hb, y - hb, z + h},
             {x + hb, y - hb, z + h},
             {x + hb, y + hb, z + h},
             {x - hb, y + hb, z + h}}};
}

// The argument indexes the table directly and must lie in 0 to 5. The reference stays valid for
// the whole program because the table is a constant.
const std::array<int, 4>& SideCorners(int side) {
    return kSides[static_cast<std::size_t>(side)];
}

// Sides refer to the eight shared points, so the indices are the corner numbers themselves. All
// eight points stay even when only one side is selected; mask bits above the sixth have no effect.
FaceSetData CornerBody(const Corners& corners, int mask) {
    FaceSetData out;
    out.points.assign(corners.begin(), corners.end());
    for (int side = 0; side < 6; ++side) {
        if (!(mask & (1 << side)))
            continue;
        out.indices.insert(out.indices.end(), kSides[side].begin(), kSides[side].end());
        out.indices.push_back(-1);
    }
    // An empty selection must leave no stray points, so that callers can recognise an empty body
    // by its indices alone.
    if (out.indices.empty())
        out.points.clear();
    return out;
}

FaceSetData TexturedCornerBody(const Corners& c, int mask, const TextureFrame& frame,
                               const std::optional<std::array<float, 2>>& origin) {
    // Sets X (x, z), Y (y, z) and T (x, y), one coordinate per corner.
    std::array<std::array<std::array<float, 2>, 8>, 3> sets;
    for (int i = 0; i < 8; ++i) {
        sets[0][i] = SetCoordinate(c[i].x, c[i].z, frame);
        sets[1][i] = SetCoordinate(c[i].y, c[i].z, frame);
        sets[2][i] = SetCoordinate(c[i].x, c[i].y, frame);
    }
    // Each set is moved by the distance of its own corner 0 from the origin, read before the loop
    // overwrites it. If corner 0 has (2, 0) and the origin is (5, 7), the offset is (-3, -7), and
    // a corner at (3, 0) ends up at (6, 7).
    if (origin) {
        for (auto& set : sets) {
            const float du = set[0][0] - (*origin)[0], dv = set[0][1] - (*origin)[1];
            for (auto& uv : set)
                uv = {uv[0] - du, uv[1] - dv};
        }
    }
    FaceSetData out;
    for (int side = 0; side < 6; ++side) {
        if (!(mask & (1 << side)))
            continue;
        const auto& s = kSides[side];
        int set = 2;
        // Walls choose between X and Y by their horizontal run; top and bottom keep set T. The
        // wall of a 10 by 5 box that runs along y has ex = 0 and ey = 10, so it takes Y. A tie
        // goes to X.
        if (side < 4) {
            // Bottom edge s0-s1 and top edge s3-s2: set X unless the side runs further in y.
            const float ex = std::abs(c[s[0]].x - c[s[1]].x) + std::abs(c[s[3]].x - c[s[2]].x);
            const float ey = std::abs(c[s[0]].y - c[s[1]].y) + std::abs(c[s[3]].y - c[s[2]].y);
            set = ex >= ey ? 0 : 1;
        }
        // A corner is shared by three sides that may use different sets, so every side appends its
        // own copies. A full body has 24 points instead of 8.
        for (int corner : s) {
            out.indices.push_back(static_cast<int32_t>(out.points.size()));
            out.points.push_back(c[corner]);
            out.texCoords.insert(out.texCoords.end(), {sets[set][corner][0], sets[set][corner][1]});
        }
        out.indices.push_back(-1);
    }
    return out;
}

FaceSetData HollowCylinder(const HollowCylinderShape& s, const TextureFrame* texture) {
    FaceSetData out;
    const int n = s.n, m = s.m;
    // The drawn arc is centred on 90 degrees, the +y direction. With n = 12 and m = 2 the step is
    // 30, the start is 60, and the points lie at 60, 90 and 120 degrees.
    const double step = 360.0 / n, start = 90 - step * m / 2;
    // Height of a circular arch over x, zero at the middle; the sign of the radius gives the
    // direction. At x = 5, radius 10 gives about 1.34 and -10 gives about -1.34. Clamping at zero
    // keeps rounding at x = radius from taking the root of a negative number.
    auto bend = [](float radius, float x) {
        const float root = std::sqrt(std::max(0.0f, radius * radius - x * x));
        return radius > 0 ? radius - root : radius + root;
    };
    float u = 0;
    Vec3 previous{};
    for (int i = 0; i <= m; ++i) {
        const double t = start + i * step;
        const float c = Cos(t), sn = Sin(t);
        Vec3 ob{s.rx0 * c, s.ry0 * sn, 0}, ib{(s.rx0 - s.w) * c, (s.ry0 - s.w) * sn, 0};
        Vec3 ot{s.rx1 * c + s.dx1, s.ry1 * sn + s.dy1, s.h};
        Vec3 it{(s.rx1 - s.w) * c + s.dx1, (s.ry1 - s.w) * sn + s.dy1, s.h};
        // An arch narrower than the body could not reach its outer edge, so a bend radius smaller
        // than the x radius is ignored, just like 0.
        if (std::abs(s.cb) >= s.rx0 && s.cb != 0) {
            ob.z = bend(s.cb, ob.x);
            ib.z = bend(s.cb, ib.x);
        }
        // The top may be displaced by dx1, so the arch is measured from the top's own centre
        // rather than from x = 0.
        if (std::abs(s.ct) >= s.rx1 && s.ct != 0) {
            ot.z = s.h + bend(s.ct, ot.x - s.dx1);
            it.z = s.h + bend(s.ct, it.x - s.dx1);
        }
        // Every step adds exactly four points: outer bottom, inner bottom, outer top, inner top.
        // The quads below rely on these offsets 0 to 3, and the v values follow the same order.
        out.points.insert(out.points.end(), {ob, ib, ot, it});
        // u grows by the straight distance between successive outer bottom points, and all four
        // points of a step share it. Radius 5 with four segments adds about 7.07 per step and ends
        // near 28.28.
        if (texture) {
            if (i > 0)
                u += std::hypot(ob.x - previous.x, ob.y - previous.y);
            previous = ob;
            const float vs[4] = {0, s.w, s.h, s.h + s.w};
            for (float v : vs) {
                float a = u * texture->scale, b = v * texture->scale;
                switch (texture->quarterTurns) {
                case 1:
                    std::tie(a, b) = std::pair{-b, -a};
                    break;
                case 2:
                    std::tie(a, b) = std::pair{-a, -b};
                    break;
                case 3:
                    std::tie(a, b) = std::pair{b, a};
                    break;
                default:
                    break;
                }
                out.texCoords.insert(out.texCoords.end(), {a, b});
            }
        }
    }
    // A full circle closes on its first step; a textured one keeps its last step for the seam.
    const int total = 4 * n;
    // Without texture the last quad of a full circle must return to point 0: for n = 12 the index
    // 48 becomes 0. With m < n the modulo changes nothing. With texture the last step carries the
    // final u, which point 0 cannot.
    auto next = [&](int i) { return texture ? 4 * (i + 1) : (4 * (i + 1)) % total; };
    // Corner order sets the facing of a quad, so the inner wall and the bottom ring run opposite
    // to the outer wall and the top ring.
    auto quad = [&](int a, int b, int c, int d) { out.indices.insert(out.indices.end(), {a, b, c, d, -1}); };
    const bool rings = s.w > 0;
    for (int i = 0; i < m; ++i) {
        const int a = 4 * i, b = next(i);
        if (s.faces & 1)
            quad(a, b, b + 2, a + 2);
        if (s.faces & 2)
            quad(a + 1, a + 3, b + 3, b + 1);
        if (rings && (s.faces & 4))
            quad(a + 3, a + 2, b + 2, b + 3);
        if (rings && (s.faces & 8))
            quad(a, a + 1, b + 1, b);
    }
    // Only an open arc has ends to close: one quad at step 0 and one at step m, wound in opposite
    // directions.
    if (rings && (s.faces & 16) && m < n) {
        quad(0, 2, 3, 1);
        quad(4 * m, 4 * m + 1, 4 * m + 3, 4 * m + 2);
    }
    if (out.indices.empty()) {
        out.points.clear();
        out.texCoords.clear();
    }
    return out;
}

FaceSetData Torus(const TorusShape& s) {
    FaceSetData out;
    // The arc always ends at 180 degrees, where the centre line is at x = -R + shift. A shift of R
    // therefore puts that end at the origin, whatever m is.
    const double step = 360.0 / s.n, first = 180 - s.m * step;
    const bool full = s.m >= s.n;
    // A full ring reuses its first cross-section, while an open arc needs one more cross-section
    // than it has segments.
    const int rings = full ? s.n : s.m + 1;
    for (int i = 0; i < rings; ++i) {
        const double a = first + i * step;
        for (int l = 0; l < s.k; ++l) {
            const double b = s.start + l * 360.0 / s.k;
            const float radial = s.r * Cos(b) + s.R;
            out.points.push_back({radial * Cos(a) + s.shift, radial * Sin(a), s.r * Sin(b)});
        }
    }
    const int count = static_cast<int>(out.points.size());
    // The inner modulo closes the tube, the outer one closes the full ring. With n = 8 and k = 4,
    // ring 8 starts at 32, which wraps to 0; an open arc never reaches count.
    auto at = [&](int ring, int l) { return (ring * s.k + l % s.k) % count; };
    for (int i = 0; i < s.m; ++i)
        for (int l = 0; l < s.j; ++l)
            out.indices.insert(out.indices.end(),
                               {at(i, l), at(i + 1, l), at(i + 1, l + 1), at(i, l + 1), -1});
    // A cap spans all k points of the cross-section even if only j tube segments are drawn. The
    // two caps list them in opposite directions so that both face away from the body.
    if (!full && (s.caps & 2)) {
        for (int l = 0; l < s.k; ++l)
            out.indices.push_back(at(0, l));
        out.indices.push_back(-1);
    }
    if (!full && (s.caps & 1)) {
        for (int l = s.k - 1; l >= 0; --l)
            out.indices.push_back(at(s.m, l));
        out.indices.push_back(-1);
    }
    return out;
}

// Repeats the first angle used by Torus and must change with it. With R = 10, shift = 10, n = 8
// and m = 2 the angle is 90 and the result is (10, 10, 0).
Vec3 TorusArcStart(const TorusShape& s) {
    const double first = 180 - s.m * 360.0 / s.n;
    return {s.R * Cos(first) + s.shift, s.R * Sin(first), 0};
}

FaceSetData TexturedCylinder(float h, float r1, float r2, int n, int caps) {
    FaceSetData out;
    auto add = [&](Vec3 p, float u, float v) {
        out.points.push_back(p);
        out.texCoords.insert(out.texCoords.end(), {u, v});
    };
    // Step n repeats the place of step 0 but carries u = 1; without it the last quad would run the
    // picture backwards from near 1 to 0. Base points get even indices, top points odd ones.
    for (int i = 0; i <= n; ++i) {
        const double a = 360.0 * i / n;
        const float u = static_cast<float>(i) / static_cast<float>(n);
        add({r1 * Cos(a), r1 * Sin(a), 0}, u, 0);
        add({r2 * Cos(a), r2 * Sin(a), h}, u, 1);
    }
    for (int i = 0; i < n; ++i)
        out.indices.insert(out.indices.end(), {2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1, -1});
    // Caps need points of their own because their texture coordinates lie on a circle around (0.5,
    // 0.5). The base lists its circle backwards so that it faces down. A radius of 0 gets no cap,
    // which leaves the tip of a cone open to no polygon.
    auto cap = [&](float radius, float z, bool reverse) {
        const auto first = static_cast<int32_t>(out.points.size());
        for (int i = 0; i < n; ++i) {
            const double a = 360.0 * (reverse ? n - i : i) / n;
            add({radius * Cos(a), radius * Sin(a), z}, 0.5f + 0.5f * Cos(a), 0.5f + 0.5f * Sin(a));
        }
        for (int i = 0; i < n; ++i)
            out.indices.push_back(first + i);
        out.indices.push_back(-1);
    };
    if ((caps & 1) && r1 > 0)
        cap(r1, 0, true);
    if ((caps & 2) && r2 > 0)
        cap(r2, h, false);
    return out;
}

FaceSetData PartialSphere(float radius, int n, int along, int around) {
    FaceSetData out;
    // Clamping needs n to be at least 0. More segments than the sphere has mean the whole sphere;
    // zero or fewer in either direction give an empty set.
    along = std::clamp(along, 0, n);
    around = std::clamp(around, 0, n);
    if (along == 0 || around == 0)
        return out;
    // Rings of latitude 0..along from the top, meridians 0..around.
    for (int j = 0; j <= along; ++j) {
        const double phi = 180.0 * j / n;
        for (int i = 0; i <= around; ++i) {
            const double theta = 360.0 * i / n;
            out.points.push_back(
                {radius * Sin(phi) * Cos(theta), radius * Sin(phi) * Sin(theta), radius * Cos(phi)});
            // As the whole sphere wraps its picture: u around, v from the top down.
            out.texCoords.insert(out.texCoords.end(), {static_cast<float>(i) / static_cast<float>(n),
                                                       1 - static_cast<float>(j) / static_cast<float>(n)});
        }
    }
    // Every ring holds one point more than its segments, the poles included, so indices stay
    // regular. With n = 8, along = 4 and around = 2 there are 5 rings of 3 points and 8 quads.
    const int row = around + 1;
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < around; ++i)
            out.indices.insert(out.indices.end(),
                               {j * row + i, (j + 1) * row + i, (j + 1) * row + i + 1, j * row + i + 1, -1});
    return out;
}

Vec3 RotateZyx(Vec3 p, float rx, float ry, float rz) {
    auto turn = [](float& a, float& b, float degrees) {
        const float c = Cos(degrees), s = Sin(degrees);
        // Both results are computed before either is stored, because a and b refer to the
        // coordinates being turned.
        const float na = a * c - b * s, nb = a * s + b * c;
        a = na, b = nb;
    };
    if (rx != 0)
        turn(p.y, p.z, rx);
    if (ry != 0)
        turn(p.z, p.x, ry);
    if (rz != 0)
        turn(p.x, p.y, rz);
    return p;
}

// Non-finite input in a contour of three or more points yields no triangles at all; shorter
// contours are skipped. With a 4 by 4 hole in a 10 by 10 square the heights are 0, 3, 7 and 10.
// The middle slab meets edges at x = 0, 3, 7 and 10 and fills 0 to 3 and 7 to 10.
std::vector<std::array<float, 2>>
TriangulateContours(const std::vector<std::vector<std::array<float, 2>>>& contours) {
    // Horizontal slabs between the distinct corner heights: inside a slab no edge crosses
    // another (outlines do not cross themselves), so the edges met, sorted by x and taken in
    // pairs, bound the filled trapezoids.
    struct Edge {
        float x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    std::vector<float> ys;
    for (const auto& contour : contours) {
        const std::size_t size = contour.size();
        if (size < 3)
            continue;
        for (std::size_t i = 0; i < size; ++i) {
            auto a = contour[i], b = contour[(i + 1) % size];
            if (!std::isfinite(a[0]) || !std::isfinite(a[1]) || !std::isfinite(b[0]) || !std::isfinite(b[1]))
                return {};
            // The height is recorded before horizontal edges are dropped. Such edges bound no
            // trapezoid sideways and would divide by zero in the interpolation below.
            ys.push_back(a[1]);
            if (a[1] == b[1])
                continue;
            if (a[1] > b[1])
                std::swap(a, b);
            edges.push_back({a[0], a[1], b[0], b[1]});
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<std::array<float, 2>> out;
    struct Cut {
        float mid, bottom, top;
    };
    std::vector<Cut> cuts;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const float y0 = ys[k], y1 = ys[k + 1], ym = (y0 + y1) / 2;
        cuts.clear();
        for (const Edge& e : edges) {
            if (e.y0 > ym || e.y1 < ym)
                continue;
            // Edges are ordered by x at half height, since two edges that meet at a corner have
            // equal x on the slab's border and could not be told apart there.
            auto x = [&](float y) { return e.x0 + (e.x1 - e.x0) * (y - e.y0) / (e.y1 - e.y0); };
            cuts.push_back({x(ym), x(y0), x(y1)});
        }
        std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.mid < b.mid; });
        for (std::size_t c = 0; c + 1 < cuts.size(); c += 2) {
            const Cut &l = cuts[c], &r = cuts[c + 1];
            out.insert(out.end(), {{l.bottom, y0}, {r.bottom, y0}, {r.top, y1}});
            out.insert(out.end(), {{l.bottom, y0}, {r.top, y1}, {l.top, y1}});
        }
    }
    return out;
}

} // namespace formwerk::language
