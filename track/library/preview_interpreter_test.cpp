#include "platform/gdi/null_device.h"
#include "platform/gdi/recording_device.h"
#include "track/library/interpreter_state.h"
#include "track/library/preview_interpreter.h"
#include "track/library/scoped_track_app.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct BoundsCase {
    const char* name;
    const char* description;
    float x, y;
    int variant;
    platform::Rect expected;
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.description;
}

class PreviewTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(PreviewTest, MeasuresWithoutDevice) {
    const BoundsCase& c = GetParam();
    InterpreterState state;
    const LibParams params{};
    platform::Rect out{-1, -1, -1, -1};
    platform::Rect r =
        DrawDescriptionBounds(&out, nullptr, c.description, c.x, c.y, 0.0f, 1.0f, c.variant, state, params);
    EXPECT_EQ(r, out);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
}

// A 'D' stroke's tip counts although the stroke returns to its start, even while invisible.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTest,
    ::testing::Values(
        BoundsCase{"arrow", "T-110,50,T140,30,T-140,50,D145,20,T-145,20,", 0, 40, 0, {-17, -39, 9, 8}},
        BoundsCase{"stroke_tip_while_invisible", "ND0,100,NT0,0,", 0, 0, 0, {0, 0, 100, 0}},
        BoundsCase{"star_ends_it", "T0,0,L100,*L100,", 0, 0, 0, {0, 0, 100, 0}},
        BoundsCase{"variant_250_is_part_0", "T0,0,L100,#L50,", 0, 0, 250, {0, 0, 100, 0}},
        BoundsCase{"variant_part_invisible", "T0,0,L100,#L50,", 0, 0, 1, {50, 0, 50, 0}},
        BoundsCase{"too_few_parts", "L100,#L50,", 7, 9, 3, {7, 9, 7, 9}},
        BoundsCase{"text_without_font_is_its_anchor", "T0,0,SHello world,", 10, 20, 0, {10, 20, 10, 20}},
        BoundsCase{"empty", "", 3, 4, 0, {3, 4, 3, 4}},
        BoundsCase{"no_point_ends_at_current", "NL30,", 0, 0, 0, {30, 0, 30, 0}},
        BoundsCase{"arc_end", "K90,100,", 0, 0, 0, {100, 100, 100, 100}},
        BoundsCase{"picture_frame", "G40,30,0,0,", 10, 10, 0, {10, -20, 50, 10}},
        BoundsCase{"restart_turns_around", "L10,>", 0, 0, 0, {0, 0, 10, 0}},
        BoundsCase{"repeat", "R3,L10,R", 0, 0, 0, {10, 0, 30, 0}},
        BoundsCase{"save_restore", "PL50,ZT90,20,", 0, 0, 0, {0, 0, 50, 20}},
        BoundsCase{"terminal_fields_skipped", "L5,X1,2,3,4,Tp,Q,L5,", 0, 0, 0, {5, 0, 10, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Preview, DrawsScaledLinesArcsAndFillsOnDevice) {
    InterpreterState state;
    const LibParams params{};
    platform::RecordingDevice dc;
    DrawDescriptionBounds(nullptr, &dc, "L100,NL50,NK90,20,IL10,IT90,10,IL10,I255,", 0, 0, 0, 0.5f, 0, state,
                          params);
    const auto& calls = dc.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "MoveTo 0,0");
    EXPECT_EQ(calls[1], "LineTo 50,0"); // the invisible straight draws nothing
    EXPECT_EQ(dc.CallsStartingWith("Arc").size(), 1u);
    EXPECT_EQ(dc.CallsStartingWith("Polygon").size(), 1u);
    EXPECT_EQ(dc.CallsStartingWith("Polyline").size(), 1u);
}

TEST(Preview, NegativeFillContinuesThePolygon) {
    InterpreterState state;
    const LibParams params{};
    platform::RecordingDevice dc;
    DrawDescriptionBounds(nullptr, &dc, "IL10,IT90,10,I-67,T90,10,I0,", 0, 0, 0, 1, 0, state, params);
    ASSERT_EQ(dc.CallsStartingWith("Polygon").size(), 1u);
    // four vertices: the '-' did not close the polygon
    EXPECT_EQ(dc.CallsStartingWith("Polygon")[0], "Polygon 0,0 10,0 10,10 0,10");
}

TEST(Preview, FormattedTextExtendsTheBounds) {
    InterpreterState state;
    const LibParams params{};
    platform::Rect plain =
        DrawDescriptionBounds(nullptr, nullptr, "SSignal box,", 0, 0, 0, 1, 0, state, params);
    platform::Rect formatted = DrawDescriptionBounds(nullptr, nullptr, "SSignal box,-10 400 0 #0Arial,", 0, 0,
                                                     0, 1, 0, state, params);
    EXPECT_EQ(plain.right - plain.left, 0);
    EXPECT_GT(formatted.right - formatted.left, 10);
}

TEST(Preview, TrackWidthIsRestoredAndLoopsEnd) {
    InterpreterState state;
    state.CurrentTrackWidth = 7;
    state.HalfTrackWidth = 3.5f;
    const LibParams params{};
    DrawDescriptionBounds(nullptr, nullptr, "B1016,L10,", 0, 0, 0, 1, 0, state, params);
    EXPECT_EQ(state.CurrentTrackWidth, 7);
    EXPECT_EQ(state.HalfTrackWidth, 3.5f);
    // a restart in part 0 and an endless repeat both stop
    DrawDescriptionBounds(nullptr, nullptr, "L1,>", 0, 0, 0, 1, 0, state, params);
    DrawDescriptionBounds(nullptr, nullptr, "R2000000000,L1,R", 0, 0, 0, 1, 0, state, params);
    // huge arcs repeated stop when the painting work is used up
    platform::NullDevice dc;
    DrawDescriptionBounds(nullptr, &dc, "R100000,K17999,3000,R", 0, 0, 0, 1, 0, state, params);
    EXPECT_LE(dc.PrimitiveCount(), 500001u);
    EXPECT_LT(state.paintBudget, 0); // no limit outside a preview
}

// Fitting into a cell's image area: the scale by size mode, and the symbol centred in the image.
struct FitCase {
    const char* name;
    const char* description;
    platform::Rect image;
    PreviewFit fit;
    float scale; // 0: nothing drawn
};

class PreviewFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PreviewFitTest, ScalesAndCentres) {
    const FitCase& c = GetParam();
    ScopedTrackApp<> app;
    platform::RecordingDevice dc;
    const PreviewPlacement placement = DrawDescriptionPreview(dc, c.description, c.image, c.fit);
    EXPECT_NEAR(placement.scale, c.scale, 1e-4f);
    if (c.scale == 0) {
        EXPECT_TRUE(dc.Calls().empty());
        return;
    }
    // the drawn figure's bounds sit in the middle of the image
    platform::Rect drawn = DrawDescriptionBounds(nullptr, nullptr, c.description, placement.offsetX,
                                                 placement.offsetY, 0, 1.0f, 0);
    EXPECT_NEAR(placement.scale * (drawn.left + drawn.right) / 2, (c.image.left + c.image.right) / 2.0f,
                1.0f);
    EXPECT_NEAR(placement.scale * (drawn.top + drawn.bottom) / 2, (c.image.top + c.image.bottom) / 2.0f,
                1.0f);
    EXPECT_FALSE(dc.CallsStartingWith("LineTo").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewFitTest,
    ::testing::Values(
        // 0.9 of the tighter of 200 / 101 and 100 / 1
        FitCase{"fit", "T0,0,L100,", {0, 0, 200, 100}, {}, 200.0f / 101 * 0.9f},
        FitCase{"fit_in_offset_cell", "T0,0,L100,Tp+,40,", {300, 20, 500, 60}, {}, 40.0f / 41 * 0.9f},
        FitCase{"fit_at_most_20", "T0,0,L1,", {0, 0, 1000, 1000}, {}, 20.0f},
        FitCase{"to_scale", "T0,0,L100,", {0, 0, 200, 100}, {1, 0, 1.0f, 100, 2.0f}, 0.22f},
        FitCase{"pieces_with_ends_to_scale", "T0,0,L100,", {0, 0, 200, 100}, {2, 2, 1.5f, 100, 1.0f}, 0.165f},
        FitCase{"symbols_without_ends_fitted",
                "T0,0,L100,",
                {0, 0, 200, 100},
                {2, 0, 1.5f, 100, 1.0f},
                200.0f / 101 * 0.9f},
        FitCase{"no_image", "T0,0,L100,", {0, 0, 200, 0}, {}, 0.0f},
        FitCase{"no_size_to_scale", "T0,0,L100,", {0, 0, 200, 100}, {1, 0, 0.0f, 100, 1.0f}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Descriptions whose bounds reach the ends of the int range are fitted without overflow (the
// sanitizer build stops on one) and drawn.
TEST(PreviewFit, HugeBoundsAreFittedWithoutOverflow) {
    ScopedTrackApp<> app;
    for (const char* description : {"L1540101010", "T-2000000000,0,L1540101010,", "T0,2000000000,L-1,"}) {
        SCOPED_TRACE(description);
        const platform::Rect image{0, 0, 64, 32};
        const PreviewPlacement placement = FitDescriptionPreview(description, image, PreviewFit{});
        ASSERT_GT(placement.scale, 0.0f);
        EXPECT_TRUE(std::isfinite(placement.offsetX) && std::isfinite(placement.offsetY));
        platform::RecordingDevice dc;
        DrawDescriptionPreview(dc, description, image, PreviewFit{});
    }
}

TEST(PreviewFit, OriginIsTheDescriptionStartInPixels) {
    ScopedTrackApp<> app;
    platform::RecordingDevice dc;
    const PreviewPlacement placement = DrawDescriptionPreview(dc, "T0,0,L100,", {0, 0, 200, 100}, {});
    const platform::Point origin = placement.Origin();
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls()[0], "MoveTo " + std::to_string(origin.x) + "," + std::to_string(origin.y));
    EXPECT_EQ(origin.y, 50);
    EXPECT_EQ(origin.x, 11); // (200 - 1.78 * 100) / 2
}

} // namespace
