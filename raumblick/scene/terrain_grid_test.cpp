/*
 * Checks the height grid and the polygon helpers through their public calls, with numbers small
 * enough to recompute by hand. A typical grid test lays out a plan, sets a width code, marks
 * lines, fills the free points and then reads heights, kinds or cell flags. The order matters: a
 * width code applies to lines marked after it, and the fill and the turning of diagonals work on
 * what has been stored before. Where a call must change nothing, the checksum is compared before
 * and after. The polygon tests need no grid and work on point tables written out in place.
 */
#include "raumblick/scene/terrain_grid.h"
#include "raumblick/scene/tr3_reader.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace raumblick {
namespace {

// Shorthand for a setup that is not embedded and has no second surface height. With the defaults a
// cell is 20 plan units wide; detail 2 makes it 10, and a size factor of 0.05 makes it 1.
GridSetup Plan(int width, int depth, float size = 1.0f, int detail = 1, int roughness = 0) {
    GridSetup s;
    s.planWidth = width;
    s.planDepth = depth;
    s.sizeFactor = size;
    s.detail = detail;
    s.roughness = roughness;
    return s;
}

// Stands in for the progress display: keeps what Begin was given, counts the steps and can cancel
// at a chosen one.
class RecordingProgress final : public GridProgress {
public:
    explicit RecordingProgress(int cancelAt = -1) : m_cancelAt(cancelAt) {}
    void Begin(int r, const std::string& t) override {
        range = r;
        text = t;
    }
    // Counts before comparing, so the first call is step 1 and a cancelAt of 3 answers false on
    // the third call. The default -1 is not reached by a count that climbs from 0, so such a fill
    // runs through.
    bool Step() override { return ++steps != m_cancelAt; }
    int range = -1;
    int steps = 0;
    std::string text;

private:
    int m_cancelAt;
};

// Each side gets its extent divided by the cell size plus 5 border points: 1000 / 10 + 5 = 105
// columns and 500 / 10 + 5 = 55 rows. Detail 2 also needs odd counts, so 1010 / 10 + 5 = 106
// becomes 107, while detail 1 may keep an even 30. A negative or zero extent leaves just the 5
// border points.
TEST(TerrainGrid, LaysOutTheGridFromThePlanBoxSizeAndDetail) {
    struct Case {
        GridSetup setup;
        int columns, rows, raster, detail;
    } cases[] = {
        {Plan(1000, 500, 1.0f, 2), 105, 55, 10, 2}, {Plan(1000, 500, 1.0f, 1), 55, 30, 20, 1},
        {Plan(1010, 500, 1.0f, 2), 107, 55, 10, 2}, // made odd
        {Plan(100, 100, 0.01f, 2), 105, 105, 1, 2}, // the cell never shrinks to nothing
        {Plan(1000, 500, 1.0f, 7), 55, 30, 20, 1},  // an unknown detail is taken as 1
        {Plan(-50, 0, 1.0f, 1), 5, 5, 20, 1},
    };
    for (const Case& c : cases) {
        const TerrainGrid g(c.setup);
        EXPECT_EQ(g.Columns(), c.columns);
        EXPECT_EQ(g.Rows(), c.rows);
        EXPECT_EQ(g.Raster(), c.raster);
        EXPECT_EQ(g.Detail(), c.detail);
        // The last point is read to show that the start height reaches the far end of the storage.
        EXPECT_EQ(g.Height(g.Columns() - 1, g.Rows() - 1), kUnknownHeight);
        EXPECT_EQ(g.Kind(0, 0), kCellFree);
    }
    GridSetup embedded = Plan(100, 100);
    embedded.embedded = true;
    EXPECT_EQ(TerrainGrid(embedded).Height(3, 3), kEmbeddedStartHeight);
    EXPECT_FLOAT_EQ(TerrainGrid(Plan(100, 100, 2.0f, 2, 32767)).Roughness(), 0.5f);
}

// At detail 2 the cells are 10 wide, so the plan needs 100000 / 10 + 5 = 10005 points each way,
// about 100 million against a limit of 4 million. The error text must name both counts.
TEST(TerrainGrid, RefusesAPlanTooLargeForTheGrid) {
    try {
        TerrainGrid g(Plan(100000, 100000, 1.0f, 2));
        FAIL() << "a grid of a million rows was laid out";
    } catch (const Tr3Error& e) {
        EXPECT_NE(std::string(e.what()).find("10005 x 10005"), std::string::npos) << e.what();
    }
}

TEST(TerrainGrid, StoresHeightsByTheRulesOfTheKinds) {
    // A barrier height of 50 in its encoded form, 50 - 10000 = -9950, which lies below
    // kBarrierCodeLimit. Compared as a plain number it would lose to any ordinary height, hence
    // the separate cases for it.
    constexpr float kCode = 50.0f - kBarrierCodeOffset;
    struct Case {
        uint8_t oldKind;
        float oldHeight;
        float height;
        uint8_t kind;
        uint8_t expectKind;
        float expectHeight;
    } cases[] = {
        {kCellFree, kUnknownHeight, 7, kCellSurface, kCellSurface, 7},
        {kCellBarrier, 5, 9, kCellFixed, kCellBarrier, 9},         // a track raises a wall point
        {kCellBarrier, 5, 3, kCellFixed, kCellBarrier, 5},         // but never lowers it
        {kCellBarrier, kCode, 9, kCellFixed, kCellBarrier, kCode}, // encoded heights stay
        {kCellBarrier, 5, 9, kCellSurface, kCellBarrier, 5},
        {kCellSurface, 5, 3, kCellFixed, kCellFixed, 3},     // a track replaces a road
        {kCellSurface, 5, 3, kCellSurface, kCellSurface, 5}, // the higher road wins
        {kCellSurface, 5, 8, kCellSurface, kCellSurface, 8},
        {kCellSurface, 5, 3, kCellBarrier, kCellBarrier, 3},
        {kCellFixed, 5, 3, kCellFixed, kCellFixed, 3}, // the lower track wins
        {kCellFixed, 5, 8, kCellFixed, kCellFixed, 5},
        {kCellFixed, 5, 8, kCellSurface, kCellFixed, 5},
        {kCellFixed, 5, 8, kCellBarrier, kCellBarrier, 5},
        {kCellFixed, 5, kCode, kCellBarrier, kCellBarrier, kCode},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, since a stored kind decides how the next height is taken and
        // would carry over.
        TerrainGrid g(Plan(100, 100));
        g.SetGitterHoehe(4, 3, c.oldHeight, c.oldKind);
        EXPECT_EQ(g.SetGitterHoehe(4, 3, c.height, c.kind), c.expectKind)
            << int{c.oldKind} << " " << c.height;
        EXPECT_EQ(g.Height(4, 3), c.expectHeight) << int{c.oldKind} << " " << c.height;
    }
    TerrainGrid g(Plan(100, 100));
    const uint64_t before = g.Checksum();
    // One point just beyond each side. Rows lie one after another in storage, so (Columns(), 0)
    // has the same index as (0, 1); column and row must be tested separately, or the height would
    // land in the next row.
    for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {g.Columns(), 0}, {0, g.Rows()}})
        EXPECT_EQ(g.SetGitterHoehe(c, r, 1, kCellFixed), 0);
    EXPECT_EQ(g.Checksum(), before);
}

// Plan x maps to column x / 20 + 2 and plan y to row Rows() - 3 - y / 20, so rows count downwards
// as y grows. Here y = 200 gives row 25 - 3 - 10 = 12.
TEST(TerrainGrid, MarksALineWithItsSlopeAndTheLowerOfTwoTracks) {
    TerrainGrid g(Plan(400, 400)); // cells of 20, 25 x 25 points
    g.SetWidthCode(2);             // narrowest band: one point wide
    g.MarkLinie(0, 200, 400, 200, 0, 100, kCellFixed);
    const int row = g.Rows() - 3 - 10;
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(g.Kind(i + 2, row), kCellFixed) << i;
        // The line climbs 100 over 400 units, which is 5 per cell of 20; column i + 2 lies at plan
        // x = 20 * i.
        EXPECT_NEAR(g.Height(i + 2, row), 5.0f * i, 1e-3) << i;
    }
    EXPECT_EQ(g.Kind(12, row - 2), kCellFree);
    g.MarkLinie(200, 0, 200, 400, 20, 0, kCellFixed); // crosses at height 50
    // The crossing at x = 200 is column 12, where the first track stands at 50; the new one at 20
    // is lower and wins. At x = 300, column 17, the first stands at 75 and beats 90.
    EXPECT_EQ(g.Height(12, row), 20.0f);
    g.MarkLinie(300, 0, 300, 400, 90, 0, kCellFixed); // crosses at height 75
    EXPECT_NEAR(g.Height(17, row), 75.0f, 1e-3);

    TerrainGrid still(Plan(400, 400));
    const uint64_t before = still.Checksum();
    // Start and end coincide, so the line has no direction and no slope to work with; it must
    // leave the grid untouched.
    still.MarkLinie(100, 100, 100, 100, 5, 0, kCellFixed);
    EXPECT_EQ(still.Checksum(), before);
}

TEST(TerrainGrid, MarksWideLinesOnTheSmallestCells) {
    // Cells of one unit: the sideways copies still advance.
    TerrainGrid g(Plan(60, 60, 0.05f, 1));
    ASSERT_EQ(g.Raster(), 1);
    g.MarkLinie(10, 30, 50, 30, 4, 0, kCellSurface);
    int marked = 0;
    for (int r = 0; r < g.Rows(); ++r)
        marked += g.Kind(30, r) == kCellSurface;
    EXPECT_EQ(marked, 4); // width code 0: half width 1.25 cells, copies from -1.25 to 1.75
}

// Walking a line of four thousand million units cell by cell would take far too long, and the
// difference of its end coordinates does not fit a 32-bit int. The line has to be cut to the grid
// first while heights still follow the full length.
TEST(TerrainGrid, WalksOnlyThePartOfAHugeLineOverTheGrid) {
    TerrainGrid g(Plan(400, 400)); // 25 x 25 points
    g.SetWidthCode(2);
    const uint64_t before = g.Checksum();
    // Runs far above the plan, so no part of it touches the grid.
    g.MarkLinie(-2'000'000'000, 1'000'000'000, 2'000'000'000, 1'000'000'000, 5, 0, kCellFixed);
    EXPECT_EQ(g.Checksum(), before);
    g.MarkLinie(-2'000'000'000, 200, 2'000'000'000, 200, 5, 0, kCellFixed);
    const int row = g.Rows() - 3 - 10;
    // Includes the border columns, because the line passes over them as well.
    for (int c = 0; c < g.Columns(); ++c) {
        EXPECT_EQ(g.Kind(c, row), kCellFixed) << c;
        EXPECT_EQ(g.Height(c, row), 5.0f) << c;
    }
    // The diagonal rises from 0 to 100 and passes the plan's origin at half its length, so its
    // height near the plan is 50. Measuring the slope over the cut piece instead would give other
    // values.
    g.MarkLinie(-1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000, 0, 100, kCellFixed);
    EXPECT_EQ(g.Kind(7, 17), kCellFixed); // plan point (100, 100)
    EXPECT_NEAR(g.Height(7, 17), 50.0f, 1e-3);
    EXPECT_EQ(g.Height(12, 12), 5.0f); // the crossing keeps the lower height
}

// Rows of the middle column of a valley between two tracks, with or without a wall between.
struct Valley {
    // Heights in the middle row at columns 6 and 10, plan x = 80 and 160. Both lie left of the
    // wall, which stands at x = 200 in column 12.
    float nearLeft, middle;
};
// Lays a track at height 0 along the left edge and one at 100 along the right edge, then fills the
// ground between. It also checks that the fill announces one step per row and takes them all.
Valley FillValley(bool wall) {
    TerrainGrid g(Plan(400, 200));
    g.SetWidthCode(2);
    g.MarkLinie(0, 0, 0, 200, 0, 0, kCellFixed);
    g.MarkLinie(400, 0, 400, 200, 100, 0, kCellFixed);
    // The wall runs from y = -40 to 240, which covers the two border rows at either end (rows 14
    // to 0), so no gap is left for rays to pass round it.
    if (wall)
        g.MarkLinie(200, -40, 200, 240, kUnknownHeight, 0, kCellBarrier);
    RecordingProgress progress;
    EXPECT_TRUE(g.CalcGelaende(progress));
    EXPECT_EQ(progress.range, g.Rows());
    EXPECT_EQ(progress.steps, g.Rows());
    EXPECT_EQ(progress.text, "Calculate landscape...");
    const int row = g.Rows() / 2;
    return {g.Height(2 + 4, row), g.Height(2 + 8, row)};
}

TEST(TerrainGrid, FillsBetweenTracksAndStopsAtWalls) {
    const Valley open = FillValley(false);
    // A straight slope would give 40 at x = 160; the wide limits leave room for the weighting and
    // the smoothing.
    EXPECT_GT(open.middle, 30.0f);
    EXPECT_LT(open.middle, 70.0f);
    EXPECT_GT(open.nearLeft, 5.0f);
    const Valley walled = FillValley(true);
    EXPECT_NEAR(walled.nearLeft, 0.0f, 1e-3); // only the left track is seen
}

TEST(TerrainGrid, CountsRoadsOnlyAboveTheSurfaceThreshold) {
    // The lowest segment at 0 and a second surface height of 20: roads count from 19 up.
    struct Case {
        float road, low, high;
    } cases[] = {{50, 25, 50}, {10, -1, 1}};
    for (const Case& k : cases) {
        // The road on the left competes with a track at 0 on the right. A road at 50 is above the
        // threshold and pulls the ground up; one at 10 is below it, so the track alone shapes the
        // ground and it stays near 0.
        GridSetup s = Plan(400, 200);
        s.secondSurfaceHeight = 20;
        TerrainGrid g(s);
        g.NoteSegmentHeight(0);
        g.SetWidthCode(2);
        g.MarkLinie(0, 0, 0, 200, k.road, 0, kCellSurface);
        g.MarkLinie(400, 0, 400, 200, 0, 0, kCellFixed);
        RecordingProgress progress;
        ASSERT_TRUE(g.CalcGelaende(progress));
        const float h = g.Height(2 + 5, g.Rows() / 2);
        EXPECT_GT(h, k.low) << k.road;
        EXPECT_LT(h, k.high) << k.road;
    }
}

TEST(TerrainGrid, LeavesPointsNoRayReachesUnknown) {
    for (int detail : {1, 2}) {
        // Both plans come to 155 columns, 3000 / 20 + 5 and 1500 / 10 + 5. The track is in column
        // 2 and the last column is 152 points away, beyond the 120 steps of the direction tables.
        TerrainGrid g(Plan(detail == 1 ? 3000 : 1500, 100, 1.0f, detail));
        g.SetWidthCode(2);
        g.MarkLinie(0, 0, 0, 100, 10, 0, kCellFixed);
        RecordingProgress progress;
        ASSERT_TRUE(g.CalcGelaende(progress));
        // Rounded down to an even row, so that at detail 2 the even columns of this row are not
        // among the odd points, which are filled from their neighbours.
        const int row = g.Rows() / 2 - (g.Rows() / 2) % 2;
        EXPECT_GT(g.Height(20, row), kUnknownHeight);
        EXPECT_EQ(g.Height(2, row), 10.0f); // tracks keep their height through the smoothing
        EXPECT_EQ(g.Height(g.Columns() - 1, row), kUnknownHeight) << detail;
        if (detail == 2) {
            // An odd point beside an unknown even one stays unknown.
            int checked = 0;
            for (int c = 1; c + 1 < g.Columns(); c += 2) {
                if (g.Height(c + 1, row) == kUnknownHeight && g.Height(c - 1, row) > kUnknownHeight) {
                    EXPECT_EQ(g.Height(c, row), kUnknownHeight);
                    ++checked;
                }
            }
            // Known heights end once along the row, so exactly one odd column has a known left
            // neighbour and an unknown right one.
            EXPECT_EQ(checked, 1);
        }
    }
}

// A plan with a track, a road and a wall crossing it and with roughness switched on, so that the
// random numbers affect the result. The seed is the only thing that differs between two calls.
TerrainGrid RoughPlan(uint32_t seed) {
    TerrainGrid g(Plan(1000, 500, 1.0f, 2, 500), seed);
    g.SetWidthCode(0);
    g.MarkLinie(0, 100, 1000, 400, 0, 60, kCellFixed);
    g.MarkLinie(100, 500, 900, 0, 30, 0, kCellSurface);
    g.MarkLinie(500, 0, 500, 250, 80, 0, kCellBarrier);
    return g;
}

TEST(TerrainGrid, OneSeedGivesOneLandscape) {
    std::vector<uint64_t> sums;
    for (uint32_t seed : {7u, 7u, 8u}) {
        TerrainGrid g = RoughPlan(seed);
        ASSERT_EQ(g.Columns(), 105);
        ASSERT_EQ(g.Rows(), 55);
        RecordingProgress progress;
        ASSERT_TRUE(g.CalcGelaende(progress));
        g.OrientDreiecke();
        sums.push_back(g.Checksum());
    }
    EXPECT_EQ(sums[0], sums[1]);
    EXPECT_NE(sums[0], sums[2]);
}

TEST(TerrainGrid, ACancelLeavesTheGridAsItWas) {
    // The grid has 55 rows, so a cancel at the third step comes early in the fill; heights, kinds
    // and flags must all be as before.
    TerrainGrid g = RoughPlan(1);
    const uint64_t before = g.Checksum();
    RecordingProgress progress(3);
    EXPECT_FALSE(g.CalcGelaende(progress));
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(g.Checksum(), before);
}

// The expected flags join the two opposite corners that differ less in height. For 0, 10, 1, 12
// the upper-left and lower-right corners differ by 12 and the other two by 9, so the diagonal runs
// from lower left to upper right and the flag is 1. Equal differences give 0.
TEST(TerrainGrid, TurnsEachDiagonalToTheTerrain) {
    struct Case {
        float a, b, c, d; // upper left, upper right, lower left, lower right
        int flag;
    } cases[] = {
        {0, 0, 0, 0, 0},  {0, 10, 0, 0, 0}, {0, 0, 0, 10, 1}, {0, 10, 1, 12, 1},
        {10, 0, 0, 0, 1}, {0, 0, 10, 0, 0}, {5, 1, 4, 9, 1},  {1, 5, 9, 4, 0},
    };
    for (const Case& k : cases) {
        TerrainGrid g(Plan(0, 0));
        g.SetGitterHoehe(1, 1, k.a, kCellFixed);
        g.SetGitterHoehe(2, 1, k.b, kCellFixed);
        g.SetGitterHoehe(1, 2, k.c, kCellFixed);
        g.SetGitterHoehe(2, 2, k.d, kCellFixed);
        g.OrientDreiecke();
        EXPECT_EQ(g.CellFlags(1, 1), k.flag) << k.a << " " << k.b << " " << k.c << " " << k.d;
    }
}

TEST(TerrainGrid, AnswersHeightsOnThePlaneItHolds) {
    TerrainGrid g(Plan(200, 100)); // cells of 20
    // A plane is reproduced exactly by flat triangles, so the expected height is known at any
    // point and not just at the grid points.
    auto plane = [](float x, float y) { return 0.5f * x + 0.25f * y + 10.0f; };
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Columns(); ++c)
            g.SetGitterHoehe(
                c, r, plane(static_cast<float>((c - 2) * 20), static_cast<float>((g.Rows() - 3 - r) * 20)),
                kCellFixed);
    // A bumpy point turns some diagonals; planes stay planes on either split.
    g.OrientDreiecke();
    for (auto [x, y] : {std::pair{0, 0}, {37, 11}, {199, 99}, {120, 60}, {5, 95}, {140, 3}})
        EXPECT_NEAR(g.GetHoehe(static_cast<float>(x), static_cast<float>(y)), plane(x, y), 1e-3)
            << x << " " << y;
    // Beyond the plan the border cells answer.
    EXPECT_NEAR(g.GetHoehe(10000, 50), plane(g.Columns() * 20 - 60, 50), 1e-3);
    EXPECT_NEAR(g.GetHoehe(50, 1e6f), g.GetHoehe(50, (g.Rows() - 3) * 20.0f), 1e-3);
    EXPECT_GT(g.GetHoehe(NAN, -1e30f), kUnknownHeight); // a broken probe lands on a corner cell
    // With cells of 1 a far probe must not overflow the cell arithmetic.
    TerrainGrid fine(Plan(40, 20, 0.05f));
    ASSERT_EQ(fine.Raster(), 1);
    EXPECT_EQ(fine.GetHoehe(1e30f, -1e30f), kUnknownHeight);
    EXPECT_EQ(fine.GetHoehe(-1e30f, 1e30f), kUnknownHeight);

    TerrainGrid empty(Plan(200, 100));
    EXPECT_EQ(empty.GetHoehe(50, 50), kUnknownHeight);
    empty.SetGitterHoehe(4, empty.Rows() - 3 - 2, 33, kCellFixed); // plan point (40, 40)
    // The probe lies in the cell whose corner at (40, 40) is known while the other three are not;
    // the known one answers alone, and kUnknownHeight must not be mixed in.
    EXPECT_EQ(empty.GetHoehe(45, 45), 33.0f);
}

// Points on an edge count as outside a triangle: (5, 5) lies on the long side and (0, 3) on the
// side from a to c. A triangle whose corners lie on one line contains nothing.
TEST(PolygonTests, TellInsideFromOutside) {
    const Point3 a{0, 0, 0}, b{10, 0, 0}, c{0, 0, 10};
    struct Case {
        float x, z;
        bool inTriangle;
    } cases[] = {{1, 1, true},  {4.9f, 4.9f, true}, {5, 5, false},
                 {0, 3, false}, {-1, 1, false},     {11, 0.1f, false}};
    for (const Case& k : cases)
        EXPECT_EQ(PointInTriangle({k.x, 0, k.z}, a, b, c), k.inTriangle) << k.x << " " << k.z;
    EXPECT_FALSE(PointInTriangle({1, 0, 1}, a, b, {20, 0, 0})); // no area

    // The polygon starts at index 1; the first entry is a stray point that must be skipped by the
    // start argument.
    const std::vector<Point3> table = {{99, 0, 99}, {0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    EXPECT_TRUE(PointInPolygon(table, 4, 1, 5, 5));
    EXPECT_FALSE(PointInPolygon(table, 4, 1, 15, 5));
    EXPECT_FALSE(PointInPolygon(table, 4, 1, 5, -1));
    EXPECT_FALSE(PointInPolygon(table, 9, 1, 5, 5)); // runs past the table

    EXPECT_EQ(WrapIndex(-1, 5), 4);
    EXPECT_EQ(WrapIndex(3, 5), 3);
    EXPECT_EQ(WrapIndex(5, 5), 0);
}

// Adds the triangles' areas without sign, so their winding does not matter. Triangles that overlap
// or cover a notch make the sum larger than the polygon's area.
double Area(const FaceBuffer& f) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < f.vertices.size(); i += 3) {
        const Point3 &a = f.vertices[i], &b = f.vertices[i + 1], &c = f.vertices[i + 2];
        sum += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2;
    }
    return sum;
}

TEST(PolygonTests, ClipsEarsOffAPolygon) {
    FaceBuffer f;
    const Point3 triangle[] = {{0, 1, 0}, {0, 1, 4}, {4, 1, 0}, {0, 1, 0}};
    TriangulatePolygon(triangle, 4, f);
    ASSERT_EQ(f.vertices.size(), 3u);
    EXPECT_EQ(f.indices, (std::vector<int>{0, 1, 2, -1}));

    // An L of area 5 wound as the reader turns polygons; the notch must stay empty.
    FaceBuffer l;
    // Six different corners give 6 - 2 = 4 triangles, hence 12 vertices and 4 * 4 = 16 indices
    // with the -1 after each triangle. The fourth starts at index entry 12 with vertex 9. The area
    // is 1 * 3 + 2 * 1 = 5.
    const Point3 shape[] = {{0, 0, 0}, {0, 0, 3}, {1, 0, 3}, {1, 0, 1}, {3, 0, 1}, {3, 0, 0}, {0, 0, 0}};
    TriangulatePolygon(shape, 7, l);
    EXPECT_EQ(l.vertices.size(), 12u);
    EXPECT_EQ(l.indices.size(), 16u);
    EXPECT_EQ(l.indices[12], 9);
    EXPECT_NEAR(Area(l), 5.0, 1e-6);
}

// A polygon's first entry is a corner as well as the holder of the count, so the second square
// starts at index 0 + 4 = 4. A wanted height of 38 accepts 40 within the tolerance of 5, but 100
// does not. After a miss the index stands at the table's end, 8, and the height is unchanged.
TEST(PolygonTests, FindsTheAreaAtAPointAndItsHeight) {
    // Two squares: heights 5 over (0..10) and 40 over (20..30); the first entry holds the count.
    std::vector<Point3> areas = {{0, 4, 0},  {10, 5, 0},  {10, 0, 10}, {0, 0, 10},
                                 {20, 4, 0}, {30, 40, 0}, {30, 0, 10}, {20, 0, 10}};
    struct Case {
        float x, y, height;
        bool found;
        int index;
        float result;
    } cases[] = {
        {5, 5, FLT_MAX, true, 0, 5}, {25, 5, FLT_MAX, true, 4, 40},       {25, 5, 38, true, 4, 40},
        {25, 5, 100, false, 8, 100}, {15, 5, FLT_MAX, false, 8, FLT_MAX},
    };
    for (const Case& k : cases) {
        int index = 0;
        float height = k.height;
        EXPECT_EQ(FindAreaHeight(areas, k.x, k.y, index, height, 5.0f), k.found) << k.x;
        EXPECT_EQ(index, k.index) << k.x;
        EXPECT_EQ(height, k.result) << k.x;
    }
    // The search has to step over the first square to reach the spoilt count. A count of 0 would
    // not advance, -3 would lead backwards and 50 would run past the table.
    for (float badCount : {0.0f, -3.0f, 50.0f}) {
        std::vector<Point3> broken = areas;
        broken[4].height = badCount;
        int index = 0;
        float height = FLT_MAX;
        EXPECT_FALSE(FindAreaHeight(broken, 25, 5, index, height, 5.0f)) << badCount;
    }
    int index = 0;
    float height = FLT_MAX;
    EXPECT_FALSE(FindAreaHeight({}, 1, 1, index, height, 5.0f));
}

TEST(TerrainGrid, DumpsItsSizeThenOneLinePerRow) {
    TerrainGrid g(Plan(1000, 500, 1.0f, 2));
    g.SetGitterHoehe(0, 1, 12.5f, kCellFixed);
    std::istringstream in(g.Dump());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "105 x 55");
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream values(line);
        std::vector<float> v;
        for (float x; values >> x;)
            v.push_back(x);
        ASSERT_EQ(v.size(), 105u);
        // The point set at (0, 1) must come first on the second line after the size, so lines
        // follow the row numbers from 0 upwards.
        EXPECT_EQ(v[0], rows == 1 ? 12.5f : kUnknownHeight);
        ++rows;
    }
    EXPECT_EQ(rows, 55);
}

TEST(TerrainGrid, ProbesFarOutsideACellOfOneUnitLandOnTheBorder) {
    GridSetup s;
    s.planWidth = 50;
    s.planDepth = 50;
    s.sizeFactor = 0.05f; // cells of one plan unit
    TerrainGrid g(s);
    ASSERT_EQ(g.Raster(), 1);
    const float border = g.GetHoehe(static_cast<float>(g.Columns()), 10);
    // 3e9 exceeds a 32-bit int, and converting such a float is undefined in C++; with cells of one
    // unit the division does not shrink it, so the clamp has to come before the conversion.
    EXPECT_EQ(g.GetHoehe(3e9f, 10), border);
    EXPECT_EQ(g.GetHoehe(-3e9f, 10), g.GetHoehe(-5, 10));
}

} // namespace
} // namespace raumblick
