// Operations of the plan view that are completed by clicks: automatic connection of two ends,
// docking symbols, area selection by entered points, placements defined by one or two clicks,
// the actions of the right and middle buttons, and the view services they share (snapping,
// placing a dialog beside the plan, the rubber segment and polylines drawn as overlays).

#include "platform/base/c_number.h"
#include "platform/base/ini_file.h"
#include "platform/base/string_table.h"
#include "platform/gdi/device.h"
#include "platform/gdi/null_device.h"
#include "platform/ui/command_target.h"
#include "track/dialogs/auto_connect_dlg.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_mouse.h"
#include "track/document/plan_edit_support.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/auto_connect.h"
#include "track/library/command_ids.h"
#include "track/library/draw_mode.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/properties_command.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace {

int RoundToInt(float v) {
    return ViewMapping::RoundToInt(v);
}

// The settings of the connection search: the S-curve mode for the run of the program, the rest
// from the profile, read on first use.
AutoConnectSettings& ConnectSettings() {
    static std::optional<AutoConnectSettings> settings;
    if (!settings) {
        settings.emplace();
        LoadAutoConnectSettings(TheTrackApp().Profile(), *settings);
    }
    return *settings;
}

// Records the input that ends a running connection search (a button press or Escape) and keeps
// every other piece of user input away from the windows while the search runs, so that nothing
// re-enters the view.
class SearchInputFilter : public QObject {
public:
    bool cancelled = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton || button == Qt::RightButton)
                cancelled = true;
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                cancelled = true;
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

// The window side of the connection search: its dialog, the wait cursor and the status text.
class ViewConnectUi : public AutoConnectUi {
public:
    explicit ViewConnectUi(CTrackView& view) : m_view(view) {}
    ~ViewConnectUi() override {
        if (m_waitCursor)
            QApplication::restoreOverrideCursor();
    }

    int ShowDialog(AutoConnectSettings& settings, bool firstShowing, bool previousEnabled,
                   const std::string& status) override {
        if (m_waitCursor) {
            QApplication::restoreOverrideCursor();
            m_waitCursor = false;
        }
        CAutoVerbindDlg dlg(TheTrackApp().GetGleisList(), settings, firstShowing, previousEnabled, status);
        return dlg.DoModal(); // "&Resume" and "C&ontinue search" have stored the values
    }
    bool CancelRequested() override {
        SearchInputFilter filter;
        qApp->installEventFilter(&filter);
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&filter);
        return filter.cancelled;
    }
    void ShowWaitCursor() override {
        if (!m_waitCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_waitCursor = true;
        }
    }
    void Beep() override { QApplication::beep(); }
    void SetStatusText(const std::string& text) override { m_view.ShowStatusText(text); }

private:
    CTrackView& m_view;
    bool m_waitCursor = false;
};

// The docking cursors: an anchor, with a plus beside it over an element that takes the symbols,
// crossed out elsewhere.
QCursor DockCursor(bool target) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 5), 3, 3);
    p.drawLine(QPointF(12, 8), QPointF(12, 26));
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
    p.drawArc(QRectF(4, 14, 16, 13), 180 * 16, 180 * 16);
    if (target) {
        p.setPen(QPen(Qt::darkGreen, 3));
        p.drawLine(QPointF(25, 3), QPointF(25, 13));
        p.drawLine(QPointF(20, 8), QPointF(30, 8));
    } else {
        p.setPen(QPen(Qt::red, 2));
        p.drawEllipse(QPointF(25, 8), 5, 5);
        p.drawLine(QPointF(21.5, 11.5), QPointF(28.5, 4.5));
    }
    p.end();
    return QCursor(pixmap, 12, 16);
}

// Even-odd test of a point against a closed polygon.
bool InsidePolygon(std::span<const PlanPointF> polygon, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const PlanPointF& p = polygon[i];
        const PlanPointF& q = polygon[j];
        if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x)
            inside = !inside;
    }
    return inside;
}

// Points along the arc from `from` to `to` whose tangent turns by -arc degrees on the way.
std::vector<PlanPointF> ArcPoints(PlanPointF from, PlanPointF to, float arcDegrees) {
    const float chord = std::hypot(to.x - from.x, to.y - from.y);
    const float arc = arcDegrees * kDegToRad;
    const float radius = chord / 2.0f / std::sin(std::fabs(arc) / 2.0f);
    const int steps = std::clamp(static_cast<int>(std::fabs(arcDegrees) / 3.0f) + 2, 2, 120);
    const float turn = -arc / static_cast<float>(steps);
    const float piece = 2.0f * radius * std::sin(std::fabs(turn) / 2.0f);
    float a = std::atan2(to.y - from.y, to.x - from.x) + arc / 2.0f;
    std::vector<PlanPointF> points{from};
    PlanPointF p = from;
    for (int i = 0; i < steps; ++i) {
        a += turn / 2.0f;
        p = {p.x + piece * std::cos(a), p.y + piece * std::sin(a)};
        a += turn / 2.0f;
        points.push_back(p);
    }
    points.back() = to;
    return points;
}

} // namespace

// ---- view services --------------------------------------------------------------------------------

PlanPointF CTrackView::SnapPoint(float x, float y, int mode, bool ctrlHeld) const {
    if (ctrlHeld)
        return {x, y};
    if ((mode == 1 || mode == 2) && m_pDoc != nullptr) {
        float sx = x, sy = y;
        if (m_pDoc->SnapToFrameworkEdge(&sx, &sy, mode == 2 ? 1 : 0))
            return {sx, sy};
    }
    return SnapPoint(x, y, false);
}

PlanPointF CTrackView::SnapDevicePoint(LogicalPoint& point, int mode, bool ctrlHeld) const {
    const float zoom = GetZoom();
    const PlanPointF snapped =
        SnapPoint(static_cast<float>(point.x) / zoom, static_cast<float>(point.y) / zoom, mode, ctrlHeld);
    point = {RoundToInt(snapped.x * zoom), RoundToInt(snapped.y * zoom)};
    return snapped;
}

QRect CTrackView::PlaceBeside(const QRect& dialog, const QRect& target, const QRect& window) {
    QRect r = dialog;
    const int roomLeft = target.left() - window.left();
    const int roomRight = window.right() - target.right();
    // Five clear pixels between the rectangle and the dialog.
    if (roomLeft > roomRight)
        r.moveRight(target.left() - 6);
    else
        r.moveLeft(target.right() + 6);
    r.moveTop(target.top() + target.height() / 2 - r.height() / 2);
    if (r.bottom() > window.bottom())
        r.moveBottom(window.bottom());
    if (r.top() < window.top())
        r.moveTop(window.top());
    if (r.right() > window.right())
        r.moveRight(window.right());
    if (r.left() < window.left())
        r.moveLeft(window.left());
    return r;
}

void CTrackView::PlaceDialogBeside(QWidget& dialog, float left, float top, float right, float bottom) const {
    const DevicePoint p1 = m_map.PlanToDevice(left, top);
    const DevicePoint p2 = m_map.PlanToDevice(right, bottom);
    QRect target = QRect(QPoint(p1.x, p1.y), QPoint(p2.x, p2.y)).normalized();
    target.moveTopLeft(viewport()->mapToGlobal(target.topLeft()));
    const QWidget* main = window();
    const QRect frame = main != nullptr ? main->frameGeometry() : target;
    dialog.adjustSize();
    const QRect placed = PlaceBeside(dialog.frameGeometry(), target, frame);
    dialog.move(placed.topLeft());
}

void CTrackView::DrawPlanPolyline(platform::Device& dc, std::span<const PlanPointF> points) const {
    if (points.size() < 2)
        return;
    const float zoom = GetZoom();
    std::vector<platform::Point> logical;
    logical.reserve(points.size());
    for (const PlanPointF& p : points)
        logical.push_back({RoundToInt(p.x * zoom), RoundToInt(p.y * zoom)});
    dc.Polyline(logical);
}

void CTrackView::ShowPlanPolyline(std::vector<PlanPointF> points) {
    m_feedback.planPolyline = std::move(points);
    viewport()->update();
}

void CTrackView::ShowStatusText(const std::string& text) {
    ShowStatus(text);
}

void CTrackView::RequestCrosshair(DevicePoint point) {
    if (m_mouseSettings.crosshair)
        DrawCrosshair(&point);
}

std::string CTrackView::SegmentMeasure(PlanPointF from, PlanPointF to, int style, float arcAngle) {
    const float ux = std::fabs(to.x - from.x), uy = std::fabs(to.y - from.y);
    const int dx = RoundToInt(ux), dy = RoundToInt(uy);
    const double length = std::hypot(static_cast<double>(ux), static_cast<double>(uy));
    if (style == 2) {
        const double radius = length / 2.0 / std::sin(std::fabs(arcAngle) * kDegToRad / 2.0);
        return platform::FormatC("r=%.0fmm, %.0f\xB0 (dx=%i, dy=%i)", radius, -arcAngle, dx, dy);
    }
    if (style == 1)
        return platform::FormatC("r=%.0fmm", length / 2.0);
    // The direction against the y axis: 0 for an upright segment, 90 for a level one.
    const double angle = std::atan2(static_cast<double>(ux), static_cast<double>(uy)) * kRadToDeg;
    return platform::FormatC(platform::LoadString(IDS_SEGMENT_LENGTH), length, dx, dy, angle);
}

double CTrackView::ClearanceOfTracks(const CVerbindPos& from, const CGleis& element, double fallback) const {
    const CGleisDef* def = plan_edit::FindDef(element.m_nKey);
    if (def == nullptr)
        return fallback;
    InterpreterState& state = TheTrackApp().m_interpreterState;
    DrawingView probe;
    probe.probePoint = CFloatPoint(from.m_x, from.m_y);
    probe.probeAlongLine = true;
    probe.probeAngle = from.m_angle;
    DrawingView* const previous = state.drawingView;
    state.drawingView = &probe;
    PlacedElement placed;
    FillPlacedElement(element, placed);
    platform::NullDevice dc;
    def->Draw(&dc, kDrawDistanceProbe, true, placed, nullptr, 1.0f);
    state.drawingView = previous;
    return probe.probeMinDistance < FLT_MAX ? probe.probeMinDistance : fallback;
}

namespace {
// The view that hid the symbol bar for its operation, or none.
CTrackView* g_symbolBarHiddenBy = nullptr;
} // namespace

void CTrackView::ArmFromCommand() {
    if (g_symbolBarHiddenBy == nullptr && m_symbolBarSink) {
        m_symbolBarSink();
        g_symbolBarHiddenBy = this;
    }
    Capture();
}

void CTrackView::ShowSymbolBarAgain() {
    if (g_symbolBarHiddenBy != this)
        return;
    g_symbolBarHiddenBy = nullptr;
    if (m_symbolBarSink)
        m_symbolBarSink();
}

// ---- commands ----------------------------------------------------------------------------------------

void CTrackView::RegisterClickCommands() {
    if (m_pDoc == nullptr)
        return;
    m_commands.On(ID_EDIT_AUTO_CONNECT, [this] {
        if (!m_pDoc->HasCurrentEnd() || !m_pDoc->IsEndFree(m_pDoc->GetCurrentEnd()))
            return m_pDoc->Beep();
        PendingOperation& pending = BeginNewOperation();
        pending.AutoConnect = true;
        ArmFromCommand();
    });
    m_commands.OnUpdate(ID_EDIT_AUTO_CONNECT, [this](platform::CommandUi& ui) {
        ui.Enable(m_pDoc->HasCurrentEnd() && m_pDoc->IsEndFree(m_pDoc->GetCurrentEnd()) &&
                  !TheTrackApp().GetGleisList().m_arrGleisVerbind.empty());
    });
    m_commands.On(ID_EDIT_DOCK_SYMBOL, [this] {
        if (!m_pDoc->DockMarkedSymbols(false))
            return m_pDoc->Beep();
        PendingOperation& pending = BeginNewOperation();
        pending.DockSymbol = true;
        pending.DockTarget = nullptr;
        ArmFromCommand();
    });
    m_commands.OnUpdate(ID_EDIT_DOCK_SYMBOL,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->DockMarkedSymbols(false)); });
    m_commands.On(ID_EDIT_SELECT_TRACKS, [this] {
        PendingOperation& pending = BeginNewOperation();
        pending.PointCount = 0;
        m_pointCount = 0; // m_points holds the entered points from now on, no handles
        ArmFromCommand();
        ShowStatus(platform::LoadString(IDS_SELECT_AREA));
    });
    m_commands.OnUpdate(ID_EDIT_SELECT_TRACKS,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->GetElementCount() > 0); });
    // Placements whose document side this planner does not have yet show disabled; they arm
    // through ArmTwoClickPlacement and ArmSingleClickPlacement once they have it.
    for (unsigned id : {ID_INSERT_FIXED_RADIUS, ID_INSERT_RIB, ID_INSERT_DIMENSION, ID_INSERT_FRAMEWORK_SIDE,
                        ID_INSERT_CAMERA, ID_EXTRAS_SHOW_CIRCUIT})
        m_commands.OnUpdate(id, [](platform::CommandUi& ui) { ui.Enable(false); });
}

void CTrackView::ArmTwoClickPlacement(TwoClickPlacement placement) {
    PendingOperation& pending = BeginNewOperation();
    pending.TwoClickStep = 0;
    pending.PartsPlaced = 0;
    pending.TwoClick = std::move(placement);
    m_arcAngle = 0.0f;
    ArmFromCommand();
}

void CTrackView::ArmSingleClickPlacement(SingleClickPlacement placement) {
    PendingOperation& pending = BeginNewOperation();
    pending.SingleClick = std::move(placement);
    ArmFromCommand();
}

// ---- the handlers' click branches ------------------------------------------------------------------

bool CTrackView::ClickButtonDown(unsigned flags, DevicePoint point, PlanPointF plan, LogicalPoint logical) {
    PendingOperation& pending = ThePendingOperation();
    if (pending.PointCount >= 0) {
        AddEnteredPoint(point, plan, logical);
        return true;
    }
    if (pending.AutoConnect) {
        ConnectAutomatically(plan);
        return true;
    }
    if (pending.TwoClickStep >= 0) {
        TwoClickDown(flags, point, logical);
        return true;
    }
    if (pending.SingleClick.place) {
        if (!m_map.IsInPlanArea(logical.x, logical.y)) {
            m_pDoc->Beep(); // a place outside the planning square: the operation waits for another
            return true;
        }
        const PlanPointF at =
            pending.SingleClick.snap ? SnapPoint(plan.x, plan.y, 0, (flags & kMouseCtrl) != 0) : plan;
        const SingleClickPlacement placement = pending.SingleClick;
        pending.SingleClick = {};
        ReleaseCapture();
        viewport()->unsetCursor();
        m_pDoc->PlacePieceByMouse(placement.undoCode, [&] { return placement.place(at); });
        return true;
    }
    if (pending.DockSymbol) {
        DockAt(plan);
        return true;
    }
    return false;
}

bool CTrackView::ClickMouseMove(unsigned flags, DevicePoint point) {
    PendingOperation& pending = ThePendingOperation();
    if (pending.PointCount >= 0) {
        viewport()->setCursor(Qt::CrossCursor);
        if (pending.PointCount == 0) {
            AutoScroll(point);
            m_dragScrollStart = point;
            RequestCrosshair(point);
            return true;
        }
        const DevicePoint step = AutoScroll(point);
        for (int i = 0; i < pending.PointCount; ++i) {
            pending.Points[static_cast<size_t>(i)].x -= step.x;
            pending.Points[static_cast<size_t>(i)].y -= step.y;
        }
        m_rubberAnchor = pending.Points[static_cast<size_t>(pending.PointCount - 1)];
        m_dragScrollStart = point;
        const PlanPointF plan = ClientToPlan(point.x, point.y);
        m_bandPrev = plan;
        ShowRubberSegment(m_points[static_cast<size_t>(pending.PointCount - 1)], plan);
        // Only drawn items measure their segment; the area selection has no measure.
        ShowStatus("");
        viewport()->update();
        RequestCrosshair(point);
        return true;
    }
    if (pending.AutoConnect) {
        viewport()->setCursor(Qt::CrossCursor);
        return true;
    }
    if (pending.DockSymbol) {
        const PlanPointF plan = ClientToPlan(point.x, point.y);
        pending.DockTarget = DockTargetAt(plan);
        static const QCursor onTarget = DockCursor(true);
        static const QCursor noTarget = DockCursor(false);
        viewport()->setCursor(pending.DockTarget != nullptr ? onTarget : noTarget);
        return true;
    }
    if (pending.SingleClick.place) {
        const LogicalPoint logical = m_map.DeviceToLogical(point);
        viewport()->setCursor(m_map.IsInPlanArea(logical.x, logical.y) ? Qt::CrossCursor
                                                                       : Qt::ForbiddenCursor);
        RequestCrosshair(point);
        return true;
    }
    if (pending.TwoClickStep >= 0) {
        TwoClickMove(flags, point);
        return true;
    }
    return false;
}

bool CTrackView::ClickDoubleClick(unsigned flags) {
    PendingOperation& pending = ThePendingOperation();
    if (!HoldsCapture() || pending.PointCount < 0)
        return false;
    // The entered points form a lasso: what lies inside is marked.
    CTrackDoc& doc = *m_pDoc;
    ReleaseCapture();
    if (pending.PointCount > 2) {
        if (doc.MarkedCount() > 0)
            doc.ClearMarks();
        SelectTrackSection(
            std::span<const PlanPointF>(m_points.data(), static_cast<size_t>(pending.PointCount)),
            (flags & (kMouseCtrl | kMouseShift)) != 0);
        doc.UpdateAllViews(0);
    } else {
        ShowStatus("");
    }
    pending.PointCount = -1;
    m_pointCount = 0;
    m_feedback.rubber = false;
    m_feedback.entered.clear();
    viewport()->unsetCursor();
    viewport()->update();
    return true;
}

// ---- point entry -------------------------------------------------------------------------------------

void CTrackView::AddEnteredPoint(DevicePoint point, PlanPointF plan, LogicalPoint logical) {
    PendingOperation& pending = ThePendingOperation();
    CTrackDoc& doc = *m_pDoc;
    if (!m_map.IsInPlanArea(logical.x, logical.y)) {
        doc.Beep();
        return;
    }
    if (pending.PointCount >= static_cast<int>(pending.Points.size()))
        return;
    if (doc.GetCurrentPos() != nullptr || doc.HasCurrentEnd()) {
        doc.SetCurrentPos(nullptr);
        doc.UpdateAllViews(1);
    }
    // The device and plan points of entry i; the handles that a redraw before the first point
    // may have put into m_points are gone with the current element.
    m_pointCount = 0;
    const auto i = static_cast<size_t>(pending.PointCount);
    pending.Points[i] = point;
    m_points[i] = plan;
    ++pending.PointCount;
    m_feedback.entered.assign(m_points.begin(), m_points.begin() + pending.PointCount);
    m_feedback.rubber = false;
    m_arcAngle = 0.0f;
    viewport()->update();
}

void CTrackView::SelectTrackSection(std::span<const PlanPointF> polygon, bool onlyWithStates) {
    CTrackDoc& doc = *m_pDoc;
    int marked = 0;
    for (const auto& [key, record] : doc.EndPositions()) {
        const CVerbindPos& r = *record;
        CGleis* e = r.m_pElement;
        if (r.m_nEnd != 0 || e == nullptr || e->m_bMarked || !doc.IsLayerNotHidden(e->m_nLayer))
            continue;
        if (!InsidePolygon(polygon, r.m_x, r.m_y))
            continue;
        const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
        if (onlyWithStates && (def == nullptr || def->GetStateCount() == 0))
            continue;
        e->m_bMarked = true;
        ++marked;
    }
    doc.CountMarked();
    doc.SetCurrentPos(nullptr);
    doc.RecalcExtents();
    ShowMarkedLength();
}

// The rubber segment from the fixed point to the pointer: an arc while the arc angle is set.
void CTrackView::ShowRubberSegment(PlanPointF from, PlanPointF to) {
    m_segmentStyle = m_arcAngle != 0.0f ? 2 : 0;
    MouseFeedback& f = m_feedback;
    f.rubber = true;
    f.rubberFrom = from;
    f.rubberTo = to;
    f.rubberStyle = m_segmentStyle;
    f.rubberArc = m_arcAngle;
}

// ---- two-click placements ----------------------------------------------------------------------------

void CTrackView::TwoClickMove(unsigned flags, DevicePoint point) {
    PendingOperation& pending = ThePendingOperation();
    const TwoClickPlacement& placement = pending.TwoClick;
    LogicalPoint logical = m_map.DeviceToLogical(point);
    const bool inside = m_map.IsInPlanArea(logical.x, logical.y);
    viewport()->setCursor(inside ? Qt::CrossCursor : Qt::ForbiddenCursor);
    if (pending.TwoClickStep == 2) {
        if (AutoScroll(point) != DevicePoint{})
            logical = m_map.DeviceToLogical(point);
    }
    PlanPointF plan{static_cast<float>(logical.x) / GetZoom(), static_cast<float>(logical.y) / GetZoom()};
    if (pending.TwoClickStep == 2 && (flags & kMouseShift)) {
        // Axis-parallel to the first point.
        if (std::fabs(plan.x - m_firstPoint.x) >= std::fabs(plan.y - m_firstPoint.y))
            plan.y = m_firstPoint.y;
        else
            plan.x = m_firstPoint.x;
    }
    if (placement.snapMode >= 0)
        plan = SnapPoint(plan.x, plan.y, placement.snapMode, (flags & kMouseCtrl) != 0);
    m_bandPrev = plan;
    m_dragScrollStart = m_map.PlanToDevice(plan.x, plan.y);
    MouseFeedback& f = m_feedback;
    if (pending.TwoClickStep < 2) {
        pending.TwoClickStep = 1;
        f.marker = true;
        f.markerAt = plan;
        viewport()->update();
        RequestCrosshair(m_dragScrollStart);
        return;
    }
    f.marker = false;
    ShowRubberSegment(m_firstPoint, plan);
    const std::string measure = SegmentMeasure(m_firstPoint, plan, m_segmentStyle, m_arcAngle);
    ShowStatus(measure);
    if (placement.showMeasure) {
        const DevicePoint at = m_map.PlanToDevice(plan.x, plan.y);
        DrawInfoBox(measure, at.x + 16, at.y + 16, 0, 0);
    }
    viewport()->update();
    RequestCrosshair(m_dragScrollStart);
}

void CTrackView::TwoClickDown(unsigned flags, DevicePoint point, LogicalPoint logical) {
    PendingOperation& pending = ThePendingOperation();
    CTrackDoc& doc = *m_pDoc;
    if (pending.TwoClickStep < 2) {
        if (!m_map.IsInPlanArea(logical.x, logical.y)) {
            doc.Beep();
            return;
        }
        if (pending.TwoClickStep == 0)
            TwoClickMove(flags, point); // a click before any move: the point is taken as a move would
        m_rubberAnchor = m_dragScrollStart;
        m_firstPoint = m_bandPrev;
        m_arcAngle = 0.0f;
        pending.TwoClickStep = 2;
        m_feedback.marker = false;
        viewport()->update();
        return;
    }
    TwoClickMove(flags, point); // the second point as the pointer shows it
    DrawInfoBox("", 0, 0, 0, 0);
    m_feedback.rubber = false;
    const TwoClickPlacement placement = pending.TwoClick;
    const bool samePlace = m_dragScrollStart == m_rubberAnchor;
    if (samePlace) {
        FinishTwoClick();
        return;
    }
    const float dx = m_bandPrev.x - m_firstPoint.x;
    const float dy = m_bandPrev.y - m_firstPoint.y;
    // A chained placement takes its step after its last piece (FinishTwoClick).
    const bool placed = doc.PlacePieceByMouse(placement.chained ? UndoAction::None : placement.undoCode, [&] {
        return placement.place && placement.place(m_firstPoint, dx, dy, m_arcAngle);
    });
    if (placed)
        ++pending.PartsPlaced;
    if (placement.chained) {
        // The next piece starts where this one ended.
        m_rubberAnchor = m_dragScrollStart;
        m_firstPoint = m_bandPrev;
        m_arcAngle = 0.0f;
        return;
    }
    FinishTwoClick();
}

void CTrackView::FinishTwoClick() {
    PendingOperation& pending = ThePendingOperation();
    const int placed = pending.PartsPlaced;
    const UndoAction code = pending.TwoClick.undoCode;
    const bool chained = pending.TwoClick.chained;
    pending.TwoClickStep = -1;
    pending.PartsPlaced = 0;
    pending.TwoClick = {};
    m_feedback.rubber = false;
    m_feedback.marker = false;
    ReleaseCapture();
    viewport()->unsetCursor();
    if (chained && placed > 0 && code != UndoAction::None)
        m_pDoc->FinishPlacement(code);
    ShowStatus("");
    viewport()->update();
}

// ---- connecting and docking --------------------------------------------------------------------------

void CTrackView::ConnectAutomatically(PlanPointF plan) {
    CTrackDoc& doc = *m_pDoc;
    PendingOperation& pending = ThePendingOperation();
    ReleaseCapture();
    viewport()->unsetCursor();
    pending.AutoConnect = false;
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || !doc.HasCurrentEnd()) {
        doc.Beep();
        return;
    }
    const CVerbindPos a = *doc.GetCurrentEnd();
    const CVerbindPos b = *hit;
    // An end of the current end's own element does nothing; a reference point or a joined end
    // is no end to connect to.
    if (b.m_pElement == a.m_pElement)
        return;
    if (b.m_nEnd < 1 || !doc.IsEndFree(&b)) {
        doc.Beep();
        return;
    }
    AutoConnectSettings& settings = ConnectSettings();
    {
        ViewConnectUi ui(*this);
        doc.ConnectEndsAutomatically(a, b, ui, settings);
    }
    SaveAutoConnectSettings(TheTrackApp().Profile(), settings);
    ShowStatus("");
    doc.UpdateAllViews(0);
}

CGleis* CTrackView::DockTargetAt(PlanPointF plan) {
    const LogicalPoint logical{RoundToInt(plan.x * GetZoom()), RoundToInt(plan.y * GetZoom())};
    if (!m_map.IsInPlanArea(logical.x, logical.y))
        return nullptr;
    const CVerbindPos* hit = m_pDoc->HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || hit->m_nEnd != 0 || hit->m_pElement == nullptr)
        return nullptr;
    CGleis* e = hit->m_pElement;
    if (e->m_bMarked || e == m_pDoc->GetCurrentPos() || TheTrackApp().GetSymbolStateCount(e->m_nKey) < 1)
        return nullptr;
    return e;
}

void CTrackView::DockAt(PlanPointF plan) {
    CTrackDoc& doc = *m_pDoc;
    CGleis* target = DockTargetAt(plan);
    if (target == nullptr) {
        doc.Beep();
    } else {
        doc.DockMarkedSymbolsTo(target);
    }
    CancelPendingOperation();
}

void CTrackView::CancelClickOperations() {
    PendingOperation& pending = ThePendingOperation();
    if (!pending.IsArmedBy(this))
        return;
    // Only a chained placement has placed pieces while it is armed: they are its step.
    if (pending.TwoClickStep >= 0 && pending.PartsPlaced > 0 &&
        pending.TwoClick.undoCode != UndoAction::None && m_pDoc != nullptr)
        m_pDoc->FinishPlacement(pending.TwoClick.undoCode);
    if (pending.PointCount >= 0 || pending.TwoClickStep >= 0)
        DrawInfoBox("", 0, 0, 0, 0);
    m_pointCount = 0;
    m_arcAngle = 0.0f;
}

// ---- right and middle buttons ------------------------------------------------------------------------

void CTrackView::OnMButtonDown(unsigned, DevicePoint point) {
    if (!HoldsCapture() && ThePendingOperation().owner == nullptr)
        ButtonAction(point);
}

void CTrackView::ButtonAction(DevicePoint point) {
    if (m_pDoc == nullptr)
        return;
    CTrackDoc& doc = *m_pDoc;
    if (m_mouseSource)
        m_mouseSettings = m_mouseSource();
    const PlanPointF plan = ClientToPlan(point.x, point.y);
    switch (m_mouseSettings.buttonAction) {
    case 0:
        if (doc.GetRotatableElement() != nullptr && doc.RotateCurrentElement())
            doc.UpdateAllViews(0);
        break;
    case 1:
        if (doc.CanDelete() && doc.DeleteSelected(true))
            doc.UpdateAllViews(0);
        break;
    case 2:
        CenterOn(plan.x, plan.y, true);
        break;
    case 3:
        OnZoomIn();
        CenterOn(plan.x, plan.y, true);
        break;
    case 4:
        if (m_contextMenuSink)
            m_contextMenuSink(QPoint(point.x, point.y));
        break;
    case 5:
        if (doc.CanUndo()) {
            doc.Undo();
            doc.UpdateAllViews(0);
        }
        break;
    case 6:
        if (doc.HasCurrentEnd()) {
            doc.ToggleConnectionAtCurrentEnd();
            doc.UpdateAllViews(0);
        }
        break;
    case 7:
        RunPropertiesCommand(*this);
        break;
    default:
        break;
    }
}

// ---- feedback --------------------------------------------------------------------------------------

void CTrackView::DrawClickFeedback(platform::Device& dc) {
    const MouseFeedback& f = m_feedback;
    if (!f.rubber && !f.marker && f.entered.size() < 2 && f.planPolyline.size() < 2)
        return;
    const float zoom = GetZoom();
    const int old = dc.SetROP2(platform::R2_NOT);
    const platform::PenGuard pen(dc, platform::Pen::Solid(0, platform::Rgb(0, 0, 0)));
    const platform::Brush brush = dc.SelectBrush(platform::Brush::NullBrush());
    DrawPlanPolyline(dc, f.entered);
    DrawPlanPolyline(dc, f.planPolyline);
    if (f.marker) {
        const int x = RoundToInt(f.markerAt.x * zoom), y = RoundToInt(f.markerAt.y * zoom);
        dc.MoveTo(x, y);
        dc.LineTo(x + 1, y);
    }
    if (f.rubber) {
        if (f.rubberStyle == 1) {
            const float cx = (f.rubberFrom.x + f.rubberTo.x) / 2.0f,
                        cy = (f.rubberFrom.y + f.rubberTo.y) / 2.0f;
            const float r = std::hypot(f.rubberTo.x - f.rubberFrom.x, f.rubberTo.y - f.rubberFrom.y) / 2.0f;
            dc.Ellipse({RoundToInt((cx - r) * zoom), RoundToInt((cy + r) * zoom), RoundToInt((cx + r) * zoom),
                        RoundToInt((cy - r) * zoom)});
        } else if (f.rubberStyle == 2 && f.rubberArc != 0.0f) {
            DrawPlanPolyline(dc, ArcPoints(f.rubberFrom, f.rubberTo, f.rubberArc));
        } else {
            const PlanPointF line[] = {f.rubberFrom, f.rubberTo};
            DrawPlanPolyline(dc, line);
        }
    }
    dc.SelectBrush(brush);
    dc.SetROP2(old);
}
