#pragma once
// The geometric memory behind placing catenary poles with the mouse: the contact-wire segments
// of the part of a plan in view, the contact-wire types of the current catenary system with
// their spans, the wire nearest to a point, the under-wire tests, the position of the next pole
// at a permitted span, the lines a pole may stand on and the status texts of a span. The program
// has one (TheCatenaryHelper); it serves whichever plan the view shows.

#include "platform/gdi/gdi_types.h"
#include "track/library/end_sink.h"

#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CTrackDoc;
class CGleis;

// A contact-wire segment; the direction at parameter t is the chord's + bend x (t - 0.5).
struct CatenaryWire {
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    float bend = 0.0f;
    CGleis* element = nullptr;
};

// A line a pole may stand on: a mast line of a part (its element) or a span line (none).
struct CatenaryLine {
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    CGleis* element = nullptr;
    bool spanLine = false;
    std::uint8_t kind = 0;
    std::uint16_t key = 0; // the contact-wire type's key or the part's
};

struct ContactWireType {
    std::uint16_t key = 0;
    float minSpan = 0.0f;
    float maxSpan = 0.0f;
    bool operator==(const ContactWireType&) const = default;
};

// The first, second and fourth values of the setting "Oberleitung".
struct CatenarySetting {
    int poleSystem = 0; // pole rules and dialog parts
    int wireSystem = 0; // contact-wire types
    float toleranceFactor = 6.0f;
    std::uint32_t wireColour = 0; // of new contact wires (0x00BBGGRR)
    int wireKind = 1;             // kind value of new contact wires
    std::string filter;           // the selection filter ("AuswahlFilter") of the pole dialog
};

// One of the 25 catenary systems: the wire categories of its contact wires (0 none), the marker
// code of its parts and the step offset of its span lines.
struct CatenarySystem {
    int wireCategoryA = 0;
    int wireCategoryB = 0;
    int markerCode = 0;
    float stepOffset = 0.0f;
};
inline constexpr int kCatenarySystems = 25;
// The system at an index, clamped into 0-24.
const CatenarySystem& CatenarySystemAt(int index);

// Whether a span between two poles lies within what a contact-wire type allows (a little
// rounding either side).
bool IsSpanAccepted(float span, float minSpan, float maxSpan);

class CCatenaryHelper : public IWireSink {
public:
    CCatenaryHelper() = default;
    ~CCatenaryHelper() override = default;

    // Prepares pole placement: active, offset and step reset, tolerance = scale ratio x the
    // setting's factor, collection forced anew, wire types of the wire system. False when that
    // system has no contact-wire types.
    bool Init(const CatenarySetting& setting, float scaleRatio);
    // The wire types of the system from the library; entries 0 and 1 are the automatic choices
    // (copies of the first type). Loaded again when the system or the library changed.
    bool LoadWireTypes(int wireSystem);
    // Empties wires and lines; the next collection reads the plan again.
    void Clear();
    void ResetStep() { m_step = 0; }
    void ResetOffset() {
        m_offset = 0.0f;
        m_secondState = 0;
    }

    // The sink of wire segments and mast lines for the shape interpreter.
    void AddSegment(float x1, float y1, float x2, float y2, float bend) override;
    void AddCandidate(float x1, float y1, float x2, float y2, std::uint8_t kind, std::uint16_t key) override;

    // Refills wires and lines from the elements whose bounds meet rect (plan units) unless the
    // document, rectangle and plan are those of the last collection. Mode 0: shown layers,
    // tracks and street kinds drawn, other parts as reference stubs where the pole system asks;
    // 1: shown layers, tracks only; else every element on a layer not hidden.
    void CollectWires(CTrackDoc& doc, const platform::Rect& rect, int mode);
    // Refills the lines with the loci allowed for the next pole beside (x0, y0) at angle;
    // x0 = FLT_MAX only empties them.
    void BuildSpanLines(float x0, float y0, float angle, float x1, float y1);
    // The wire nearest to (x, y); with an angle other than FLT_MAX only wires from whose foot
    // the point lies within 90 degrees of it.
    bool FindNearestWire(float x, float y, float angle = FLT_MAX);
    // The foot point and angles turned to a pole standing at (x, y) in direction a.
    void AlignAngles(float x, float y, float a);
    // The point at that distance from the foot point across the wire.
    void GetPointBesideWire(float distance, float& x, float& y) const;
    bool IsUnderWire(float x, float y, float extra);
    bool IsLineUnderWire(float x1, float y1, float x2, float y2);
    // The next pole from (x0, y0) towards the mouse point (x, y): written back on success.
    bool FindPolePosition(float x0, float y0, float& x, float& y);
    float GetMaxSpan() const;
    float GetMinSpan() const;
    float GetSpan() const { return m_span; }
    void SetSpan(float span) { m_span = span; }
    // "%.0fmm (%s%s: %.0f-%.0f)" of the current span and type; empty for an unknown type.
    std::string FormatSpanLabel() const;
    void StepWireType(int delta);
    void StepPlacementStep(int delta);
    // With an automatic type: the first type whose maximum exceeds the distance becomes it.
    void AutoSelectWireType(float distance);
    // The line nearest to (x, y) within 20 and its point under a wire nearest to it: the point
    // is written back and the line's element returned (nullptr for a span line); none: nullopt.
    std::optional<CGleis*> SnapToLine(float& x, float& y);
    // The chosen line's direction and its end (kind 3, result 1) or midpoint (result the kind).
    int GetSelectedLinePoint(float& x, float& y, float& angle) const;
    // " (>1:designation)" of the chosen span line's type; empty when it is not in the library.
    std::string GetSelectedLineCaption() const;
    // The plan points every 30 pixels along a device line that are not under a wire.
    std::vector<platform::Point> UncoveredMarks(float scale, platform::Point from, platform::Point to);

    // State as the view reads it.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    float Tolerance() const { return m_tolerance; }
    int SelectedType() const { return m_selected; }
    int PlacementStep() const { return m_step; }
    float Offset() const { return m_offset; }
    void AddOffset(float length) {
        m_offset += length;
        ++m_secondState;
    }
    float FootX() const { return m_footX; }
    float FootY() const { return m_footY; }
    float WireAngle() const { return m_wireAngle; }
    float PerpendicularAngle() const { return m_perpAngle; }
    CGleis* WireElement() const { return m_wireElement; }
    const std::vector<CatenaryWire>& Wires() const { return m_wires; }
    const std::vector<CatenaryLine>& Lines() const { return m_lines; }
    const std::vector<ContactWireType>& WireTypes() const { return m_types; }
    // The selected type, nullptr when none is loaded.
    const ContactWireType* Selected() const;
    // For tests and for a setting changed while placing.
    void SetTolerance(float tolerance) { m_tolerance = tolerance; }
    void SetWireTypes(std::vector<ContactWireType> types, int selected);
    void SetPoleSystem(int system) { m_poleSystem = system; }

private:
    struct CacheKey {
        const CTrackDoc* doc = nullptr;
        platform::Rect rect;
        std::uint64_t generation = 0;
        int checkpoints = 0;
        int mode = 0;
        bool operator==(const CacheKey&) const = default;
    };

    std::vector<CatenaryWire> m_wires;
    std::vector<CatenaryLine> m_lines;
    std::vector<ContactWireType> m_types;
    std::optional<CacheKey> m_cache;
    CGleis* m_current = nullptr; // element being collected
    bool m_collectingSpanLines = false;
    float m_tolerance = 6.0f;
    float m_span = 0.0f;
    int m_selected = 0;
    int m_step = 0;
    float m_offset = 0.0f;
    float m_footX = 0.0f, m_footY = 0.0f;
    float m_wireAngle = 0.0f;
    float m_perpAngle = 0.0f;
    CGleis* m_wireElement = nullptr;
    float m_snapX = 0.0f, m_snapY = 0.0f;
    int m_selectedLine = -1;
    bool m_active = false;
    int m_secondState = 0;
    int m_poleSystem = 0;
    // The system and library of the last successful load of the wire types.
    std::optional<int> m_loadedSystem;
    std::uint64_t m_loadedLibrary = 0;
};

// The program's catenary helper.
CCatenaryHelper& TheCatenaryHelper();
