#include "platform/gdi/recording_device.h"
#include "track/library/dxf_sink.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/shape_interpreter.h"
#include "track/library/shape_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(DxfSinkTest, WritersNeedAnOpenSinkAndAVisiblePen) {
    InterpreterState state;
    platform::RecordingDevice dc;
    DxfWriteLine(state, &dc, 0, 0, 1, 1, nullptr); // not open
    DxfTextSink sink;
    state.DxfSink = &sink;
    DxfWriteLine(state, nullptr, 0, 0, 1, 1, nullptr); // no device
    dc.SelectPen(platform::Pen::NullPen());
    DxfWriteLine(state, &dc, 0, 0, 1, 1, nullptr);
    DxfWriteArc(state, &dc, 0, 0, 1, 0, 90, 0, false);
    EXPECT_EQ(sink.Text(), "");
    // the last element's layer and dash flag carry over to calls without element
    dc.SelectPen(platform::Pen::Solid(1, 0xFFFFFF));
    PlacedElement el;
    el.layer = 4;
    el.flags = kFlagTunnel;
    DxfWriteLine(state, &dc, 0, 0, 1, 1, &el);
    sink.Clear();
    CFloatPoint pts[] = {{1, 2}, {3.456f, 4}, {5, 6}};
    DxfWritePolyline(state, &dc, pts);
    EXPECT_EQ(sink.Text(),
              "0\nLINE\n8\n5\n6\nDOT\n62\n7\n10\n1.00\n20\n2.00\n30\n0\n11\n3.46\n21\n4.00\n31\n0\n"
              "0\nLINE\n8\n5\n6\nDOT\n62\n7\n10\n3.46\n20\n4.00\n30\n0\n11\n5.00\n21\n6.00\n31\n0\n");
}

TEST(DxfSinkTest, TextOfTwoLinesWritesTwoEntities) {
    InterpreterState state;
    DxfTextSink sink;
    state.DxfSink = &sink;
    platform::RecordingDevice dc;
    dc.SelectPen(platform::Pen::Solid(1, 0x0000FF));
    dc.SelectFont(platform::Font{-30, 0, 400, false, "Arial"}); // height 36, leading 6
    DxfWriteText(state, &dc, 10, 20, "Bf\r\nGleis 3", 90, 0, 2);
    EXPECT_EQ(
        sink.Text(),
        "0\nTEXT\n8\n1\n62\n1\n6\nCONTINUOUS\n40\n20\n50\n90.0\n72\n2\n10\n10.00\n20\n20.00\n30\n0\n11\n"
        "10.00\n21\n20.00\n31\n0\n1\nBf\n"
        "0\nTEXT\n8\n1\n62\n1\n6\nCONTINUOUS\n40\n20\n50\n90.0\n72\n2\n10\n10.00\n20\n-16.00\n30\n0\n"
        "11\n10.00\n21\n-16.00\n31\n0\n1\nGleis 3\n");
}

// Writes the entities of a small plan into a DXF file and lets a real DXF reader audit it.
TEST(DxfSinkTest, ReaderAuditsTheEntities) {
    // Debian's python3-ezdxf belongs to the system interpreter, which another python3 on PATH may hide.
    std::string python;
    for (const char* candidate : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(candidate) + " -c \"import ezdxf\" >/dev/null 2>&1").c_str()) == 0) {
            python = candidate;
            break;
        }
    if (python.empty())
        GTEST_SKIP() << "python3 with ezdxf is not installed";
    InterpreterState state;
    DxfTextSink sink;
    state.DxfSink = &sink;
    LibParams params{};
    ShapeInterpreter interp(state, params, 1.0f, 1.0f);
    platform::RecordingDevice dc;
    dc.SelectPen(platform::Pen::Solid(1, 0x208040));
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    PlacedElement el;
    el.layer = 3;
    // 2 lines, 1 arc, 2 text lines, 1 terminal circle, 2 lines of the tunnel piece
    interp.Draw(*MakeDef("L100,K45,200,T90,20,SHalt\xACWeiche,-3 400 0 #1Arial,X1,100,0,0,,a,", 0), el, args);
    el.flags = kFlagTunnel;
    interp.Draw(*MakeDef("L50,T-90,10,", 0), el, args);

    std::string dxf = "0\nSECTION\n2\nENTITIES\n" + sink.Text() + "0\nENDSEC\n0\nEOF\n";
    std::string crlf;
    for (char c : dxf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::mt19937 rng(std::random_device{}());
    auto dir = std::filesystem::temp_directory_path() / ("brambel_dxf_" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
    auto file = dir / "plan.dxf";
    std::ofstream(file, std::ios::binary) << crlf;
    std::string cmd = python +
                      " -c \"import sys, ezdxf; from ezdxf import recover; "
                      "doc, aud = recover.readfile(sys.argv[1]); "
                      "[print(e.message) for e in aud.errors]; "
                      "msp = doc.modelspace(); kinds = sorted(e.dxftype() for e in msp); print(kinds); "
                      "texts = [(e.dxf.text, e.dxf.layer) for e in msp.query('TEXT')]; print(texts); "
                      "radii = sorted(round(e.dxf.radius, 2) for e in msp.query('ARC')); print(radii); "
                      "ok = kinds == ['ARC','ARC','LINE','LINE','LINE','LINE','TEXT','TEXT'] and "
                      "texts == [('Halt', '4'), ('Weiche', '4')] and radii == [5.0, 200.0]; "
                      "sys.exit(1 if aud.has_errors else (0 if ok else 2))\" " +
                      file.string();
    int rc = std::system(cmd.c_str());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(rc, 0) << sink.Text();
}

} // namespace
