/*
 * Turns step commands, mouse drags and wheel turns into changes of m_camera, which ApplyCamera
 * then writes into the document's scene before it asks for a repaint and tells the listeners.
 * Drawing comes back from Qt: the canvas calls PaintScene, and m_drawer draws that scene, or just
 * the background while a resize is settling. The scene and the current camera belong to the shared
 * document, so views of one document write to the same ones. HomePosition, LoadCurrentCamera,
 * TurnLayout and TurnCamera change m_camera alone; their caller has to follow with ApplyCamera.
 */
#include "raumblick/viewer/raumblick_view.h"

#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace raumblick {

namespace {

// One row of the command table. The id is also the action's data and its key in m_commands, so it
// must be unique.
struct StepCommand {
    int id;
    const char* text; // the menu text, or the status text where there is no menu entry
    ViewStep step;
    Qt::Key key; // Qt::Key_unknown: none
};

// End moves the layout to the left and Home to the right, under the labels they always had.
constexpr StepCommand kStepCommands[] = {
    {view_command::kMoveLeft, "Move layout to the left", ViewStep::MoveLeft, Qt::Key_End},
    {view_command::kMoveRight, "Turn layout to the right", ViewStep::MoveRight, Qt::Key_Home},
    {view_command::kTurnLayoutLeft, "Turn layout to the left", ViewStep::TurnLayoutLeft, Qt::Key_Left},
    {view_command::kTurnLayoutRight, "Turn layout right", ViewStep::TurnLayoutRight, Qt::Key_Right},
    {view_command::kTurnLayoutUpward, "Turn layout upward", ViewStep::TurnLayoutUpward, Qt::Key_unknown},
    {view_command::kTurnLayoutDownward, "Turn layout downward", ViewStep::TurnLayoutDownward,
     Qt::Key_unknown},
    {view_command::kCameraUp, "Turn Camera/Contemplator up", ViewStep::CameraUp, Qt::Key_PageDown},
    {view_command::kCameraDown, "Turn Camera/Contemplator down", ViewStep::CameraDown, Qt::Key_PageUp},
    {view_command::kTurnCameraRight, "Turn Camera/Contemplator to the right", ViewStep::TurnCameraRight,
     Qt::Key_unknown},
    {view_command::kTurnCameraLeft, "Turn Camera/Contemplator to the left", ViewStep::TurnCameraLeft,
     Qt::Key_unknown},
    {view_command::kCameraCloser, "Camera/Viewer closer", ViewStep::CameraCloser, Qt::Key_unknown},
    {view_command::kCameraFarther, "Move camera/viewer farther", ViewStep::CameraFarther, Qt::Key_unknown},
    {view_command::kZoomIn, "Camera zoom in", ViewStep::ZoomIn, Qt::Key_Down},
    {view_command::kZoomOut, "Camera zoom out", ViewStep::ZoomOut, Qt::Key_Up},
};

// Null for a number outside the table. Home position and profile mode are not in it, because they
// have actions of their own, so Step ignores their numbers.
const StepCommand* FindStep(int id) {
    for (const StepCommand& c : kStepCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Whether widgets may draw with OpenGL here: the offscreen and minimal platforms cannot, and
// without a display no context can be made.
bool WidgetsCanUseGl() {
    // The probe runs once, for the first view, and later views reuse its answer. It asks for the
    // platform name, so the application object must exist by then.
    static const bool can = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == "offscreen" || platform == "minimal")
            return false;
        std::string reason;
        return platform::scene::CanCreateGlContext(reason);
    }();
    return can;
}

} // namespace

// The GL surface of the view: draws what the view gives it and leaves the input to the view.
class CRaumblickView::GlCanvas : public QOpenGLWidget {
public:
    explicit GlCanvas(CRaumblickView& view) : QOpenGLWidget(&view), m_view(view) {
        setObjectName("sceneCanvas");
        // The format has to be set before the widget is first shown, since Qt makes the context
        // from it then.
        setFormat(platform::scene::CompatibilityFormat());
        // Mouse events pass through to the view beneath, whose handlers own the drag anchors.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~GlCanvas() override {
        // The base destructor destroys the context after this class's part is gone, and the signal
        // would then call into a half-destroyed object. So the link is cut first and the buffers
        // are freed here.
        disconnect(m_contextGoes);
        Release();
    }

    void Release() {
        // A canvas that was not shown yet has no context, and so nothing to free.
        if (!context() || !isValid())
            return;
        makeCurrent();
        m_view.ReleaseDrawer();
        doneCurrent();
    }

protected:
    // Qt calls this again when the widget gets a new context, for example after a move to another
    // window, so the link is made per context. The direct connection makes Release run while the
    // old context can still be made current.
    void initializeGL() override {
        m_contextGoes = connect(
            context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { Release(); },
            Qt::DirectConnection);
    }
    // Qt calls resizeGL ahead of the paint, the first one included, so the frame that follows a
    // resize is already a held one.
    void resizeGL(int, int) override { m_view.HoldRendering(); }
    void paintGL() override {
        // Widget sizes are in logical pixels, the framebuffer in device pixels: 800 x 600 at a
        // ratio of 1.5 is drawn as 1200 x 900.
        const qreal ratio = devicePixelRatioF();
        m_view.PaintScene(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    }

private:
    CRaumblickView& m_view;
    QMetaObject::Connection m_contextGoes;
};

// A null document is replaced by an empty one, so the other methods use m_doc without a check.
CRaumblickView::CRaumblickView(std::shared_ptr<CRaumblickDoc> doc, const ViewerSettings& settings,
                               bool embedded, QWidget* parent)
    : QWidget(parent), m_doc(doc ? std::move(doc) : std::make_shared<CRaumblickDoc>()), m_settings(settings),
      m_steps(CameraSteps::From(settings)), m_embedded(embedded) {
    setObjectName("sceneView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (WidgetsCanUseGl()) {
        m_canvas = new GlCanvas(*this);
        layout->addWidget(m_canvas);
    }
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // a move without a button ends a drag
    setMinimumSize(100, 100);
    // Must come before the first ApplyCamera, which greys the zoom commands to match the starting
    // angle.
    BuildCommands();
    // The first update: background, light, the stored camera or the start camera.
    ApplyBackgroundColor();
    ApplyLight();
    // An angle of 0 means that no camera is stored. ApplyCamera (2) below stores one, so a second
    // view of the same document starts from the first view's camera.
    if (m_doc->m_currentCamera.viewAngle != 0)
        LoadCurrentCamera();
    else
        HomePosition();
    ApplyCamera(2);
}

CRaumblickView::~CRaumblickView() {
    // The canvas goes first, while the drawer whose buffers live in its context still exists.
    delete m_canvas;
    m_canvas = nullptr;
}

// Defined here because GlCanvas is incomplete in the header, where its pointer cannot be converted
// to QWidget*.
QWidget* CRaumblickView::Canvas() const {
    return m_canvas;
}

platform::scene::Scene& CRaumblickView::Scene() {
    return m_doc->m_scene;
}

void CRaumblickView::BuildCommands() {
    for (const StepCommand& c : kStepCommands) {
        auto* action = new QAction(c.text, this);
        action->setStatusTip(c.text);
        action->setData(c.id);
        if (c.key != Qt::Key_unknown) {
            // The key with Shift, Ctrl or both makes a longer step: all four reach the command.
            action->setShortcuts({QKeySequence(c.key), QKeySequence(Qt::SHIFT | c.key),
                                  QKeySequence(Qt::CTRL | c.key),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | c.key)});
            // The keys work while another widget of the same window has the focus.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const int id = c.id;
        // The modifiers are read when the action fires, so a menu click with Shift held takes the
        // longer step too.
        connect(action, &QAction::triggered, this,
                [this, id] { Step(id, QGuiApplication::keyboardModifiers()); });
        // A shortcut works only once its action belongs to a widget, even if no menu shows it.
        addAction(action);
        m_commands[c.id] = action;
    }
    auto* home = new QAction("Home position", this);
    home->setStatusTip("Home position");
    home->setData(view_command::kHomePosition);
    connect(home, &QAction::triggered, this, [this] {
        HomePosition();
        ApplyCamera(2);
    });
    addAction(home);
    m_commands[view_command::kHomePosition] = home;
    auto* profile = new QAction("&Profile mode", this);
    profile->setStatusTip("Profile mode");
    profile->setData(view_command::kProfileMode);
    profile->setCheckable(true);
    // Mode 0: switching the profile is neither stored as the current camera nor an undo step.
    connect(profile, &QAction::triggered, this, [this](bool on) {
        m_camera.profileMode = on;
        ApplyCamera(0);
    });
    addAction(profile);
    m_commands[view_command::kProfileMode] = profile;
    // Escape ends the view only where the export asks for it.
    m_escape = new QAction("Close", this);
    m_escape->setShortcut(QKeySequence(Qt::Key_Escape));
    m_escape->setShortcutContext(Qt::WindowShortcut);
    // While disabled, the action leaves Esc to other widgets. The handler checks the flag again,
    // so clearing it later also stops the closing.
    m_escape->setEnabled(m_doc->m_closeWithEsc != 0);
    connect(m_escape, &QAction::triggered, this, [this] {
        if (m_doc->m_closeWithEsc)
            window()->close();
    });
    addAction(m_escape);
}

void CRaumblickView::SetZoomSliderSync(std::function<void(int)> sync) {
    m_syncSlider = std::move(sync);
    // The constructor applied the camera before a slider could be connected, so the slider is
    // brought into line here.
    if (!m_embedded && m_syncSlider)
        m_syncSlider(m_camera.ZoomSliderPosition());
}

void CRaumblickView::SetSnapshotHook(std::function<void()> hook) {
    m_snapshot = std::move(hook);
    if (m_snapshot)
        m_snapshot();
}

// The settings are stored first because both calls below read them. The camera has not moved, so
// mode 0 is enough.
void CRaumblickView::UseSettings(const ViewerSettings& settings) {
    m_settings = settings;
    m_steps = CameraSteps::From(settings);
    ApplyBackgroundColor();
    ApplyCamera(0);
}

QAction* CRaumblickView::Command(int command) const {
    const auto it = m_commands.find(command);
    return it == m_commands.end() ? nullptr : it->second;
}

void CRaumblickView::UpdateCommands() {
    if (QAction* in = Command(view_command::kZoomIn))
        in->setEnabled(m_camera.CanZoomIn());
    if (QAction* out = Command(view_command::kZoomOut))
        out->setEnabled(m_camera.CanZoomOut());
    // setChecked does not emit triggered, so this cannot run the profile handler and come back
    // into ApplyCamera.
    if (QAction* profile = Command(view_command::kProfileMode))
        profile->setChecked(m_camera.profileMode);
}

// The modes build on each other: 0 for profile and settings, 1 for drag moves and the wheel, 2 for
// finished steps. The listeners run inside this call, so one that calls ApplyCamera again would
// recurse.
void CRaumblickView::ApplyCamera(int mode) {
    m_camera.Apply(Scene(), *m_doc, m_embedded, m_settings.Used(&ViewerSettings::LichtVonKamera) != 0);
    if (m_canvas)
        m_canvas->update();
    if (mode >= 1) {
        // Stored before the snapshot hook runs, so a hook that reads the document's camera finds
        // the new one.
        m_doc->m_currentCamera = m_camera.Stored();
        m_doc->m_currentCameraValid = true;
    }
    if (mode == 2 && m_snapshot)
        m_snapshot();
    if (!m_embedded && m_syncSlider)
        m_syncSlider(m_camera.ZoomSliderPosition());
    if (m_cameraChanged)
        m_cameraChanged();
    UpdateCommands();
}

void CRaumblickView::ApplyLight() {
    // The qualifier is needed: the member of the same name hides the free function.
    raumblick::ApplyLight(Scene(), m_doc->m_lighting);
}

void CRaumblickView::ApplyBackgroundColor() {
    const uint32_t colour = m_settings.UsedBackground(); // 0x00BBGGRR
    raumblick::ApplyBackgroundColor(Scene(), colour);
    // Without a canvas the view shows at least the colour.
    QPalette p = palette();
    // Red is the lowest byte: 0x000000FF gives (255, 0, 0).
    p.setColor(QPalette::Window,
               QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
    setPalette(p);
    setAutoFillBackground(true);
    if (m_canvas)
        m_canvas->update();
}

void CRaumblickView::HomePosition() {
    m_camera.HomePosition(*m_doc, m_embedded, m_steps.elevation);
}

void CRaumblickView::LoadCurrentCamera() {
    m_camera.Load(m_doc->m_currentCamera);
}

void CRaumblickView::TurnLayout(bool left, int step) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    m_camera.TurnLayout(left, step, StepMultiplier(keys & Qt::ShiftModifier, keys & Qt::ControlModifier));
}

// A negative step is in thousandths of a degree and ignores the keys: -500 turns by 0.5 degrees,
// while 30 with Ctrl held turns by 120.
void CRaumblickView::TurnCamera(bool right, int step) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    m_camera.TurnCamera(right, step, StepMultiplier(keys & Qt::ShiftModifier, keys & Qt::ControlModifier));
}

void CRaumblickView::SetViewAngleFromSlider(double factor) {
    m_camera.SetViewAngleFromSlider(factor);
    // ApplyCamera reports the position back to the slider that caused the change, so the slider's
    // owner must expect that call.
    ApplyCamera(2);
}

void CRaumblickView::Step(int command, Qt::KeyboardModifiers modifiers) {
    const StepCommand* c = FindStep(command);
    if (!c)
        return;
    // A greyed zoom command does nothing, also by its key.
    if ((c->step == ViewStep::ZoomIn && !m_camera.CanZoomIn()) ||
        (c->step == ViewStep::ZoomOut && !m_camera.CanZoomOut()))
        return;
    // With eye and target 1000 apart horizontally and a side step of 5, kMoveLeft shifts both by
    // 1000 / 40 x 5 = 125, and with Shift by 250.
    m_camera.Step(c->step, m_steps,
                  StepMultiplier(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier));
    ApplyCamera(2);
}

QString BuildProgressText(int tens) {
    tens = std::clamp(tens, 0, 10);
    // Position 0 holds the hundreds and position 1 the tens: 5 gives " 50 %"; 10 writes 0 for the
    // tens and then the leading 1, "100 %"; 12 is clamped to 10.
    QString text = "  0 %";
    text[1] = QChar('0' + tens % 10);
    if (tens == 10)
        text[0] = '1';
    return text;
}

void CRaumblickView::HoldRendering() {
    m_renderEnabled = false;
    if (!m_renderGate) {
        m_renderGate = new QTimer(this);
        m_renderGate->setSingleShot(true);
        connect(m_renderGate, &QTimer::timeout, this, [this] {
            // The held frames showed the background alone, so the scene needs a repaint of its own
            // now.
            m_renderEnabled = true;
            if (m_canvas)
                m_canvas->update();
        });
    }
    // Starting a running timer restarts it, so a burst of resizes ends in one redraw.
    m_renderGate->start(0); // the next idle pass
}

void CRaumblickView::SetBuildProgress(std::function<void(const QString&)> show) {
    if (m_embedded || !show) {
        m_drawer.SetBuildProgress(nullptr);
        return;
    }
    m_drawer.SetBuildProgress([this, show = std::move(show)](std::size_t done, std::size_t total) {
        // A total of 0 marks the end: the text is cleared and the count starts afresh for the next
        // build.
        if (total == 0) {
            m_progressTens = 0;
            show(QString());
            return;
        }
        // Multiplied before dividing to keep the tenths: 37 of 120 gives 370 / 120 = 3, shown as "
        // 30 %".
        const int tens = static_cast<int>(std::min<std::size_t>(done * 10 / total, 10));
        // Reports within the same tenth are dropped, so 1000 parts counted up one by one change
        // the text ten times. The first tenth shows nothing.
        if (tens == m_progressTens)
            return;
        m_progressTens = tens;
        show(BuildProgressText(tens));
    });
}

void CRaumblickView::PaintScene(int width, int height) {
    if (!m_renderEnabled) {
        m_drawer.DrawBackground(Scene(), width, height);
        return;
    }
    m_drawer.Draw(Scene(), width, height);
    ++m_paints;
}

void CRaumblickView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        m_leftAnchor = at;
    else if (event->button() == Qt::RightButton)
        m_rightAnchor = at;
    // ---- display toggles ----
    if (event->button() == Qt::LeftButton && m_leftPress)
        m_leftPress(at);
    event->accept();
}

// The moves have already stored the camera with mode 1, so the hook finds the final position. A
// left click without a move calls it too.
void CRaumblickView::mouseReleaseEvent(QMouseEvent* event) {
    // One undo step per drag, not one per move.
    if (event->button() == Qt::LeftButton && m_snapshot)
        m_snapshot();
    event->accept();
}

void CRaumblickView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // kNoDrag lies beyond a real mouse position, and returning here also keeps it out of the
    // subtraction below.
    if (m_leftAnchor.x() == kNoDrag)
        return; // also for a right drag that began after a move without a button
    if (event->buttons() & Qt::LeftButton) {
        if (at == m_leftAnchor)
            return;
        const Qt::KeyboardModifiers keys = event->modifiers();
        // Shift wins when both keys are held.
        const DragKind kind = keys & Qt::ShiftModifier     ? DragKind::Pan
                              : keys & Qt::ControlModifier ? DragKind::Raise
                                                           : DragKind::Orbit;
        // The distance is taken from the last move, not from the press, because the anchor
        // follows: x from 100 to 110 to 115 gives 10, then 5.
        m_camera.Drag(kind, at.x() - m_leftAnchor.x(), at.y() - m_leftAnchor.y());
        ApplyCamera(1);
        m_leftAnchor = at;
    } else if (event->buttons() & Qt::RightButton) {
        if (at == m_rightAnchor)
            return;
        // Screen y grows downward, so the order is reversed to make upward positive: from 40 to 30
        // gives 10, which multiplies the angle by 1.1.
        m_camera.RightDrag(m_rightAnchor.y() - at.y());
        ApplyCamera(1);
        m_rightAnchor = at;
    } else {
        m_leftAnchor = QPoint(kNoDrag, 0);
    }
}

void CRaumblickView::wheelEvent(QWheelEvent* event) {
    // One notch is 120: at zoom step 5 it multiplies the angle by 1.5 ^ -0.1, so 45 becomes about
    // 43.2. Wheel keeps the angle within 5 to 80 itself, so no CanZoomIn check is needed here.
    m_camera.Wheel(event->angleDelta().y(), event->buttons() & Qt::MiddleButton, m_steps);
    // Mode 1 keeps the new angle in the document without an undo snapshot.
    ApplyCamera(1);
    event->accept();
}

} // namespace raumblick
