/*
 * Draws a plan onto a device: Paint sets up the pass, borrows the application's interpreter state
 * and walks the elements layer by layer. For each element DrawItem picks pens and colours and
 * calls m_painter, by default InterpreterPainter, which runs the definition's description and can
 * record the element's ends in the document. Labels, marks and info texts come after that call,
 * because they read the reference point in the shared state and the recorded ends. Positions are
 * plan units times zoom, with y growing upwards. The drawing helpers rely on the pass, clip and
 * state that Paint has set.
 */
#include "track/document/plan_painter.h"

#include "platform/base/folders.h"
#include "track/document/gleis.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/library/draw_element.h"
#include "track/library/end_sink.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

using platform::kNoColour;

// Black, kNoColour and anything above it count as "no own colour", so an element stored as black
// falls back to the colour its surroundings give it.
bool HasOwnColour(platform::ColorRef c) {
    return c != 0 && c != kNoColour && c < kNoColour;
}

// The number of a leading "B%i," command, -1 when the description starts otherwise.
int LeadingWidthCode(const std::string& description) {
    if (description.size() < 2 || description[0] != 'B')
        return -1;
    int n = 0;
    std::size_t i = 1;
    bool digits = false;
    // The bound on n keeps the int from overflowing: below 100000000, one more digit gives at most
    // 999999999. "B16,B" yields 16, while "B,16" has no digit after the B and yields -1.
    while (i < description.size() && description[i] >= '0' && description[i] <= '9' && n < 100000000) {
        n = n * 10 + (description[i] - '0');
        ++i;
        digits = true;
    }
    return digits ? n : -1;
}

// The folder of the plan's file as a name written in files (cp1252, with a separator at the
// end); empty for a plan not yet saved.
std::string PictureFolderOf(const CTrackDoc& doc) {
    const std::filesystem::path& path = doc.GetPathName();
    if (path.empty() || !path.has_parent_path())
        return {};
    return platform::ToFileName(path.parent_path()) + '\\';
}

const CGleisDef* FindDef(uint16_t key) {
    return TheTrackApp().FindGleisDef(key);
}

// The height of a symbol or freehand line placed in height and the rise it spans: the second
// height is the rise, or an absolute end height stored 10000 up when it lies above 1000.
struct SymbolHeight {
    int height = 0;
    int difference = 0;
};
SymbolHeight SymbolHeightOf(const CGleis& e) {
    // With a height of 50, a stored 10120 means an absolute end at 120 and a rise of 120 - 50 =
    // 70, while a stored 30 is itself the rise.
    const int second = e.m_nHeight1 > 1000 ? e.m_nHeight1 - 10000 - e.m_nHeight0 : e.m_nHeight1;
    return {e.m_nHeight0, second};
}

platform::ColorRef ReplaceLightGrey(platform::ColorRef c) {
    return c == platform::Rgb(192, 192, 192) ? platform::Rgb(160, 160, 160) : c;
}

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3, alike on both sides of the
// origin.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// Grid spacings in plan units, picked by the gridSizeIndex setting.
constexpr float kGridSpaces[5] = {5.0f, 10.0f, 20.0f, 50.0f, 100.0f};

// Whether DrawIsolationMarks draws anything for the element.
bool HasIsolationMarks(const CGleis& element) {
    // Has to test the same ends and bits as DrawIsolationMarks: DrawLayers relies on it to report
    // no isolation step that would draw nothing.
    const CGleisDef* def = FindDef(element.m_nKey);
    if (def == nullptr)
        return false;
    const int ends = std::min(def->GetStateCount(), static_cast<int>(element.m_endAttr.size()));
    for (int i = 0; i < ends; ++i)
        if ((element.m_endAttr[static_cast<std::size_t>(i)] & 7) != 0)
            return true;
    return false;
}

int GaugeClass() {
    return TheTrackApp().GetGaugeClass();
}

} // namespace

CPlanPainter::CPlanPainter(CTrackDoc* doc) : m_pDoc(doc) {
    // The closing zero is copied along, as DrawCurrentPosition passes the array on as a C string.
    const char marker[] = "Dp+,b,Dp-,b,#";
    std::copy(std::begin(marker), std::end(marker), m_endMarkerShape.begin());
}

CPlanPainter::~CPlanPainter() = default;

// The end is copied, so the caller's need not live on. The element is only compared by address
// while drawing. A null end leaves the element highlighted without a circle.
void CPlanPainter::SetHoverHighlight(CGleis* element, const CVerbindPos* end) {
    m_hoverHighlightElement = element;
    m_hasHoverHighlightEnd = end != nullptr;
    if (end)
        m_hoverHighlightEnd = *end;
}

// Hint 4 makes Paint draw the layers without recording ends or discarding the index, and the
// preview slot leaves out the grid and the storing of bounds, so a preview does not alter the
// elements.
void CPlanPainter::PaintPreview(platform::Device& dc) {
    PlanPaintPass pass;
    pass.zoom = 1.0f;
    pass.zoomSlot = kPreviewSlot;
    pass.previewPicture = true;
    pass.hint = 4;
    pass.clip = dc.HasClip() ? dc.GetClipRect() : platform::Rect{};
    Paint(dc, pass);
}

bool CPlanPainter::IsItemInClip(const CGleis& element) const {
    const int slot = m_pass.zoomSlot;
    // Slot 9 shows marked elements only. This test must stand before the next one, which lets
    // everything pass from slot 7 up.
    if (slot == 9 && !element.m_bMarked)
        return false;
    if (slot >= 7)
        return true;
    if (m_planClip == nullptr)
        return true;
    platform::Rect b;
    element.GetExtendedBounds(&b);
    b = b.Normalized();
    // Empty bounds mean the element has not been measured yet. It has to pass, because it is the
    // drawing that measures it, through StoreBounds.
    if (b == platform::Rect{})
        return true;
    const platform::Rect& c = *m_planClip;
    // Touching the border counts as inside.
    return b.left <= c.right && b.right >= c.left && b.top <= c.bottom && b.bottom >= c.top;
}

// Height colouring wins over an own colour, and that over the layer's colour; the tunnel fade is
// applied last to whichever was chosen. An element without a valid layer starts from black.
platform::ColorRef CPlanPainter::ItemColour(const CGleis& element, const CGleisDef& def) const {
    const ViewSettings& s = Settings();
    platform::ColorRef c = 0;
    if (m_pDoc && element.m_nLayer >= 0 && element.m_nLayer < CTrackDoc::kLayers)
        c = m_pDoc->Layers()[static_cast<std::size_t>(element.m_nLayer)].colour;
    if (m_heightColouring) {
        // At least 1, since the range is a divisor.
        const int range = std::max(1, m_heightMax - m_heightMin);
        int j;
        // A piece with two ends is coloured by its mean height, hence half the factor. From 0 to
        // 100, heights 20 and 60 give 80 * 248 / 100 = 198, the same as a single height of 40 with
        // 496.
        if (def.GetStateCount() == 2)
            j = ((element.m_nHeight0 - m_heightMin) + (element.m_nHeight1 - m_heightMin)) * 248 / range;
        else
            j = (element.m_nHeight0 - m_heightMin) * 496 / range;
        j = std::clamp(j, 0, 496);
        // The scale runs from black to full green at 255 and from there to a pale green: 198 gives
        // (0, 198, 0), the top value 496 gives (241, 255, 241).
        c = j <= 255 ? platform::Rgb(0, j, 0) : platform::Rgb(j - 255, 255, j - 255);
    } else if (HasOwnColour(element.m_colour) &&
               (s.individualFill == 10 || (s.detail < 2 && s.individualFill != 0))) {
        // Reached with fill setting 10 at any detail, with other non-zero settings only below
        // detail 2. From detail 2 up DrawItem lays the own colour on in a separate pass instead.
        c = element.m_colour;
    }
    if (element.m_wFlags & kFlagTunnel) {
        const int k = std::clamp(s.tunnelIntensity, 0, 10);
        // Moves a channel towards white: intensity 10 keeps it, 0 makes it 255, and at 4 a channel
        // of 55 becomes 255 - 200 * 4 / 10 = 175.
        auto fade = [k](int ch) { return 255 - (255 - ch) * k / 10; };
        c = platform::Rgb(fade(platform::RedOf(c)), fade(platform::GreenOf(c)), fade(platform::BlueOf(c)));
    }
    return c;
}

// Draws one element with everything that belongs to it, except the isolation marks, which it only
// queues. While ends are being recorded it must be called for hidden and out-of-clip elements too,
// or their ends would be missing from the document.
void CPlanPainter::DrawItem(CGleis& element, platform::Device& dc, CTrackDoc* recordEnds, bool showNumbers) {
    const CGleisDef* pDef = FindDef(element.m_nKey);
    if (pDef == nullptr)
        return;
    if (!m_painter)
        return;
    const CGleisDef& def = *pDef;
    const ViewSettings& s = Settings();
    const float zoom = Zoom();
    const bool screen = !dc.IsPrinting();
    const int slot = m_pass.zoomSlot;

    const bool inClip = IsItemInClip(element);
    if (!inClip && recordEnds == nullptr)
        return;

    // filterDef only receives the definition the filter test hands back. Since visible requires a
    // document, the code after the return for invisible elements uses m_pDoc without testing it.
    CGleisDef* filterDef = nullptr;
    bool visible = m_pDoc != nullptr && m_pDoc->IsLayerNotHidden(element.m_nLayer) &&
                   m_pDoc->IsShownByFilter(&element, &filterDef);
    if (!inClip) {
        // Out of sight: walk it for its ends only.
        m_painter(dc, 0, false, element, def, recordEnds, zoom);
        return;
    }

    // Must run before m_painter, which takes the track body pen from the shared state.
    const float marker = PrepareBodyPen(element, def);
    const int ends = def.GetStateCount();
    const bool tunnel = (element.m_wFlags & kFlagTunnel) != 0;
    const platform::ColorRef itemColour = ItemColour(element, def);

    // Line pen.
    int width = s.lineWidth;
    platform::ColorRef lineColour = s.lineColour;
    int dash = 0;
    // Elements without ends take their own colour for the line. Those with ends, and docked
    // accessories from variant 250 up, take the item colour if they lie in a tunnel or, below
    // detail 3, if outlines follow the layer.
    if (ends == 0 && element.m_nVariant < 250) {
        if (HasOwnColour(element.m_colour))
            lineColour = element.m_colour;
    } else if ((s.tunnelOutlineInLayerColour && s.detail < 3) || tunnel) {
        lineColour = ReplaceLightGrey(itemColour);
    }
    if (s.detail > 2 && tunnel && s.tunnelDashed)
        dash = Round(4.0f * zoom);
    if (element.m_nVariant >= 250)
        width = 0;
    // Selection overrides the colours chosen so far, but neither on paper nor in slot 9, where
    // everything drawn is marked anyway.
    if (element.m_bMarked && screen && slot != 9)
        lineColour = s.selectionColour;
    platform::Pen line = CPlanPens::MakeLinePen(Round(static_cast<float>(width) * zoom), lineColour, dash);
    const bool hovered = &element == m_hoverHighlightElement;
    if (hovered) // the candidate under the pointer in the candidate menu stands out in a wide pen
        line = platform::Pen::Solid(std::max(10, 2 * width), s.selectionColour);
    const platform::PenGuard penGuard(dc, line);

    // Runs for invisible elements as well, with `visible` switching off the drawing, so that their
    // ends still get recorded.
    m_painter(dc, s.detail, visible, element, def, recordEnds, zoom);
    // Hidden elements inside the clip are counted too; those walked out of sight for their ends
    // are not.
    ++m_drawnItems;
    if (!visible)
        return;
    // Where this polyline leaves an anchor together with an earlier one, a dot in its pen.
    if (element.HasOwnDescription() && m_pDoc != nullptr)
        m_pDoc->DrawCableJunction(dc, zoom, element, s.lineWidth);
    if (screen && ends > 0)
        DrawElementCircuits(element, def, dc);
    if (hovered && m_hasHoverHighlightEnd) {
        // With a marker of 16 at zoom 1 the diameter is 16 / 2.8, rounded to 6, and the radius 3.
        // DrawItemMarks sizes its open-end circles by the same formula.
        const int r = std::max(1, Round(marker / 2.8f * zoom) / 2);
        const int x = Round(m_hoverHighlightEnd.m_x * zoom);
        const int y = Round(m_hoverHighlightEnd.m_y * zoom);
        const platform::BrushGuard brush(dc, platform::Brush::NullBrush());
        dc.Ellipse({x - r, y + r, x + r, y - r});
    }

    // Cables with a second colour get it as a dashed line over the first.
    if (element.m_nKey == kOwnDescriptionKey && element.m_colour2 != kNoColour &&
        !(element.m_wFlags & kFlagDeviceIds)) {
        // Takes over the width of the line pen selected above, which penGuard keeps in place until
        // the method ends. A width of 3 gives dashes of 6 with gaps of 12.
        const int w = std::max(1, dc.GetPen().width);
        platform::Pen second = platform::Pen::Solid(w, element.m_colour2);
        second.geometric = true;
        second.cap = platform::PenCap::Flat;
        second.style = platform::PenStyle::UserStyle;
        second.dashes = {2 * w, 4 * w};
        const platform::PenGuard secondGuard(dc, second);
        // No recordEnds in this or the following extra passes: the first call has already recorded
        // the ends, and a second one would record them again.
        m_painter(dc, s.detail, true, element, def, nullptr, zoom);
    }

    if (ends > 0 && (element.m_wFlags & kFlagBridge))
        m_painter(dc, kDrawBridge, true, element, def, nullptr, zoom);
    // The counterpart to ItemColour, which has already put the own colour into the body pen for
    // setting 10 and for detail below 2.
    if (HasOwnColour(element.m_colour) && s.individualFill != 0 && s.individualFill != 10 && s.detail > 1 &&
        !m_heightColouring)
        m_painter(dc, kDrawOwnColour, true, element, def, nullptr, zoom);

    // Queued and drawn by DrawLayers once the whole layer is done, so that later elements of the
    // layer do not cover the marks. The limit of 4 matches the four entries of m_endAttr.
    if (s.showConnections && ends > 0 && ends <= 4)
        m_isolationPending.push_back(&element);

    // Mode 0 shows heights as numbers only, mode 1 as colours only, any other mode as both;
    // DrawLayers makes the matching test for the colours.
    if (m_pDoc->m_b3dHeights && s.heightsMode != 1)
        DrawHeights(element, def, dc);
    DrawLabel(element, def, dc, marker, showNumbers);
    if (m_pDoc->m_bAdditionalInfo && element.m_nKey != kOwnDescriptionKey)
        DrawAdditionalInfo(element, dc);
    if (screen && slot < 7)
        DrawItemMarks(element, def, dc, marker);
}

float CPlanPainter::PrepareBodyPen(const CGleis& element, const CGleisDef& def) {
    // Marker size: the width code of a leading "B" command, else the interpreter's current width.
    const int code = LeadingWidthCode(def.m_strDescription);
    // Only the last three digits of the code are the width, so 2016 gives 16. A result of 0, as
    // from 1000, is replaced by 16 below.
    float marker =
        code >= 0
            ? static_cast<float>(code % 1000)
            : (m_pState ? static_cast<float>(static_cast<int>(m_pState->CurrentTrackWidth) % 1000) : 16.0f);
    if (marker <= 0.0f)
        marker = 16.0f;
    // Track body pen: flat ends, as wide as the marker size, in the item colour.
    if (m_pState) {
        // The pen goes into state that all elements share and stays there until the next call, so
        // it has to be set afresh for each element.
        m_pens.PrepareFlatPen(Round(marker * Zoom()), ItemColour(element, def));
        m_pState->pens.trackPen = *m_pens.FlatPen();
    }
    return marker;
}

// Has to follow the element's own m_painter call, since the reference point in the shared state
// belongs to the element drawn last.
void CPlanPainter::DrawItemMarks(CGleis& element, const CGleisDef& def, platform::Device& dc, float marker) {
    const ViewSettings& s = Settings();
    const float zoom = Zoom();
    const int ends = def.GetStateCount();
    const float gaugeRatio = TheTrackApp().GetGaugeRatio();
    const float scaleRatio = TheTrackApp().GetScaleRatio();
    const float refX = m_pState ? m_pState->SymbolRefPoint.x : element.m_x;
    const float refY = m_pState ? m_pState->SymbolRefPoint.y : element.m_y;
    // The empty brush stays selected for the whole method, so every way out has to select oldBrush
    // again.
    const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::NullBrush());

    // Marks smaller than a device pixel show nothing but cost as much as a piece: leave them out.
    const double pxPerUnit =
        std::abs(static_cast<double>(dc.GetViewportExt().cx) / static_cast<double>(dc.GetWindowExt().cx));
    auto circle = [&dc, pxPerUnit](float x, float y, int diameter, platform::ColorRef colour,
                                   bool filledWhite) {
        if (diameter * pxPerUnit < 1.0)
            return;
        // The diameter is halved as an integer, 5 giving a radius of 2, and the radius never drops
        // below 1. x and y arrive already multiplied by zoom.
        const int r = std::max(1, diameter / 2);
        const int cx = Round(x);
        const int cy = Round(y);
        const platform::PenGuard pen(dc, platform::Pen::Solid(1, colour));
        const platform::BrushGuard brush(dc, filledWhite ? platform::Brush::SolidBrush(0xFFFFFF)
                                                         : platform::Brush::NullBrush());
        dc.Ellipse({cx - r, cy + r, cx + r, cy - r});
    };

    // The module symbol gets no ring even when it is fixed.
    if (s.showFixed && (element.m_wFlags & kFlagFixed) &&
        element.m_nKey != TheTrackApp().GetModuleSymbolNumber()) {
        const float d = def.IsPlatte() ? 14.0f : 28.0f * gaugeRatio;
        circle(refX * zoom, refY * zoom, Round(d * zoom), platform::Rgb(128, 128, 128), false);
    }

    if (s.showAnchors) {
        // Docked accessories show their anchor whatever their layer says; elements with their own
        // description, such as cables, show none.
        const bool shown = element.m_nVariant >= 250 ||
                           (m_pDoc->IsLayerShown(element.m_nLayer) && !element.HasOwnDescription());
        // Half the side of the square, capped at 10 units so that it stops growing at high zoom.
        // Below one device pixel the square is left out.
        const int n = std::min(10, Round(8.0f * scaleRatio * zoom));
        if (shown && 2 * n * pxPerUnit >= 1.0) {
            const bool current = m_pDoc->GetCurrentPos() == &element;
            const platform::ColorRef colour = current     ? s.selectionColour
                                              : ends == 0 ? platform::Rgb(0, 0, 255)
                                                          : platform::Rgb(0, 0, 0);
            const platform::PenGuard pen(dc, platform::Pen::Solid(n / 3, colour));
            const int x = Round(refX * zoom);
            const int y = Round(refY * zoom);
            dc.Rectangle({x - n, y + n, x + n, y - n});
        }
    }

    // Open ends, and joints whose directions do not meet. A piece on the mouse has its ends
    // recorded where it was picked up: they are marked again where it is dropped.
    if (&element == m_pass.lifted) {
        dc.SelectBrush(oldBrush);
        return;
    }
    // The current end gets no open-end circle here, because DrawCurrentPosition puts its own
    // marker there.
    const CVerbindPos* currentEnd = m_pDoc->Current().endSet ? &m_pDoc->Current().end : nullptr;
    const int openDiameter = Round(marker / 2.8f * zoom);
    const bool openVisible = openDiameter * pxPerUnit >= 1.0;
    for (int i = 0; i < ends && i < static_cast<int>(element.m_arrEndLinks.size()); ++i) {
        CGleis* joined = element.m_arrEndLinks[static_cast<std::size_t>(i)];
        // Sorting out ends without a mark first saves looking up their positions. An open end
        // needs a circle of at least a pixel, a joined one the setting for imprecise joins.
        if (joined == nullptr ? !openVisible : !s.showImpreciseJoins)
            continue; // nothing to mark at this end
        // Positions come from the document's end records, so an end not recorded there gets no
        // mark. End numbers start at 1, the index at 0.
        const CVerbindPos* p = m_pDoc->FindEndPosition(&element, static_cast<uint8_t>(i + 1));
        if (p == nullptr)
            continue;
        if (joined == nullptr) {
            if (currentEnd && currentEnd->m_pElement == &element && currentEnd->m_nEnd == i + 1)
                continue;
            circle(p->m_x * zoom, p->m_y * zoom, openDiameter, s.openEndColour, false);
        } else if (s.showImpreciseJoins) {
            // A neighbour that does not link back gives a negative index, and the joint is then
            // skipped.
            const int other = joined->GetEndIndexTo(&element);
            const CVerbindPos* q =
                other >= 0 ? m_pDoc->FindEndPosition(joined, static_cast<uint8_t>(other + 1)) : nullptr;
            if (q == nullptr)
                continue;
            // Ends that fit point in opposite directions: 0 against pi leaves -2 pi, whose
            // remainder is 0. Taking the remainder keeps a full turn from counting as a kink.
            // Anything beyond 0.1 degrees is circled.
            float diff = std::remainder(p->m_angle - (q->m_angle + kPi), kTwoPi);
            if (std::fabs(diff) * kRadToDeg > 0.1f)
                circle(p->m_x * zoom, p->m_y * zoom, Round(std::min(marker, 28.0f * gaugeRatio) * zoom),
                       s.selectionColour, true);
        }
    }
    dc.SelectBrush(oldBrush);
}

void CPlanPainter::PaintTrackBed(CGleis& element, platform::Device& dc) {
    if (!IsItemInClip(element))
        return;
    const CGleisDef* def = FindDef(element.m_nKey);
    if (def == nullptr || !m_painter)
        return;
    // No ends are passed on for recording here; that is left to the element's own pass in
    // DrawItem.
    m_painter(dc, kDrawTrackBed, true, element, *def, nullptr, Zoom());
}

// Draws a description that belongs to no plan element, using a scratch definition kept for reuse.
// x and y are plan units, which the interpreter scales by zoom.
void CPlanPainter::DrawShapeAt(platform::Device& dc, const char* description, float x, float y, float angle) {
    if (!m_shapeDef)
        m_shapeDef = std::make_unique<CGleisDef>();
    if (!m_placedStore)
        m_placedStore = std::make_unique<PlacedElement>();
    m_shapeDef->m_strDescription.assign(description);
    PlacedElement& placed = *m_placedStore;
    // The same store serves InterpreterPainter, so what the last element left in it has to be
    // cleared first.
    placed = PlacedElement{};
    placed.x = x;
    placed.y = y;
    placed.angle = angle;
    // Detail is raised to at least 1, so that marks are drawn as shapes even in the coarsest view.
    m_shapeDef->Draw(&dc, std::max(1, Settings().detail), true, placed, nullptr, Zoom());
}

// Runs after all items of the layer. The marks are placed by the document's end records, and an
// end without a record is passed over.
void CPlanPainter::DrawIsolationMarks(CGleis& element, platform::Device& dc) {
    const CGleisDef* def = FindDef(element.m_nKey);
    if (def == nullptr || m_pDoc == nullptr)
        return;
    const ViewSettings& s = Settings();
    const int ends = std::min(def->GetStateCount(), static_cast<int>(element.m_endAttr.size()));
    bool any = false;
    for (int i = 0; i < ends; ++i)
        any = any || (element.m_endAttr[static_cast<std::size_t>(i)] & 7) != 0;
    if (!any)
        return;
    const platform::PenGuard pen(
        dc, platform::Pen::Solid(Round(static_cast<float>(s.lineWidth) * Zoom()), s.markColour));
    // The shapes use half the track width: a description starting with "B16" gives w = 8. Without
    // a width code the library parameter is used, not the interpreter's current width as in
    // PrepareBodyPen.
    const int code = LeadingWidthCode(def->m_strDescription);
    const float trackWidth = code >= 0 ? static_cast<float>(code % 1000) : TheTrackApp().GetLibParam('c');
    const int w = static_cast<int>(trackWidth / 2.0f);
    char shape[96];
    for (int i = 0; i < ends; ++i) {
        const CVerbindPos* p = m_pDoc->FindEndPosition(&element, static_cast<uint8_t>(i + 1));
        if (p == nullptr)
            continue;
        const uint8_t bits = element.m_endAttr[static_cast<std::size_t>(i)];
        // Bits 1 and 2 stand for the two running rails. Both use the same shape, the second turned
        // by half a turn so that it lies on the other side of the track.
        if (bits & 3) {
            // With w = 8 and marks outside, the text becomes
            // "NTp+,8,NIT-30,8,IT120,8,IT120,8,I255,".
            std::snprintf(shape, sizeof shape, "NTp+,%i,NIT%i,%i,IT120,%i,IT120,%i,I255,", w,
                          s.isolationsInside ? 150 : -30, w, w, w);
            if (bits & 1)
                DrawShapeAt(dc, shape, p->m_x, p->m_y, p->m_angle);
            if (bits & 2)
                DrawShapeAt(dc, shape, p->m_x, p->m_y, p->m_angle + kPi);
        }
        // Bit 4 is independent of the rail bits, so an end can carry this mark as well as theirs.
        if (bits & 4) {
            std::snprintf(shape, sizeof shape, "IT150,%i,IT120,%i,IT120,%i,I255,", w, w, w);
            DrawShapeAt(dc, shape, p->m_x, p->m_y, p->m_angle);
        }
    }
}

// Shows the current end or, if none is set, the current element, and fills the status text and the
// info fields that Paint reset. It runs after the layers, so the highlight lies on top.
void CPlanPainter::DrawCurrentPosition(platform::Device& dc) {
    CTrackDoc& doc = *m_pDoc;
    const ViewSettings& s = Settings();
    const float zoom = Zoom();
    if (!(doc.Current().endSet && doc.Current().end.m_pElement != nullptr) && doc.GetCurrentPos() == nullptr)
        return;
    const platform::PenGuard pen(
        dc, platform::Pen::Solid(Round(static_cast<float>(s.lineWidth) * zoom), s.selectionColour));
    char text[160];
    if (doc.Current().endSet && doc.Current().end.m_pElement != nullptr) {
        const CVerbindPos& end = doc.Current().end;
        m_infoEnd = end;
        m_hasInfoEnd = true;
        DrawShapeAt(dc, m_endMarkerShape.data(), end.m_x, end.m_y, end.m_angle);
        CGleis* element = end.m_pElement;
        // End number 0 is the reference point. Its index of -1 takes the element's own height
        // instead of an end's, and such a point never counts as joined.
        const int index = end.m_nEnd - 1;
        const int height = index >= 0 ? element->EndHeight(doc, index) : element->m_nHeight0;
        const bool joined = index >= 0 && index < static_cast<int>(element->m_arrEndLinks.size()) &&
                            element->m_arrEndLinks[static_cast<std::size_t>(index)] != nullptr;
        const float deg = end.m_angle * kRadToDeg;
        if (joined) {
            // The direction seen from the other side of the joint, brought into the range above
            // -180 up to 180: 90 becomes 270 and then -90, while -30 becomes 150.
            float back = deg + 180.0f;
            while (back > 180.0f)
                back -= 360.0f;
            while (back <= -180.0f)
                back += 360.0f;
            std::snprintf(text, sizeof text, "x=%.1f, y=%.1f/ %.1f\xB0 (%.1f)/ h=%i", end.m_x, end.m_y, deg,
                          back, height);
        } else {
            std::snprintf(text, sizeof text, "x=%.1f, y=%.1f/ %.1f\xB0/ h=%i", end.m_x, end.m_y, deg, height);
        }
        m_statusText = text;
        return;
    }
    CGleis* element = doc.GetCurrentPos();
    if (element == nullptr)
        return;
    const CGleisDef* def = FindDef(element->m_nKey);
    if (def == nullptr)
        return;
    // Highlighted once more over the plan, its body in its own colour.
    const bool marked = element->m_bMarked;
    // Marked only for this one drawing, so that it comes out highlighted. No return may slip in
    // before the old value is put back, or the element would stay marked.
    element->m_bMarked = true;
    // The shared state still holds the body pen of whichever element was drawn last.
    PrepareBodyPen(*element, *def);
    if (m_painter && element != m_pass.lifted)
        m_painter(dc, s.detail, true, *element, *def, nullptr, zoom);
    element->m_bMarked = marked;

    std::string status = element->m_nKey == kOwnDescriptionKey ? std::string("Cable") : def->m_strDesignation;
    status += "/";
    const int layer = element->m_nLayer;
    const std::string& layerName = layer >= 0 && layer < CTrackDoc::kLayers
                                       ? doc.Layers()[static_cast<std::size_t>(layer)].name
                                       : std::string();
    // The layer number, counted from 1, is put in front only if the name does not already contain
    // it after a space. Layer index 4 named "Ebene 5" stays as it is; named "Hof" it becomes
    // "5-Hof".
    std::snprintf(text, sizeof text, " %i", layer + 1);
    std::string label =
        layerName.find(text) != std::string::npos ? std::string() : std::string(text + 1) + "-";
    // For a cable the length takes the place of the layer number: a stored 2500 reads "2.50m/".
    // The branches below put their text in front of the number instead.
    if (element->m_nKey == kOwnDescriptionKey) {
        std::snprintf(text, sizeof text, "%.2fm/", static_cast<double>(element->m_fExtraFloat) / 1000.0);
        label = text;
    } else if (def->IsFreehandLine() && (element->m_wFlags & kFlagAbsoluteHeight)) {
        const SymbolHeight h = SymbolHeightOf(*element);
        // The plus in the format always writes the sign, so a height of 50 with a rise of 70 reads
        // "h=50+70/".
        if (h.difference != 0)
            std::snprintf(text, sizeof text, "h=%i%+i/", h.height, h.difference);
        else
            std::snprintf(text, sizeof text, "h=%i/", h.height);
        label = text + label;
    } else if (def->m_fFirstNumber >= 0.1f) {
        std::snprintf(text, sizeof text, "%gmm/", static_cast<double>(def->m_fFirstNumber));
        label = text + label;
    }
    status += label + layerName;
    // The arrow marks elements that hang on another one, docked accessories as well as anything
    // with a first anchor.
    if (element->m_nVariant >= 250 || element->m_pAnchor1 != nullptr)
        status = "<-- " + status;
    m_statusText = status;
    m_infoElement = element;
    // The points by which the element is reshaped, as the interpreter collected them just now.
    const std::size_t count = std::min(m_drawingView.handles.size(), std::size_t{DrawingView::kMaxHandles});
    // Copied into the painter's own array, because the collecting list is emptied at the next
    // pass. DrawPointHandles works on this copy and may add midpoints behind it.
    for (std::size_t i = 0; i < count; ++i)
        m_handles.points[i] = {m_drawingView.handles[i].x, m_drawingView.handles[i].y};
    m_handles.count = static_cast<int>(count);
    m_handlesCollected = true;
    DrawPointHandles(dc, *element);
}

void CPlanPainter::DrawHeights(CGleis& element, const CGleisDef& def, platform::Device& dc) {
    const ViewSettings& s = Settings();
    const float zoom = Zoom();
    const int ends = std::min(def.GetStateCount(), static_cast<int>(element.m_arrEndLinks.size()));
    // Elements without ends have a height to show only if they were placed in height; pieces with
    // ends show one number per end instead.
    const bool symbolHeights = def.GetStateCount() == 0 && (element.m_wFlags & kFlagAbsoluteHeight) != 0;
    if (ends <= 0 && !symbolHeights)
        return;
    platform::Font f;
    // A negative height asks for the size of the characters themselves, and the minimum of 1
    // avoids 0, which would select a default size.
    f.height = -std::max(1, Round(zoom * std::fabs(static_cast<float>(s.heightsFontHeight))));
    f.weight = s.fonts[3].weight;
    f.italic = s.fonts[3].italic;
    f.face = s.fontFace;
    const platform::FontGuard font(dc, f);
    // The opaque white background hides the track behind the digits. Background, alignment and
    // colour are put back at the end, as later labels rely on what Paint has set.
    const int oldBk = dc.SetBkMode(platform::OPAQUE);
    const platform::ColorRef oldBkColour = dc.SetBkColor(platform::Rgb(255, 255, 255));
    const unsigned oldAlign = dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    const platform::ColorRef oldColour = dc.GetTextColor();
    char text[32];
    if (symbolHeights) {
        // A symbol placed in height: its height and the rise it spans.
        const SymbolHeight h = SymbolHeightOf(element);
        if (h.difference != 0)
            std::snprintf(text, sizeof text, "%i /%+i", h.height, h.difference);
        else
            std::snprintf(text, sizeof text, "%i", h.height);
        dc.SetTextColor(s.heightsColour);
        const int half = std::abs(dc.GetTextExtent(text).cy) / 2;
        dc.TextOut(Round(element.m_x * zoom), Round(element.m_y * zoom) + half, text);
    }
    for (int i = 0; i < ends; ++i) {
        const CVerbindPos* p = m_pDoc->FindEndPosition(&element, static_cast<uint8_t>(i + 1));
        if (p == nullptr)
            continue;
        // The height is asked from the element and not read from the end record, which gives the
        // position only.
        const int h = element.EndHeight(*m_pDoc, i);
        platform::ColorRef colour = s.heightsColour;
        // A joint whose two sides disagree by more than a millimetre shows in red.
        if (CGleis* other = element.m_arrEndLinks[static_cast<std::size_t>(i)]) {
            const int j = other->GetEndIndexTo(&element);
            if (j >= 0 && std::abs(other->EndHeight(*m_pDoc, j) - h) > 1)
                colour = platform::Rgb(255, 0, 0);
        }
        dc.SetTextColor(colour);
        std::snprintf(text, sizeof text, "%i", h);
        // Centred on the end point both ways (y grows upwards: the top edge lies above it).
        const int half = std::abs(dc.GetTextExtent(text).cy) / 2;
        dc.TextOut(Round(p->m_x * zoom), Round(p->m_y * zoom) + half, text);
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColour);
    dc.SetBkColor(oldBkColour);
    dc.SetBkMode(oldBk);
}

void CPlanPainter::DrawAdditionalInfo(CGleis& element, platform::Device& dc) {
    // The text before the backslash belongs here, the text after it to DrawLabel: "Hof\12" shows
    // "Hof" here and "12" as the label. Without a backslash the whole text is taken.
    const std::size_t slash = element.m_strText.find('\\');
    const std::string_view head = std::string_view(element.m_strText).substr(0, slash);
    if (head.empty() || m_pState == nullptr)
        return;
    const ViewSettings& s = Settings();
    const float zoom = Zoom();
    const RefPoint label = m_pState->SymbolRefPoint;
    // Angle and distance are relative to the symbol's reference point and direction, so the text
    // moves and turns with the piece.
    const float direction = label.angle + element.m_fTextAngle;
    const float px = label.x + element.m_fTextSize * std::cos(direction);
    const float py = label.y + element.m_fTextSize * std::sin(direction);
    // Only the current element on the screen gets the selection colour and the grip, never a
    // printed one.
    const bool current =
        m_pDoc->GetCurrentPos() == &element && !dc.IsPrinting() && m_pass.zoomSlot < kPrintScaleSlot;
    const platform::ColorRef colour = current ? s.selectionColour : s.infoColour;

    const ViewSettings::FontRecord& rec = s.fonts[5];
    platform::Font f;
    f.height = -std::max(1, Round(zoom * std::fabs(static_cast<float>(rec.height))));
    f.weight = rec.weight;
    f.italic = rec.italic;
    f.face = s.fontFace;
    const platform::FontGuard font(dc, f);
    const platform::PenGuard pen(dc, platform::Pen::Solid(0, colour));
    const int x = Round(px * zoom);
    const int y = Round(py * zoom);
    if (s.infoLeader) {
        dc.MoveTo(Round(label.x * zoom), Round(label.y * zoom));
        dc.LineTo(x, y);
    }
    const platform::Size extent = dc.GetTextExtent(head);
    // The margin is added on both sides of the text; the text itself starts one margin in from the
    // box's left edge.
    const int margin = Round(2.0f * zoom);
    const int w = std::abs(extent.cx) + 2 * margin;
    const int h = std::abs(extent.cy);
    // Centred on the point with its lower edge there (y grows upwards).
    const platform::Rect box{x - w / 2, y + h, x - w / 2 + w, y};
    if (s.infoFrame) {
        const platform::BrushGuard brush(dc, platform::Brush::NullBrush());
        dc.Rectangle(box);
    }
    if (current) {
        // Stored in plan units, hence the division by zoom, so that the box holds whatever the
        // zoom of the pass.
        m_infoBox = {px, py, direction, static_cast<float>(w) / zoom, static_cast<float>(h) / zoom, &element};
        // The grip, 10 plan units wide, is centred on the lower left corner of the box.
        const int side = Round(10.0f * zoom);
        const platform::BrushGuard brush(dc, platform::Brush::SolidBrush(colour));
        dc.Rectangle({box.left - side / 2, y + side / 2, box.left + side / 2, y - side / 2});
    }
    const unsigned oldAlign = dc.SetTextAlign(platform::TA_LEFT | platform::TA_BOTTOM);
    const platform::ColorRef oldColour = dc.SetTextColor(colour);
    const int oldBk = dc.SetBkMode(platform::TRANSPARENT);
    dc.TextOut(box.left + margin, y, head);
    dc.SetBkMode(oldBk);
    dc.SetTextColor(oldColour);
    dc.SetTextAlign(oldAlign);
}

float CPlanPainter::TextWidthFactor(platform::Device& dc) {
    if (!m_textWidthMeasured) {
        // Width per character and font unit, measured once per pass in the label face.
        platform::Font probe;
        probe.height = -100;
        probe.face = Settings().itemNumberFace;
        const platform::FontGuard font(dc, probe);
        // Seven characters, which is the divisor below. The literal is split because a hex escape
        // would otherwise swallow the digits after it. A width of 385 gives 385 / 7 / 100 = 0.55.
        const platform::Size extent = dc.GetTextExtent("M\xE4"
                                                       "22000");
        m_textWidthFactor = static_cast<float>(std::abs(extent.cx)) / 7.0f / 100.0f;
        m_textWidthMeasured = true;
    }
    // A device that measures no width gives 0, which would switch off the shrinking in DrawLabel;
    // 0.6 stands in for it.
    return m_textWidthFactor > 0.0f ? m_textWidthFactor : 0.6f;
}

void CPlanPainter::DrawLabel(CGleis& element, const CGleisDef& def, platform::Device& dc, float marker,
                             bool showNumbers) {
    if (m_pState == nullptr || m_pDoc == nullptr)
        return;
    const bool street = def.IsStreetKind();
    const int ends = def.GetStateCount();
    // With additional information on, the text after the backslash is the label; otherwise only
    // numbered elements of the kinds the document's number mode selects get their number.
    std::string text;
    // If nothing follows the backslash, the text stays empty and the element may still get its
    // number below.
    if (m_pDoc->m_bAdditionalInfo) {
        const std::size_t slash = element.m_strText.find('\\');
        if (slash != std::string::npos)
            text = element.m_strText.substr(slash + 1);
    }
    if (text.empty()) {
        // The switch for numbers and the element's own flag govern numbers only; a label from the
        // additional text appears without them.
        if (!showNumbers || !(element.m_wFlags & kFlagItemNumber))
            return;
        bool selected = false;
        // Mode 0 and unknown modes select nothing.
        switch (m_pDoc->m_nItemNumberMode) {
        case 1:
            selected = !street;
            break;
        case 2:
            selected = street;
            break;
        case 3:
            selected = ends > 0;
            break;
        case 4:
            selected = !street && !def.IsSymbolGroup2() && ends == 0;
            break;
        case 5:
            selected = def.IsSymbolGroup2();
            break;
        default:
            break;
        }
        if (!selected)
            return;
        char buffer[32];
        // Pieces with an own number, two ends and no nominal length show their actual length in
        // brackets, if the setting asks for it; otherwise their designation is used.
        const bool unsizedOwn = CGleisDef::IsOwnNumber(def.m_nKey) && ends == 2 && def.m_fFirstNumber < 0.01f;
        if (unsizedOwn && Settings().lengthOnFlex) {
            std::snprintf(buffer, sizeof buffer, "(%g)", static_cast<double>(def.m_fLength));
            text = buffer;
        } else if (def.IsCatenaryWire() && Settings().lengthOnCatenary) {
            std::snprintf(buffer, sizeof buffer, "(%i)", Round(element.m_fExtraFloat));
            text = buffer;
        } else {
            text = def.m_strDesignation;
        }
    }
    if (text.empty())
        return;
    const ViewSettings& s = Settings();
    const float zoom = Zoom();
    const ViewSettings::FontRecord& rec = s.fonts[dc.IsPrinting() ? 1 : 0];
    // Character height in plan mm; shrunk so that the number fits into 95 % of the piece
    // (half of it for pieces with more than two ends).
    float size = std::fabs(static_cast<float>(rec.height));
    // A piece of length 100 with two ends offers 95. Ten characters at size 20 and factor 0.55
    // need 110, so the size drops to 20 * 95 / 110, about 17.3. A piece without a length leaves
    // the size as it is.
    const float room = def.m_fLength * (ends > 2 ? 0.5f : 0.95f);
    const float perChar = TextWidthFactor(dc);
    const float textLength = perChar * size * static_cast<float>(text.size());
    if (room > 0.0f && textLength > room)
        size *= room / textLength;
    // Text of 2 units or less would be unreadable and is skipped before a font is made for it.
    if (zoom * size <= 2.0f)
        return;
    // Labels follow the piece unless item numbers are set horizontal, and never read upside down.
    const float pieceAngle = s.itemNumberAlignment != 0 ? m_pState->SymbolRefPoint.angle : 0.0f;
    float angle = pieceAngle;
    // The limit is about 105 degrees, not 90, so labels near the vertical do not flip: 100 degrees
    // stays, 120 becomes -60.
    if (angle > 1.8325462f)
        angle -= kPi;
    else if (angle < -1.8325462f)
        angle += kPi;
    // The distance from the reference point at right angles to the text. For track it grows with
    // the track width, 0.65 * 16 = 10.4, except at detail 0, where it is a fixed 6.
    float shift;
    if (ends > 0)
        shift = s.detail == 0 ? 6.0f : 0.65f * marker;
    else if (angle != pieceAngle)
        shift = -5.0f - size; // turned round: the text hangs below the symbol's other side
    else
        shift = 5.0f;
    if (element.m_wFlags & kFlagItemNumberAbove)
        shift = -shift;
    // (-sin, cos) points to the left of the reading direction, so at angle 0 a positive shift
    // moves the label up.
    const float x = m_pState->SymbolRefPoint.x - std::sin(angle) * shift;
    const float y = m_pState->SymbolRefPoint.y + std::cos(angle) * shift;
    platform::Font f;
    f.height = -Round(zoom * size);
    // The font's slant is given in tenths of a degree: pi / 2 becomes 900.
    f.escapement = Round(angle * 1800.0f / kPi);
    f.weight = rec.weight;
    f.italic = rec.italic;
    f.face = s.itemNumberFace;
    const platform::FontGuard font(dc, f);
    const platform::ColorRef oldColour = dc.SetTextColor(s.itemNumberColour);
    dc.TextOut(Round(x * zoom), Round(y * zoom), text);
    dc.SetTextColor(oldColour);
}

// Draws the plan layer by layer: beds first, then items, then isolation marks and, on paper,
// coordinates. If ends are recorded, all old records go first, so every element in a valid layer
// has to be walked again.
void CPlanPainter::DrawLayers(platform::Device& dc, CTrackDoc* recordEnds, bool showNumbers) {
    CTrackDoc& doc = *m_pDoc;
    const ViewSettings& s = Settings();
    m_infoBox = {};
    if (recordEnds)
        doc.ClearEndPositions();
    // Set together with the range before any item is drawn, since ItemColour reads both.
    m_heightColouring = doc.m_b3dHeights && s.heightsMode != 0;
    if (m_heightColouring) {
        doc.CalcHeightRange();
        // A plan without pieces has no range: colour it as if all lay at 0.
        m_heightMin = doc.m_nHeightMin <= doc.m_nHeightMax ? doc.m_nHeightMin : 0;
        m_heightMax = doc.m_nHeightMin <= doc.m_nHeightMax ? doc.m_nHeightMax : 0;
        // A range of at least 50 keeps small differences in height from stretching over the whole
        // colour scale.
        m_heightMax = std::max(m_heightMax, m_heightMin + 50);
    }

    // Elements by layer, in list order; the buckets keep their capacity between passes. A part of
    // the plan on the screen, whose ends need no recording, takes only the elements the index
    // finds near the clip: the others would fail the clip test of every pass below.
    for (auto& bucket : m_layerBuckets)
        bucket.clear();
    const bool indexed = m_useIndex && recordEnds == nullptr && m_planClip != nullptr && !dc.IsPrinting() &&
                         m_pass.zoomSlot < kFitPageSlot;
    // -1 says that the pass did without the index, as opposed to 0 for an index that found
    // nothing.
    m_indexCandidates = -1;
    if (m_only != nullptr) {
        // Part of a picture drawn again: these elements alone, the plan's counts as they are.
        for (CGleis* e : *m_only) {
            const int layer = e->m_nLayer;
            // An element with a layer number outside the valid range lands in no bucket and is not
            // drawn.
            if (layer >= 0 && layer < CTrackDoc::kLayers)
                m_layerBuckets[static_cast<std::size_t>(layer)].push_back(e);
        }
    } else if (indexed) {
        // The index is built only when an indexed pass needs it and its contents no longer match
        // the list.
        if (!m_index.IsCurrent(doc.Elements()))
            m_index.Build(doc.Elements());
        m_index.Query(*m_planClip, m_candidates);
        m_indexCandidates = static_cast<int>(m_candidates.size());
        for (CGleis* e : m_candidates) {
            const int layer = e->m_nLayer;
            if (layer >= 0 && layer < CTrackDoc::kLayers)
                m_layerBuckets[static_cast<std::size_t>(layer)].push_back(e);
        }
        // The counts cover every element, wherever it lies; a change of layer alone does not
        // make the index file anything anew, so they are counted here.
        doc.CountElementsPerLayer();
    } else {
        for (const auto& e : doc.Elements()) {
            const int layer = e->m_nLayer;
            if (layer >= 0 && layer < CTrackDoc::kLayers)
                m_layerBuckets[static_cast<std::size_t>(layer)].push_back(e.get());
        }
        for (int l = 0; l < CTrackDoc::kLayers; ++l)
            doc.Layers()[static_cast<std::size_t>(l)].count =
                static_cast<int>(m_layerBuckets[static_cast<std::size_t>(l)].size());
    }

    const std::array<int, CTrackDoc::kLayers> order = LayerDrawOrder(doc);

    // i is the position in the drawing order, not the layer number. The grid goes in before the
    // layer at position gridLayer, even if that layer is empty, so it covers what was drawn
    // earlier and lies under the rest.
    for (int i = 0; i < CTrackDoc::kLayers; ++i) {
        if (i == s.gridLayer && s.gridOn &&
            m_pass.zoomSlot < kPreviewSlot) // pictures of the plan have no grid
            DrawGrid(dc, m_pass);
        const int layer = order[static_cast<std::size_t>(i)];
        std::vector<CGleis*>& bucket = m_layerBuckets[static_cast<std::size_t>(layer)];
        if (bucket.empty())
            continue;
        using Step = ElementDrawHook::Step;
        // All beds of the layer come before its first item, so that no bed covers a neighbour's
        // track. Bridges are left out here and get their own pass in DrawItem.
        if (s.trackBed > 0 && doc.IsLayerNotHidden(layer)) {
            for (CGleis* e : bucket) {
                CGleisDef* def = nullptr;
                if (e == m_pass.lifted || (e->m_wFlags & kFlagBridge) || !doc.IsShownByFilter(e, &def))
                    continue;
                // Begin may decline a step, which is then neither drawn nor reported; End follows
                // only a Begin that returned true.
                if (m_hook && !m_hook->Begin(*e, Step::Bed))
                    continue;
                PaintTrackBed(*e, dc);
                if (m_hook)
                    m_hook->End(*e, Step::Bed);
            }
        }
        m_isolationPending.clear();
        for (CGleis* e : bucket) {
            if (e == m_pass.lifted)
                continue;
            // DrawItem would have queued the isolation marks. When the hook takes the item over,
            // they have to be queued here if it says they are still to come.
            if (m_hook && !m_hook->Begin(*e, Step::Item)) {
                if (m_hook->IsolationFollows(*e))
                    m_isolationPending.push_back(e);
                continue;
            }
            // Elements of hidden layers are passed in too; DrawItem decides what is visible and
            // still records their ends.
            DrawItem(*e, dc, recordEnds, showNumbers);
            if (m_hook)
                m_hook->End(*e, Step::Item);
        }
        if (s.showConnections) {
            for (CGleis* e : m_isolationPending) {
                // Steps that draw nothing are not reported: they hand on what they were given.
                if (m_hook && (!HasIsolationMarks(*e) || !m_hook->Begin(*e, Step::Isolation)))
                    continue;
                DrawIsolationMarks(*e, dc);
                if (m_hook)
                    m_hook->End(*e, Step::Isolation);
            }
        }
        m_isolationPending.clear();
        // Coordinates come last in the layer, so they lie over its tracks and marks.
        if (dc.IsPrinting() && s.printCoordinates && doc.IsLayerNotHidden(layer)) {
            for (CGleis* e : bucket) {
                CGleisDef* def = nullptr;
                if (!e->HasOwnDescription() && (e->m_wFlags & kFlagDeviceIds) && doc.IsShownByFilter(e, &def))
                    DrawPrintCoordinates(*e, dc);
            }
        }
    }
}

// The stored order is used only if it names every layer exactly once. A number that is too large
// or occurs twice, such as 5 and 5, would lose another layer, so the whole order then falls back
// to 0, 1, 2 and so on.
std::array<int, CTrackDoc::kLayers> CPlanPainter::LayerDrawOrder(const CTrackDoc& doc) {
    std::array<int, CTrackDoc::kLayers> order{};
    std::array<bool, CTrackDoc::kLayers> seen{};
    bool valid = true;
    for (int i = 0; i < CTrackDoc::kLayers && valid; ++i) {
        const int l = doc.Layers()[static_cast<std::size_t>(i)].order;
        if (l >= CTrackDoc::kLayers || seen[static_cast<std::size_t>(l)])
            valid = false;
        else
            seen[static_cast<std::size_t>(l)] = true;
        order[static_cast<std::size_t>(i)] = l;
    }
    if (!valid)
        for (int i = 0; i < CTrackDoc::kLayers; ++i)
            order[static_cast<std::size_t>(i)] = i;
    return order;
}

void CPlanPainter::Paint(platform::Device& dc, const PlanPaintPass& pass) {
    // Marks, heights and isolations look up recorded ends, so the records must be complete before
    // anything is drawn.
    if (m_pDoc != nullptr)
        m_pDoc->EnsureEnds();
    m_pass = pass;
    const float zoom = pass.zoom;
    const bool printing = dc.IsPrinting();
    const platform::Rect& clip = pass.clip;
    // The clip in plan units, in which element bounds are stored: an edge at 250 with zoom 2
    // becomes 125. The zoom must not be 0.
    m_planClipRect =
        platform::Rect{static_cast<int>(clip.left / zoom), static_cast<int>(clip.top / zoom),
                       static_cast<int>(clip.right / zoom), static_cast<int>(clip.bottom / zoom)};
    m_planClip = &m_planClipRect;
    m_drawnItems = 0;
    // What the last pass reported is dropped here, so info about an element that is no longer
    // current does not linger.
    m_infoElement = nullptr;
    m_hasInfoEnd = false;
    m_handlesCollected = false;
    const int hint = pass.hint;
    if (hint != 4)
        m_index.Invalidate(); // an update that changed the plan: what the index holds may be stale
    // A painter set from elsewhere is kept. The default one captures this and must not outlive the
    // object.
    if (m_pDoc && !m_painter)
        m_painter = [this](platform::Device& d, int mode, bool draw, CGleis& e, const CGleisDef& def,
                           CTrackDoc* ends, float z) { InterpreterPainter(d, mode, draw, e, def, ends, z); };
    // This is the application's single state and not a copy, so what the pass changes for itself
    // has to be put back at its end.
    if (m_pState == nullptr)
        m_pState = &TheTrackApp().m_interpreterState;
    // Measured by the first label of the pass that needs it: a picture without labels never
    // resolves the label face.
    m_textWidthMeasured = false;

    m_statusText.clear();
    dc.SetBkColor(printing ? platform::Rgb(255, 255, 255) : pass.background);

    // The interpreter collects the current element's handles into the painter and leaves out what
    // the picture passes (the plan's preview, the marked items) do not show.
    DrawingView* const previousView = m_pState ? m_pState->drawingView : nullptr;
    // Pictures that descriptions name are also looked for beside the plan's file.
    std::string previousFolder;
    // The sink is the pass's alone: whatever drew before or draws after writes no entities.
    struct DxfSinkScope {
        InterpreterState* state;
        DxfTextSink* previous;
        // Restoring in a destructor covers every way out of Paint, exceptions included.
        ~DxfSinkScope() {
            if (state)
                state->DxfSink = previous;
        }
    } dxfScope{m_pState, m_pState ? m_pState->DxfSink : nullptr};
    if (m_pState) {
        m_pState->DxfSink = pass.dxfSink;
        if (pass.dxfSink) {
            // Every export starts from the same remembered layer, so it does not depend on the last.
            m_pState->lastDxfLayer = 0;
            m_pState->lastDxfDashed = false;
        }
        // Moved out here and moved back after drawing, together with the previous drawing view; a
        // return in between would leave the state pointing at this painter's view.
        previousFolder = std::move(m_pState->documentFolder);
        m_pState->documentFolder = m_pDoc ? PictureFolderOf(*m_pDoc) : std::string();
        // The handles are collected anew in each pass; old ones would otherwise mix with those of
        // the current element.
        m_drawingView.handles.clear();
        m_drawingView.drawingPreviewBitmap = pass.previewPicture;
        m_drawingView.redrawingMarked = pass.zoomSlot == kMarkedSlot;
        // The document's circuit model draws the terminal markers.
        m_drawingView.circuitModel = m_pDoc != nullptr ? &m_pDoc->Circuits() : nullptr;
        m_pState->drawingView = &m_drawingView;
    }

    if (m_pDoc == nullptr) {
        if (Settings().gridOn)
            DrawGrid(dc, pass);
    } else {
        // Comes before the drawing, which looks up definitions by their keys.
        TheTrackApp().RebuildSymbolMaps();
        // Hint 0 stands for a full update, bit 2 for an added element. Hint 4 alone only repaints
        // and records nothing.
        const bool recompute = pass.currentView && (hint == 0 || (hint & 2));
        // The update that asked for this pass may have recorded the ends afresh.
        CTrackDoc* recordEnds = recompute && !pass.endsFresh ? m_pDoc : nullptr;
        // On paper numbers appear at any zoom, on the screen only from numberZoom up.
        const bool showNumbers = m_pDoc->m_nItemNumberMode != 0 && (zoom >= pass.numberZoom || printing);
        dc.SetBkMode(Settings().itemNumberBackdrop != 0 ? platform::TRANSPARENT : platform::OPAQUE);
        dc.SetTextAlign(platform::TA_CENTER | platform::TA_BASELINE);

        // An added element: its ends are recorded, and its picture drawn over the old one.
        if ((hint & 2) && m_pDoc->GetElementCount() > 0 && m_pDoc->Elements().back().get() != pass.lifted) {
            CGleis& newest = *m_pDoc->Elements().back();
            const bool hasEnds = newest.GetEndCount() > 0;
            // With R2_NOP pens and brushes leave the pixels alone, so a piece with ends is walked
            // for its records without painting. Elements without ends have nothing to record and
            // are drawn normally.
            const int oldRop = hasEnds ? dc.SetROP2(platform::R2_NOP) : dc.GetROP2();
            DrawItem(newest, dc, recordEnds, showNumbers);
            dc.SetROP2(oldRop);
        }
        if (hint == 0 || (hint & 4))
            DrawLayers(dc, recordEnds, showNumbers);
        if (!printing && pass.zoomSlot < kPrintScaleSlot && pass.currentView)
            DrawCurrentPosition(dc);
    }
    if (m_pState) {
        m_pState->drawingView = previousView;
        m_pState->documentFolder = std::move(previousFolder);
    }
    // The pointer refers to a clip that holds for this pass only. Without it IsItemInClip lets
    // elements through unclipped.
    m_planClip = nullptr;
}

void CPlanPainter::DrawGrid(platform::Device& dc, const PlanPaintPass& pass) {
    const ViewSettings& s = Settings();
    const float zoom = pass.zoom;
    float space = kGridSpaces[std::clamp(s.gridSizeIndex, 0, 4)];
    int every = std::max(1, s.gridEvery);
    float shiftY = 0.0f;
    // This gauge class ignores the grid settings: lines every 100 units, with the horizontal ones
    // moved up by 50.
    if (GaugeClass() == 15) {
        space = 100.0f;
        every = 1;
        shiftY = 50.0f * zoom;
    }
    const float step = zoom * space;
    // step is a divisor below.
    if (step <= 0.0f)
        return;

    platform::Rect area;
    if (dc.IsPrinting()) {
        // The extent is ordered min x, max x, min y, max y, hence the indices 0, 2, 1, 3 for left,
        // top, right, bottom.
        area = platform::Rect{Round(pass.printExtent[0] * zoom), Round(pass.printExtent[2] * zoom),
                              Round(pass.printExtent[1] * zoom), Round(pass.printExtent[3] * zoom)}
                   .Normalized();
    } else {
        area = pass.clip;
        // A few units beyond the clip, so that dots and lines on its edge are not cut off.
        area.left -= 5;
        area.top -= 5;
        area.right += 5;
        area.bottom += 5;
    }

    // Device pixels per logical unit of this context.
    const double pxPerUnit =
        std::abs(static_cast<double>(dc.GetViewportExt().cx) / static_cast<double>(dc.GetWindowExt().cx));
    const double stepPx = step * pxPerUnit;

    // Style 0 gives points and dotted lines, 1 points and solid lines, 2 dotted lines only, any
    // other solid lines only. Points are left out if each one would lie on a line anyway, if they
    // are closer than 5 pixels, or on paper.
    if ((s.gridStyle == 0 || s.gridStyle == 1) && !dc.IsPrinting() && every > 1 && stepPx >= 5.0) {
        // One black pixel at every grid point.
        const int dot = std::max(1, static_cast<int>(std::ceil(1.0 / pxPerUnit)));
        const platform::PenGuard pen(dc, platform::Pen::NullPen());
        const platform::BrushGuard brush(dc, platform::Brush::SolidBrush(0));
        // First and last multiple of step inside the area: with left at -120 and step 50,
        // ceil(-2.4) is -2 and the first column lies at -100.
        const int i0 = static_cast<int>(std::ceil(area.left / step));
        const int i1 = static_cast<int>(std::floor(area.right / step));
        const int j0 = static_cast<int>(std::ceil((area.top - shiftY) / step));
        const int j1 = static_cast<int>(std::floor((area.bottom - shiftY) / step));
        m_gridColumns.clear();
        m_gridRows.clear();
        for (int i = i0; i <= i1; ++i)
            m_gridColumns.push_back(Round(i * step));
        for (int j = j0; j <= j1; ++j)
            m_gridRows.push_back(Round(j * step + shiftY));
        // The height is negative because y grows upwards while the device's pixels run down.
        dc.DotGrid(m_gridColumns, m_gridRows, dot, -dot);
    }

    const float lineStep = step * static_cast<float>(every);
    // Lines less than 10 device pixels apart would merge into a grey area.
    if (lineStep * pxPerUnit < 10.0)
        return;
    platform::Pen pen = platform::Pen::Solid(0, s.gridColour);
    if (s.gridStyle == 0 || s.gridStyle == 2) {
        // Dotted: one pixel on, one off.
        const int dot = std::max(1, Round(1.0 / pxPerUnit));
        pen.style = platform::PenStyle::UserStyle;
        pen.dashes = {dot, dot};
    }
    const platform::PenGuard guard(dc, pen);
    const int i0 = static_cast<int>(std::ceil(area.left / lineStep));
    const int i1 = static_cast<int>(std::floor(area.right / lineStep));
    for (int i = i0; i <= i1; ++i) {
        // Each position is computed from its index, so rounding errors do not add up across the
        // plan.
        const int x = Round(i * lineStep);
        dc.MoveTo(x, area.top);
        dc.LineTo(x, area.bottom);
    }
    const int j0 = static_cast<int>(std::ceil((area.top - shiftY) / lineStep));
    const int j1 = static_cast<int>(std::floor((area.bottom - shiftY) / lineStep));
    for (int j = j0; j <= j1; ++j) {
        const int y = Round(j * lineStep + shiftY);
        dc.MoveTo(area.left, y);
        dc.LineTo(area.right, y);
    }
}

// The default m_painter: turns an element into the form the interpreter draws, lets it run the
// definition and keeps the bounds it reports. If recordEnds is set, the ends met on the way go
// into that document through a sink.
void CPlanPainter::InterpreterPainter(platform::Device& dc, int mode, bool draw, CGleis& element,
                                      const CGleisDef& def, CTrackDoc* recordEnds, float zoom) {
    if (!m_placedStore)
        m_placedStore = std::make_unique<PlacedElement>();
    PlacedElement& placed = *m_placedStore;
    FillPlacedElement(element, placed);
    placed.isCurrent = m_pDoc != nullptr && m_pDoc->GetCurrentPos() == &element;
    // The circuit model knows the element by this id when the interpreter meets its terminals.
    placed.listPosition = m_pDoc != nullptr ? m_pDoc->Circuits().ElementId(&element) : 0;
    // These passes return before the bounds are stored, so an element's bounds come from its
    // normal drawing alone.
    if (IsSpecialPass(mode)) {
        // The special passes (track bed, bridge, fills) draw with the line pen put aside.
        if (recordEnds) {
            DocumentEndSink sink(*recordEnds, element);
            DrawElement(dc, mode, def, placed, &sink, zoom, nullptr,
                        static_cast<float>(Settings().lineWidth));
        } else {
            DrawElement(dc, mode, def, placed, nullptr, zoom, nullptr,
                        static_cast<float>(Settings().lineWidth));
        }
        return;
    }
    FloatBounds b;
    if (recordEnds) {
        DocumentEndSink sink(*recordEnds, element);
        // Without drawing, the device is withheld and only the ends are worked out. Bounds from
        // such a run are not stored either.
        b = def.Draw(draw ? &dc : nullptr, mode, draw, placed, &sink, zoom);
    } else {
        b = def.Draw(&dc, mode, draw, placed, nullptr, zoom);
    }
    // The preview picture leaves the document as it was: saving a plan twice gives the same file.
    if (draw && b.valid && m_pass.zoomSlot != kPreviewSlot)
        StoreBounds(element, b);
}

void CPlanPainter::StoreBounds(CGleis& element, const FloatBounds& b) {
    // Starts inside out, so the first point sets all four sides and the second widens them.
    platform::Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    CGleis::ExtendRect(r, b.minX, b.minY);
    CGleis::ExtendRect(r, b.maxX, b.maxY);
    // Most redraws change nothing, and stopping here spares the index.
    if (r == element.m_rcBounds.Rect())
        return;
    // The index follows a change it sees made; any other change makes it build itself anew.
    const bool indexCurrent = m_pDoc != nullptr && m_index.IsCurrent(m_pDoc->Elements());
    // The index must be checked before this line, since the new bounds would already make it look
    // outdated, and the element refiled after it.
    element.m_rcBounds = r;
    if (indexCurrent)
        m_index.Refile(element);
}

void CPlanPainter::DrawPrintCoordinates(CGleis& element, platform::Device& dc) {
    const ViewSettings& s = Settings();
    const float zoom = Zoom();
    platform::Font f;
    // Size 8 is the normal one; 12 scales both the font height and its weight by 1.5, so a weight
    // of 400 becomes 600.
    const float scale = static_cast<float>(s.coordinateSize) / 8.0f;
    f.height = -std::max(1, Round(zoom * std::fabs(static_cast<float>(s.heightsFontHeight)) * scale));
    f.weight = static_cast<int>(static_cast<float>(s.fonts[3].weight) * scale);
    f.face = s.fontFace;
    const platform::FontGuard font(dc, f);
    char line1[16];
    char line2[16];
    std::snprintf(line1, sizeof line1, "%i", Round(element.m_x));
    std::snprintf(line2, sizeof line2, "%i", Round(element.m_y));
    const platform::Size a = dc.GetTextExtent(line1);
    const platform::Size b = dc.GetTextExtent(line2);
    // The wider of the two numbers sets the box, with 2 units to spare on each side.
    const int w = std::max(std::abs(a.cx), std::abs(b.cx)) + 4;
    const int lineHeight = std::max(std::abs(a.cy), std::abs(b.cy));
    const int x = Round(element.m_x * zoom);
    const int y = Round(element.m_y * zoom);
    // The box hangs below the element's point (y grows upwards).
    const platform::Rect box{x - w / 2, y, x + w / 2, y - 2 * lineHeight - 2};
    const platform::BrushGuard brush(dc, platform::Brush::NullBrush());
    dc.Rectangle(box);
    const unsigned oldAlign = dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    dc.TextOut(x, y - 1, line1);
    dc.TextOut(x, y - 1 - lineHeight, line2);
    dc.SetTextAlign(oldAlign);
}

// Expects the handles of this element in m_handles, as DrawCurrentPosition has just copied them.
// Only kinds that are reshaped by points get any.
void CPlanPainter::DrawPointHandles(platform::Device& dc, CGleis& element) {
    if (m_pDoc == nullptr || !m_pDoc->IsLayerShown(element.m_nLayer))
        return;
    const CGleisDef* def = FindDef(element.m_nKey);
    if (def == nullptr)
        return;
    const bool cable = element.m_nKey == kOwnDescriptionKey && !(element.m_wFlags & kFlagDeviceIds);
    const bool freehand = def->IsFreehandLine();
    if (!(freehand || cable || def->IsPlatform() || def->IsImage() || def->IsGraphicLine() ||
          def->IsPlatte() || def->IsSpante()))
        return;
    m_handles.extra = 0;
    const float zoom = Zoom();
    // A handle in logical units of the pass.
    auto logical = [this, zoom](int i) {
        const PlanPointF& p = m_handles.points[static_cast<std::size_t>(i)];
        return platform::Point{Round(p.x * zoom), Round(p.y * zoom)};
    };
    // At least 8 units, so the handles can still be grasped at low zoom.
    const int r = std::max(8, Round(zoom * 3.0f));
    const int count = std::clamp(m_handles.count, 0, static_cast<int>(m_handles.points.size()));
    // R2_NOT inverts what lies underneath, so the squares show up on any colour.
    const int oldRop = dc.SetROP2(platform::R2_NOT);
    const platform::PenGuard pen(dc, platform::Pen::Solid(0, 0));
    const platform::BrushGuard brush(dc, platform::Brush::NullBrush());
    char number[16];
    for (int i = 0; i < count; ++i) {
        const platform::Point p = logical(i);
        // Platforms show the number of each point, counted from 1, instead of a square.
        if (def->IsPlatform()) {
            platform::Font f;
            f.height = -3 * r;
            f.face = "Arial";
            const platform::FontGuard font(dc, f);
            std::snprintf(number, sizeof number, "%i", i + 1);
            const int rop = dc.SetROP2(platform::R2_COPYPEN);
            const int bk = dc.SetBkMode(platform::OPAQUE);
            const platform::ColorRef c = Settings().selectionColour;
            // A pale tint of the selection colour: a channel of 0 becomes 230 and one of 255 stays
            // 255.
            auto light = [](int ch) { return ch / 10 + 230; };
            const platform::ColorRef bkColour = dc.SetBkColor(platform::Rgb(
                light(platform::RedOf(c)), light(platform::GreenOf(c)), light(platform::BlueOf(c))));
            const unsigned align = dc.SetTextAlign(platform::TA_CENTER | platform::TA_BOTTOM);
            dc.TextOut(p.x, p.y + r, number);
            dc.SetTextAlign(align);
            dc.SetBkColor(bkColour);
            dc.SetBkMode(bk);
            dc.SetROP2(rop);
        } else {
            dc.Rectangle({p.x - r, p.y + r, p.x + r, p.y - r});
        }
    }
    // Midpoints between the points of lines and cables: dragging one inserts a point.
    if ((freehand || cable) && count >= 2) {
        // Midpoints are stored behind the real points in the same array, as far as it has room.
        // Four points give three midpoints at indices 4 to 6, and extra becomes 3 while count
        // stays 4.
        const int room = static_cast<int>(m_handles.points.size()) - count;
        const int mids = std::min(count - 1, room);
        for (int i = 0; i < mids; ++i) {
            const PlanPointF& a = m_handles.points[static_cast<std::size_t>(i)];
            const PlanPointF& b = m_handles.points[static_cast<std::size_t>(i + 1)];
            // The mean of both neighbours: (0, 0) and (100, 40) give (50, 20). It is stored in
            // plan units first, because `logical` reads it back from the array.
            m_handles.points[static_cast<std::size_t>(count + i)] = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
            const platform::Point p = logical(count + i);
            // Half the size of a real handle, to tell the two apart.
            dc.Rectangle({p.x - r / 2, p.y + r / 2, p.x + r / 2, p.y - r / 2});
        }
        m_handles.extra = mids;
    }
    dc.SetROP2(oldRop);
}
