/*
 * Runs a ride from a start point as a chain of timer ticks while the cab panel lies over the view.
 * StartSimulation switches the view over and draws one still frame; the panel's start hook then
 * calls a loop, which builds one of three ride objects and begins ticking. The panel and the rides
 * share m_state. m_panel alone decides whether a ride is on, so one standing still with mode 0
 * also counts as running. EndSimulation drops the ride objects, and Finish puts the view back.
 */
#include "raumblick/viewer/simulation.h"

#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/segment_search.h"
#include "raumblick/scene/view_culling.h"
#include "raumblick/viewer/cab_panel.h"
#include "raumblick/viewer/raumblick_view.h"

#include <QEvent>
#include <QWheelEvent>

namespace raumblick {

Simulation::Simulation(Host host, QObject* parent) : QObject(parent), m_host(std::move(host)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

Simulation::~Simulation() {
    m_timer.stop();
}

// The order matters: the old camera is stored before the angle of 70 replaces it, and the cab row
// is picked after the segment search because it depends on the segment.
bool Simulation::StartSimulation(int startPoint) {
    CRaumblickDoc* doc = m_host.doc.get();
    if (Running() || !doc || !m_host.view || startPoint < 0 || startPoint >= doc->m_startPointCount)
        return false;
    SimStartPoint& point = doc->m_startPoints[static_cast<std::size_t>(startPoint)];
    // The segment under the point, where the scene build has not found it yet.
    if (point.segment < 0) {
        // Cleared first, so a hit left by an earlier search is not taken for this one. A hit is
        // kept in the start point, and the next ride from there skips the search.
        doc->m_segmentHit.index = -1;
        if (FindSegmentAt(*doc, point.x, point.y, point.angle, point.heightHint, false))
            point.segment = doc->m_segmentHit.index;
    }
    CRaumblickView& view = *m_host.view;
    m_state = SimulationState{};
    m_state.startPoint = startPoint;
    m_state.savedCamera = view.Camera().Stored();
    m_detail = DetailThreshold(m_host.settings.Used(&ViewerSettings::SimDetail));
    m_row = CabRowFor(*doc, point.segment, m_host.settings.Used(&ViewerSettings::LokStand));

    doc->m_startPointsShown = false;
    doc->ApplyShownGroups();
    view.Camera().viewAngle = 70;
    if (m_host.clearFirstPane)
        m_host.clearFirstPane();
    if (m_host.showBars)
        m_host.showBars(false);

    CFuehrerstandDlg::Hooks hooks;
    // The panel's mode picks the loop by the same test as for the still frame below, so the moving
    // ride is of the kind the first picture showed.
    hooks.startRide = [this] {
        CFuehrerstandDlg* panel = m_panel;
        if (!panel)
            return;
        if (panel->FlightMode())
            FlightLoop(false);
        else if (panel->SteeringMode())
            SteeringRideLoop(false);
        else
            RideLoop(false);
    };
    // The panel's End may come from inside its own handler: finish after it returns.
    hooks.end = [this] { QTimer::singleShot(0, this, [this] { EndSimulation(); }); };
    m_panel = new CFuehrerstandDlg(m_state, kCabTypes[static_cast<std::size_t>(m_row)],
                                   doc->m_fModellMassstab, m_host.settings.Used(&ViewerSettings::Beep) != 0,
                                   m_host.cabFolder, std::move(hooks), &view);
    view.installEventFilter(this);
    if (QWidget* canvas = view.Canvas())
        canvas->installEventFilter(this);
    m_panel->show();
    m_panel->raise();
    m_panel->setFocus();
    if (m_panel->FlightMode())
        FlightLoop(true);
    else if (m_panel->SteeringMode())
        SteeringRideLoop(true);
    else
        RideLoop(true);
    return true;
}

void Simulation::RideLoop(bool singleFrame) {
    Begin(1, singleFrame);
}
void Simulation::SteeringRideLoop(bool singleFrame) {
    Begin(2, singleFrame);
}
void Simulation::FlightLoop(bool singleFrame) {
    Begin(3, singleFrame);
}

// Timer and ride objects are cleared before one is built, so at most one ride exists, as the
// else-if chains in DrawFrame and Tick assume. m_state is not reset, since the panel's settings
// are in it.
void Simulation::Begin(int mode, bool singleFrame) {
    const CRaumblickDoc& doc = *m_host.doc;
    m_timer.stop();
    m_rail.reset();
    m_road.reset();
    m_flight.reset();
    m_mode = mode;
    m_pacer = FramePacer(m_host.settings.Used(&ViewerSettings::SimFps));
    auto stop = [this] {
        if (m_panel)
            m_panel->Stop();
    };
    if (mode == 1) {
        m_rail.emplace(doc, m_state, stop);
        m_rail->Start(singleFrame, m_pacer.Frame());
    } else if (mode == 2) {
        m_road.emplace(doc, m_state, stop, [this](float amount) {
            if (m_panel)
                m_panel->ReturnWheel(amount);
        });
        m_road->Start(singleFrame);
    } else {
        m_flight.emplace(doc, m_state, [this] {
            if (m_panel)
                m_panel->DrawFahrpult();
        });
        m_flight->Start(singleFrame);
    }
    m_clock.start();
    m_reference = m_clock.elapsed();
    // Nothing has been drawn yet, so the first Tick must draw without advancing.
    m_advance = false;
    // The still frame starts no timer; mode and culling are taken back, as no loop moves yet.
    if (singleFrame) {
        DrawFrame();
        m_mode = 0;
        ClearCulling(m_host.doc->m_scene);
        return;
    }
    Tick();
}

// When the ride gives no camera, the view keeps its last one and nothing is painted.
bool Simulation::DrawFrame() {
    RideCamera camera;
    const int f = m_pacer.Frame();
    bool draw = false;
    if (m_rail)
        draw = m_rail->Frame(camera, f);
    else if (m_road)
        draw = m_road->Frame(camera, f);
    else if (m_flight)
        draw = m_flight->Frame(camera, f);
    if (!draw)
        return false;
    CRaumblickView& view = *m_host.view;
    view.Camera().eye = camera.eye;
    view.Camera().target = camera.target;
    view.ApplyCamera(0);
    ApplyCulling(m_host.doc->m_scene,
                 MakeCullWedge(InSceneUnits(camera.eye), InSceneUnits(camera.target), view.Camera().viewAngle,
                               m_state.extraAngle, m_state.lookAngle, m_mode, m_detail));
    // repaint draws at once where update would only queue it, so the drawing falls within the time
    // Tick measures.
    if (QWidget* canvas = view.Canvas())
        canvas->repaint();
    return true;
}

// The timer is single shot and started last, so ticks do not overlap however long a frame takes.
void Simulation::Tick() {
    if (!m_panel)
        return;
    const int f = m_pacer.Frame();
    // The requests of the frame before, after its wait in which the panel's events ran.
    if (m_advance) {
        // Taken before the move, so the measured time covers moving and drawing but not the wait.
        m_reference = m_clock.elapsed();
        if (m_rail)
            m_rail->Advance(f);
        else if (m_road)
            m_road->Advance(f);
        else if (m_flight)
            m_flight->Advance(f);
    }
    const bool running =
        (m_rail && m_rail->Running()) || (m_road && m_road->Running()) || (m_flight && m_flight->Running());
    // Leaving without starting the timer ends the chain. The panel stays, and its start hook can
    // begin a new one.
    if (!running) {
        m_mode = 0;
        ClearCulling(m_host.doc->m_scene);
        if (m_host.showPane)
            m_host.showPane(QString());
        return;
    }
    DrawFrame();
    m_advance = true;
    const int elapsed = static_cast<int>(m_clock.elapsed() - m_reference);
    const int target = m_rail ? m_rail->Target(f) : f;
    const FramePacer::After after = m_pacer.FrameDone(elapsed, target);
    if (after.shownFps >= 0 && m_host.showPane)
        m_host.showPane(QString::asprintf("fps: %i (Soll=%i)", after.shownFps, m_pacer.Fps()));
    m_timer.start(after.sleep);
}

// A second call finds no panel and returns, as when two ends were queued. The ride objects go
// before the panel, because their callbacks reach for it.
void Simulation::EndSimulation() {
    if (!m_panel)
        return;
    m_state.endRequest = true;
    m_timer.stop();
    m_rail.reset();
    m_road.reset();
    m_flight.reset();
    m_mode = 0;
    if (m_host.showPane)
        m_host.showPane(QString());
    Finish();
}

void Simulation::Finish() {
    CRaumblickView& view = *m_host.view;
    view.removeEventFilter(this);
    if (QWidget* canvas = view.Canvas())
        canvas->removeEventFilter(this);
    delete m_panel;
    m_panel = nullptr;
    m_host.doc->m_startPointsShown = true;
    m_host.doc->ApplyShownGroups();
    ClearCulling(m_host.doc->m_scene);
    view.Camera().Load(m_state.savedCamera);
    view.ApplyCamera(1);
    if (m_host.showBars)
        m_host.showBars(true);
    view.update();
    view.setFocus();
}

// True swallows an event, false passes it on. A resize is passed on so that the view still handles
// it itself.
bool Simulation::eventFilter(QObject* watched, QEvent* event) {
    if (!m_panel)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_host.view)
            m_panel->Place();
        return false;
    case QEvent::Wheel:
        // The wheel turned over the view drives the panel.
        m_panel->Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true; // the camera is the ride's now
    default:
        return false;
    }
}

} // namespace raumblick
