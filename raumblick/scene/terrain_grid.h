#pragma once
// The landscape under the plan: a regular height grid into which the lines of tracks, roads and
// walls are burnt with their heights; the cells no line reached are then filled by weighted
// interpolation along rays, smoothed, roughened and split into two triangles each. The grid
// answers how high the ground is at any plan point.

#include <cstdint>
#include <string>
#include <vector>

namespace raumblick {

struct Tr3Header;

// A height nobody knows; tests and callers compare with it exactly.
inline constexpr float kUnknownHeight = -800.0f;
// Heights below this carry a barrier height h encoded as h - 10000.
inline constexpr float kBarrierCodeLimit = -7777.0f;
inline constexpr float kBarrierCodeOffset = 10000.0f;
// The start height when the view is embedded in another window (no interpolation then).
inline constexpr float kEmbeddedStartHeight = -1.0f;
// The most grid points a plan may need; a larger plan is refused rather than exhausting memory.
inline constexpr long long kMaxGridPoints = 4'000'000;

// Kinds of grid point.
inline constexpr uint8_t kCellFree = 0;    // gets an interpolated height
inline constexpr uint8_t kCellFixed = 1;   // track: keeps its height, the lower of two wins
inline constexpr uint8_t kCellSurface = 2; // road: the higher of two wins
inline constexpr uint8_t kCellBarrier = 4; // wall: rays stop at it

// Line types given to MarkLinie besides the kinds above.
inline constexpr uint8_t kLineNarrowFixed = 5;

// The status text while the landscape is calculated.
inline constexpr char kCalculateLandscapeText[] = "Calculate landscape...";

// Integers in 0..32767 from a seed, so that two fills of one plan are alike.
class GridRandom {
public:
    explicit GridRandom(uint32_t seed = 1) : m_state(seed) {}
    int Next() {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

// Progress of the fill; Step() answers false once the user has cancelled.
class GridProgress {
public:
    virtual ~GridProgress() = default;
    virtual void Begin(int range, const std::string& text) = 0;
    virtual bool Step() = 0;
};

// What the grid is laid out from (the export header's values).
struct GridSetup {
    int planWidth = 0; // plan box extents in plan units
    int planDepth = 0;
    float sizeFactor = 1.0f;
    int detail = 1; // 2 halves the cells; every other value is taken as 1
    int roughness = 0;
    bool embedded = false;
    float secondSurfaceHeight = 0; // already multiplied by the size factor
    float fixedHalfWidth = 25.0f;  // half width of lines of width code 1
};

GridSetup GridSetupFromHeader(const Tr3Header& header, bool embedded);

class TerrainGrid {
public:
    // Throws Tr3Error when the plan needs more than kMaxGridPoints points.
    explicit TerrainGrid(const GridSetup& setup, uint32_t seed = 1);

    int Columns() const { return m_iX; }
    int Rows() const { return m_iY; }
    int Raster() const { return m_iRaster; }
    int Detail() const { return m_iDetail; }
    float Roughness() const { return m_fRauheit; }
    float MaxHeight() const { return m_fMaxHoehe; }
    float Height(int column, int row) const { return m_pfHoehe[Index(column, row)]; }
    uint8_t Kind(int column, int row) const { return m_pbZellArt[Index(column, row)]; }
    // Flags of the cell whose upper-left corner is (column, row): bit 0 the diagonal from the
    // lower-left to the upper-right corner, bit 1 a ballast cell.
    int CellFlags(int column, int row) const { return m_piDiagonale[row * (m_iX - 1) + column]; }

    // The width/profile code of the lines marked next.
    void SetWidthCode(uint16_t code) { m_wBreitenCode = code; }
    // Notes the start height of a segment; the lowest one sets where road surfaces count.
    void NoteSegmentHeight(float z1);

    // Stores a height of the given kind at a grid point by the rules of the kinds; returns the
    // point's kind afterwards, 0 outside the grid (nothing changes).
    uint8_t SetGitterHoehe(int column, int row, float height, uint8_t kind);
    // Marks the line from plan point (x1, y1) at height z to (x2, y2) at height z + dz.
    void MarkLinie(int x1, int y1, int x2, int y2, float z, float dz, uint8_t type);
    // Fills every free point; false when the user cancelled (the grid is left as it was).
    bool CalcGelaende(GridProgress& progress);
    // Sets each cell's diagonal so that it follows the terrain.
    void OrientDreiecke();
    // The ground height at plan point (x, y), clamped to the border cells; kUnknownHeight when
    // no corner of the cell is known. tag names the caller for tracing only.
    float GetHoehe(float x, float y, int tag = 0) const;

    // ---- ballast between tracks ----
    // Marks the cell under plan point (x, y) (found as GetHoehe finds it) as ballast.
    void MarkBallastCell(float x, float y);

    // The grid as text: "columns x rows", then one line of heights per row.
    std::string Dump() const;
    // A hash of heights, kinds and cell flags.
    uint64_t Checksum() const;

private:
    int Index(int column, int row) const { return row * m_iX + column; }
    bool Inside(int column, int row) const { return column >= 0 && column < m_iX && row >= 0 && row < m_iY; }
    void BuildTables();
    void BuildDistanceMap();
    float CalcHoehe(int column, int row, int detail);
    void FillOddPoints();
    void Smooth();

    int m_iX = 0;
    int m_iY = 0;
    int m_iRaster = 1;
    int m_iDetail = 1;
    float m_fDetail = 1;
    float m_fGroesse = 1;
    float m_fRauheit = 0;
    float m_fMinHoehe;
    float m_fMaxHoehe = 0;
    float m_secondSurface = 0;
    float m_fixedHalfWidth = 25.0f;
    uint16_t m_wBreitenCode = 0;
    std::vector<float> m_pfHoehe;
    std::vector<uint8_t> m_pbZellArt;
    std::vector<int> m_piDiagonale;
    std::vector<uint8_t> m_pbAbstand;   // only during CalcGelaende
    std::vector<int> m_iRichtungSpalte; // [direction][radius], 120 x 120
    std::vector<int> m_iRichtungZeile;
    float m_fGewicht[128] = {};
    GridRandom m_random;
};

// A point of an area polygon or a face: x, height, z (the ground plane is x, z).
struct Point3 {
    float x = 0;
    float height = 0;
    float z = 0;
};

// Triangles for drawing: three vertices each and the indices v, v + 1, v + 2, -1.
struct FaceBuffer {
    std::vector<Point3> vertices;
    std::vector<int> indices;
};

int WrapIndex(int i, int n);
bool PointInTriangle(const Point3& p, const Point3& a, const Point3& b, const Point3& c);
bool PointInPolygon(const std::vector<Point3>& table, int count, int start, float px, float py);
void EmitTriangle(FaceBuffer& faces, const Point3& a, const Point3& b, const Point3& c);
// Splits a closed polygon (its last point repeats the first) into triangles by ear clipping.
void TriangulatePolygon(const Point3* points, int count, FaceBuffer& faces);

// Looks in the area table from index on for a polygon containing (x, y) whose height fits the
// given one within tolerance (any height fits FLT_MAX); stores its height and leaves index at
// it. A polygon starts with its point count in the height field; the second entry's height is
// the area's. A count that does not fit the table ends the search.
bool FindAreaHeight(const std::vector<Point3>& areas, float x, float y, int& index, float& height,
                    float tolerance);

} // namespace raumblick
