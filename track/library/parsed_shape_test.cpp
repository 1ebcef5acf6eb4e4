// Descriptions walked from their parsed form give exactly what a walk over the characters gives:
// for every definition of every shipped library, in every variant and drawing mode, the same
// device calls, bounds, ends, 3D export records and DXF text.

#include "platform/gdi/recording_device.h"
#include "track/library/draw_element.h"
#include "track/library/dxf_sink.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/parsed_shape.h"
#include "track/library/placed_element.h"
#include "track/library/scoped_track_app.h"
#include "track/library/shape_reader.h"
#include "track/library/shape_test_support.h"
#include "track/library/smooth_curve.h"
#include "track/library/symbol_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every 3D export record as a line of text.
class Tr3Log : public ITr3Sink {
public:
    void EndRecord(float x, float y, float angle, float height) override { Add("E", {x, y, angle, height}); }
    void WidthRecord(float width, float second) override { Add("W", {width, second}); }
    void SegmentRecord(std::uint8_t tag, float x1, float y1, float x2, float y2, float direction,
                       float length, float scaled) override {
        Add("S" + std::to_string(tag), {x1, y1, x2, y2, direction, length, scaled});
    }
    void PolygonRecord(std::int32_t value, std::span<const CFloatPoint> vertices) override {
        Points("P" + std::to_string(value), vertices);
    }
    void OpenLineRecord(std::span<const CFloatPoint> vertices) override { Points("O", vertices); }
    std::string text;

private:
    void Add(const std::string& tag, std::initializer_list<float> values) {
        text += tag;
        for (float v : values)
            text += ' ' + std::to_string(v);
        text += '\n';
    }
    void Points(const std::string& tag, std::span<const CFloatPoint> vertices) {
        text += tag;
        for (const CFloatPoint& p : vertices)
            text += ' ' + std::to_string(p.x) + ',' + std::to_string(p.y);
        text += '\n';
    }
};

std::string Describe(const FloatBounds& b) {
    if (!b.valid)
        return "none";
    char s[96];
    std::snprintf(s, sizeof s, "%.4f %.4f %.4f %.4f", b.minX, b.minY, b.maxX, b.maxY);
    return s;
}

std::string Describe(const EndRecorder& ends) {
    std::ostringstream out;
    for (int end : ends.order) {
        const RecordedEnd& e = ends.ends.at(end);
        out << end << ':' << e.x << ',' << e.y << ',' << e.angle << ',' << e.extend << ' ';
    }
    for (const CFloatPoint& p : ends.extents)
        out << p.x << ',' << p.y << ' ';
    return out.str();
}

// Everything one definition gives placed at one spot, in every mode, as text.
std::string Outputs(const CGleisDef& def, const PlacedElement& element, InterpreterState& state) {
    std::string out;
    const float zoom = 0.37f;
    for (int mode : {kDrawEndsOnly, kDrawOutlines, kDrawLines, kDrawFilled, kDrawSleepers}) {
        platform::RecordingDevice dc;
        EndRecorder ends;
        const FloatBounds b = def.Draw(&dc, mode, true, element, &ends, zoom);
        out += "mode " + std::to_string(mode) + ' ' + Describe(b) + '\n' + Describe(ends) + '\n';
        for (const std::string& call : dc.Calls())
            out += call + '\n';
    }
    for (int mode : {kDrawTrackBed, kDrawBridge, kDrawOwnColour}) {
        platform::RecordingDevice dc;
        EndRecorder ends;
        DrawElement(dc, mode, def, element, &ends, zoom, nullptr, 2.0f);
        out += "pass " + std::to_string(mode) + ' ' + Describe(ends) + '\n';
        for (const std::string& call : dc.Calls())
            out += call + '\n';
    }
    {
        EndRecorder ends;
        def.Draw(nullptr, kDrawEndsOnly, false, element, &ends, 1.0f);
        out += "ends " + Describe(ends) + '\n';
        Tr3Log tr3;
        def.Draw(nullptr, kDrawEndsOnly, false, element, nullptr, 1.0f, &tr3, 1.25f);
        out += "3d\n" + tr3.text;
    }
    {
        DxfTextSink dxf;
        state.DxfSink = &dxf;
        platform::RecordingDevice dc;
        def.Draw(&dc, kDrawLines, true, element, nullptr, 1.0f);
        state.DxfSink = nullptr;
        out += "dxf\n" + dxf.Text();
    }
    return out;
}

// A library file of data/ loaded the way the planner loads a track system, with the companions.
const char* const kCompanions[] = {"general.trl", "basispl.trl", "digital.trl", "oberleitung.trl"};

std::vector<std::string> SystemFiles() {
    const std::set<std::string> companions(std::begin(kCompanions), std::end(kCompanions));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(BRAMBEL_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".trl" && !companions.count(name))
            files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ParsedShapeTest, EveryShippedDefinitionDrawsAsFromItsText) {
    const std::vector<std::string> files = SystemFiles();
    ASSERT_FALSE(files.empty());
    std::set<std::string> companionsSeen;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ScopedTrackApp<> app;
        fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / file, app.ProgramDir() / file);
        for (const char* name : kCompanions)
            fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / name, app.ProgramDir() / name);
        app->AddInstalledSystem(0, file, file, 0);
        app->m_nSystem = 0;
        ASSERT_TRUE(app->LoadTrackLibrary() && LoadElectricLibrary(app.app()) &&
                    LoadCatenaryLibrary(app.app()));
        InterpreterState& state = app->m_interpreterState;
        int compared = 0;
        for (const auto& def : app->GetGleisList()) {
            // The companions are the same in every system: compared with the first one only.
            if (def->m_bSecondary && !companionsSeen.empty())
                continue;
            for (int variant = 0; variant <= def->GetStatePartCount(); ++variant) {
                PlacedElement element;
                element.x = 123.4f;
                element.y = -56.7f;
                element.angle = 0.61f;
                element.variant = variant;
                element.key = def->m_nKey;
                element.flags = kFlagTerminals;
                // Both walks start from the same state (sleeper spacing, track widths).
                const InterpreterState before = state;
                state.readAhead = false;
                const std::string fromText = Outputs(*def, element, state);
                state = before;
                state.readAhead = true;
                const std::string parsed = Outputs(*def, element, state);
                ASSERT_EQ(fromText, parsed) << "key " << def->m_nKey << " variant " << variant;
                ++compared;
            }
        }
        companionsSeen.insert(file);
        EXPECT_GT(compared, 10);
    }
}

// The tables hold what the readers read from the characters, a changed description is read
// again, and a field too long to read ahead is still read right.
TEST(ParsedShapeTest, ReadersTakeTheSameFieldsFromTheTables) {
    const std::string longField = "T" + std::string(100, '1') + "." + std::string(80, '5') + ",-3,";
    LibParams params{};
    params[2] = 7.5f; // 'c'
    for (const std::string& text : {std::string("B16,Dp+,12.5,T-c,c,L-2.25,S ab\xA1,-3 400 0 Arial,X1,2,3,4,"
                                                ",ab,F3,1,0,2,0,4"),
                                    longField, std::string("T"), std::string(",,,")}) {
        SCOPED_TRACE(text);
        const ParsedShape parsed(text);
        for (std::size_t start = 0; start <= text.size(); ++start) {
            ShapeCursor a{text, start};
            ShapeCursor b{text, start, &parsed};
            EXPECT_EQ(ReadNumberArg(a, params), ReadNumberArg(b, params)) << start;
            EXPECT_EQ(a.pos, b.pos);
            a.pos = b.pos = start;
            EXPECT_EQ(ReadAngleArg(a, params), ReadAngleArg(b, params)) << start;
            a.pos = b.pos = start;
            EXPECT_EQ(ReadTextArg(a), ReadTextArg(b)) << start;
            EXPECT_EQ(a.pos, b.pos);
        }
    }

    CGleisDef def;
    def.m_strDescription = "T0,10,";
    const DefinitionShape* first = &def.Shape();
    EXPECT_EQ(first->Walked(), "T0,10,");
    EXPECT_EQ(&def.Shape(), first); // read once
    def.m_strDescription[3] = '2';  // edited in place
    EXPECT_EQ(def.Shape().Walked(), "T0,20,");
    EXPECT_EQ(def.Shape().parsed.Number(3), 20.0f);
}

// A camera's reference point does not extend the plan and the preview picture leaves the camera
// out, whether its description is walked from the parsed form or from the characters; the marker
// edited away in place is seen at the next drawing.
TEST(ParsedShapeTest, ACameraIsKnownFromItsParsedDescription) {
    ScopedTrackApp<> app;
    InterpreterState& state = app->m_interpreterState;
    auto def = MakeDef("NSkamera;45;10;300,NAL20,T0,10,", 0);
    PlacedElement element;
    element.x = 10;
    element.y = 20;
    auto draw = [&](bool preview, EndRecorder& ends) {
        DrawingView view;
        view.drawingPreviewBitmap = preview;
        state.drawingView = &view;
        platform::RecordingDevice dc;
        def->Draw(&dc, kDrawLines, true, element, &ends, 1.0f);
        state.drawingView = nullptr;
        return dc.Calls().size();
    };
    for (bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead);
        state.readAhead = readAhead;
        EndRecorder ends, previewEnds;
        EXPECT_GT(draw(false, ends), 0u);
        ASSERT_EQ(ends.ends.count(0), 1u);
        EXPECT_FALSE(ends.ends.at(0).extend);
        EXPECT_TRUE(ends.extents.empty());
        EXPECT_EQ(draw(true, previewEnds), 0u);
        EXPECT_TRUE(previewEnds.order.empty());
    }
    def->m_strDescription[2] = 'K'; // no longer a camera
    EndRecorder ends, previewEnds;
    EXPECT_GT(draw(false, ends), 0u);
    ASSERT_EQ(ends.ends.count(0), 1u);
    EXPECT_TRUE(ends.ends.at(0).extend);
    EXPECT_EQ(ends.extents.size(), 2u);
    EXPECT_GT(draw(true, previewEnds), 0u);
}

} // namespace
