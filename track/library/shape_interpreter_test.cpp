/*
 * Feeds short shape descriptions to the interpreter and checks what reaches each receiver: end
 * positions, device calls, terminals, wires, export records, DXF text, bounds and edit handles. A
 * fixture test builds a definition with MakeDef, fills a ShapeDrawArgs with the receivers it wants
 * and calls Draw, then compares the recorded output with hand-computed values. The fixture's
 * single InterpreterState carries the pens, settings, view and DXF sink, so whatever a test stores
 * there steers its later Draw calls. GoogleTest builds a new fixture for each TEST_F, so nothing
 * carries over from one to the next. The tests at the end work without the fixture: through
 * CGleisDef::Draw, the document's services and the cable text built from terminals.
 */
#include "platform/base/string_table.h"
#include "platform/gdi/null_device.h"
#include "platform/gdi/recording_device.h"
#include "track/library/description_builder.h"
#include "track/library/dxf_sink.h"
#include "track/library/geometry.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/scoped_track_app.h"
#include "track/library/shape_interpreter.h"
#include "track/library/shape_test_support.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <unordered_map>

namespace {

// Holds one interpreter with both ratios at 1 and no view, so a description's numbers come out
// unscaled in the recorded coordinates.
class ShapeInterpreterTest : public ::testing::Test {
protected:
    // Library parameters are indexed by letter, so b reads 10 and c reads 30 in the descriptions
    // below. The other letters stay 0 because params is value-initialised. The interpreter member
    // already exists when this body runs; it keeps params by reference and therefore sees these
    // values.
    ShapeInterpreterTest() {
        params['b' - 'a'] = 10.0f;
        params['c' - 'a'] = 30.0f;
    }

    // Runs without a device and with the default mode kDrawEndsOnly, so the document is the only
    // receiver. The recorder is returned by value, and the definition need only live for the one
    // Draw.
    EndRecorder Ends(const std::string& desc, int endCount, PlacedElement el = {}, int variants = 0) {
        auto def = MakeDef(desc, endCount, variants);
        EndRecorder doc;
        ShapeDrawArgs args;
        args.doc = &doc;
        interp.Draw(*def, el, args);
        return doc;
    }

    // Returns the device calls of one Draw. The pen is selected before Clear, so that selection is
    // missing from the result; a "SelectPen solid 1 000080" in an expected list is therefore the
    // interpreter putting the caller's pen back.
    std::vector<std::string> Calls(const std::string& desc, int mode, int endCount = 0,
                                   std::string model = "", PlacedElement el = {}) {
        auto def = MakeDef(desc, endCount, 0, std::move(model));
        platform::RecordingDevice dc;
        dc.SelectPen(platform::Pen::Solid(1, 0x000080));
        dc.Clear();
        ShapeDrawArgs args;
        args.dc = &dc;
        args.mode = mode;
        args.draw = true;
        interp.Draw(*def, el, args);
        return dc.Calls();
    }

    // Declared first, so the application object is built before the other members and destroyed
    // after them.
    ScopedTrackApp<> m_app;
    LibParams params{};
    InterpreterState state;
    // Must stay below state and params: the interpreter holds references to both, and members are
    // built in the order of declaration.
    ShapeInterpreter interp{state, params, 1.0f, 1.0f};
};

// One expected end of a description. End 1 is the element's start, the E commands count on from 2,
// and end 0 is the reference point set by A. The angle is written in degrees here, while the
// recorder holds radians.
struct EndCase {
    const char* name;
    const char* desc;
    int endCount;
    int end;
    float x, y, angleDeg;
};

// Curve ends follow from radius and angle: K30,300 ends at x = 300 sin 30 = 150 and y = 300 (1 -
// cos 30) = 40.19. In the turnout, P stores the position and Z returns to it, so both routes start
// at the origin and their E commands give ends 2 and 3.
TEST_F(ShapeInterpreterTest, EndsOfPieces) {
    // A later A replaces the reference point only if it lies higher: with equal y, as in
    // "L10,AL10,A", the first at x = 10 stays. After a C the height no longer counts: the A at (5,
    // 0) replaces the earlier one at (0, 10). Two A in a row keep the place but turn the direction
    // round, hence 180 degrees. In "Lb,T-p,0,Lc" the turn is 0, so the lengths add up to 10 + 30 =
    // 40.
    const EndCase cases[] = {
        {"straight start", "B30,Dp+,b,BL50,AL50,BDp-,b,E", 2, 1, 0, 0, 180},
        {"straight far end", "B30,Dp+,b,BL50,AL50,BDp-,b,E", 2, 2, 100, 0, 0},
        {"straight middle", "B30,Dp+,b,BL50,AL50,BDp-,b,E", 2, 0, 50, 0, 0},
        {"rewritten straight keeps middle", "B30,Dp+,b,BL50,AL50,BDp-,b,E*Tp+,b,", 2, 0, 50, 0, 0},
        {"rewritten straight far end", "B30,Dp+,b,BL50,AL50,BDp-,b,E*Tp+,b,", 2, 2, 100, 0, 0},
        {"left curve", "B30,Dp+,b,BK30,300,BDp-,b,E", 2, 2, 150, 40.1924f, 30},
        {"right curve", "BK-30,300,BE", 2, 2, 150, -40.1924f, -30},
        {"turnout straight route", "B30,PBL200,BEZBK15,500,BE", 3, 2, 200, 0, 0},
        {"turnout diverging route", "B30,PBL200,BEZBK15,500,BE", 3, 3, 129.4095f, 17.0371f, 15},
        {"D leaves the point", "D90,10,L5,E", 2, 2, 5, 0, 0},
        {"T turns and moves", "T90,10,E", 2, 2, 0, 10, 90},
        {"C measures from origin", "L50,C90,20,-90,E", 2, 2, 0, 20, 0},
        {"P and Z", "PL10,ZT90,5,E", 2, 2, 0, 5, 90},
        {"H resets direction", "T90,10,HL5,E", 2, 2, 5, 10, 0},
        {"parameters", "Lb,T-p,0,Lc,E", 2, 2, 10 + 30 * std::cos(0.0f), 0, 0},
        {"unknown letters skipped", "QUVWYO12 L10,E", 2, 2, 10, 0, 0},
        {"repeat three times", "R3,L10,RE", 2, 2, 30, 0, 0},
        {"repeat count 0 once", "R0,L10,RE", 2, 2, 10, 0, 0},
        {"repeat count 1 once", "R1,L10,RE", 2, 2, 10, 0, 0},
        {"doubled A turns back", "L10,AAL10,E", 2, 0, 10, 0, 180},
        {"higher A wins", "T90,10,AT180,20,AE", 2, 0, 0, 10, 90},
        {"equal y keeps first", "L10,AL10,AE", 2, 0, 10, 0, 0},
        {"A after C unconditional", "T90,10,AC0,5,0,AE", 2, 0, 5, 0, 0},
        {"star stops end pass", "L10,E*L10,E", 3, 2, 10, 0, 0},
    };
    for (const EndCase& c : cases) {
        EndRecorder doc = Ends(c.desc, c.endCount);
        // ASSERT stops here if the end was not reported; the index operator below would otherwise
        // insert a default end and compare against zeros.
        ASSERT_TRUE(doc.ends.count(c.end)) << c.name;
        const RecordedEnd& e = doc.ends[c.end];
        EXPECT_NEAR(e.x, c.x, 1e-3f) << c.name;
        EXPECT_NEAR(e.y, c.y, 1e-3f) << c.name;
        EXPECT_NEAR(e.angle, c.angleDeg * kPi / 180, 1e-4f) << c.name;
    }
    // "T-p": the parameter p (0 here) negated, not 180 degrees
    EXPECT_EQ(Ends("L10,E*L10,E", 3).ends.count(3), 0u);
}

// The element's position and angle are the starting point of the description. Facing 90 degrees
// from (100, 200), a straight of 100 ends at (100, 300). End 1 faces backwards, 90 + 180 = 270
// degrees, which is reported as -90.
TEST_F(ShapeInterpreterTest, PlacedElementIsTheStart) {
    PlacedElement el;
    el.x = 100;
    el.y = 200;
    el.angle = kPi / 2;
    EndRecorder doc = Ends("B30,Dp+,b,BL50,AL50,BDp-,b,E", 2, el);
    // The reference point is reported last, although A stands before E in the text.
    EXPECT_EQ(doc.order, (std::vector<int>{1, 2, 0}));
    EXPECT_NEAR(doc.ends[1].angle, -kPi / 2, 1e-5f);
    EXPECT_NEAR(doc.ends[2].x, 100, 1e-3f);
    EXPECT_NEAR(doc.ends[2].y, 300, 1e-3f);
    EXPECT_TRUE(doc.ends[1].extend);
}

// '#' separates the parts of a description. Variant 1 starts in part 1 from the element's
// position: at x = 100 facing 180 degrees, L100 leads to x = 0, and '>' then runs part 0 from
// there in the opposite direction.
TEST_F(ShapeInterpreterTest, VariantsEnterFromTheOtherEnd) {
    PlacedElement el;
    el.x = 100;
    el.y = 0;
    el.angle = kPi;
    el.variant = 1;
    EndRecorder doc = Ends("B30,Dp+,b,BL50,AL50,BDp-,b,E#L100,>#", 2, el, 1);
    ASSERT_EQ(doc.ends.size(), 3u);
    // '>' re-entered part 0 at x = 0 facing +x; end 1 faces away from the piece
    EXPECT_NEAR(doc.ends[1].x, 0, 1e-3f);
    // Compared by magnitude, since pi and -pi are the same direction and rounding decides which of
    // them comes out.
    EXPECT_NEAR(std::fabs(doc.ends[1].angle), kPi, 1e-5f);
    EXPECT_NEAR(doc.ends[2].x, 100, 1e-3f);
    EXPECT_NEAR(doc.ends[0].x, 50, 1e-3f);
    EXPECT_EQ(doc.order.back(), 0);

    // Starting at x = 100 and facing 180 degrees, the L10 of part 0 ends at 90; had part 1 been
    // run first, the end would lie elsewhere.
    el.variant = 2; // more than the variant count: drawn as variant 0
    EXPECT_NEAR(Ends("L10,E#L10,>#", 2, el, 1).ends[2].x, 90, 1e-3f);
    // a variant whose part is missing interprets nothing
    EXPECT_TRUE(Ends("L10,E#L10,>", 2, el, 5).ends.empty());
    el.variant = 250; // accessories are drawn as variant 0
    EXPECT_EQ(Ends("L10,E#L10,>#", 2, el, 1).ends.size(), 2u);
}

// Truncated commands, huge numbers, stray bytes and loops must all end in a normal return.
// "R2000000000" would repeat two billion times, but the step budget of 100000 ends it; "L1,>"
// re-enters its own part and is held by the limit of 8 re-entries.
TEST_F(ShapeInterpreterTest, MalformedDescriptionsStopCleanly) {
    const char* cases[] = {"L",
                           "K30",
                           "F5,0,",
                           "S",
                           "X1",
                           "B",
                           "R2000000000,L1,R",
                           "L1,>",
                           "F999999999,0,",
                           "I-",
                           "G10,10,0,1",
                           "S-,",
                           "Sabc,-x y z,",
                           "K99999999,10,",
                           "T,,,,,,",
                           "\xFF\xA1\xAC",
                           "R5,R5,L1,R",
                           "B16,F4,0,0.2,100,-0.1,100,B2222222222222222222222222222222222222222222222222,b,E",
                           "L99999999999999999999999999999999999999999999999999,BL5,B",
                           "F4ERk2052Ik2052I-67,9,L5,E",
                           "ST\xFF\xA1S\xACh,-266666666666666666666666666.6,p",
                           "T1e99999999999999999999999999999999999999,0,SA,"};
    // Each text runs twice, first for the ends alone and then on a device in mode 4, because
    // painting reaches code that the ends pass skips. End 1 is the start, so it is due even when
    // no command of the text can be read.
    for (const char* desc : cases) {
        auto def = MakeDef(desc, 2);
        EndRecorder doc;
        platform::NullDevice dc;
        ShapeDrawArgs args;
        args.doc = &doc;
        interp.Draw(*def, PlacedElement{}, args);
        args.dc = &dc;
        args.mode = 4;
        args.draw = true;
        interp.Draw(*def, PlacedElement{}, args);
        EXPECT_TRUE(doc.ends.count(1)) << desc;
    }
}

// The B number changes the track width in the shared state while the element is interpreted. Draw
// has to put back 16 and its half, 8, or the next element would inherit this one's width.
TEST_F(ShapeInterpreterTest, TrackWidthIsRestoredAfterTheElement) {
    state.CurrentTrackWidth = 16;
    auto def = MakeDef("B2030,L10,", 2);
    Tr3Recorder tr3;
    ShapeDrawArgs args;
    args.mode = 1;
    args.tr3 = &tr3;
    interp.Draw(*def, PlacedElement{}, args);
    EXPECT_EQ(state.CurrentTrackWidth, 16);
    EXPECT_EQ(state.HalfTrackWidth, 8);
    EXPECT_EQ(state.SecondTrackWidth, 2);
    EXPECT_EQ(tr3.records[1], "width 1.071 2");
}

// Only track between a pair of B gives export segments; the same arc written without B gives none.
// An arc of 90 degrees is cut into 2-degree chords, 90 / 2 = 45, and at a scale ratio of 6 into
// twice as many.
TEST_F(ShapeInterpreterTest, ExportRecords) {
    struct Case {
        const char* name;
        const char* desc;
        float scaleRatio;
        int chords;
    };
    const Case cases[] = {{"arc 90 deg r 300", "BK90,300,B", 1.0f, 45},
                          {"large scale doubles", "BK90,300,B", 6.0f, 90},
                          {"outline arcs give none", "K90,300,", 1.0f, 0}};
    for (const Case& c : cases) {
        // The scale ratio is fixed at construction, so each case needs its own interpreter; it
        // shares the fixture's state and parameters.
        ShapeInterpreter si(state, params, 1.0f, c.scaleRatio);
        auto def = MakeDef(c.desc, 0);
        Tr3Recorder tr3;
        ShapeDrawArgs args;
        args.mode = 1;
        args.tr3 = &tr3;
        si.Draw(*def, PlacedElement{}, args);
        EXPECT_EQ(tr3.segments[1], c.chords) << c.name;
    }
    Tr3Recorder tr3;
    ShapeDrawArgs args;
    args.mode = 1;
    args.tr3 = &tr3;
    args.lengthFactor = 2;
    PlacedElement el;
    el.height1 = 7.5f;
    // Export reads on past '*', so the outline commands behind it also produce records. The start
    // carries height1 = 7.5, while the far end carries FLT_MAX, printed as 3.40282e+38. The
    // segment's last two numbers are its length, 100, and that length times the factor of 2, 200.
    interp.Draw(*MakeDef("BL100,BE*IL10,T90,10,I255,IL5,", 2), el, args);
    std::vector<std::string> expected = {"end 0.00 0.00 3.1416 7.5", "end 100.00 0.00 0.0000 3.40282e+38",
                                         "poly 255 2", "line 2"};
    EXPECT_EQ(tr3.records, expected);
    EXPECT_EQ(tr3.segments[11], 1);
    EXPECT_EQ(tr3.lastSegment, "seg 11 0.00 0.00 100.00 0.00 0.00 100.000 200.000");

    // models with ",I-67," keep only the -67 polygons
    Tr3Recorder only67;
    args.tr3 = &only67;
    interp.Draw(*MakeDef("IL10,I255,IL10,I-67,", 0), PlacedElement{}, args);
    EXPECT_EQ(only67.records, (std::vector<std::string>{"poly -67 2"}));
}

// The X command stands after L10, so its terminal is recorded at (10, 0) and at a right angle to
// the track, 1.5708. The element's list position 4 follows, then the values of the command itself.
TEST_F(ShapeInterpreterTest, TerminalsAndWires) {
    auto def = MakeDef("L10,X3,100,2,4,xc,Gleis links,BL20,K90,10,B*", 12);
    TerminalRecorder terminals;
    WireRecorder wires;
    ShapeDrawArgs args;
    args.mode = 1;
    args.draw = true;
    args.terminals = &terminals;
    args.wires = &wires;
    PlacedElement el;
    el.listPosition = 4;
    interp.Draw(*def, el, args);
    EXPECT_EQ(terminals.added, (std::vector<std::string>{"10.0 0.0 1.5708 4 3 100 2 4 2 Gleis links"}));
    // one straight and the 2-degree chords of the arc (44 plus the closing piece)
    ASSERT_EQ(wires.segments.size(), 1u + 45u);
    // The first wire runs along BL20, from x = 10 to 30. The L10 before the B gives no wire.
    EXPECT_FLOAT_EQ(wires.segments[0][2], 30);

    // without draw no terminals are collected
    TerminalRecorder none;
    args.draw = false;
    args.terminals = &none;
    interp.Draw(*def, el, args);
    EXPECT_TRUE(none.added.empty());
}

// The mast line from (0, 0) to (50, 0) becomes a wire candidate that carries the element's key.
// The square around the reference point at (50, 0) has sides of 30, so its corners lie 15 away in
// x and y: the first segment starts at (65, 15) and the last one at y = -15.
TEST_F(ShapeInterpreterTest, MastLinesAndCatenaryReferenceSquare) {
    auto def = MakeDef("Mk50,A", 10);
    WireRecorder wires;
    ShapeDrawArgs args;
    args.mode = 1;
    args.draw = true;
    args.wires = &wires;
    PlacedElement el;
    el.key = 30001;
    interp.Draw(*def, el, args);
    ASSERT_EQ(wires.candidates.size(), 1u);
    EXPECT_EQ(wires.candidates[0], (std::vector<float>{0, 0, 50, 0, 11, 30001}));
    ASSERT_EQ(wires.segments.size(), 7u);
    EXPECT_NEAR(wires.segments[0][0], 50 + 15, 1e-2f);
    EXPECT_NEAR(wires.segments[0][1], 15, 1e-2f);
    EXPECT_NEAR(wires.segments[6][1], 15 - 30, 1e-2f);
}

// For kind "D" the description is not interpreted; the element's own length sets the shape. From x
// = 10 with length 100 the wire reaches 110, and the reference point lies in the middle, at 10 +
// 50 = 60.
TEST_F(ShapeInterpreterTest, CatenaryWireUsesElementLength) {
    auto def = MakeDef("ignored", 2);
    def->m_strKind = "D";
    PlacedElement el;
    el.x = 10;
    el.length = 100;
    EndRecorder doc;
    platform::RecordingDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    args.doc = &doc;
    FloatBounds b = interp.Draw(*def, el, args);
    EXPECT_NEAR(doc.ends[0].x, 60, 1e-4f);
    EXPECT_NEAR(std::fabs(doc.ends[0].angle), kPi, 1e-5f);
    EXPECT_EQ(dc.CallsStartingWith("LineTo").size(), 1u + 4u);
    EXPECT_TRUE(b.valid);
    EXPECT_FLOAT_EQ(b.maxX, 110);
}

// Traced: L10 leads to (10, 0), the turn with its move of 20 to (10, 20), and the left arc of
// radius 10 around (0, 20) ends at (0, 30). The box is therefore 0 to 10 by 0 to 30, and the
// document receives it as two corner points.
TEST_F(ShapeInterpreterTest, BoundsAndPlanExtents) {
    auto def = MakeDef("Lb,T90,20,K90,10,", 2);
    platform::NullDevice dc;
    EndRecorder doc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    args.doc = &doc;
    FloatBounds b = interp.Draw(*def, PlacedElement{}, args);
    ASSERT_TRUE(b.valid);
    EXPECT_FLOAT_EQ(b.minX, 0);
    EXPECT_FLOAT_EQ(b.maxX, 10);
    EXPECT_FLOAT_EQ(b.minY, 0);
    EXPECT_NEAR(b.maxY, 30, 1e-4f);
    ASSERT_EQ(doc.extents.size(), 2u);
    EXPECT_NEAR(doc.extents[0].x, b.minX, 1e-6f);
    // no device: no bounds
    args.dc = nullptr;
    EXPECT_FALSE(interp.Draw(*def, PlacedElement{}, args).valid);
}

// Handles are collected only for the current element. The first one is the end of the first L10,
// at x = 10; the element's own start is not among them. The short L0.2 adds none, so the third
// handle is (20.2, 10).
TEST_F(ShapeInterpreterTest, EditHandles) {
    DrawingView view;
    state.drawingView = &view;
    PlacedElement el;
    el.isCurrent = true;
    platform::NullDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    interp.Draw(*MakeDef("L10,L10,L0.2,T90,10,Tp,5,L10,", 2), el, args);
    // 20.2 lies within 0.5 of the last handle; the 'p' turn stopped the collection
    ASSERT_EQ(view.handles.size(), 3u);
    EXPECT_FLOAT_EQ(view.handles[1].x, 20);
    EXPECT_NEAR(view.handles[2].y, 10, 1e-4f);
    // a picture replaces them by its four corners and passes its rotation value on
    interp.Draw(*MakeDef("L10,G20,10,45,1,bild.bmp,", 2), el, args);
    // The picture starts at (10, 0) and is 20 wide and 10 high, so its corners span x from 10 to
    // 30 and y from -10 to 0. They are not turned by the 45 degrees, which reach the view as a
    // separate value.
    ASSERT_EQ(view.handles.size(), 4u);
    EXPECT_FLOAT_EQ(view.handles[0].y, -10);
    EXPECT_FLOAT_EQ(view.handles[2].x, 30);
    EXPECT_FLOAT_EQ(view.pictureRotation, 45);
    el.isCurrent = false;
    interp.Draw(*MakeDef("L50,", 2), el, args);
    // An element that is not current leaves the collected handles alone; clearing them here would
    // lose those of the selected element when others are repainted.
    EXPECT_EQ(view.handles.size(), 4u);
    // The view is a local, while the state belongs to the fixture and outlives it, so the pointer
    // is taken back before the view goes out of scope.
    state.drawingView = nullptr;
}

// ---- drawing modes ----

TEST_F(ShapeInterpreterTest, OutlineModeHidesTrackBody) {
    // The body between the two B is left out, but its length still counts: the second stroke
    // starts at x = 100.
    std::vector<std::string> expected = {"MoveTo 0,0", "LineTo 0,5", "MoveTo 100,0", "LineTo 100,-5"};
    EXPECT_EQ(Calls("B30,Dp+,5,BL100,BDp-,5,", 1), expected);
    // mode 0 draws the body as one line in the current pen and stops at '*'
    EXPECT_EQ(Calls("B30,Dp+,5,BL100,BDp-,5,*L50,", 0),
              (std::vector<std::string>{"MoveTo 0,0", "LineTo 0,5", "MoveTo 0,0", "LineTo 100,0",
                                        "MoveTo 100,0", "LineTo 100,-5"}));
}

TEST_F(ShapeInterpreterTest, LineModeSelectsTrackPen) {
    // In mode 2 the body is drawn with the track pen, and the caller's pen is selected again as
    // soon as the closing B is met, so the stroke behind it has its usual colour.
    state.pens.trackPen = platform::Pen::Solid(2, 0x00FF00);
    std::vector<std::string> expected = {"SelectPen solid 2 00FF00", "MoveTo 0,0",   "LineTo 100,0",
                                         "SelectPen solid 1 000080", "MoveTo 100,0", "LineTo 100,-5"};
    EXPECT_EQ(Calls("B30,BL100,BDp-,5,", 2), expected);
    // an unbalanced 'B' does not leave the track pen selected
    EXPECT_EQ(Calls("B30,BL100,", 2).back(), "SelectPen solid 1 000080");
}

// Only the body is hidden at intensity 0; the stroke in front of it stays. At 2 there are nine
// calls: the stroke's two plus seven, as many as the band in TrackBedFillsBand takes.
TEST_F(ShapeInterpreterTest, TunnelBodyHiddenWhenTunnelsAreNotShown) {
    PlacedElement tunnel;
    tunnel.flags = kFlagTunnel;
    state.settings.tunnelFarbIntens = 0;
    EXPECT_EQ(Calls("B30,Dp+,5,BL100,B", 3, 0, "", tunnel),
              (std::vector<std::string>{"MoveTo 0,0", "LineTo 0,5"}));
    state.settings.tunnelFarbIntens = 2;
    EXPECT_EQ(Calls("B30,Dp+,5,BL100,B", 3, 0, "", tunnel).size(), 9u);
}

TEST_F(ShapeInterpreterTest, TrackBedFillsBand) {
    // A width of 30 gives a band from 15 to -15 around the axis. The null pen keeps the polygon
    // free of an outline, and the selections that follow put the caller's pens and brush back.
    std::vector<std::string> expected = {"SelectPen solid 1 000000", "SelectBrush solid 000000",
                                         "SelectPen null",           "Polygon 0,15 100,15 100,-15 0,-15",
                                         "SelectPen solid 1 000000", "SelectBrush solid FFFFFF",
                                         "SelectPen solid 1 000080"};
    EXPECT_EQ(Calls("B30,BL100,B", 3), expected);
}

TEST_F(ShapeInterpreterTest, SleepersKeepTheirSpacingAcrossSegments) {
    // s = 30, d = 7.95: the first sleeper at d / 2, then every d
    std::vector<std::string> calls = Calls("B30,BL50,L50,B", 4);
    // The distance to the next sleeper is carried over the joint at x = 50. The sixth sleeper lies
    // at 43.725 and the seventh at 51.675; starting afresh with the second segment would put it at
    // 53.975. The thirteenth, at 99.375, is the last one before the end at 100.
    std::vector<int> xs;
    // Written as i + 1 < size because size - 1 would wrap round to a huge unsigned number for an
    // empty list.
    for (size_t i = 0; i + 1 < calls.size(); ++i)
        if (calls[i].rfind("MoveTo", 0) == 0 && calls[i + 1].rfind("LineTo", 0) == 0) {
            int x1, y1, x2, y2;
            std::sscanf(calls[i].c_str(), "MoveTo %d,%d", &x1, &y1);
            std::sscanf(calls[i + 1].c_str(), "LineTo %d,%d", &x2, &y2);
            // A sleeper is a line across the full width, from 15 to -15 at one x. This condition
            // filters out rails and other strokes.
            if (x1 == x2 && y1 == 15 && y2 == -15)
                xs.push_back(x1);
        }
    ASSERT_EQ(xs.size(), 13u);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(xs[i], RoundInt(3.975f + 7.95f * static_cast<float>(i))) << i;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SelectPen solid 2 000000 geometric round"), 2);
}

// The same straight in several modes, checked by the calls that tell them apart: mode 11 draws a
// closed outline 26 to each side or just two lines, depending on the setting, and mode 13 fills a
// band in the element's own colour. Mode 14 paints nothing and measures the distance from the
// view's probe point to the body.
TEST_F(ShapeInterpreterTest, StyleFamilies) {
    state.settings.brueckeXXX = 1;
    auto bridge = Calls("B30,BL100,B", 11);
    EXPECT_NE(std::find(bridge.begin(), bridge.end(), "Polyline 0,26 100,26 100,-26 0,-26 0,26"),
              bridge.end());
    state.settings.brueckeXXX = 0;
    bridge = Calls("B30,BL100,B", 11);
    EXPECT_EQ(std::count_if(bridge.begin(), bridge.end(), [](auto& s) { return s.rfind("LineTo", 0) == 0; }),
              2);

    PlacedElement el;
    el.color = 0x123456;
    auto colour = Calls("B30,BL100,B", 13, 0, "", el);
    EXPECT_NE(std::find(colour.begin(), colour.end(), "SelectBrush solid 123456"), colour.end());
    EXPECT_NE(std::find(colour.begin(), colour.end(), "Polygon 0,4 100,4 100,-4 0,-4"), colour.end());

    auto bed = Calls("B30,BL100,B", 10);
    EXPECT_EQ(std::count_if(bed.begin(), bed.end(), [](auto& s) { return s.rfind("LineTo", 0) == 0; }), 2);

    // generated tracks draw nothing in mode 10 and are filled with their pattern in mode 3
    EXPECT_TRUE(Calls("B30,BL100,B", 10, 2, "18xC").empty());
    auto flex = Calls("B30,BL100,B", 2, 2, "18xC");
    EXPECT_NE(std::find(flex.begin(), flex.end(), "SelectBrush pattern 244"), flex.end());
    EXPECT_NE(std::find(flex.begin(), flex.end(), "SelectPen user 2 FFFFFF geometric round 3 9"), flex.end());

    DrawingView view;
    view.probePoint = CFloatPoint(50, 20);
    state.drawingView = &view;
    EXPECT_TRUE(Calls("B30,BL100,B", 14).empty());
    EXPECT_NEAR(view.probeMinDistance, 20, 1e-4f);
    // Against the line through the probe point: beyond the body's end, and across it at 0.
    struct LineCase {
        float x, y, angle, distance;
    };
    // The probe counts here as an endless line through its point. The first two lines run parallel
    // to the body and miss it by 20 and 35, even though x = 300 lies beyond its end at 100. The
    // third is vertical at x = 50 and crosses the body, so its distance is 0.
    for (const LineCase& c :
         {LineCase{300, 20, 0, 20}, LineCase{300, -35, kPi, 35}, LineCase{50, 80, kPi / 2, 0}}) {
        view.probePoint = CFloatPoint(c.x, c.y);
        view.probeAlongLine = true;
        view.probeAngle = c.angle;
        // The view keeps the smallest distance found, so each case starts from FLT_MAX; otherwise
        // the 20 of an earlier measurement would hide the 35.
        view.probeMinDistance = FLT_MAX;
        Calls("B30,BL100,B", 14);
        EXPECT_NEAR(view.probeMinDistance, c.distance, 1e-3f) << c.x << "," << c.y;
    }
    state.drawingView = nullptr;
}

TEST_F(ShapeInterpreterTest, ArcsOnTheDevice) {
    // small arc without ends: a device arc, counter-clockwise from start to end
    auto calls = Calls("K90,10,", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Arc -10,0,10,20 0,0 10,10"}));
    // The device draws its arcs counter-clockwise, so for a right-hand curve the two end points
    // are passed in reverse: from (10, -10) back to (0, 0).
    EXPECT_EQ(Calls("K-90,10,", 2), (std::vector<std::string>{"Arc -10,-20,10,0 10,-10 0,0"}));
    // with ends the arc is drawn as 2-degree chords: 45 pieces
    auto chords = Calls("K90,300,", 2, 2);
    // An arc of 90 degrees in steps of 2 gives 45 lines. The last one must land exactly on the
    // curve's end at (300, 300), or the next piece would not join.
    EXPECT_EQ(std::count_if(chords.begin(), chords.end(), [](auto& s) { return s.rfind("LineTo", 0) == 0; }),
              45);
    EXPECT_EQ(chords.back(), "LineTo 300,300");
}

TEST_F(ShapeInterpreterTest, FillsAndWideLines) {
    // The outline runs (0, 0), (10, 0), (10, 10). 255 is the colour 0000FF for the fill, and the
    // final polyline goes back to the first point to close the edge.
    auto solid = Calls("IL10,IT90,10,I255,", 2);
    std::vector<std::string> expected = {"MoveTo 0,0",
                                         "LineTo 10,0",
                                         "MoveTo 10,0",
                                         "LineTo 10,10",
                                         "SelectBrush solid 0000FF",
                                         "SelectPen null",
                                         "Polygon 0,0 10,0 10,10",
                                         "SelectPen solid 1 000080",
                                         "SelectBrush solid FFFFFF",
                                         "Polyline 0,0 10,0 10,10 0,0"};
    EXPECT_EQ(solid, expected);
    // I-17 selects pattern 417, which is 400 + 17. I-1 does not follow that sum and gives 238.
    auto pattern = Calls("IL10,T90,10,I-17,", 2);
    EXPECT_NE(std::find(pattern.begin(), pattern.end(), "SelectBrush pattern 417"), pattern.end());
    auto pattern1 = Calls("IL10,T90,10,I-1,", 2);
    EXPECT_NE(std::find(pattern1.begin(), pattern1.end(), "SelectBrush pattern 238"), pattern1.end());
    auto wide = Calls("IL10,I-1280,", 2); // (1280 >> 8) & 0xFF = 5
    EXPECT_NE(std::find(wide.begin(), wide.end(), "SelectPen solid 5 16018F geometric flat hatch cross"),
              wide.end());
    // the view's outline state suppresses fills
    DrawingView view;
    // With this view state the outline is still interpreted, but no Polygon may reach the device.
    view.outlineState = 1;
    state.drawingView = &view;
    auto outlined = Calls("IL10,T90,10,I255,", 2);
    EXPECT_EQ(
        std::count_if(outlined.begin(), outlined.end(), [](auto& s) { return s.rfind("Polygon", 0) == 0; }),
        0);
    state.drawingView = nullptr;
}

TEST_F(ShapeInterpreterTest, TextsAndPictures) {
    // In a text, 0xA1 stands for a comma, which would otherwise end it, and 0xAC starts a new
    // line. The literal is split because a hex escape takes every hex digit that follows: the
    // letters B and C would be swallowed by it.
    auto text = Calls("SA\xA1"
                      "B\xAC"
                      "C,-2 700 1 #0Sans,",
                      2);
    EXPECT_NE(std::find(text.begin(), text.end(), "SelectFont -6 0 700 italic Sans"), text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "TextOut 0,0 \"A,B\""), text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "TextOut 0,-7 \"C\""), text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "SetTextAlign 24"), text.end()); // left, base line
    // '=' keeps a text upright: turned, right-aligned instead of left, moved, in black
    auto upright = Calls("T180,0,SAB,-2 400 0 =0Sans,", 2);
    EXPECT_NE(std::find(upright.begin(), upright.end(), "SelectFont -6 0 400 Sans"), upright.end());
    EXPECT_NE(std::find(upright.begin(), upright.end(), "SetTextAlign 26"), upright.end());
    EXPECT_NE(std::find(upright.begin(), upright.end(), "TextOut 0,-6 \"AB\""), upright.end());
    EXPECT_NE(std::find(upright.begin(), upright.end(), "SetTextColor 000000"), upright.end());

    // Knows a single path and returns an empty image for other names, which the interpreter takes
    // as a missing picture.
    state.loadPicture = [](const std::string& name) {
        return name == "/plans/bild.bmp" ? platform::Image{2, 2, {0, 0, 0, 0}} : platform::Image{};
    };
    // No document folder is set yet, so the picture is not found and its name is written in its
    // place.
    auto missing = Calls("G20,10,0,1,C:\\x\\bild.bmp,", 2);
    EXPECT_NE(std::find(missing.begin(), missing.end(), "TextOut 0,0 \"C:\\x\\bild.bmp\""), missing.end());
    state.documentFolder = "/plans/";
    // The stored path is cut down to its file name and looked up in the document's folder:
    // "/plans/" plus "bild.bmp" is the one path the loader knows.
    auto found = Calls("G20,10,0,1,C:\\x\\bild.bmp,", 2);
    std::vector<std::string> expected = {"DrawImage 0,0,20,-10 2x2", "Polyline 0,0 20,0 20,-10 0,-10 0,0"};
    EXPECT_EQ(found, expected);
}

// A base plate with a backdrop section behind its first part marks its texts with a triangle.
TEST_F(ShapeInterpreterTest, PlateWithBackdropMarksItsTexts) {
    // The mark needs three things together: the designation "Platte", a text command in the first
    // part, and a '#' followed directly by 0xA1 and "Ku". Each unmarked case lacks one of them.
    struct Case {
        const char* designation;
        const char* desc;
        bool marked;
    };
    const Case cases[] = {
        {"Platte", "T0,0,Dp,100,S60 cm,#\xA1Ku1,2,3,4,5,6,7,8,0,0,k.jpg", true},
        {"Platte", "T0,0,Dp,100,S,#\xA1Ku1,2,3,4,5,6,7,8,0,0,k.jpg", true},    // also for an empty text
        {"Platte", "T0,0,Dp,100,SKurve\xA1 1,#", false},                       // '#', 0xA1 and "Ku" apart
        {"Platte", "T0,0,Dp,100,L10,#\xA1Ku1,2,3,4,5,6,7,8,0,0,k.jpg", false}, // no text
        {"Spante", "T0,0,Dp,100,S60 cm,#\xA1Ku1,2,3,4,5,6,7,8,0,0,k.jpg", false},
    };
    for (const Case& c : cases) {
        auto def = MakeDef(c.desc, 0);
        def->m_strDesignation = c.designation;
        platform::RecordingDevice dc;
        ShapeDrawArgs args;
        args.dc = &dc;
        args.mode = 2;
        args.draw = true;
        FloatBounds bounds = interp.Draw(*def, PlacedElement{}, args);
        // the text sits at the origin facing 0 degrees: corners 100 away at 45 and 135 degrees
        auto polylines = dc.CallsStartingWith("Polyline");
        // The corners lie at 100 cos 45 = 70.71 in x and y, rounded to 71 for the device. The
        // bounds keep the unrounded value.
        const std::string triangle = "Polyline 0,0 71,71 -71,71 0,0";
        EXPECT_EQ(std::find(polylines.begin(), polylines.end(), triangle) != polylines.end(), c.marked)
            << c.desc;
        if (c.marked) {
            EXPECT_NEAR(bounds.maxY, 70.71f, 0.01f) << c.desc; // the corners extend the bounds
        }
    }
}

// Terminal marks are drawn by the view's circuit model and not by the interpreter itself: it
// passes on the number, the kind and the position after L5. With showAnschluesse at 0 the model is
// not called, so the count stays at 1.
TEST_F(ShapeInterpreterTest, TerminalMarksAndMasts) {
    TerminalRecorder circuit;
    DrawingView view;
    view.circuitModel = &circuit;
    state.drawingView = &view;
    Calls("L5,X2,101,0,0,,Rechts,", 2);
    EXPECT_EQ(circuit.drawn, (std::vector<std::string>{"2 101 5.0 0.0"}));
    state.settings.showAnschluesse = 0;
    Calls("L5,X2,101,0,0,,Rechts,", 2);
    EXPECT_EQ(circuit.drawn.size(), 1u);
    state.drawingView = nullptr;

    state.pens.mastPen = platform::Pen::Solid(3, 0x0000FF);
    auto mast = Calls("M20,", 2);
    std::vector<std::string> expected = {"SelectPen solid 3 0000FF", "MoveTo 0,0", "LineTo 20,0",
                                         "SelectPen solid 1 000080"};
    EXPECT_EQ(mast, expected);
}

TEST_F(ShapeInterpreterTest, DxfEntities) {
    DxfTextSink sink;
    state.DxfSink = &sink;
    PlacedElement el;
    el.layer = 2;
    Calls("L10,K90,10,", 2, 0, "", el);
    // The element's layer 2 is written as layer 3. The arc starts at (10, 0), so its centre is
    // (10, 10) and it runs from -90 to 0 degrees.
    const char* expected =
        "0\nLINE\n8\n3\n6\nCONTINUOUS\n62\n14\n10\n0.00\n20\n0.00\n30\n0\n11\n10.00\n21\n0.00\n31\n0\n"
        "0\nARC\n8\n3\n6\nCONTINUOUS\n62\n14\n10\n10.00\n20\n10.00\n30\n0\n40\n10.00\n50\n-90.00\n51\n-0."
        "00\n";
    // pen 0x000080 is half red: DXF colour 14 exactly; the end angle comes out a hair below 0
    EXPECT_EQ(sink.Text(), expected);
    sink.Clear();
    // A tunnel changes the line type to DOT. DXF arcs run counter-clockwise, so the right-hand
    // curve around (0, -10) is written from 0 to 90 degrees although the track passes through it
    // the other way.
    el.flags = kFlagTunnel;
    Calls("K-90,10,", 2, 0, "", el);
    EXPECT_EQ(sink.Text(),
              "0\nARC\n8\n3\n6\nDOT\n62\n14\n10\n-0.00\n20\n-10.00\n30\n0\n40\n10.00\n50\n0.00\n51\n90.00\n");
    state.DxfSink = nullptr;
}

} // namespace

namespace {

// The description has no X command; the flag alone adds the feeder terminals, placed around the
// reference point at x = 50. With a middle rail a third one joins them on the axis, recorded
// between left and right.
TEST_F(ShapeInterpreterTest, FeederTerminalsAtTheReferencePoint) {
    auto def = MakeDef("B30,L50,AL50,E", 2, 0, "", 10);
    TerminalRecorder terminals;
    ShapeDrawArgs args;
    args.mode = 1;
    args.draw = true;
    args.terminals = &terminals;
    PlacedElement el;
    el.flags = kFlagTerminals;
    interp.Draw(*def, el, args);
    std::vector<std::string> expected = {"55.0 11.2 1.5708 0 1 100 0 0 0 Left",
                                         "50.0 -11.2 1.5708 0 3 101 0 0 0 Right"};
    EXPECT_EQ(terminals.added, expected);
    el.flags |= kFlagMiddleRail;
    terminals.added.clear();
    interp.Draw(*def, el, args);
    ASSERT_EQ(terminals.added.size(), 3u);
    EXPECT_EQ(terminals.added[1], "60.0 0.0 1.5708 0 2 102 0 0 0 Center");
    // the names come from the program's string table when it has them
    const platform::StringEntry names[] = {{315, "Links"}, {316, "Mitte"}, {317, "Rechts"}};
    platform::StringTable table(names);
    // Active only while this object lives. It is declared after the table and so is destroyed
    // before it.
    platform::ScopedStringTable active(table);
    terminals.added.clear();
    interp.Draw(*def, el, args);
    ASSERT_EQ(terminals.added.size(), 3u);
    EXPECT_EQ(terminals.added[0], "55.0 11.2 1.5708 0 1 100 0 0 0 Links");
    EXPECT_EQ(terminals.added[1], "60.0 0.0 1.5708 0 2 102 0 0 0 Mitte");
    EXPECT_EQ(terminals.added[2], "50.0 -11.2 1.5708 0 3 101 0 0 0 Rechts");
}

TEST_F(ShapeInterpreterTest, FlexTurnoutsAndRibHandles) {
    auto flex = MakeDef("B30,NSflexweiche0;0;10;200;20;15;200;20;-15,", 3);
    PlacedElement el;
    el.bendAngle = 5;
    // The bend angle of the element goes into the text, so the result is compared with the
    // builder's own output for 5 degrees; the second check makes sure that a rewrite took place at
    // all.
    std::string built = ShapeInterpreter::ChooseDescription(*flex, el, false);
    EXPECT_EQ(built, MakeFlexTurnoutDescription(*flex, 5));
    EXPECT_NE(built, flex->m_strDescription);

    auto rib = MakeDef("T30,0,PTp,50,", 0);
    rib->m_strDesignation = "Spante";
    DrawingView view;
    state.drawingView = &view;
    el.isCurrent = true;
    el.x = 100;
    platform::NullDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    interp.Draw(*rib, el, args);
    ASSERT_EQ(view.handles.size(), 2u);
    // The rib lies along a line of 30 degrees, 0.5236 in radians. A distance of 50 gives offsets
    // of 43.3 in x and 25 in y.
    EXPECT_NEAR(view.handles[0].x, 100 - 50 * std::cos(0.5236f), 1e-3f);
    EXPECT_NEAR(view.handles[1].y, 25, 1e-3f);
    state.drawingView = nullptr;
}

// The straight's two halves become one stroke: 94.15 + 94.15 = 188.30. The detour between P and Z
// moves 94.2 along, sets the reference point with A and returns to the start, so the middle
// survives the joining.
TEST_F(ShapeInterpreterTest, DescriptionChoice) {
    auto def = MakeDef("B28,Dp+,b,BL94.15,AL94.15,BDp-,b,E*ZNTp+,b,", 2);
    PlacedElement el;
    EXPECT_EQ(ShapeInterpreter::ChooseDescription(*def, el, true),
              "B28.0,Dp+,b,PNL94.2,NAZBL188.30,BDp-,b,EZNTp+,b,");
    // without a tail the straight stays as written
    def->m_strDescription = "B28,Dp+,b,BL94.15,AL94.15,BDp-,b,E*";
    EXPECT_EQ(ShapeInterpreter::ChooseDescription(*def, el, true), def->m_strDescription);

    // with a table of rewrites, the same answers for each text, again and again
    std::unordered_map<std::string, std::string> table;
    const std::pair<const char*, const char*> straights[] = {
        {"B28,Dp+,b,BL94.15,AL94.15,BDp-,b,E*ZNTp+,b,", "B28.0,Dp+,b,PNL94.2,NAZBL188.30,BDp-,b,EZNTp+,b,"},
        {"B28,Dp+,b,BL50,AL50,BDp-,b,E*Tp+,b,", "B28.0,Dp+,b,PNL50.0,NAZBL100.00,BDp-,b,ETp+,b,"},
        {"B28,Dp+,b,BL94.15,AL94.15,BDp-,b,E*", "B28,Dp+,b,BL94.15,AL94.15,BDp-,b,E*"},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& [text, drawn] : straights) {
            def->m_strDescription = text;
            // The returned view may point into this string, so it has to live until the comparison
            // is done.
            std::string storage;
            EXPECT_EQ(ShapeInterpreter::ChooseDescription(*def, el, true, storage, &table), drawn) << round;
        }
    // One entry for each library text, even for the straight that is drawn as written, and none
    // added by the second round.
    EXPECT_EQ(table.size(), 3u);

    // The element's own text takes precedence over the definition's. With the device flag set it
    // is rewritten as a cable: "AN" goes in before the second T, and the third T becomes N.
    el.hasOwnDescription = true;
    el.ownText = "NS3,NT1,2,T3,4,T5,6,";
    EXPECT_EQ(ShapeInterpreter::ChooseDescription(*def, el, false), el.ownText);
    el.flags = kFlagDeviceIds;
    EXPECT_EQ(ShapeInterpreter::ChooseDescription(*def, el, false), "NS3,NT1,2,ANT3,4,N5,6,");

    // The thickness is worked into the text behind the opening T: a rectangle with sides of 5 and
    // 240, where 240 is twice the length of 120 in the description.
    PlacedElement rib;
    rib.ribThickness = 5;
    auto spante = MakeDef("T0,0,ZAL120,", 0);
    spante->m_strDesignation = "Spante";
    EXPECT_EQ(ShapeInterpreter::ChooseDescription(*spante, rib, true),
              "T0,0,NTp+,2,NTp+,240.000000,NTp+,5,NTp+,240.000000,ZAL120,");
}

} // namespace

namespace {

// CGleisDef::Draw runs with the application's header parameters and interpreter state.
TEST(GleisDefDrawTest, UsesTheApplicationState) {
    // CGleisDef::Draw takes no parameters or state of its own, so the values have to be set in the
    // application object beforehand. With b = 25, Lb ends at x = 25, and the width of 12 must
    // survive the B30.
    ScopedTrackApp<> app;
    app->m_fLibParam['b' - 'a'] = 25;
    app->m_interpreterState.CurrentTrackWidth = 12;
    CGleisDef def;
    def.m_strDescription = "B30,Lb,E";
    def.m_nEndCount = 2;
    EndRecorder doc;
    def.Draw(nullptr, 0, false, PlacedElement{}, &doc, 1.0f);
    EXPECT_NEAR(doc.ends[2].x, 25, 1e-5f);
    EXPECT_EQ(app->m_interpreterState.CurrentTrackWidth, 12);
    EXPECT_FALSE(def.IsGeneratedTrack());
    def.m_strModelFile = "18xA";
    EXPECT_TRUE(def.IsGeneratedTrack());
}

} // namespace

namespace {

// Supplies a fixed framework edge and notes the zoom of a junction call. The 0 in junctionZoom
// means that no such call has come.
class FrameworkDoc : public EndRecorder {
public:
    bool FirstFrameworkEdge(CFloatPoint& a, CFloatPoint& b) override {
        a = CFloatPoint(1, 2);
        b = CFloatPoint(3, 4);
        return true;
    }
    void DrawCableJunction(platform::Device&, const PlacedElement&, float zoom) override {
        junctionZoom = zoom;
    }
    float junctionZoom = 0;
};

TEST(DocumentServicesTest, PlateHandlesAndCableJunctions) {
    InterpreterState state;
    LibParams params{};
    ShapeInterpreter interp(state, params, 1.0f, 1.0f);
    DrawingView view;
    state.drawingView = &view;
    auto plate = MakeDef("T100,50,T90,20,", 0);
    plate->m_strDesignation = "Platte";
    PlacedElement el;
    el.isCurrent = true;
    FrameworkDoc doc;
    platform::NullDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    args.doc = &doc;
    args.zoom = 2;
    // The current plate takes its handles from the document's framework edge and not from the
    // points of its description. A junction is requested only once the element has its own text; a
    // zoom of 2 differs from both the initial 0 and the default of 1.
    interp.Draw(*plate, el, args);
    EXPECT_EQ(view.handles, (std::vector<CFloatPoint>{{1, 2}, {3, 4}}));
    EXPECT_EQ(doc.junctionZoom, 0);
    el.hasOwnDescription = true;
    el.ownText = "L10,";
    interp.Draw(*plate, el, args);
    EXPECT_EQ(doc.junctionZoom, 2);
}

} // namespace

namespace {

// Knows just two terminals, number 1 at element 7 and number 2 at element 9. The two switches
// produce the cases in which the cable's own text stays in use.
class CableModel : public ICableTerminals {
public:
    bool ShowsCircuitOf(int) override { return showsCircuit; }
    bool FindTerminal(int element, int number, CableTerminal& out) override {
        if (element == 7 && number == 1) {
            out = first;
            return true;
        }
        if (element == 9 && number == 2 && haveSecond) {
            out = second;
            return true;
        }
        return false;
    }
    // The side goes into the length, 10 + side, so the built text shows which side was asked for
    // at which end: 11.0 at the first terminal and 10.0 at the second.
    void GetCableLead(const CableTerminal& t, int side, float& angleDeg, float& length) override {
        angleDeg = t.kind == 101 ? 90.0f : -45.0f;
        length = 10.0f + static_cast<float>(side);
    }
    CableTerminal first{0, 0, 101, false, "Trafo Licht", "", 0};
    CableTerminal second{100, 0, 12, true, "Weiche 3", "Bf, Ost", 0};
    bool showsCircuit = false;
    bool haveSecond = true;
};

TEST(CableDrawingTest, LeadsAndLabelsFromTheTerminals) {
    CableModel model;
    PlacedElement cable;
    cable.hasOwnDescription = true;
    cable.flags = kFlagDeviceIds;
    cable.ownText = "NS1,NT0.000,10.0,T0.000,80.0,T0.000,10.0,#";
    cable.length = 100;
    // For a cable, the dock anchors name the elements at its ends, and the height fields hold the
    // terminal numbers there instead of heights.
    cable.dockAnchor1 = 7;
    cable.height1 = 1;
    cable.dockAnchor2 = 9;
    cable.height2 = 2;
    std::string out;
    CFloatPoint second;
    // The text leads out of the first terminal, sets a label, jumps with C to the second terminal
    // at (100, 0) and repeats the same there. The comma of "Bf, Ost" is written as 0xA1 because a
    // plain one would end the label, and "Weiche 3" is shortened to "We.3".
    ASSERT_TRUE(ShapeInterpreter::MakeCableDescription(cable, model, "Arial", out, second));
    // n = 1: side 1 at the first terminal (kind 101: offset 6), side 0 at the second (offset 3);
    // the first terminal has no label, so the second supplies them
    EXPECT_EQ(
        out,
        "HT90.00,11.0,NTp-,6,Tp+,1,NASBf\xA1 Ost/We.3,-2.6 400 0 =0Arial,C0,100.0,-45.0,L10.0,NTp-,3,Tp+,1,"
        "NSWe.3,-2.6 400 0 =0Arial,");
    EXPECT_EQ(second, CFloatPoint(100, 0));

    model.showsCircuit = true;
    EXPECT_FALSE(ShapeInterpreter::MakeCableDescription(cable, model, "Arial", out, second));
    model.showsCircuit = false;
    model.haveSecond = false;
    EXPECT_FALSE(ShapeInterpreter::MakeCableDescription(cable, model, "Arial", out, second));

    // drawn through the interpreter: the labels are texts, the second terminal is a handle
    model.haveSecond = true;
    InterpreterState state;
    DrawingView view;
    // Draw reaches the terminals through the view; the cable's ends cannot be looked up without
    // this pointer.
    view.cableTerminals = &model;
    state.drawingView = &view;
    LibParams params{};
    ShapeInterpreter interp(state, params, 1.0f, 1.0f);
    CGleisDef def;
    def.m_nKey = 999;
    platform::RecordingDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    cable.isCurrent = true;
    interp.Draw(def, cable, args);
    EXPECT_EQ(dc.CallsStartingWith("TextOut").size(), 2u);
    // Stops the test on an empty list, for which back() is undefined.
    ASSERT_FALSE(view.handles.empty());
    EXPECT_EQ(view.handles.back(), CFloatPoint(100, 0));
}

} // namespace
