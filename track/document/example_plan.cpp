/*
 * Lays the example plan as a chain: each piece is added at the recorded position and angle of a
 * free end of the piece before, and its own ends are then calculated so that the next one can
 * attach. The library has to be loaded first, because BuildExamplePlan gives up when a definition
 * is not found.
 */
#include "track/document/example_plan.h"

#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"

#include <cmath>

namespace {

constexpr uint16_t kStraight188 = 24188;
constexpr uint16_t kCurveR1 = 24130; // 30 degrees, to the right in the library's variant 0
constexpr uint16_t kTurnoutLeft = 24611;
constexpr uint16_t kBufferStop = 24977;

// Places a piece with its end 1 on the given free end and joins the two.
CGleis* Attach(CTrackDoc& doc, uint16_t key, CGleis* previous, int previousEnd) {
    // End numbers count from 1 and the link slots from 0, so end 2 is slot 1 below.
    const CVerbindPos* at = doc.FindEndPosition(previous, static_cast<uint8_t>(previousEnd));
    if (at == nullptr)
        return nullptr;
    CGleis* piece = doc.AddElement(key, at->m_x, at->m_y, at->m_angle, 0, doc.GetCurrentLayer(), 0);
    doc.RecalcElementEnds(piece);
    if (piece->m_arrEndLinks.empty())
        return nullptr;
    // A joint is stored on both pieces, so both slots have to be set together.
    previous->m_arrEndLinks[static_cast<size_t>(previousEnd - 1)] = piece;
    piece->m_arrEndLinks[0] = previous;
    return piece;
}

} // namespace

bool LoadExampleLibrary(CTrackDocApp& app) {
    app.ClearInstalledSystems();
    if (!app.AddInstalledSystem(kExampleSystemId, kExampleLibrary, "C-track H0", kExampleGaugeClass))
        return false;
    app.m_nSystem = 0;
    return app.LoadTrackLibrary();
}

// On false, the pieces laid so far stay in the document.
bool BuildExamplePlan(CTrackDoc& doc) {
    for (uint16_t key : {kStraight188, kCurveR1, kTurnoutLeft, kBufferStop})
        if (TheTrackApp().FindGleisDef(key) == nullptr)
            return false;
    CGleis* first = doc.AddElement(kTurnoutLeft, 0, 0, 0, 0, doc.GetCurrentLayer(), 0);
    doc.RecalcElementEnds(first);
    CGleis* last = first;
    // Twelve curves of 30 degrees make the full 360. The turnout and two straights lie opposite
    // the three straights.
    const uint16_t ring[] = {kStraight188, kStraight188, kCurveR1,     kCurveR1,     kCurveR1,     kCurveR1,
                             kCurveR1,     kCurveR1,     kStraight188, kStraight188, kStraight188, kCurveR1,
                             kCurveR1,     kCurveR1,     kCurveR1,     kCurveR1,     kCurveR1};
    for (uint16_t key : ring) {
        last = Attach(doc, key, last, 2);
        if (last == nullptr)
            return false;
    }
    // The ring closes on the turnout's first end.
    const CVerbindPos* open = doc.FindEndPosition(last, 2);
    const CVerbindPos* start = doc.FindEndPosition(first, 1);
    // The half unit leaves room for rounding added up over seventeen attached pieces.
    if (open == nullptr || start == nullptr ||
        std::hypot(open->m_x - start->m_x, open->m_y - start->m_y) > 0.5f)
        return false;
    last->m_arrEndLinks[1] = first;
    first->m_arrEndLinks[0] = last;
    // The siding leaves the turnout's branch and ends at a buffer stop.
    CGleis* siding = Attach(doc, kStraight188, first, 3);
    if (siding == nullptr)
        return false;
    return Attach(doc, kBufferStop, siding, 2) != nullptr;
}
