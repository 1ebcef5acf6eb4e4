// Insert/Freehand line: the description of a freehand item from its points and look, and the
// item placed through the properties sheet as one step.

#include "track/document/freehand_symbol.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/element_properties.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>

namespace {

// The controls of the appearance page a freehand item offers.
constexpr uint32_t kFreehandControls = 0x842E1;
// The most segments an arc is drawn with.
constexpr int kMostArcSegments = 40;
// Bit of the symbol display filter that shows freehand lines.
constexpr uint16_t kShowFreehand = 0x02;

using platform::FormatC;

// Only the distance of the points enters the text, as the radius: (0, 0) and (300, 400) give
// 250.0. The position comes from AddFreehandLine, which stands the item on the midpoint.
std::string CircleShape(PlanPointF p0, PlanPointF p1) {
    const float half = std::hypot(p1.x - p0.x, p1.y - p0.y) / 2.0f;
    return FormatC("NPR31,ZT12,0,PL%.1f,IRNATp+,0,R4,K90,%.1f,R", half, half);
}

// Drawn from the midpoint of the chord: out to the arc's start, then its segments of -angle/v
// degrees each, filled by the style code.
std::string ArcShape(PlanPointF p0, PlanPointF p1, float angle) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float half = std::hypot(dx, dy) / 2.0f;
    // Half the chord over the sine of half the angle: chord 1000 and 90 degrees give 707.11. An
    // angle of 0 would divide by zero; FreehandShape keeps it away from here.
    const float radius = half / std::sin(std::fabs(angle) * kDegToRad / 2.0f);
    // About one segment for every 2 degrees. 90 degrees would ask for 45 and gets 40, each turning
    // -2.25; the lower bound of 1 keeps the division below valid for tiny angles.
    const int segments = std::clamp(RoundInt(std::fabs(angle) / 2.0f), 1, kMostArcSegments);
    const float chord = std::atan2(dy, dx) * kRadToDeg;
    // The radius is always positive, so the turning side comes from the sign of the angle alone:
    // in the two start angles, in 90 or -90, and in the turn of each segment. Arguments must match
    // the format in order and type, as %i takes only int.
    return FormatC("NSseg,PZT%.4f,%.2f,NT%.4f,0,R4,AK%.4f,%.2f,RNIT%i,%.2f,Tp,0,PR%i,ZT%.2f,0,PL%.1f,IRN",
                   chord, half, 180.0f - angle / 2.0f, angle / 4.0f, radius, angle > 0.0f ? 90 : -90, radius,
                   segments, -angle / static_cast<float>(segments), radius);
}

// The wall settings the freehand page offers from the last wall made, and the navigable choice.
void OfferRemembered(FreehandValues& page, const CTrackDocApp::FreehandMemory& memory) {
    page.wallTexture = memory.wallTexture;
    page.thickness = memory.thickness;
    page.cover = memory.cover;
    page.railing = memory.railing;
    page.taper = memory.taper;
    page.pillars = memory.pillars;
    page.navigable = memory.navigable;
}

// Counterpart of OfferRemembered for the wall fields; a new wall setting needs a line in both, or
// the sheet will not offer it again.
void RememberWall(CTrackDocApp::FreehandMemory& memory, const FreehandValues& page) {
    memory.wallTexture = page.wallTexture;
    memory.thickness = page.thickness;
    memory.cover = page.cover;
    memory.railing = page.railing;
    memory.taper = page.taper;
    memory.pillars = page.pillars;
}

} // namespace

// For (0, 0), (100, 0), (100, 100) with mode 0 and start 0 the result is
// "IT0.00,0,PL100.0,AIT90.00,100.0,". Fewer than two points give an empty text.
std::string PolylineShapeText(std::span<const PlanPointF> points, int mode, float start) {
    std::string text;
    float before = start;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
        const float direction = std::atan2(dy, dx);
        // The raw difference of two directions can exceed half a turn, as from 170 to -170
        // degrees, so it is normalised in radians before the conversion.
        const double turn = NormWinkel(direction - before) * kRadToDeg;
        const double length = std::hypot(dx, dy);
        if (mode == 2)
            text += FormatC("T%.3f,%.3f,", turn, length);
        else
            text += std::string(mode == 0 ? "I" : "") + (i == 1 ? FormatC("T%.2f,0,PL%.1f,", turn, length)
                                                                : FormatC("T%.2f,%.1f,", turn, length));
        if (i == 1)
            text += "A";
        before = direction;
    }
    return text;
}

std::string FreehandShape(std::span<const PlanPointF> points, FreehandKind kind, float arcAngle) {
    if (points.size() < 2)
        return {};
    switch (kind) {
    case FreehandKind::Circle:
        return CircleShape(points[0], points[1]);
    case FreehandKind::Arc:
        // An arc without an angle is a straight chord and falls through to the polyline.
        if (arcAngle != 0.0f)
            return ArcShape(points[0], points[1], arcAngle);
        break;
    case FreehandKind::Line:
        break;
    }
    // Starting from direction 0 makes the first turn the plan direction of the first chord, which
    // fits an item placed with angle 0.
    return PolylineShapeText(points, 0, 0.0f);
}

// A plain line from (0, 0) to (100, 0) without a style code becomes "IT0.00,0,PL100.0,A#" and a
// newline.
std::string FreehandDescription(std::span<const PlanPointF> points, FreehandKind kind, float arcAngle,
                                const FreehandValues& look) {
    const long code = look.StyleCode();
    return FreehandShape(points, kind, arcAngle) +
           (code == FreehandValues::kNoCode ? std::string() : FormatC("I%li,", code)) + "#\n";
}

// Returns the number the drawing will use, or 0 when the command must not go on. The number is
// only looked up, not occupied, which is why AddFreehandLine checks it again. Looking it up first
// leaves the filter alone when no number is free.
uint16_t CTrackDoc::OnInsertFreehandLine() {
    const uint16_t number = TheTrackDocApp().FindFreeOwnNumber();
    if (number == 0) {
        platform::ShowMessage(IDS_FREEHAND_MEMORY_FULL, platform::MB_OK);
        return 0;
    }
    if ((m_wDisplayFilter & kShowFreehand) == 0) {
        if (platform::ShowMessage(IDS_SHOW_FREEHAND, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
            platform::IDOK)
            return 0;
        // The filter is kept with the plan.
        m_wDisplayFilter |= kShowFreehand;
        // No undo step is opened for the filter, so it stays switched on even if the drawing is
        // cancelled later.
        SetModifiedFlag();
        UpdateAllViews(0);
    }
    return number;
}

CGleis* AddFreehandLine(CTrackDoc& doc, const FreehandInput& input, PropertySheetRunner& runner) {
    // Guards the reads of points[0] and points[1] further down.
    if (input.points.size() < 2)
        return nullptr;
    CTrackDocApp& app = TheTrackDocApp();
    PropertyRequest r;
    r.mask = kFreehandControls;
    r.general.mask = kFreehandControls;
    r.general.name = "Freehand line";
    r.general.layer = RememberedLayer(doc, StandardLayer::Freehand);
    r.targetCount = 1;
    r.pages = {kPageFreehand, kPageGeneral};
    OfferRemembered(r.freehand, app.m_freehandMemory);
    if (!runner.Run(doc, r)) {
        doc.UpdateAllViews(0);
        return nullptr;
    }
    const FreehandValues& look = r.freehand;
    // Look 3 is the wall. Its settings are kept as soon as the sheet is confirmed, even if no
    // number is found afterwards; other looks leave the remembered wall as it was.
    if (look.look == 3)
        RememberWall(app.m_freehandMemory, look);
    // Another item may have taken the number while the sheet was open.
    uint16_t key = input.key;
    if (key == 0 || app.FindGleisDef(key) != nullptr)
        key = app.FindFreeOwnNumber();
    if (key == 0) {
        platform::ShowMessage(IDS_FREEHAND_MEMORY_FULL, platform::MB_OK);
        return nullptr;
    }
    // Has to agree with the choice in FreehandShape: circles and arcs are drawn from the midpoint
    // of their two points, polylines from the first point. An arc of angle 0 is drawn as a
    // polyline and therefore stands on p0. A circle over (0, 0) and (300, 400) stands at (150,
    // 200).
    const bool twoPoint =
        input.kind == FreehandKind::Circle || (input.kind == FreehandKind::Arc && input.arcAngle != 0.0f);
    const PlanPointF p0 = input.points[0], p1 = input.points[1];
    const PlanPointF at = twoPoint ? PlanPointF{(p0.x + p1.x) / 2.0f, (p0.y + p1.y) / 2.0f} : p0;
    GeneratedSymbol symbol;
    symbol.key = key;
    symbol.designation = "Freihand";
    symbol.text = "Freehand line\n";
    symbol.description = FreehandDescription(input.points, input.kind, input.arcAngle, look);
    // Only areas can be navigable.
    const uint16_t flags = (look.navigable && (look.look == 1 || look.look == 2)) ? kFlagItemNumberAbove : 0;
    // A negative layer from the sheet means none was chosen there, so the current layer is used.
    const int layer = r.general.layer >= 0 ? r.general.layer : doc.GetCurrentLayer();
    // Read before anything is placed, so that Commit is told about the marks as they were before
    // the insertion.
    const bool marked = doc.MarkedCount() > 0;
    PlanEdit edit(doc, UndoAction::FreehandLine);
    CGleis* e = PlaceGeneratedSymbol(doc, edit, symbol, at.x, at.y, 0.0f, layer, flags);
    if (e == nullptr)
        return nullptr;
    // The heights and the sheet's general values are set before Commit so that they belong to the
    // same step as the placing.
    e->m_nHeight0 = look.height;
    e->m_nHeight1 = look.heightDifference;
    FinishInsertedSymbol(doc, *e, &r.general, look.use3d != 0);
    return edit.Commit(marked ? 0 : 2) ? e : nullptr;
}
