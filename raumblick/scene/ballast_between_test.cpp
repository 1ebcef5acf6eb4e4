/*
 * Checks the marking of ballast through whole exports read into a document, and the intersection
 * arithmetic by itself. The first test writes two parallel tracks with Track, loads them with
 * ReadExport and counts the marked cells with BallastCells.
 */
#include "raumblick/scene/ballast_between.h"
#include "raumblick/scene/tr3_test_support.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// A straight track from (100, y) to (500, y) at the given height and gauge.
void Track(platform::ArchiveWriter& w, float y, int height, float gauge) {
    // The fields go out one after another without names, so their order and widths must match what
    // ReadExport reads.
    w.WriteByte(0x00);
    w.WriteInt(height);
    w.WriteInt(0);
    w.WriteInt(0);
    w.WriteWord(0);
    w.WriteByte(1);
    w.WriteByte(0);
    w.WriteByte(0x07);
    w.WriteFloat(gauge);
    w.WriteFloat(0);
    w.WriteByte(0x01);
    // The 400 is the track's length, 500 - 100, and has to agree with the end points.
    for (float v : {100.0f, y, 500.0f, y, 0.0f, 400.0f, 0.0f})
        w.WriteFloat(v);
}

int BallastCells(const CRaumblickDoc& doc) {
    const TerrainGrid& g = *doc.m_grid;
    int n = 0;
    for (int row = 0; row + 1 < g.Rows(); ++row)
        for (int column = 0; column + 1 < g.Columns(); ++column)
            n += (g.CellFlags(column, row) & 2) != 0;
    return n;
}

TEST(CalcBallastBetweenTracks, MarksTheGroundBetweenNeighbouringTracks) {
    struct Case {
        const char* what;
        float apart;
        int heightOfSecond;
        float gaugeOfSecond;
        bool ballast;
    };
    // The export's ballast spacing is 80 at size 1.
    const Case cases[] = {
        {"79 apart", 79, 0, 1, true},
        {"81 apart", 81, 0, 1, false},
        {"3 higher", 60, 3, 1, false},
        {"narrow gauge", 60, 0, 0.5f, false},
    };
    // 79 and 81 lie on either side of the spacing of 80. The last two cases are 60 apart, near
    // enough to be marked, so the height (3 against a tolerance of 2) or the gauge alone rules
    // them out.
    for (const Case& c : cases) {
        platform::ArchiveWriter w;
        Track(w, 100, 0, 1);
        Track(w, 100 + c.apart, c.heightOfSecond, c.gaugeOfSecond);
        test::Tr3TestHeader h;
        h.landscapeMode = 0;
        CRaumblickDoc doc;
        ASSERT_TRUE(doc.ReadExport(test::MakeTr3(h, {w.Bytes().begin(), w.Bytes().end()}), "t.tr3"))
            << c.what;
        const int cells = BallastCells(doc);
        if (c.ballast) {
            // Every cell along the 400 between the two, a few cells wide.
            EXPECT_GT(cells, 400 / doc.m_grid->Raster() * 3) << c.what;
        } else {
            EXPECT_EQ(cells, 0) << c.what;
        }
    }
}

TEST(IntersectParameter, MeetsOnlyWithinTheStretch) {
    struct Case {
        float x0, y0, dx0, dy0, x1, y1, dx1, dy1;
        float s, t;
    };
    const Case cases[] = {
        {0, 0, 0, 1, -5, 10, 10, 0, 10, 0.5f},   // straight up onto a crossing stretch
        {0, 0, 0, -1, -5, 10, 10, 0, -10, 0.5f}, // behind the start: negative
        {0, 0, 2, 0, 4, -1, 0, 4, 2, 0.25f},     // along the larger component
        {0, 0, 0, 1, 1, 10, 10, 0, FLT_MAX, 0},  // beside the stretch
        {0, 0, 1, 0, 0, 5, 10, 0, FLT_MAX, 0},   // parallel
    };
    for (const Case& c : cases) {
        float t = -1;
        const float s = IntersectParameter(c.x0, c.y0, c.dx0, c.dy0, c.x1, c.y1, c.dx1, c.dy1, &t);
        EXPECT_FLOAT_EQ(s, c.s) << c.x1 << " " << c.y1;
        // IntersectParameter does not write t when there is no meeting, so t is compared for the
        // hits alone.
        if (c.s != FLT_MAX) {
            EXPECT_FLOAT_EQ(t, c.t);
        }
    }
}

} // namespace
} // namespace raumblick
