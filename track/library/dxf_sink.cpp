#include "track/library/dxf_sink.h"

#include "track/library/color_class.h"
#include "track/library/drawing_primitives.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"

#include <algorithm>
#include <charconv>

std::string FormatDxfNumber(double value, int decimals) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

namespace {

bool NullPen(const platform::Device* dc) {
    return dc && dc->GetPen().style == platform::PenStyle::Null;
}

int PenColorIndex(const platform::Device* dc) {
    return DxfColorIndex(dc ? dc->GetPen().color : 0);
}

const char* LineType(bool dashed) {
    return dashed ? "DOT" : "CONTINUOUS";
}

std::string N2(float v) {
    return FormatDxfNumber(v, 2);
}

} // namespace

void DxfWriteLine(InterpreterState& state, const platform::Device* dc, float x1, float y1, float x2, float y2,
                  const PlacedElement* element) {
    if (!state.DxfSink || !dc || NullPen(dc) || !SpendPaint(state, 1))
        return;
    if (element) {
        state.lastDxfLayer = element->layer;
        state.lastDxfDashed = (element->flags & kFlagTunnel) != 0;
    }
    std::string s = "0\nLINE\n8\n" + std::to_string(state.lastDxfLayer + 1) + "\n6\n" +
                    LineType(state.lastDxfDashed) + "\n62\n" + std::to_string(PenColorIndex(dc)) + "\n10\n" +
                    N2(x1) + "\n20\n" + N2(y1) + "\n30\n0\n11\n" + N2(x2) + "\n21\n" + N2(y2) + "\n31\n0\n";
    state.DxfSink->Append(s);
}

void DxfWritePolyline(InterpreterState& state, const platform::Device* dc,
                      std::span<const CFloatPoint> points) {
    for (size_t i = 1; i < points.size(); ++i)
        DxfWriteLine(state, dc, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, nullptr);
}

void DxfWriteArc(InterpreterState& state, const platform::Device* dc, float cx, float cy, float radius,
                 float startDeg, float endDeg, int layer, bool dashed) {
    if (!state.DxfSink || NullPen(dc) || !SpendPaint(state, 1))
        return;
    std::string s = "0\nARC\n8\n" + std::to_string(layer + 1) + "\n6\n" + LineType(dashed) + "\n62\n" +
                    std::to_string(PenColorIndex(dc)) + "\n10\n" + N2(cx) + "\n20\n" + N2(cy) +
                    "\n30\n0\n40\n" + N2(radius) + "\n50\n" + N2(startDeg) + "\n51\n" + N2(endDeg) + "\n";
    state.DxfSink->Append(s);
}

void DxfWriteText(InterpreterState& state, const platform::Device* dc, float x, float y,
                  std::string_view text, float angleDeg, int layer, int justification) {
    if (!state.DxfSink)
        return;
    platform::TextMetrics tm = dc ? dc->GetTextMetrics() : platform::TextMetrics{};
    // Each further line is written by the same rule one character height lower; a loop rather
    // than recursion so that a text of many line breaks cannot exhaust the stack.
    for (;;) {
        if (!SpendPaint(state, 1))
            return;
        size_t brk = text.find("\r\n");
        std::string line(brk == std::string_view::npos ? text : text.substr(0, brk));
        // A lone line break inside the text would end the group value early and break the file.
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        int height = 2 * (tm.height - tm.internalLeading) / 3;
        std::string s = "0\nTEXT\n8\n" + std::to_string(layer + 1) + "\n62\n" +
                        std::to_string(PenColorIndex(dc)) + "\n6\nCONTINUOUS\n40\n" + std::to_string(height) +
                        "\n50\n" + FormatDxfNumber(angleDeg, 1) + "\n72\n" + std::to_string(justification) +
                        "\n10\n" + N2(x) + "\n20\n" + N2(y) + "\n30\n0\n11\n" + N2(x) + "\n21\n" + N2(y) +
                        "\n31\n0\n1\n" + line + "\n";
        state.DxfSink->Append(s);
        if (brk == std::string_view::npos)
            break;
        text = text.substr(brk + 2);
        y -= static_cast<float>(tm.height);
    }
}
