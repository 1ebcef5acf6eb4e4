/*
 * Shows one plan document in a scrollable window and routes wheel, mouse, key and menu input to
 * zooming, scrolling, the pending mouse operation or the document. ViewMapping holds zoom and
 * scroll position; after a change to it SyncScrollBars copies the result to the scroll bars and
 * drops the cached picture. Painting runs from paintEvent through ComposeFrame, which brings the
 * cached plan picture up to date with RenderPlan and lays the overlays over a copy of it. Document
 * changes arrive in OnUpdate, whose hint decides between a full redraw and drawing over the cached
 * picture. The mapping needs its client size, area limit and stored zoom before the first picture,
 * which OnInitialUpdate sees to at the first show at the latest.
 */
#include "track/view/track_view.h"

#include "platform/base/cp1252.h"
#include "platform/gdi/deferred_device.h"
#include "platform/gdi/qpainter_device.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/track_app_base.h"
#include "track/view/edit_commands.h"
#include "track/view/picture_memory.h"
#include "track/view/properties_command.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Logical units per 0.1 mm side of the metric mapping's window extent.
constexpr int kMetricWindowExt = 2540;

int GaugeClass() {
    return TheTrackApp().GetGaugeClass();
}

} // namespace

CTrackView::CTrackView(CTrackDoc* pDoc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDoc(pDoc), m_planPainter(pDoc) {
    // At most 9 characters are copied into the zero-initialised array of 10, so the text stays
    // terminated.
    std::strncpy(m_xText.data(), "+00000", m_xText.size() - 1);
    std::strncpy(m_yText.data(), "+00000", m_yText.size() - 1);
    m_distanceText = "<- ??? ->";
    m_infoBitmap = QImage(300, 200, QImage::Format_RGB32);
    // An inch has 254 units of 0.1 mm, so 96 dpi gives 96 / 254, about 0.378 pixels per logical
    // unit. The fallback of 96 keeps the scale above zero when the screen reports no resolution.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    m_map.SetPixelsPerUnit(dpi / 254.0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt then does not clear the background before a paint; paintEvent covers the client area with
    // a finished picture, so clearing would only add flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt reports moves only while a button is down, and the coordinate panes and
    // hover feedback would stand still in between.
    viewport()->setMouseTracking(true);
    // The first view of a document becomes its track view; further views are only added to its
    // list. The destructor mirrors both steps.
    if (m_pDoc && m_pDoc->GetTrackView() == nullptr)
        m_pDoc->SetTrackView(this);
    if (m_pDoc)
        m_pDoc->AddView(this);
    RegisterCommands();
    RegisterMouseCommands();
    RegisterPrintCommands();
    InstallPropertiesCommand(*this);
}

void CTrackView::RegisterCommands() {
    // The function is evaluated at each call, so the edit commands get the plan point in the
    // middle of the window as it is scrolled and zoomed at that moment.
    RegisterEditCommands(m_commands, m_pDoc,
                         [this] { return ClientToPlan(viewport()->width() / 2, viewport()->height() / 2); });
    // A track section is marked and its length shown as the view's info text.
    for (unsigned id : {ID_EXTRAS_SECTION_LENGTH, ID_EDIT_SELECT_SECTION}) {
        m_commands.On(id, [this] {
            if (m_pDoc == nullptr)
                return;
            const float length = m_pDoc->OnTrackSectionLength();
            // A negative length means there is nothing to show, and the status text stays as it
            // was; a length of 0 is still shown.
            if (length >= 0.0f)
                ShowStatusText(CTrackDoc::SectionLengthText(length));
        });
        m_commands.OnUpdate(id, [this](platform::CommandUi& ui) {
            ui.Enable(m_pDoc != nullptr && m_pDoc->CanSelectSection());
        });
    }
    m_commands.On(ID_VIEW_ZOOM_IN, [this] { OnZoomIn(); });
    m_commands.OnUpdate(ID_VIEW_ZOOM_IN, [this](platform::CommandUi& ui) { ui.Enable(m_map.CanZoomIn()); });
    m_commands.On(ID_VIEW_ZOOM_OUT, [this] { OnZoomOut(); });
    m_commands.OnUpdate(ID_VIEW_ZOOM_OUT, [this](platform::CommandUi& ui) { ui.Enable(m_map.CanZoomOut()); });
    m_commands.On(ID_VIEW_ZOOM_OUT_CUTOUT, [this] { OnZoomOutCutout(); });
    m_commands.OnUpdate(ID_VIEW_ZOOM_OUT_CUTOUT,
                        [this](platform::CommandUi& ui) { ui.Enable(m_map.CanZoomOutCutout()); });
    m_commands.On(ID_VIEW_ZOOM_FULLSCREEN, [this] { OnZoomFullscreen(); });
    m_commands.On(ID_VIEW_DRAW_NEW, [this] { OnDrawNew(); });
    m_commands.On(ID_VIEW_TRACKING, [this] { OnTracking(); });
    m_commands.OnUpdate(ID_VIEW_TRACKING, [this](platform::CommandUi& ui) { ui.Enable(CanTrack()); });
    m_commands.On(ID_VIEW_PAGE_LAYOUT, [this] { OnPageLayout(); });
    m_commands.OnUpdate(ID_VIEW_PAGE_LAYOUT,
                        [this](platform::CommandUi& ui) { ui.SetCheck(m_pageLayout ? 1 : 0); });
    // The panes fetch their texts here at each update of the command state. mouseMoveEvent only
    // rewrites the buffers and does not notify the panes itself.
    m_commands.OnUpdate(ID_INDICATOR_X, [this](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetText(m_xText.data());
    });
    m_commands.OnUpdate(ID_INDICATOR_Y, [this](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetText(m_yText.data());
    });
    m_commands.OnUpdate(ID_INDICATOR_DISTANCE, [this](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetText(m_distanceText);
    });
}

void CTrackView::UpdateClientSize() {
    // A hidden view has not laid out its viewport yet: take the size it will have.
    const QSize size = isVisible() ? viewport()->size() : maximumViewportSize();
    m_map.SetClientSize(size.width(), size.height());
}

// The operation is cleared while the view is still whole, because it may refer back to it. The
// document is told last, so that it keeps no pointer to a destroyed view.
CTrackView::~CTrackView() {
    if (HoldsCapture())
        ThePendingOperation().Clear(); // a closing view takes its operation with it
    ShowSymbolBarAgain();
    if (m_pDoc)
        m_pDoc->RemoveView(this);
    // Another view may have become the track view in the meantime; its registration must survive
    // the closing of this one.
    if (m_pDoc && m_pDoc->GetTrackView() == this)
        m_pDoc->SetTrackView(nullptr);
}

platform::Point CTrackView::GetScrollPosition() const {
    const LogicalPoint p = m_map.GetScrollPosition();
    return {p.x, p.y};
}

LogicalPoint CTrackView::GetPointLogical(int i) const {
    // The index is checked against the fixed capacity of the array, 160, and not against the
    // number of handles in use; callers keep to HandleCount and ExtraHandles. An index outside the
    // array gives the default point.
    if (i < 0 || i >= static_cast<int>(m_points.size()))
        return {};
    const float z = GetZoom();
    const PlanPointF& p = m_points[static_cast<std::size_t>(i)];
    // Plan coordinates become logical ones by the zoom alone: x = 100.4 at zoom 0.5 gives 50.2,
    // rounded to 50.
    return {ViewMapping::RoundToInt(p.x * z), ViewMapping::RoundToInt(p.y * z)};
}

// ---- coordinates, zoom and scroll -------------------------------------------------------------

void CTrackView::SyncScrollBars() {
    const DevicePoint pos = m_map.GetDeviceScrollPosition();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // With signals on, each setter could call scrollContentsBy, which would write a half-updated
    // position back into the mapping.
    const QSignalBlocker bh(h);
    const QSignalBlocker bv(v);
    // The ranges come before the values because a scroll bar clamps its value to its range. With
    // an old maximum of 100 and a new position of 250, setting the value first would leave the bar
    // at 100.
    h->setRange(0, m_map.MaxScrollX());
    v->setRange(0, m_map.MaxScrollY());
    h->setPageStep(m_map.PageDevice());
    v->setPageStep(m_map.PageDevice());
    h->setSingleStep(m_map.LineDevice());
    v->setSingleStep(m_map.LineDevice());
    h->setValue(pos.x);
    v->setValue(pos.y);
    // The cached picture was drawn for the previous zoom and scroll position. Code that changes
    // the mapping and then calls this method need not drop the cache itself.
    m_cacheValid = false;
}

void CTrackView::ZoomBy(float factor) {
    m_map.ZoomBy(factor);
    SyncScrollBars();
    viewport()->update();
}

void CTrackView::ScrollToLogical(platform::Point pos) {
    m_map.ScrollToPosition({pos.x, pos.y});
    SyncScrollBars();
    m_cacheValid = false;
    viewport()->update();
}

void CTrackView::CenterOn(float x, float y, bool force) {
    // The mapping answers whether the view changed; if not, the cached picture is kept and no
    // repaint is asked for. The zoom commands below work the same way.
    if (m_map.CenterOn(x, y, force)) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnInitialUpdate() {
    UpdateClientSize();
    // Without a document the zoom stays at -1 and the scroll position at its default, and
    // ApplyStoredZoom settles the start from these and the gauge class.
    int storedZoom = -1;
    LogicalPoint storedScroll;
    if (m_pDoc) {
        m_map.SetAreaLimit(m_pDoc->GetAreaLimit());
        storedZoom = m_pDoc->StoredZoom();
        storedScroll = {m_pDoc->StoredScroll().x, m_pDoc->StoredScroll().y};
    }
    m_map.ApplyStoredZoom(storedZoom, storedScroll, GaugeClass());
    m_lastHint = 0;
    m_cacheValid = false;
    // Set here and not in showEvent, so that an explicit call before the first show is not
    // repeated by it.
    m_initialUpdateDone = true;
    SyncScrollBars();
}

void CTrackView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // A view that is hidden and shown again keeps its zoom and scroll position, since the stored
    // ones are applied once.
    if (!m_initialUpdateDone)
        OnInitialUpdate();
}

void CTrackView::OnZoomIn() {
    if (m_map.ZoomIn()) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnZoomOut() {
    if (m_map.ZoomOut()) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnZoomOutCutout() {
    if (m_map.ZoomOutCutout()) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnZoomFullscreen() {
    PlanExtent extent;
    if (m_pDoc) {
        const std::array<int, 4>& e = m_pDoc->PlanExtents();
        extent = {e[0], e[1], e[2], e[3]};
    }
    m_map.FitToWindow(extent);
    SyncScrollBars();
    viewport()->update();
}

void CTrackView::OnDrawNew() {
    m_cacheValid = false;
    viewport()->update();
}

void CTrackView::OnTracking() {
    if (m_pDoc && m_pDoc->IsCurrentEndSet()) {
        const CVerbindPos& end = m_pDoc->CurrentEnd();
        CenterOn(end.m_x, end.m_y, false);
    }
}

bool CTrackView::CanTrack() const {
    return m_pDoc && m_pDoc->IsCurrentEndSet();
}

void CTrackView::OnPageLayout() {
    m_pageLayout = !m_pageLayout;
    m_cacheValid = false;
    viewport()->update();
}

void CTrackView::OnUpdate(int hint, const int* planRect) {
    // The hint outlives this call: ComposeFrame and RenderPlan read it at the next paint to decide
    // how much has to be drawn.
    m_lastHint = hint;
    if (hint == 0 || hint == 4) {
        // The cached picture is redrawn as a whole; only the changed part of the window is shown anew.
        m_cacheValid = false;
        if (planRect) {
            const float z = GetZoom();
            // The rectangle goes from plan mm over logical units to pixels; at zoom 0.5 a plan x
            // of 300 becomes logical 150. As the y axis is flipped on the way, the corners can
            // come out in reverse order, hence normalized(). The extra pixel on each side covers
            // what the integer conversion cuts off.
            const DevicePoint a =
                m_map.LogicalToDevice({static_cast<int>(planRect[0] * z), static_cast<int>(planRect[1] * z)});
            const DevicePoint b =
                m_map.LogicalToDevice({static_cast<int>(planRect[2] * z), static_cast<int>(planRect[3] * z)});
            viewport()->update(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized().adjusted(-1, -1, 1, 1));
        } else {
            viewport()->update();
        }
    } else if (hint == 1 || hint == 2) {
        // The cache stays valid for these hints, so the next paint can draw the change over the
        // old picture.
        viewport()->update();
    }
    m_changed = 1;
    FollowCurrentEnd();
}

PlanPointF CTrackView::ClientToPlan(int px, int py) const {
    return m_map.DeviceToPlan({px, py});
}

// ---- device contexts ------------------------------------------------------------------------------

void CTrackView::OnPrepareDC(platform::Device& dc) const {
    // The ratio of the two extents is the scale: at 96 dpi, 2540 units of 0.1 mm (10 inches) map
    // to 960 pixels. The large extent keeps the rounding error of the integer ratio small.
    const int viewportExt = ViewMapping::RoundToInt(m_map.PixelsPerUnit() * kMetricWindowExt);
    dc.SetWindowExt({kMetricWindowExt, kMetricWindowExt});
    // The negative height turns the y axis upwards, as the logical coordinates have it, while
    // device pixels count downwards.
    dc.SetViewportExt({viewportExt, -viewportExt});
    const LogicalPoint o = m_map.GetPlanOrigin();
    dc.SetWindowOrg({o.x, o.y});
    const DevicePoint s = m_map.GetDeviceScrollPosition();
    // Scrolling by 300 pixels moves the drawing 300 pixels to the left or up, hence the minus
    // signs.
    dc.SetViewportOrg({-s.x, -s.y});
}

platform::Rect CTrackView::GetClipBox(const platform::Device& dc) const {
    if (dc.HasClip())
        return dc.GetClipRect();
    const platform::Point a = dc.DPtoLP({0, 0});
    const platform::Point b = dc.DPtoLP({m_map.ClientWidthPx(), m_map.ClientHeightPx()});
    // With y pointing up, the lower right pixel has the smaller logical y, so the corners must be
    // put in order before the rectangle is used for comparisons.
    return platform::Rect{a.x, a.y, b.x, b.y}.Normalized();
}

// ---- drawing aids -----------------------------------------------------------------------------------

void CTrackView::DrawGrid(platform::Device& dc) {
    m_planPainter.DrawGrid(dc, MakePass(dc));
}

void CTrackView::DrawGuideLine(platform::Device& dc, float x, float y, float angle, bool oneSided) {
    const float zoom = GetZoom();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The line reaches 5000 plan units each way from the point. At angle 0 through x = 100 it runs
    // from -4900 to 5100; one-sided it starts at 100.
    const float back = oneSided ? 0.0f : 5000.0f;
    const platform::PenGuard pen(dc, platform::Pen::Solid(1, Settings().selectionColour));
    dc.MoveTo(ViewMapping::RoundToInt((x - back * c) * zoom), ViewMapping::RoundToInt((y - back * s) * zoom));
    dc.LineTo(ViewMapping::RoundToInt((x + 5000.0f * c) * zoom),
              ViewMapping::RoundToInt((y + 5000.0f * s) * zoom));
}

void CTrackView::SelectTextFont(platform::Device& dc, float angle, float size, int weight, bool italic) {
    // The size enters multiplied by the zoom, so zooming makes a new font. The last member marks
    // the request as valid; the stored one starts as not valid, so the first call builds a font
    // whatever it asks for.
    const TextFontRequest request{angle, size * GetZoom(), weight, italic, true};
    if (!(request == m_textFont)) {
        m_textFont = request;
        platform::Font f;
        f.height = ViewMapping::RoundToInt(GetZoom() * size * 3.0f);
        // Escapement counts tenths of a degree: pi / 2 radians give 900, which is 90 degrees.
        f.escapement = ViewMapping::RoundToInt(angle * 1800.0f / kPi);
        f.weight = weight;
        f.italic = italic;
        f.face = Settings().fontFace;
        m_textFontMade = f;
    }
    const platform::Font old = dc.SelectFont(m_textFontMade);
    // Only the first selection remembers what was there before, so that the font restored is
    // never the text font itself.
    if (!m_textFontSelected) {
        m_oldFont = old;
        m_textFontSelected = true;
    }
}

// Pairs with SelectTextFont on the same device, however many times that was called in between;
// without a selection it does nothing. The font made is kept for the next identical request.
void CTrackView::RestoreTextFont(platform::Device& dc) {
    if (!m_textFontSelected)
        return;
    dc.SelectFont(m_oldFont);
    m_textFontSelected = false;
}

QRect CTrackView::InfoBoxRect(const std::string& text, int x, int y, int width, int height) const {
    if (text.empty())
        return {};
    // Two pixels of margin are added on each side below, so a text width of 296 keeps the box
    // within 300 pixels; a request for 400 is cut to 296.
    if (width + 4 > 300)
        width = 296;
    const QFontMetrics fm(QApplication::font());
    const QString s = QString::fromStdString(platform::Cp1252ToUtf8(text));
    // The height of 10000 leaves the wrapped text room to grow downwards. The box starts at y +
    // height, below the spot it belongs to.
    QRect r =
        fm.boundingRect(QRect(x, y + height, std::max(1, width), 10000), Qt::TextWordWrap | Qt::AlignLeft, s);
    // A single word that cannot be wrapped can make the bounds wider than asked for, so the width
    // is limited again. A text 100 wide at x = 500 then starts at 450, and the finished box at 448
    // with a width of 104.
    r.setWidth(std::min(r.width(), width));
    const int w = r.width();
    r.moveLeft(x - w / 2);
    r.adjust(-2, 0, 2, 0);
    return r;
}

void CTrackView::DrawInfoBox(const std::string& text, int x, int y, int width, int height) {
    const QRect old = m_infoRect;
    m_infoText = text;
    m_infoRect = InfoBoxRect(text, x, y, width, height);
    // The old and new places are repainted together. An empty text gives an empty rectangle, so
    // the same call also wipes the old box off the screen.
    viewport()->update(old.united(m_infoRect).adjusted(-1, -1, 1, 1));
}

void CTrackView::DrawCrosshair(const DevicePoint* point) {
    if (point) {
        m_crosshairShown = 1;
        m_crosshairPoint = *point;
    } else {
        m_crosshairShown = 0;
    }
    viewport()->update();
}

// ---- painting ------------------------------------------------------------------------------------

void CTrackView::RenderPlan(QImage& target, bool full) {
    if (full) {
        QPainter(&target).fillRect(target.rect(),
                                   QApplication::palette().color(QPalette::Base)); // the window colour
        // A fresh picture needs the layers whatever the last update asked for.
        if (m_lastHint == 1 || m_lastHint == 2)
            m_lastHint |= 4;
    }
    // With one processor to run on, keeping the drawing only costs: it is drawn straight in.
    if (m_drawingThreads < 0 || (m_drawingThreads == 0 && platform::DeferredDevice::MachineBands() < 2)) {
        QPainter painter(&target);
        platform::QPainterDevice dc(painter);
        OnPrepareDC(dc);
        OnDraw(dc);
        m_drawingBands = 0;
    } else {
        // A picture as large as the last one starts its bands while the plan is being drawn.
        using platform::DeferredDevice;
        const int bands = m_drawingThreads > 0 ? m_drawingThreads : DeferredDevice::MachineBands();
        // A thread count above one set by the caller always streams. Otherwise the counts of the
        // last drawing stand in for this one, whose size is not known before OnDraw has run.
        const bool stream =
            bands > 1 && (m_drawingThreads > 0 || (m_lastDrawing.primitives >= DeferredDevice::kBandedFrom &&
                                                   m_lastDrawing.clipBound <= DeferredDevice::kMostWhole));
        DeferredDevice dc;
        if (stream)
            dc.Stream(target, bands);
        OnPrepareDC(dc);
        OnDraw(dc);
        // Stream has to be closed with Finish, which completes the bands already started; without
        // it the recorded commands are drawn by Render now.
        m_drawingBands = stream ? dc.Finish() : dc.Render(target, m_drawingThreads);
        m_lastDrawing = {dc.CommandCount(), dc.ClipBoundCount()};
    }
    // ComposeFrame compares this key with the current position to find out whether the highlight
    // in the picture is out of date.
    m_drawnCurrent = CurrentKey();
}

// The order sets what lies on top: operation feedback first, then the crosshair, then the info
// box.
void CTrackView::DrawOverlays(platform::Device& dc, QPainter& painter) {
    if (m_overlay) {
        // Feedback of the mouse operations, drawn inverted over the finished picture.
        m_overlay(dc);
        // The callback may leave its own origin or extents on the device, so the view's mapping is
        // set up again; the same is done after each of the following parts.
        OnPrepareDC(dc);
    }
    DrawMouseFeedback(dc);
    OnPrepareDC(dc);
    if (m_crosshairShown) {
        // Full-width and full-height lines in client pixels, inverting what lies under them.
        dc.SetWindowOrg({0, 0});
        dc.SetViewportOrg({0, 0});
        dc.SetWindowExt({1, 1});
        dc.SetViewportExt({1, 1});
        const int old = dc.SetROP2(platform::R2_NOT);
        const platform::PenGuard pen(dc, platform::Pen::Solid(0, 0));
        dc.MoveTo(0, m_crosshairPoint.y);
        dc.LineTo(m_map.ClientWidthPx(), m_crosshairPoint.y);
        dc.MoveTo(m_crosshairPoint.x, 0);
        dc.LineTo(m_crosshairPoint.x, m_map.ClientHeightPx());
        dc.SetROP2(old);
        OnPrepareDC(dc);
    }
    if (!m_infoText.empty() && !m_infoRect.isEmpty()) {
        // The box bypasses the device and paints in client pixels. The transform, clip and
        // composition mode that the device left on the shared painter are put aside and come back
        // with restore().
        painter.save();
        painter.resetTransform();
        painter.setClipping(false);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(m_infoRect, QToolTip::palette().color(QPalette::ToolTipBase));
        painter.setFont(QApplication::font());
        painter.setPen(QToolTip::palette().color(QPalette::ToolTipText));
        painter.drawText(m_infoRect.adjusted(2, 0, -2, 0), Qt::TextWordWrap | Qt::AlignLeft,
                         QString::fromStdString(platform::Cp1252ToUtf8(m_infoText)));
        QPen focus(Qt::black);
        focus.setStyle(Qt::DotLine);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline extends one pixel beyond the width and height given to drawRect, so
        // the rectangle is reduced to keep the border inside the box.
        painter.drawRect(m_infoRect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

// Has to cover everything DrawOverlays can draw: on false, ComposeFrame hands out the bare plan
// picture, and feedback not tested here would not appear.
bool CTrackView::HasOverlays() const {
    return m_overlay || m_crosshairShown || (!m_infoText.empty() && !m_infoRect.isEmpty()) ||
           !(m_feedback == MouseFeedback{});
}

void CTrackView::ComposeFrame(QImage& frame) {
    // An image of zero width or height is a null image that cannot be painted on, so a collapsed
    // window still gets one pixel.
    const QSize size(std::max(1, m_map.ClientWidthPx()), std::max(1, m_map.ClientHeightPx()));
    if (m_planCache.size() != size) {
        m_planCache = QImage(); // its memory is given back before the new picture is mapped
        m_planCache = NewPlanPicture(size);
        // A plain image in ordinary memory takes over when the special allocation gives none.
        if (m_planCache.isNull())
            m_planCache = QImage(size, QImage::Format_RGB32);
        m_cacheValid = false;
    }
    if (!m_cacheValid) {
        RenderPlan(m_planCache, true);
        // With a valid cache and hint 4 neither branch runs, and the picture is used as it is;
        // moving the crosshair then costs no plan drawing.
        m_cacheValid = true;
    } else if (m_lastHint != 4) {
        // Overlays and added elements go over the old picture, unless the highlighted current
        // position moved: the old highlight must go, so the picture is drawn anew.
        RenderPlan(m_planCache, !(CurrentKey() == m_drawnCurrent));
    }
    if (!HasOverlays()) {
        frame = m_planCache; // shared: nothing is drawn over it, so the picture is not copied
        return;
    }
    // The overlays go onto a deep copy, so they leave no trace in the cache and vanish as soon as
    // a later frame omits them.
    frame = m_planCache.copy();
    QPainter painter(&frame);
    platform::QPainterDevice dc(painter);
    OnPrepareDC(dc);
    DrawOverlays(dc, painter);
}

QImage CTrackView::RenderToImage() {
    // A view that was not shown has had no layout yet, so the size is taken here and not left to
    // resizeEvent.
    UpdateClientSize();
    QImage frame;
    ComposeFrame(frame);
    return frame;
}

void CTrackView::paintEvent(QPaintEvent*) {
    QImage frame;
    ComposeFrame(frame);
    QPainter painter(viewport());
    // The whole frame is drawn, but Qt clips it to the region asked for, so a small update()
    // touches only that part of the screen.
    painter.drawImage(0, 0, frame);
}

void CTrackView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateClientSize();
    SyncScrollBars();
}

void CTrackView::wheelEvent(QWheelEvent* event) {
    const QPoint cursor = event->position().toPoint();
    const QPoint angle = event->angleDelta();
    const bool horizontalWheel = angle.x() != 0 && angle.y() == 0;
    // A sideways wheel counts as one full notch whatever its size, so 30 becomes 120; a vertical
    // turn keeps its real angle. The middle button multiplies by ten, 120 to 1200.
    int delta = horizontalWheel ? (angle.x() > 0 ? 120 : -120) : angle.y();
    if (delta == 0) {
        // Pixel-only scroll events of touchpads carry no notches: nothing to zoom or scroll by.
        event->ignore();
        return;
    }
    if (event->buttons() & Qt::MiddleButton)
        delta *= 10;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!(mods & Qt::ControlModifier) && !horizontalWheel && HoldsCapture()) {
        // The running operation may take the wheel for itself (Ctrl still zooms).
        bool taken = false;
        RunOperation([&](MouseOperation& operation) { taken = operation.WheelTurned(*this, delta); });
        if (taken) {
            event->accept();
            return;
        }
    }
    // Ctrl zooms about the pointer, Shift or a sideways wheel scrolls horizontally by a fixed line
    // count of 2, and anything else scrolls vertically by the line count set in the system.
    if ((mods & Qt::ControlModifier) && !horizontalWheel) {
        m_map.WheelZoomAt(delta, {cursor.x(), cursor.y()});
    } else if ((mods & Qt::ShiftModifier) || horizontalWheel) {
        DevicePoint pos = m_map.GetDeviceScrollPosition();
        pos.x += ViewMapping::WheelScrollDistance(delta, 2, m_map.LineDevice(), m_map.PageDevice());
        m_map.ScrollToDevicePosition(pos);
    } else {
        DevicePoint pos = m_map.GetDeviceScrollPosition();
        pos.y += ViewMapping::WheelScrollDistance(delta, QApplication::wheelScrollLines(), m_map.LineDevice(),
                                                  m_map.PageDevice());
        m_map.ScrollToDevicePosition(pos);
    }
    SyncScrollBars();
    viewport()->update();
    event->accept();
}

void CTrackView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The running operation is asked first, then the installed handler, and Qt's default handling
    // comes last; the first one to take the click ends the chain.
    if (event->button() == Qt::LeftButton && HoldsCapture()) {
        const unsigned flags = ((event->modifiers() & Qt::ShiftModifier) ? kMouseShift : 0u) |
                               ((event->modifiers() & Qt::ControlModifier) ? kMouseCtrl : 0u);
        bool taken = false;
        RunOperation([&](MouseOperation& operation) { taken = operation.DoubleClick(*this, flags); });
        if (taken)
            return;
    }
    if (m_doubleClick && m_doubleClick(*event))
        return;
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CTrackView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const PlanPointF plan = ClientToPlan(p.x(), p.y());
    // The format gives a sign and at least five digits: 42 becomes +00042 and -1234 becomes
    // -01234. Longer numbers are cut to the buffer and stay terminated.
    std::snprintf(m_xText.data(), m_xText.size(), "%+06i", ViewMapping::RoundToInt(plan.x));
    std::snprintf(m_yText.data(), m_yText.size(), "%+06i", ViewMapping::RoundToInt(plan.y));
    OnMouseMove(((event->buttons() & Qt::LeftButton) ? kMouseLeft : 0u) |
                    ((event->modifiers() & Qt::ShiftModifier) ? kMouseShift : 0u) |
                    ((event->modifiers() & Qt::ControlModifier) ? kMouseCtrl : 0u),
                {p.x(), p.y()});
    if (m_pointerSink)
        m_pointerSink(plan.x, plan.y);
    QAbstractScrollArea::mouseMoveEvent(event);
}

bool CTrackView::focusNextPrevChild(bool next) {
    // Qt passes true for Tab and false for Shift+Tab, and the document expects the reverse flag.
    // If it has no end to step to, the focus moves on as usual.
    if (m_pDoc != nullptr && m_pDoc->CycleCurrentEnd(!next)) {
        m_pDoc->UpdateAllViews(4);
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CTrackView::contextMenuEvent(QContextMenuEvent* event) {
    // No menu while a mouse operation holds the mouse; the menu key opens it at the pointer.
    if (!m_contextMenuSink || QWidget::mouseGrabber())
        return;
    // Without the menu on the right button, the button press did the configured action.
    if (event->reason() == QContextMenuEvent::Mouse && !m_mouseSettings.contextMenuOnRight)
        return;
    QPoint at = event->pos();
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = viewport()->mapFromGlobal(QCursor::pos());
    else
        at = viewport()->mapFrom(this, at);
    m_contextMenuSink(at);
}

void CTrackView::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown(*event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CTrackView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // A view of another plan taking the focus makes its plan the current one and gives the
    // printer that plan's orientation.
    if (m_pDoc) {
        CTrackDocApp& app = TheTrackDocApp();
        if (app.m_pCurrentDoc != m_pDoc) {
            app.SetPrintOrientation(m_pDoc->IsPortrait());
            app.m_pCurrentDoc = m_pDoc;
        }
    }
}

void CTrackView::scrollContentsBy(int, int) {
    // The bars' absolute values are read, not the distances passed in, so the mapping cannot drift
    // away from them. Changes made by SyncScrollBars do not come back here, as it blocks the bars'
    // signals.
    m_map.ScrollToDevicePosition({horizontalScrollBar()->value(), verticalScrollBar()->value()});
    m_cacheValid = false;
    viewport()->update();
}
