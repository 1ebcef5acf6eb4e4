#pragma once

// The DXF entity writers: LINE, ARC and TEXT entities collected as text while a DXF export
// runs. The export opens a sink, puts it into the interpreter state, draws, and writes the
// collected entities between its header and its end (lines end in "\n" here; the file writer
// turns them into CR LF).

#include "platform/gdi/device.h"
#include "track/library/geometry.h"

#include <span>
#include <string>
#include <string_view>

struct InterpreterState;
struct PlacedElement;

class DxfTextSink {
public:
    void Append(std::string_view s) { m_text += s; }
    const std::string& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    std::string m_text;
};

// "%.{decimals}f" in the C notation.
std::string FormatDxfNumber(double value, int decimals);

// Each writer does nothing while the state's DxfSink is not open. The element (may be null)
// gives layer and dashed flag; without it the last element's are used.
void DxfWriteLine(InterpreterState& state, const platform::Device* dc, float x1, float y1, float x2, float y2,
                  const PlacedElement* element);
void DxfWritePolyline(InterpreterState& state, const platform::Device* dc,
                      std::span<const CFloatPoint> points);
void DxfWriteArc(InterpreterState& state, const platform::Device* dc, float cx, float cy, float radius,
                 float startDeg, float endDeg, int layer, bool dashed);
void DxfWriteText(InterpreterState& state, const platform::Device* dc, float x, float y,
                  std::string_view text, float angleDeg, int layer, int justification);
