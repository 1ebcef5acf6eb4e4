// Drawing the plan: the layer passes of CTrackView::OnDraw and the per-element drawing.

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"
#include "track/library/track_app_base.h"
#include "track/view/track_view.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdlib>

namespace {

constexpr platform::ColorRef kNoColour = 0x1000000;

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
    while (i < description.size() && description[i] >= '0' && description[i] <= '9' && n < 100000000) {
        n = n * 10 + (description[i] - '0');
        ++i;
        digits = true;
    }
    return digits ? n : -1;
}

const CGleisDef* FindDef(uint16_t key) {
    if (!HasTrackApp())
        return nullptr;
    return TheTrackApp().FindGleisDef(key);
}

platform::ColorRef ReplaceLightGrey(platform::ColorRef c) {
    return c == platform::Rgb(192, 192, 192) ? platform::Rgb(160, 160, 160) : c;
}

int Round(float v) {
    return ViewMapping::RoundToInt(v);
}

} // namespace

bool CTrackView::IsItemInClip(const CGleis& element) const {
    const int slot = m_map.m_zoomSlot;
    if (slot == 9 && !element.m_bMarked)
        return false;
    if (slot >= 7)
        return true;
    if (m_planClip == nullptr)
        return true;
    platform::Rect b;
    element.GetExtendedBounds(&b);
    b = b.Normalized();
    if (b == platform::Rect{})
        return true;
    const platform::Rect& c = *m_planClip;
    // Touching the border counts as inside.
    return b.left <= c.right && b.right >= c.left && b.top <= c.bottom && b.bottom >= c.top;
}

platform::ColorRef CTrackView::ItemColour(const CGleis& element, const CGleisDef& def) const {
    const ViewSettings& s = Settings();
    platform::ColorRef c = 0;
    if (m_pDoc && element.m_nLayer >= 0 && element.m_nLayer < CTrackDoc::kLayers)
        c = m_pDoc->m_layerColour[static_cast<std::size_t>(element.m_nLayer)];
    if (m_heightColouring) {
        const int range = std::max(1, m_heightMax - m_heightMin);
        int j;
        if (def.GetStateCount() == 2)
            j = ((element.m_nHeight0 - m_heightMin) + (element.m_nHeight1 - m_heightMin)) * 248 / range;
        else
            j = (element.m_nHeight0 - m_heightMin) * 496 / range;
        j = std::clamp(j, 0, 496);
        c = j <= 255 ? platform::Rgb(0, j, 0) : platform::Rgb(j - 255, 255, j - 255);
    } else if (HasOwnColour(element.m_colour) &&
               (s.individualFill == 10 || (s.detail < 2 && s.individualFill != 0))) {
        c = element.m_colour;
    }
    if (element.m_wFlags & kFlagTunnel) {
        const int k = std::clamp(s.tunnelIntensity, 0, 10);
        auto fade = [k](int ch) { return 255 - (255 - ch) * k / 10; };
        c = platform::Rgb(fade(platform::RedOf(c)), fade(platform::GreenOf(c)), fade(platform::BlueOf(c)));
    }
    return c;
}

void CTrackView::DrawItem(CGleis& element, platform::Device& dc, CTrackDoc* recordEnds, bool showNumbers) {
    const CGleisDef* pDef = FindDef(element.m_nKey);
    if (pDef == nullptr)
        return;
    if (!m_painter)
        m_painter = [this](platform::Device& d, int mode, bool draw, CGleis& e, const CGleisDef& def,
                           CTrackDoc* ends, float zoom) { InterpreterPainter(d, mode, draw, e, def, ends, zoom); };
    if (m_pState == nullptr && HasTrackApp())
        m_pState = &TheTrackApp().m_interpreterState;
    const CGleisDef& def = *pDef;
    const ViewSettings& s = Settings();
    const float zoom = GetZoom();
    const bool screen = !dc.IsPrinting();
    const int slot = m_map.m_zoomSlot;

    const bool inClip = IsItemInClip(element);
    if (!inClip && recordEnds == nullptr)
        return;

    CGleisDef* filterDef = nullptr;
    bool visible = m_pDoc != nullptr && m_pDoc->IsLayerNotHidden(element.m_nLayer) &&
                   m_pDoc->IsShownByFilter(&element, &filterDef);
    if (!inClip) {
        // Out of sight: walk it for its ends only.
        m_painter(dc, 0, false, element, def, recordEnds, zoom);
        return;
    }

    // Marker size: the width code of a leading "B" command, else the interpreter's current width.
    int code = LeadingWidthCode(def.m_strDescription);
    float marker =
        code >= 0
            ? static_cast<float>(code % 1000)
            : (m_pState ? static_cast<float>(static_cast<int>(m_pState->CurrentTrackWidth) % 1000) : 16.0f);
    if (marker <= 0.0f)
        marker = 16.0f;

    const int ends = def.GetStateCount();
    const bool tunnel = (element.m_wFlags & kFlagTunnel) != 0;
    const platform::ColorRef itemColour = ItemColour(element, def);

    // Track body pen: flat ends, as wide as the marker size.
    if (m_pState) {
        platform::Pen flat = platform::Pen::Solid(Round(marker * zoom), itemColour);
        flat.geometric = true;
        flat.cap = platform::PenCap::Flat;
        m_pState->pens.trackPen = flat;
    }

    // Line pen.
    int width = s.lineWidth;
    platform::ColorRef lineColour = s.lineColour;
    int dash = 0;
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
    if (element.m_bMarked && screen && slot != 9)
        lineColour = s.selectionColour;
    platform::Pen line = platform::Pen::Solid(Round(static_cast<float>(width) * zoom), lineColour);
    if (dash > 0) {
        line.style = platform::PenStyle::UserStyle;
        line.dashes = {dash, dash};
    }
    const platform::PenGuard penGuard(dc, line);

    m_painter(dc, s.detail, visible, element, def, recordEnds, zoom);
    ++m_drawnItems;
    if (!visible)
        return;

    if (ends > 0 && (element.m_wFlags & kFlagProp10))
        m_painter(dc, 11, true, element, def, nullptr, zoom);
    if (HasOwnColour(element.m_colour) && s.individualFill != 0 && s.individualFill != 10 && s.detail > 1 &&
        !m_heightColouring)
        m_painter(dc, 13, true, element, def, nullptr, zoom);

    if (s.showConnections && ends > 0 && ends <= 4)
        m_isolationPending.push_back(&element);

    if (screen && slot < 7)
        DrawItemMarks(element, def, dc, marker);
    (void)showNumbers;
}

void CTrackView::DrawItemMarks(CGleis& element, const CGleisDef& def, platform::Device& dc, float marker) {
    const ViewSettings& s = Settings();
    const float zoom = GetZoom();
    const int ends = def.GetStateCount();
    const float gaugeRatio = HasTrackApp() ? TheTrackApp().GetGaugeRatio() : 1.0f;
    const float scaleRatio = HasTrackApp() ? TheTrackApp().GetScaleRatio() : 1.0f;
    const float refX = m_pState ? m_pState->SymbolRefPoint.x : element.m_x;
    const float refY = m_pState ? m_pState->SymbolRefPoint.y : element.m_y;
    const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::NullBrush());

    auto circle = [&dc](float x, float y, int diameter, platform::ColorRef colour, bool filledWhite) {
        const int r = std::max(1, diameter / 2);
        const int cx = Round(x);
        const int cy = Round(y);
        const platform::PenGuard pen(dc, platform::Pen::Solid(1, colour));
        const platform::BrushGuard brush(dc, filledWhite ? platform::Brush::SolidBrush(0xFFFFFF)
                                                         : platform::Brush::NullBrush());
        dc.Ellipse({cx - r, cy + r, cx + r, cy - r});
    };

    if (s.showFixed && (element.m_wFlags & kFlagFixed) &&
        !(HasTrackApp() && element.m_nKey == TheTrackApp().GetModuleSymbolNumber())) {
        const float d = def.IsPlatte() ? 14.0f : 28.0f * gaugeRatio;
        circle(refX * zoom, refY * zoom, Round(d * zoom), platform::Rgb(128, 128, 128), false);
    }

    if (s.showAnchors) {
        const bool shown = element.m_nVariant >= 250 ||
                           (m_pDoc->IsLayerShown(element.m_nLayer) && !element.HasOwnDescription());
        if (shown) {
            const int n = std::min(10, Round(8.0f * scaleRatio * zoom));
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

    // Open ends, and joints whose directions do not meet.
    const CVerbindPos* currentEnd = m_pDoc->m_bCurrentEndFlag ? &m_pDoc->m_currentEnd : nullptr;
    for (int i = 0; i < ends && i < static_cast<int>(element.m_arrEndLinks.size()); ++i) {
        const CVerbindPos* p = m_pDoc->FindEndPosition(&element, static_cast<uint8_t>(i + 1));
        if (p == nullptr)
            continue;
        CGleis* joined = element.m_arrEndLinks[static_cast<std::size_t>(i)];
        if (joined == nullptr) {
            if (currentEnd && currentEnd->m_pElement == &element && currentEnd->m_nEnd == i + 1)
                continue;
            circle(p->m_x * zoom, p->m_y * zoom, Round(marker / 2.8f * zoom), s.openEndColour, false);
        } else if (s.showImpreciseJoins) {
            const int other = joined->GetEndIndexTo(&element);
            const CVerbindPos* q =
                other >= 0 ? m_pDoc->FindEndPosition(joined, static_cast<uint8_t>(other + 1)) : nullptr;
            if (q == nullptr)
                continue;
            float diff = std::remainder(p->m_angle - (q->m_angle + 3.14159265f), 2.0f * 3.14159265f);
            if (std::fabs(diff) * 57.29578f > 0.1f)
                circle(p->m_x * zoom, p->m_y * zoom, Round(std::min(marker, 28.0f * gaugeRatio) * zoom),
                       s.selectionColour, true);
        }
    }
    dc.SelectBrush(oldBrush);
}

void CTrackView::PaintTrackBed(CGleis& element, platform::Device& dc) {
    if (!IsItemInClip(element))
        return;
    const CGleisDef* def = FindDef(element.m_nKey);
    if (def == nullptr || !m_painter)
        return;
    m_painter(dc, 10, true, element, *def, nullptr, GetZoom());
}

void CTrackView::DrawIsolationMarks(CGleis& element, platform::Device& dc) {
    (void)element;
    (void)dc;
}

void CTrackView::DrawLayers(platform::Device& dc, CTrackDoc* recordEnds, bool showNumbers) {
    CTrackDoc& doc = *m_pDoc;
    const ViewSettings& s = Settings();
    if (recordEnds)
        doc.ClearEndPositions();
    m_heightColouring = doc.m_b3dHeights && s.heightsMode != 0;
    if (m_heightColouring) {
        doc.CalcHeightRange();
        m_heightMin = doc.m_nHeightMin;
        m_heightMax = std::max(doc.m_nHeightMax, m_heightMin + 50);
    }

    // Elements by layer, in list order; the buckets keep their capacity between passes.
    for (auto& bucket : m_layerBuckets)
        bucket.clear();
    for (const auto& e : doc.Elements()) {
        const int layer = e->m_nLayer;
        if (layer >= 0 && layer < CTrackDoc::kLayers)
            m_layerBuckets[static_cast<std::size_t>(layer)].push_back(e.get());
    }
    for (int l = 0; l < CTrackDoc::kLayers; ++l)
        doc.m_layerCounter[static_cast<std::size_t>(l)] =
            static_cast<int>(m_layerBuckets[static_cast<std::size_t>(l)].size());

    // Draw order; a broken order (out of range or repeated entries) falls back to 0..98.
    std::array<int, CTrackDoc::kLayers> order{};
    std::array<bool, CTrackDoc::kLayers> seen{};
    bool valid = true;
    for (int i = 0; i < CTrackDoc::kLayers && valid; ++i) {
        const int l = doc.m_layerOrder[static_cast<std::size_t>(i)];
        if (l >= CTrackDoc::kLayers || seen[static_cast<std::size_t>(l)])
            valid = false;
        else
            seen[static_cast<std::size_t>(l)] = true;
        order[static_cast<std::size_t>(i)] = l;
    }
    if (!valid)
        for (int i = 0; i < CTrackDoc::kLayers; ++i)
            order[static_cast<std::size_t>(i)] = i;

    for (int i = 0; i < CTrackDoc::kLayers; ++i) {
        if (i == s.gridLayer && s.gridOn)
            DrawGrid(dc);
        const int layer = order[static_cast<std::size_t>(i)];
        std::vector<CGleis*>& bucket = m_layerBuckets[static_cast<std::size_t>(layer)];
        if (bucket.empty())
            continue;
        if (s.trackBed > 0 && doc.IsLayerNotHidden(layer)) {
            for (CGleis* e : bucket) {
                CGleisDef* def = nullptr;
                if (!(e->m_wFlags & kFlagProp10) && doc.IsShownByFilter(e, &def))
                    PaintTrackBed(*e, dc);
            }
        }
        m_isolationPending.clear();
        for (CGleis* e : bucket)
            DrawItem(*e, dc, recordEnds, showNumbers);
        if (s.showConnections) {
            for (CGleis* e : m_isolationPending)
                DrawIsolationMarks(*e, dc);
        }
        m_isolationPending.clear();
    }
}

void CTrackView::OnDraw(platform::Device& dc) {
    const float zoom = GetZoom();
    const bool printing = dc.IsPrinting();
    const platform::Rect clip = GetClipBox(dc);
    m_planClipRect =
        platform::Rect{static_cast<int>(clip.left / zoom), static_cast<int>(clip.top / zoom),
                       static_cast<int>(clip.right / zoom), static_cast<int>(clip.bottom / zoom)};
    m_planClip = &m_planClipRect;
    m_drawnItems = 0;
    const int hint = m_lastHint;

    if (m_pDoc == nullptr) {
        if (Settings().gridOn)
            DrawGrid(dc);
    } else {
        if (HasTrackApp())
            TheTrackApp().RebuildSymbolMaps();
        CTrackDoc* recordEnds = (m_isCurrentView && (hint == 0 || (hint & 2))) ? m_pDoc : nullptr;
        const bool showNumbers = m_pDoc->m_nItemNumberMode != 0 && (zoom >= m_map.m_zoom[1] || printing);
        dc.SetBkMode(Settings().itemNumberBackdrop != 0 ? platform::TRANSPARENT : platform::OPAQUE);
        dc.SetTextAlign(platform::TA_CENTER | platform::TA_BASELINE);

        // An added element: its ends are recorded, and its picture drawn over the old one.
        if ((hint & 2) && m_pDoc->GetElementCount() > 0) {
            CGleis& newest = *m_pDoc->Elements().back();
            const bool hasEnds = newest.GetEndCount() > 0;
            const int oldRop = hasEnds ? dc.SetROP2(platform::R2_NOP) : dc.GetROP2();
            DrawItem(newest, dc, recordEnds, showNumbers);
            dc.SetROP2(oldRop);
        }
        if (hint == 0 || (hint & 4))
            DrawLayers(dc, recordEnds, showNumbers);
    }
    m_planClip = nullptr;
    m_lastHint = 4;
    m_changed = 0;
}
