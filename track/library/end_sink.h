#pragma once

// Outputs of the shape interpreter that live above the track library. The plan document
// implements IEndSink; the circuit model, the catenary helper and the 3D export writer implement
// the others. The interpreter calls them during its one pass over a description.

#include "platform/gdi/device.h"
#include "track/library/geometry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct PlacedElement;

// Receives an element's end positions (end 0 = reference point, 1 = origin, 2.. = 'E' commands)
// and the corners by which the plan's extents grow.
class IEndSink {
public:
    virtual ~IEndSink() = default;
    // angle in radians, pointing away from the element.
    virtual void SetEndPosition(int end, float x, float y, float angle, bool extendExtents) = 0;
    virtual void ExtendPlanExtents(float x, float y) = 0;
    // Collects the plan's framework edges (offset 0) and gives the end points of the first: the
    // edit handles of a base plate. False when the plan has none.
    virtual bool FirstFrameworkEdge(CFloatPoint& /*a*/, CFloatPoint& /*b*/) { return false; }
    // Marks where the polyline of an element with its own description parts from earlier ones.
    virtual void DrawCableJunction(platform::Device& /*dc*/, const PlacedElement& /*element*/,
                                   float /*zoom*/) {}
};

// Electrical terminals ('X').
class ITerminalSink {
public:
    virtual ~ITerminalSink() = default;
    virtual void AddTerminal(float x, float y, float angle, int listPosition, std::uint8_t number, int type,
                             int circuit, int acceptedKind, std::uint8_t colourLetter,
                             std::string_view name) = 0;
    // The on-screen marker of one terminal.
    virtual void DrawTerminal(platform::Device& dc, float zoom, int listPosition, int number, int type,
                              float x, float y) = 0;
};

// What a cable's drawing needs of the circuit model: the terminals at its ends and the leads.
struct CableTerminal {
    float x = 0.0f;
    float y = 0.0f;
    int kind = 0;            // terminal type
    bool hasLabel = false;   // the record carries a label
    std::string name;        // terminal name (cp1252)
    std::string elementTail; // the text tail of the terminal's element
    int elementVariant = 0;  // the variant value of the terminal's element
};

class ICableTerminals {
public:
    virtual ~ICableTerminals() = default;
    // True while the circuit display shows the circuit of this cable: its text is drawn unchanged.
    virtual bool ShowsCircuitOf(int cableListPosition) = 0;
    // The first terminal of the element with that number; false when there is none.
    virtual bool FindTerminal(int elementListPosition, int number, CableTerminal& out) = 0;
    // Direction (degrees) and length of the lead by which a cable leaves the terminal on a side.
    virtual void GetCableLead(const CableTerminal& terminal, int side, float& angleDeg, float& length) = 0;
};

// Catenary wire segments and mast candidate lines.
class IWireSink {
public:
    virtual ~IWireSink() = default;
    virtual void AddSegment(float x1, float y1, float x2, float y2, float bend) = 0;
    virtual void AddCandidate(float x1, float y1, float x2, float y2, std::uint8_t kind,
                              std::uint16_t key) = 0;
};

// The records of one element in the 3D export; the writer lays them out in the file.
class ITr3Sink {
public:
    virtual ~ITr3Sink() = default;
    // tag 15; height FLT_MAX means none.
    virtual void EndRecord(float x, float y, float angle, float height) = 0;
    // tag 7
    virtual void WidthRecord(float width, float second) = 0;
    // tag 11 for straights, 1 for arc chords and curve pieces.
    virtual void SegmentRecord(std::uint8_t tag, float x1, float y1, float x2, float y2, float directionDeg,
                               float length, float scaledLength) = 0;
    // tag 2 closed polygon: the writer appends the closing vertex (x0 + 0.01, y0).
    virtual void PolygonRecord(std::int32_t value, std::span<const CFloatPoint> vertices) = 0;
    // tag 2 open line with value -255, no closing vertex.
    virtual void OpenLineRecord(std::span<const CFloatPoint> vertices) = 0;
};
