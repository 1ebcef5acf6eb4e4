/*
 * Turns a grid of heights into triangle meshes, one batch per ground texture plus one for
 * untextured ground and one for side panels, and puts them into a scene group. Setup checks and
 * takes over the input and marks the node dirty; Batches builds on the first request after that,
 * and Place goes through Batches and swaps the group's children. Within a build, every triangle is
 * classified before any is drawn, because a point's normal depends on the triangles around it.
 * Level cells are then merged into rectangles, and the remaining cells are drawn one triangle at a
 * time. Walls can pull points at the edge of the known ground onto their line and limit their
 * height.
 */
#include "raumblick/scene/elevation_grid.h"

#include "platform/base/message_service.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/terrain_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace raumblick {

namespace {

using platform::scene::Mesh;
using platform::scene::Vec3;

constexpr char kErrorCaption[] = "SceneLib Error Message";
constexpr char kErrorIntro[] = "Error in ElevationBM:\n";
constexpr char kBadInput[] = "Invalid input parameter(s)";

// Batches after the five textured ones.
constexpr int kPlainBatch = kTerrainTextures;
// Has to stay the last index: Build sizes the list as kPanelBatch + 1 and treats the index after
// kPlainBatch as the panels.
constexpr int kPanelBatch = kTerrainTextures + 1;
constexpr std::array<float, 3> kBallastTint{0.72f, 0.51f, 0.3f};
constexpr float kPanelGrey = 0.5f;

Vec3 Sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A zero vector, such as the cross product of a triangle with two equal corners, gives the
// fallback instead of a division by zero.
Vec3 Normalised(Vec3 v, Vec3 fallback = {0, 1, 0}) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : fallback;
}

// A barrier point carries no ground height; the mark of a terrain line without one (exactly
// the limit) is none either, so it is never drawn 77 m down.
bool Barrier(float h) {
    return h <= kBarrierCodeLimit;
}

bool Known(float h) {
    return h != kUnknownHeight && !Barrier(h);
}

// The mesh builder for one grid: everything the triangles need, looked up by point.
class MeshBuilder {
public:
    // Keeps references to the input and the batches, so both must outlive the builder, and expects
    // a batch with a mesh at each index up to kPanelBatch.
    MeshBuilder(const ElevationGridInput& in, std::vector<ElevationGridNode::Batch>& batches)
        : m_in(in), m_look(in.look), m_c(in.columns), m_r(in.rows), m_batches(batches) {
        m_k = m_look.textureScale * (m_look.textureSet == 2 ? 2.0f : 1.0f);
        // Kept as a cosine so that two unit normals can be compared by their dot product. With a
        // crease angle of 60 degrees it is 0.5: a neighbour turned by 45 degrees (0.71) is
        // smoothed in, one turned by 75 degrees (0.26) is not.
        m_cosCrease = static_cast<float>(std::cos(in.creaseAngle * std::numbers::pi / 180));
        // A tag of 0 or more is the index of a grid point pinned to the start of that wall: with
        // 101 columns, 205 is column 3 of row 2. If two walls name the same point, emplace keeps
        // the first.
        for (std::size_t i = 0; i < m_look.walls.size(); ++i)
            if (m_look.walls[i].tag >= 0)
                m_pins.emplace(m_look.walls[i].tag, static_cast<int>(i));
    }

    // The order matters. resize leaves every class at 0, which means complete, so drawing before
    // Classify has covered the whole grid would take unknown ground for known and read empty
    // normals.
    void Run() {
        const int cells = (m_c - 1) * (m_r - 1);
        m_faceNormals.resize(2 * static_cast<std::size_t>(cells));
        m_faceClass.resize(2 * static_cast<std::size_t>(cells));
        m_faceCorners.resize(6 * static_cast<std::size_t>(cells));
        for (int r = 0; r + 1 < m_r; ++r)
            for (int c = 0; c + 1 < m_c; ++c)
                for (int t = 0; t < 2; ++t)
                    Classify(c, r, t);
        const std::vector<uint8_t> joined = JoinFlatCells();
        for (int r = 0; r + 1 < m_r; ++r)
            for (int c = 0; c + 1 < m_c; ++c)
                if (!joined[CellIndex(c, r)])
                    for (int t = 0; t < 2; ++t)
                        Emit(c, r, t);
        if (m_look.sidePanels)
            BorderPanels();
    }

private:
    struct Corner {
        int c, r;
    };

    // The flags may be missing altogether, as Setup accepts an empty list; each cell then counts
    // as 0, with the default diagonal and no ballast.
    int CellFlags(int c, int r) const {
        const std::size_t i = static_cast<std::size_t>(r) * (m_c - 1) + c;
        return i < m_look.cellFlags.size() ? m_look.cellFlags[i] : 0;
    }
    float H(int c, int r) const { return m_in.heights[static_cast<std::size_t>(r) * m_c + c]; }
    Vec3 At(Corner p) const {
        return {static_cast<float>(p.c) * m_in.xSpacing, H(p.c, p.r),
                static_cast<float>(p.r) * m_in.zSpacing};
    }
    // Two triangles per cell, row by row: with 11 columns, that is 10 cells a row, triangle 1 of
    // cell (3, 2) is 2 * (2 * 10 + 3) + 1 = 47.
    std::size_t FaceIndex(int c, int r, int t) const {
        return 2 * (static_cast<std::size_t>(r) * (m_c - 1) + c) + t;
    }

    // The two triangles of a cell, wound so that their normals point up. Bit 0 of the cell
    // flags splits it from the lower left to the upper right corner.
    void Corners(int c, int r, int t, Corner out[3]) const {
        // Whichever diagonal is used, each triangle has one edge along a row and one along a
        // column; ChooseTexture relies on that to find both slopes.
        const Corner ul{c, r}, ur{c + 1, r}, ll{c, r + 1}, lr{c + 1, r + 1};
        if (CellFlags(c, r) & 1) {
            const Corner tri[2][3] = {{ul, ll, ur}, {ur, ll, lr}};
            std::copy(tri[t], tri[t] + 3, out);
        } else {
            const Corner tri[2][3] = {{ul, lr, ur}, {ul, ll, lr}};
            std::copy(tri[t], tri[t] + 3, out);
        }
    }

    // 0..3 corners unknown; 4 when one is a barrier (never drawn).
    void Classify(int c, int r, int t) {
        Corner p[3];
        Corners(c, r, t, p);
        int unknown = 0;
        for (const Corner& q : p) {
            const float h = H(q.c, q.r);
            if (Barrier(h)) {
                // Overrides the count so far: a triangle with two unknown corners and a barrier
                // must not become a side panel, which Emit makes of classes 1 and 2.
                unknown = 4;
                break;
            }
            if (h == kUnknownHeight)
                ++unknown;
        }
        const std::size_t f = FaceIndex(c, r, t);
        for (int i = 0; i < 3; ++i)
            m_faceCorners[3 * f + i] = p[i].r * m_c + p[i].c;
        m_faceClass[f] = static_cast<uint8_t>(unknown);
        // Triangles of the other classes keep an empty normal, so VertexNormal has to skip them.
        if (unknown == 0)
            m_faceNormals[f] = Normalised(Cross(Sub(At(p[1]), At(p[0])), Sub(At(p[2]), At(p[0]))));
    }

    // The normal at a grid point for one of its triangles: the mean of the neighbouring
    // triangles that do not turn away from it by the crease angle or more.
    Vec3 VertexNormal(Corner p, std::size_t face) const {
        const Vec3 own = m_faceNormals[face];
        const int32_t point = p.r * m_c + p.c;
        Vec3 sum{};
        // The up to four cells that share the point; at the grid's border some of them do not
        // exist.
        for (int r = p.r - 1; r <= p.r; ++r) {
            for (int c = p.c - 1; c <= p.c; ++c) {
                if (c < 0 || r < 0 || c + 1 >= m_c || r + 1 >= m_r)
                    continue;
                for (int t = 0; t < 2; ++t) {
                    const std::size_t f = FaceIndex(c, r, t);
                    if (m_faceClass[f] != 0)
                        continue;
                    const int32_t* q = &m_faceCorners[3 * f];
                    const bool touches = q[0] == point || q[1] == point || q[2] == point;
                    // The triangle itself is taken in without the angle test, because the
                    // comparison is strict: at a crease angle of 0 the cosine is 1 and not even
                    // its own normal would pass.
                    if (touches && (f == face || Dot(own, m_faceNormals[f]) > m_cosCrease)) {
                        const Vec3 n = m_faceNormals[f];
                        sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
                    }
                }
            }
        }
        return Normalised(sum, own);
    }

    // Whether a point lies at the edge of the known ground; `barrier` tells whether the
    // neighbour that showed it is a barrier point.
    bool AtEdge(Corner p, bool& barrier) const {
        // Diagonal neighbours do not count. The first unknown or barrier neighbour in the order
        // left, right, up, down decides what `barrier` reports.
        const Corner around[4] = {{p.c - 1, p.r}, {p.c + 1, p.r}, {p.c, p.r - 1}, {p.c, p.r + 1}};
        for (const Corner& q : around) {
            // The grid's own border is no edge in this sense; BorderPanels closes it.
            if (q.c < 0 || q.r < 0 || q.c >= m_c || q.r >= m_r)
                continue;
            const float h = H(q.c, q.r);
            if (!Known(h)) {
                barrier = Barrier(h);
                return true;
            }
        }
        return false;
    }

    struct WallHit {
        Vec3 position; // height: the wall's limit there (FLT_MAX: none)
        int wall = -1;
    };

    // The nearest wall closer than two column spacings, with the point moved onto it.
    WallHit FindWall(float x, float z, bool skipFree) const {
        WallHit hit;
        // Shrinks to the distance of each better wall. Since an equal distance is rejected, the
        // earlier of two equally near walls wins.
        float best = 2 * m_in.xSpacing;
        for (std::size_t i = 0; i < m_look.walls.size(); ++i) {
            const TerrainWall& w = m_look.walls[i];
            if (skipFree && w.tag == -2)
                continue;
            const float vx = w.x2 - w.x1, vz = w.z2 - w.z1;
            const float length2 = vx * vx + vz * vz;
            // Position of the foot point along the wall, 0 at its start and 1 at its end. For a
            // wall from (0, 0) to (10, 0) and the point (4, 0.5), t is 40 / 100 = 0.4 and the
            // distance 0.5.
            const float t = length2 > 0 ? ((x - w.x1) * vx + (z - w.z1) * vz) / length2 : 0.0f;
            float px, pz, along;
            bool onWall = length2 > 0 && t >= 0 && t <= 1;
            if (onWall) {
                px = w.x1 + t * vx, pz = w.z1 + t * vz, along = t;
            } else {
                // Beyond either end, or for a wall without length, the nearer end stands in for
                // the foot point.
                const bool first = std::hypot(x - w.x1, z - w.z1) <= std::hypot(x - w.x2, z - w.z2);
                px = first ? w.x1 : w.x2, pz = first ? w.z1 : w.z2, along = first ? 0.0f : 1.0f;
            }
            const float d = std::hypot(x - px, z - pz);
            if (d >= best)
                continue;
            best = d;
            if (onWall) {
                // A foot point close to an end moves onto that end, so corners between walls stay
                // sharp. The distance was measured before this move, so it does not change which
                // wall is nearest.
                const float radius = w.tag == -2 ? 2 * m_in.xSpacing : 0.5f * m_in.xSpacing;
                if (std::hypot(px - w.x1, pz - w.z1) < radius)
                    px = w.x1, pz = w.z1, along = 0;
                else if (std::hypot(px - w.x2, pz - w.z2) < radius)
                    px = w.x2, pz = w.z2, along = 1;
            }
            // Interpolated when both ends have a height: from 2 to 6 at along = 0.4 it is 3.6.
            // Otherwise FLT_MAX remains, and the callers' std::min leaves the ground as it is.
            float limit = FLT_MAX;
            if (w.heightStart < FLT_MAX && w.heightEnd < FLT_MAX)
                limit = w.heightStart + along * (w.heightEnd - w.heightStart);
            hit.position = {px, limit, pz};
            hit.wall = static_cast<int>(i);
        }
        return hit;
    }

    // Where a point of a complete triangle is drawn: in place, or at the edge of the known
    // ground on the nearest wall.
    void TerrainPoint(Corner p, std::size_t face, Vec3& position, Vec3& normal) const {
        position = At(p);
        normal = VertexNormal(p, face);
        if (m_look.walls.empty())
            return;
        // Pinned points come before the edge test, so they move even in the middle of known
        // ground. They keep their height.
        const auto pin = m_pins.find(p.r * m_c + p.c);
        if (pin != m_pins.end()) {
            const TerrainWall& w = m_look.walls[pin->second];
            position = {w.x1, position.y, w.z1};
            // Replacing the y part by 5 turns the normal almost upright but keeps a trace of its
            // tilt: (0.6, 0.8, 0) becomes about (0.12, 0.99, 0).
            normal = Normalised({normal.x, 5, normal.z});
            return;
        }
        bool barrier = false;
        if (!AtEdge(p, barrier))
            return;
        // When a barrier point made this the edge, walls tagged -2 are passed over.
        const WallHit hit = FindWall(position.x, position.z, barrier);
        if (hit.wall < 0)
            return; // the ground ends here; a side panel may go on below it
        // The wall's limit can lower the ground but never raise it.
        position = {hit.position.x, std::min(position.y, hit.position.y), hit.position.z};
        normal = {0, 1, 0};
    }

    // Known corners stay at ground level and unknown ones drop to the panel bottom, which is what
    // makes the triangle a side panel. normal and wallNormal are written only if a wall is near,
    // so the caller must clear wallNormal first.
    void PanelPoint(Corner p, Vec3& position, Vec3& normal, bool& wallNormal) const {
        position = At(p);
        const bool known = Known(position.y);
        if (!known)
            position.y = m_look.panelBottom;
        const WallHit hit = FindWall(position.x, position.z, false);
        if (hit.wall < 0)
            return;
        const TerrainWall& w = m_look.walls[hit.wall];
        position = {hit.position.x, known ? std::min(position.y, hit.position.y) : m_look.panelBottom,
                    hit.position.z};
        normal = {-w.sine, 0, w.cosine};
        wallNormal = true;
    }

    // The texture of a complete triangle and how its points are projected on it.
    void ChooseTexture(const Corner p[3], int c, int r, int& texture, int& projection) const {
        // Height differences along the row edge and the column edge; the diagonal is ignored. They
        // are not divided by the spacing, so slopeUnit is a height per grid step.
        float dx = 0, dz = 0;
        for (int i = 0; i < 3; ++i) {
            const Corner a = p[i], b = p[(i + 1) % 3];
            const float d = std::fabs(H(a.c, a.r) - H(b.c, b.r));
            if (a.r == b.r)
                dx = d;
            else if (a.c == b.c)
                dz = d;
        }
        // With a slopeUnit of 2, a step of 0.3 is flat, 0.5 gentle, 1.5 medium and 2 steep.
        // Exactly 1 is still gentle, as only the steep test includes its limit. Ballast shows on
        // flat triangles alone.
        const float s = std::max(dx, dz), unit = m_look.slopeUnit;
        if (s >= unit) {
            texture = m_look.steepAsMedium ? kMediumSlope : kSteepGround;
            // A slope rising mainly along x faces x, so its texture is laid on the z-y plane; laid
            // from above it would be stretched. steepAsMedium changes the texture but not this
            // choice.
            projection = dx >= dz ? 2 : 1;
        } else if (s > 0.5f * unit) {
            texture = kMediumSlope, projection = 3;
        } else if (s > 0.2f * unit) {
            texture = kGentleSlope, projection = 3;
        } else if (CellFlags(c, r) & 2) {
            texture = kBallastGround, projection = 4;
        } else {
            texture = kFlatGround, projection = 3;
        }
    }

    // Coordinates come from the position and not from the cell, so the texture runs on across
    // neighbouring triangles and merged rectangles that share a projection.
    void TexCoord(Mesh& mesh, Vec3 p, int projection) const {
        const float k = m_k, across = m_in.zSpacing > 0 ? m_in.xSpacing / m_in.zSpacing : 1;
        float s = 0, t = 0;
        switch (projection) {
        case 1:
            s = p.x * 2 * k, t = p.y * 2 * k;
            break;
        case 2:
            s = p.z * 2 * k, t = p.y * 2 * k;
            break;
        default:
            // z is scaled so that a cell covers as much texture in both directions: with spacings
            // of 2 and 4 and k = 0.1, both span 0.2. Ballast repeats ten times as often.
            s = p.x * k, t = p.z * across * k;
            if (projection == 4)
                s *= 10, t *= 10;
            break;
        }
        mesh.texCoords.insert(mesh.texCoords.end(), {s, t});
    }

    Mesh& BatchMesh(int index) { return *m_batches[index].mesh; }

    std::size_t CellIndex(int c, int r) const { return static_cast<std::size_t>(r) * (m_c - 1) + c; }

    // A cell whose two triangles are complete, with every corner in place at one height, one
    // normal at all six corners and one texture laid flat on it: next to others like it, it is
    // drawn the same as part of a larger rectangle.
    struct FlatCell {
        bool flat = false;
        float height = 0;
        Vec3 normal;
        int texture = 0, projection = 0;
        // Compared exactly, because the rectangle takes its height and normal from one cell; a
        // tolerance would leave small steps at its border.
        bool Joins(const FlatCell& o) const {
            return flat && o.flat && height == o.height && normal.x == o.normal.x && normal.y == o.normal.y &&
                   normal.z == o.normal.z && texture == o.texture && projection == o.projection;
        }
    };

    FlatCell Flatness(int c, int r) const {
        FlatCell out;
        const float h = H(c, r);
        // Four unknown corners are equal too and get past this test; the class check below rejects
        // them.
        if (H(c + 1, r) != h || H(c, r + 1) != h || H(c + 1, r + 1) != h)
            return out;
        for (int t = 0; t < 2; ++t) {
            const std::size_t face = FaceIndex(c, r, t);
            if (m_faceClass[face] != 0)
                return out;
            Corner p[3];
            Corners(c, r, t, p);
            int texture = 0, projection = 0;
            ChooseTexture(p, c, r, texture, projection);
            // Upright projections are not laid flat, and the second triangle must agree with the
            // first.
            if (projection < 3 || (t == 1 && (texture != out.texture || projection != out.projection)))
                return out;
            out.texture = texture, out.projection = projection;
            for (int i = 0; i < 3; ++i) {
                Vec3 position, normal;
                // Asks the same function that Emit uses, so a cell touched by a wall, a pin or a
                // sloping neighbour's normal is found out here and drawn on its own.
                TerrainPoint(p[i], face, position, normal);
                const Vec3 at = At(p[i]);
                if (position.x != at.x || position.y != at.y || position.z != at.z)
                    return out;
                if (t == 0 && i == 0)
                    out.normal = normal;
                else if (normal.x != out.normal.x || normal.y != out.normal.y || normal.z != out.normal.z)
                    return out;
            }
        }
        out.flat = true;
        out.height = h;
        return out;
    }

    // Joins neighbouring flat cells into rectangles of two triangles (a flat layout's ground would
    // otherwise be a million triangles too small to see) and returns the cells it drew.
    std::vector<uint8_t> JoinFlatCells() {
        const int columns = m_c - 1, rows = m_r - 1;
        std::vector<FlatCell> cells(static_cast<std::size_t>(columns) * rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                cells[CellIndex(c, r)] = Flatness(c, r);
        std::vector<uint8_t> joined(cells.size(), 0);
        constexpr int kMaxSide = 256; // keeps texture coordinates and fog close to the cells'
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const FlatCell& first = cells[CellIndex(c, r)];
                if (!first.flat || joined[CellIndex(c, r)])
                    continue;
                // Grows to the right first, then down by whole rows of that width. A flat area of
                // 3 by 2 cells becomes one rectangle, 2 triangles instead of 12; a strip of 300
                // cells is cut into 256 and 44.
                int w = 1;
                while (c + w < columns && w < kMaxSide && !joined[CellIndex(c + w, r)] &&
                       first.Joins(cells[CellIndex(c + w, r)]))
                    ++w;
                int h = 1;
                for (; r + h < rows && h < kMaxSide; ++h) {
                    bool row = true;
                    for (int x = c; x < c + w && row; ++x)
                        row = !joined[CellIndex(x, r + h)] && first.Joins(cells[CellIndex(x, r + h)]);
                    if (!row)
                        break;
                }
                // Marked at once, so that later rectangles do not overlap this one and Run does
                // not draw the cells again.
                for (int y = r; y < r + h; ++y)
                    for (int x = c; x < c + w; ++x)
                        joined[CellIndex(x, y)] = 1;
                EmitRectangle(first, c, r, c + w, r + h);
            }
        }
        return joined;
    }

    void EmitRectangle(const FlatCell& cell, int c0, int r0, int c1, int r1) {
        // Without a texture the triangles go to the plain batch and get no coordinates. A mesh
        // thus has coordinates for all its points or for none; Emit keeps the same rule.
        const bool textured = m_in.textures[cell.texture] != 0;
        Mesh& mesh = BatchMesh(textured ? cell.texture : kPlainBatch);
        // c1 and r1 are the points after the last cell. The plain grid positions are right here
        // because Flatness has shown that no corner is moved.
        const Vec3 ul = At({c0, r0}), ur = At({c1, r0}), ll = At({c0, r1}), lr = At({c1, r1});
        for (const Vec3& position : {ul, lr, ur, ul, ll, lr}) {
            mesh.positions.push_back(position);
            mesh.normals.push_back(cell.normal);
            if (textured)
                TexCoord(mesh, position, cell.projection);
        }
    }

    void Emit(int c, int r, int t) {
        const std::size_t face = FaceIndex(c, r, t);
        const int kind = m_faceClass[face];
        Corner p[3];
        Corners(c, r, t, p);
        if (kind == 0) {
            int texture = 0, projection = 3;
            ChooseTexture(p, c, r, texture, projection);
            const bool textured = m_in.textures[texture] != 0;
            Mesh& mesh = BatchMesh(textured ? texture : kPlainBatch);
            for (const Corner& q : p) {
                Vec3 position, normal;
                TerrainPoint(q, face, position, normal);
                mesh.positions.push_back(position);
                mesh.normals.push_back(normal);
                if (textured)
                    TexCoord(mesh, position, projection);
            }
            return;
        }
        // Classes 1 and 2 have both known and unknown corners and can form a panel; 3 has no known
        // corner and 4 touches a barrier.
        if (kind > 2 || !m_look.sidePanels)
            return;
        Vec3 position[3], normal[3];
        bool wallNormal[3] = {};
        for (int i = 0; i < 3; ++i)
            PanelPoint(p[i], position[i], normal[i], wallNormal[i]);
        // Walls can pull corners onto one spot, and the triangle then has no normal of its own;
        // {0, 0, 1} stands in.
        const Vec3 faceNormal =
            Normalised(Cross(Sub(position[1], position[0]), Sub(position[2], position[0])), {0, 0, 1});
        Mesh& mesh = BatchMesh(kPanelBatch);
        for (int i = 0; i < 3; ++i) {
            mesh.positions.push_back(position[i]);
            mesh.normals.push_back(wallNormal[i] ? normal[i] : faceNormal);
        }
    }

    // The grid's own border closes the ground like an unknown neighbour does: a panel from each
    // border step between two known points down to the panel bottom.
    void BorderPanels() {
        Mesh& mesh = BatchMesh(kPanelBatch);
        // Two triangles from the border step down to the bottom. The tops are the plain grid
        // positions, not moved onto walls.
        auto step = [&](Corner a, Corner b, Vec3 outward) {
            const Vec3 top0 = At(a), top1 = At(b);
            if (!Known(top0.y) || !Known(top1.y))
                return;
            const Vec3 bottom0{top0.x, m_look.panelBottom, top0.z},
                bottom1{top1.x, m_look.panelBottom, top1.z};
            mesh.positions.insert(mesh.positions.end(), {top0, bottom0, bottom1, top0, bottom1, top1});
            mesh.normals.insert(mesh.normals.end(), 6, outward);
        };
        // Opposite sides are walked in the same direction, so their windings differ as seen from
        // outside; the panel batch is two-sided and the normals are given explicitly.
        for (int c = 0; c + 1 < m_c; ++c) {
            step({c, 0}, {c + 1, 0}, {0, 0, -1});
            step({c, m_r - 1}, {c + 1, m_r - 1}, {0, 0, 1});
        }
        for (int r = 0; r + 1 < m_r; ++r) {
            step({0, r}, {0, r + 1}, {-1, 0, 0});
            step({m_c - 1, r}, {m_c - 1, r + 1}, {1, 0, 0});
        }
    }

    const ElevationGridInput& m_in;
    const TerrainLook& m_look;
    const int m_c, m_r;
    std::vector<ElevationGridNode::Batch>& m_batches;
    float m_k = 0, m_cosCrease = 0.5f;
    std::vector<Vec3> m_faceNormals;
    std::vector<uint8_t> m_faceClass;
    std::vector<int32_t> m_faceCorners; // three point indices per triangle
    // Grid point index to index in the list of walls.
    std::unordered_map<int, int> m_pins;
};

} // namespace

bool ElevationGridNode::Setup(ElevationGridInput input) {
    // Cleared before the check, so rejected input leaves an empty node and not the previous
    // ground. The parameter is the caller's copy or a moved value, so resetting m_input does not
    // touch it.
    m_input = ElevationGridInput{};
    m_batches.clear();
    m_dirty = true;
    m_placedClean = false;
    // Widened before multiplying: 50000 by 50000 points are 2.5 billion, more than a 32-bit int
    // holds.
    const long long points = static_cast<long long>(input.columns) * input.rows;
    const long long cells = static_cast<long long>(input.columns - 1) * (input.rows - 1);
    // H reads the heights without a bounds check, so their number must match exactly. Infinity is
    // greater than 0, which is why the spacings need isfinite as well.
    const bool valid =
        input.columns >= 2 && input.rows >= 2 && points > 3 && input.xSpacing > 0 && input.zSpacing > 0 &&
        std::isfinite(input.xSpacing) && std::isfinite(input.zSpacing) &&
        static_cast<long long>(input.heights.size()) == points &&
        (input.look.cellFlags.empty() || static_cast<long long>(input.look.cellFlags.size()) == cells);
    if (!valid) {
        platform::ShowMessage(std::string(kErrorIntro) + kBadInput, platform::MB_OK | platform::MB_ICONSTOP,
                              kErrorCaption);
        return false;
    }
    m_input = std::move(input);
    return true;
}

void ElevationGridNode::Build() {
    // Every batch exists while the builder runs, since it addresses them by number. Empty ones are
    // removed afterwards, and from then on a batch's position no longer tells its kind.
    m_batches.assign(kPanelBatch + 1, Batch{});
    const TerrainLook& look = m_input.look;
    for (int i = 0; i <= kPanelBatch; ++i) {
        Batch& b = m_batches[i];
        // A new mesh for each build, so a holder of an earlier pointer keeps the old triangles
        // unchanged.
        b.mesh = std::make_shared<platform::scene::Mesh>();
        if (i < kTerrainTextures) {
            b.texture = m_input.textures[i];
            if (i == kBallastGround && look.textureSet == 1)
                b.colour = {kBallastTint[0], kBallastTint[1], kBallastTint[2], look.alpha};
            else
                b.colour = {1, 1, 1, look.alpha};
        } else if (i == kPlainBatch) {
            b.colour = {look.colour[0], look.colour[1], look.colour[2], look.alpha};
        } else {
            b.colour = {kPanelGrey, kPanelGrey, kPanelGrey, look.alpha};
            b.twoSided = true;
        }
    }
    if (!Empty())
        MeshBuilder(m_input, m_batches).Run();
    std::erase_if(m_batches, [](const Batch& b) { return b.mesh->positions.empty(); });
    m_dirty = false;
}

// The reference is good until the next Setup or rebuild, which replaces the contents.
const std::vector<ElevationGridNode::Batch>& ElevationGridNode::Batches() {
    if (m_dirty)
        Build();
    return m_batches;
}

// Counts what has been built and does not build itself: after Setup it is 0 until Batches or Place
// has run. Points are not shared, so three positions make one triangle.
std::size_t ElevationGridNode::Triangles() const {
    std::size_t n = 0;
    for (const Batch& b : m_batches)
        n += b.mesh->positions.size() / 3;
    return n;
}

platform::scene::NodeHandle ElevationGridNode::Place(platform::scene::Scene& scene,
                                                     platform::scene::NodeHandle group) {
    const platform::scene::Node* existing = group != 0 ? scene.Find(group) : nullptr;
    // Nothing has changed since the last placement and the group still exists, so its nodes stay
    // as they are.
    if (existing && existing->kind == platform::scene::NodeKind::Group && m_placedClean && !m_dirty)
        return group;
    const std::vector<Batch>& batches = Batches();
    if (existing && existing->kind == platform::scene::NodeKind::Group) {
        // A copy, because deleting a child can change the list being walked.
        const std::vector<platform::scene::NodeHandle> old = existing->children;
        for (platform::scene::NodeHandle child : old)
            scene.DelNode(child);
        scene.Group(group);
    } else {
        group = scene.Group(0);
    }
    for (const Batch& b : batches) {
        // The colour comes before its mesh, as it applies to the nodes that follow it.
        scene.ColorAlphaRGB(0, b.colour[0], b.colour[1], b.colour[2], b.colour[3]);
        scene.MeshNode(0, b.mesh, b.texture, b.twoSided ? platform::scene::kFlagTwoSided : 0);
    }
    // Closes the group opened by either branch; otherwise nodes added later would end up inside
    // it.
    scene.GroupEnd();
    m_placedClean = true;
    return group;
}

} // namespace raumblick
