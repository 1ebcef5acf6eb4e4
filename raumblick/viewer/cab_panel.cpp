/*
 * Runs the driver's panel that lies over the 3D view: a cab picture with its windows cut out, a
 * group of controls and, by cab type, a speedometer, a steering wheel or flight instruments. Keys,
 * mouse and buttons end in the simulation state, where they set steps, angles and request flags;
 * hooks start and end the ride. The constructor fills the state and then calls Place(), which
 * works out the geometry and runs again on a resize. StartOnce() lets the ride begin a single
 * time, and in flight mode mouse moves do nothing before that.
 */
#include "raumblick/viewer/cab_panel.h"

#include <QAudioDevice>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSoundEffect>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace raumblick {

namespace {

constexpr float kDegree = 3.14159265358979f / 180;

QPushButton* MakeButton(QWidget* parent, const char* text, const char* name) {
    auto* b = new QPushButton(text, parent);
    // Button() finds the button by this name.
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus); // the keys drive the panel itself
    return b;
}

} // namespace

CFuehrerstandDlg::CFuehrerstandDlg(SimulationState& state, const CabType& cab, float modelScale, bool beep,
                                   std::filesystem::path cabFolder, Hooks hooks, QWidget* view)
    : PictureDialog(view), m_state(state), m_cab(cab), m_beep(beep), m_folder(std::move(cabFolder)),
      m_hooks(std::move(hooks)) {
    setWindowFlags(Qt::Widget); // a child over the view, not a window of its own
    setObjectName("cabPanel");
    setFocusPolicy(Qt::StrongFocus);
    // Moves then arrive only while a mouse button is held, which is enough because they serve
    // drags alone.
    setMouseTracking(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    m_controls = new QWidget(this);
    m_controls->setObjectName("cabControls");
    auto* grid = new QGridLayout(m_controls);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    const char* turnoutText[] = {"<", "!", ">"};
    const char* turnoutName[] = {"turnoutLeft", "turnoutStraight", "turnoutRight"};
    for (int i = 0; i < 3; ++i) {
        m_turnouts[i] = MakeButton(m_controls, turnoutText[i], turnoutName[i]);
        m_turnouts[i]->setCheckable(true);
        grid->addWidget(m_turnouts[i], 0, i);
        // A click on the button already down would release it. ApplyTurnout() sets the three again
        // from m_turnout, so exactly one stays down.
        connect(m_turnouts[i], &QPushButton::clicked, this, [this, i] {
            m_turnout = i;
            ApplyTurnout();
        });
    }
    m_reverse = MakeButton(m_controls, "-->", "reverse");
    m_changeEnds = MakeButton(m_controls, "Direction of loco", "changeEnds");
    grid->addWidget(m_reverse, 0, 3);
    grid->addWidget(m_changeEnds, 0, 4, 1, 2);
    m_throttle = new QSlider(Qt::Horizontal, m_controls);
    m_throttle->setObjectName("throttle");
    m_throttle->setRange(0, kTopSpeedStep);
    m_throttle->setFocusPolicy(Qt::NoFocus);
    m_throttle->setMinimumWidth(160);
    grid->addWidget(m_throttle, 1, 0, 1, 6);
    m_stop = MakeButton(m_controls, "Stop!!", "stop");
    m_horn = MakeButton(m_controls, "Sound", "horn");
    m_sound2 = MakeButton(m_controls, "Sound", "sound2");
    m_end = MakeButton(m_controls, "End", "end");
    grid->addWidget(m_stop, 2, 0, 1, 2);
    grid->addWidget(m_horn, 2, 2);
    grid->addWidget(m_sound2, 2, 3);
    grid->addWidget(m_end, 2, 4, 1, 2);
    connect(m_reverse, &QPushButton::clicked, this, [this] { OnReverse(); });
    connect(m_changeEnds, &QPushButton::clicked, this, [this] { OnChangeEnds(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { Stop(); });
    connect(m_end, &QPushButton::clicked, this, [this] { OnEnd(); });
    connect(m_horn, &QPushButton::clicked, this, [this] { OnHorn(); });
    connect(m_sound2, &QPushButton::clicked, this, [this] { Play(m_cab.secondSound, false); });
    // The slider signals only a changed value. Code that must act in any case therefore calls
    // OnThrottle() itself after setValue().
    connect(m_throttle, &QSlider::valueChanged, this, [this] { OnThrottle(); });

    m_turnout = std::clamp(m_state.turnoutChoice, 0, 2);
    ApplyTurnout();
    m_state.lookAngle = m_cab.lookAngle;
    // The same scale goes into this factor and into the speed table; SpeedText() multiplies the
    // two, so they must change together. The scale must not be zero.
    m_kmhFactor = kKmhPerMmPerMs / modelScale;
    m_state.speedTable = MakeSpeedTable(m_cab.topSpeed, modelScale);
    // An empty file name means that the cab has no such sound.
    m_horn->setEnabled(m_cab.horn[0] != '\0');
    m_sound2->setEnabled(m_cab.secondSound[0] != '\0');
    if (SteeringMode()) {
        m_changeEnds->hide();
        for (QPushButton* b : m_turnouts)
            b->hide();
    }
    // In flight only the End button of the group stays visible; speed, climb and turn come from
    // keys and mouse.
    if (FlightMode()) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_changeEnds, m_turnouts[0], m_turnouts[1], m_turnouts[2],
                                             m_reverse, m_horn, m_sound2, m_stop, m_throttle})
            w->hide();
    }
    // Comes last because hidden buttons no longer count in the size of the control group, which
    // Place() measures.
    Place();
}

CFuehrerstandDlg::~CFuehrerstandDlg() {
    StopSound();
    if (m_captured)
        releaseMouse();
}

// Gives null when no button has this name.
QPushButton* CFuehrerstandDlg::Button(const char* name) const {
    return findChild<QPushButton*>(name);
}

// Lays out everything that depends on the size of the view. Picture coordinates are scaled to the
// area the picture covers, multiplying before dividing so that whole numbers lose little: x 600 in
// a picture 800 wide, drawn 400 wide, lands 300 from its left edge.
void CFuehrerstandDlg::Place() {
    // A changed size can bring a resize event that calls Place() again. That run finds the
    // geometry already set, so it goes no deeper.
    if (QWidget* view = parentWidget())
        setGeometry(view->rect());
    const QString picture =
        m_cab.picture[0] ? QString::fromStdString((m_folder / m_cab.picture).string()) : QString();
    // Without a picture, outlines and wheel are scaled from a base of 100 by 100.
    m_pictureSize = QSize(100, 100);
    if (LoadPicture(picture))
        m_pictureSize = QImageReader(picture).size();
    // Needs m_pictureSize from above and must run before the instruments are placed, since it sets
    // m_lowest, the lower edge of the windows.
    MakeCabRegion();
    m_controls->adjustSize();
    const QRect dest = Destination();
    int dx = width() - m_controls->width();
    // When the picture leaves a gap at the left, the controls move in by the same width from the
    // right.
    if (dest.x() > 0)
        dx -= dest.x();
    m_controls->move(std::max(0, dx), std::max(0, height() - m_controls->height()));
    // An unreadable size is -1, so the divisors are kept at 1 or more.
    const int pictureWidth = std::max(1, m_pictureSize.width());
    const int pictureHeight = std::max(1, m_pictureSize.height());
    if (SteeringMode()) {
        const SteeringWheel& w = *m_cab.wheel;
        m_wheelX = w.x * dest.width() / pictureWidth + dest.x();
        m_wheelY = w.y * dest.height() / pictureHeight;
        // The radius is scaled by the width alone, like the rim, so the wheel stays a circle even
        // where the picture is stretched.
        m_wheelRadius = w.radius * dest.width() / pictureWidth;
        m_wheelRim = w.rim * dest.width() / pictureWidth;
        ApplySteering();
    }
    const QPoint at = m_controls->pos();
    // The button's geometry is relative to the control group; adding the group's position gives
    // panel coordinates, in which the mouse events are checked.
    m_endRect = m_end->geometry().translated(at);
    const QRect slider = m_throttle->geometry().translated(at);
    // Above the control group, as wide as the throttle.
    m_speedArea = QRect(slider.left(), at.y() - 44, slider.width(), 40);
    if (FlightMode()) {
        // The instruments fill the space below the windows, about twice as wide as high. With a
        // height of 600 and the windows ending at 400, d is 196: the field reaches 196 to either
        // side of the middle, from 402 to 598.
        const int h = height(), w = width(), d = h - m_lowest - 4;
        m_instruments = QRect(QPoint(w / 2 - d, m_lowest + 2), QPoint(w / 2 + d, h - 2));
    }
    // Whole-number steps that grow with the width: 1600 x 900 gives 35 - 10 = 25, a square view
    // 10. The check keeps a panel without height from dividing by zero.
    if (height() > 0)
        m_state.extraAngle = static_cast<float>(width() * 20 / height() - 10);
    update();
}

// Cuts the cab's windows out of the panel. Each outline is a list of points in picture coordinates
// that ends with x = -1, and unused slots are null.
void CFuehrerstandDlg::MakeCabRegion() {
    const QRect dest = Destination();
    const int pictureWidth = std::max(1, m_pictureSize.width());
    const int pictureHeight = std::max(1, m_pictureSize.height());
    QRegion holes;
    m_lowest = 0;
    int points = 0;
    for (const CabPoint* outline : m_cab.outlines) {
        if (!outline)
            continue;
        QPolygon polygon;
        // The limit of 43 counts over the outlines together, closing points included. Once it is
        // reached, later outlines stay empty and are skipped below.
        for (const CabPoint* q = outline; q->x != -1 && points < 43; ++q, ++points) {
            const int x = q->x * dest.width() / pictureWidth + dest.x();
            const int y = q->y * dest.height() / pictureHeight;
            // Widget y grows downwards, so the largest y is the lowest window edge.
            m_lowest = std::max(m_lowest, y);
            polygon << QPoint(x, y);
        }
        if (polygon.isEmpty())
            continue;
        polygon << polygon.first();
        ++points;
        holes += QRegion(polygon, Qt::OddEvenFill);
    }
    // Holes reaching past the panel (a picture wider than the view) are cut at its edges.
    const QRegion client(0, 0, width(), height());
    m_region = client.subtracted(holes.intersected(client));
    // Outside the mask the panel neither paints nor takes the mouse, so the view shows through the
    // windows and gets the clicks made there.
    setMask(m_region);
}

QString CFuehrerstandDlg::SpeedText() const {
    // The step indexes the speed table, so it is forced into the table's range first.
    const int step = std::clamp(m_state.speedStep, 0, kTopSpeedStep);
    return QString::asprintf(
        "%i km/h",
        static_cast<int>(std::lround(m_state.speedTable[static_cast<std::size_t>(step)] * m_kmhFactor)));
}

// The flag is set before the hook runs, so a hook that leads back here does not start a second
// ride.
void CFuehrerstandDlg::StartOnce() {
    if (m_started)
        return;
    m_started = true;
    if (m_hooks.startRide)
        m_hooks.startRide();
}

// Marks a speed change only when slider and state differ, but starts the ride in either case.
// Reversing with the throttle at 0 thus starts it too. A second call with the same position
// changes nothing more.
void CFuehrerstandDlg::OnThrottle() {
    const int position = m_throttle->value();
    if (position != m_state.speedStep) {
        m_state.speedStep = position;
        m_state.speedChanged = true;
        update(m_speedArea);
    }
    StartOnce();
}

void CFuehrerstandDlg::StepThrottle(int delta) {
    m_throttle->setValue(m_throttle->value() + delta); // the slider keeps 0..27
    // At either end the slider does not move and sends no signal; this call still starts the ride.
    OnThrottle();
}

// Leaves a request flag for the simulation and turns the view's direction at once. The arrow
// follows that direction, and the throttle drops to 0.
void CFuehrerstandDlg::OnReverse() {
    m_state.reversalRequest = true;
    m_state.lookForward = !m_state.lookForward;
    m_reverse->setText(m_state.lookForward ? "-->" : "<--");
    m_throttle->setValue(0);
    OnThrottle();
}

void CFuehrerstandDlg::OnChangeEnds() {
    m_state.changeEndsRequest = true;
    m_reverse->setText("-->");
    m_throttle->setValue(0);
    OnThrottle();
}

void CFuehrerstandDlg::OnEnd() {
    // Set first, so the flag already stands when the hook runs.
    m_state.endRequest = true;
    if (m_hooks.end)
        m_hooks.end();
}

void CFuehrerstandDlg::OnHorn() {
    if (m_cab.horn[0])
        Play(m_cab.horn, false);
}

// setChecked() does not raise clicked(), so this does not call itself through the buttons.
void CFuehrerstandDlg::ApplyTurnout() {
    m_state.turnoutChoice = m_turnout;
    for (int i = 0; i < 3; ++i)
        m_turnouts[i]->setChecked(i == m_turnout);
}

// In flight the steps are written straight to the state, as the throttle slider is hidden;
// otherwise the slider is moved and OnThrottle() passes the 0 on.
void CFuehrerstandDlg::Stop() {
    if (FlightMode()) {
        m_state.speedStep = m_state.gradientStep = 0;
        m_state.steering = 0;
        DrawFahrpult();
        return;
    }
    m_throttle->setValue(0);
    OnThrottle();
}

// Works in two stages: the first call while climbing or sinking only levels off, and the next one,
// in level flight, stops and straightens the course.
void CFuehrerstandDlg::ResetFlight() {
    if (m_state.gradientStep != 0) {
        m_state.gradientStep = 0;
    } else {
        m_state.speedStep = 0;
        m_state.steering = 0;
    }
    DrawFahrpult();
}

// In flight mode the ride starts here, by climb key or mouse wheel; the keys for speed and turn
// only set values.
void CFuehrerstandDlg::ChangeGradient(int delta) {
    m_state.gradientStep = std::clamp(m_state.gradientStep + delta, -13, 13);
    DrawFahrpult();
    StartOnce();
}

// Moves a released wheel towards the middle without passing it: 3 less 5 gives 0, not -2. While
// the mouse holds the wheel, it stays where it is. `amount` must not be negative.
void CFuehrerstandDlg::ReturnWheel(float amount) {
    if (!m_captured) {
        if (m_steering > 0)
            m_steering = std::max(0.0f, m_steering - amount);
        else
            m_steering = std::min(0.0f, m_steering + amount);
    }
    ApplySteering();
}

void CFuehrerstandDlg::ApplySteering() {
    m_state.steering = m_steering;
    // Repaints only when the wheel has moved, so repeated calls with the same angle cost no
    // drawing.
    if (m_steering != m_steeringDrawn)
        update();
    m_steeringDrawn = m_steering;
}

// Called after a change of the flight values: the beep follows the gradient, and the instruments
// are redrawn at the next paint event.
void CFuehrerstandDlg::DrawFahrpult() {
    UpdateBeep();
    update(m_instruments);
}

// Only the sign counts, so one event is one step however far the wheel was turned.
void CFuehrerstandDlg::Wheel(int delta) {
    if (delta == 0)
        return;
    if (FlightMode())
        ChangeGradient(delta > 0 ? 1 : -1);
    else
        StepThrottle(delta > 0 ? 1 : -1);
}

// Acts when the gradient leaves or returns to 0, not on the steps between, so the loop is not
// restarted with each key.
void CFuehrerstandDlg::UpdateBeep() {
    if (m_state.gradientStep != 0 && m_beep && !m_beepSounding) {
        Play("beep.wav", true);
        // Must follow Play(), which clears the flag through StopSound(). It is set without an
        // audio device too, so playing is not tried again at each step.
        m_beepSounding = true;
    } else if (m_state.gradientStep == 0 && m_beepSounding) {
        StopSound();
    }
}

void CFuehrerstandDlg::Play(const char* file, bool loop) {
    if (!file || !file[0])
        return;
    // One sound at a time, as the cab plays them. Without an audio device the cab stays silent
    // (and the sound kit is not started at all).
    StopSound();
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    // Held in a member because destroying the effect would cut the sound off.
    m_sound = std::make_unique<QSoundEffect>();
    m_sound->setSource(QUrl::fromLocalFile(QString::fromStdString((m_folder / file).string())));
    m_sound->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    m_sound->play();
}

void CFuehrerstandDlg::StopSound() {
    if (m_sound)
        m_sound->stop();
    m_sound.reset();
    m_beepSounding = false;
}

bool CFuehrerstandDlg::event(QEvent* e) {
    // The panel's keys come before the window's shortcuts (the step keys, F5, Esc).
    if (e->type() == QEvent::ShortcutOverride) {
        // An accepted override makes Qt deliver the key as a normal key press instead of
        // triggering a shortcut.
        e->accept();
        return true;
    }
    return PictureDialog::event(e);
}

void CFuehrerstandDlg::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (FlightMode()) {
        switch (key) {
        case Qt::Key_Escape:
            OnEnd();
            break;
        case Qt::Key_Space:
            ResetFlight();
            break;
        case Qt::Key_PageUp:
        case Qt::Key_W:
        case Qt::Key_F8:
            ChangeGradient(1);
            break;
        case Qt::Key_PageDown:
        case Qt::Key_S:
        case Qt::Key_F4:
            ChangeGradient(-1);
            break;
        case Qt::Key_Left:
            // In flight, left is positive and the range is 40 either way, as in the mouse drag.
            // The steering wheel counts the other way, right positive, up to 250.
            m_state.steering = std::min(m_state.steering + 1, 40.0f);
            DrawFahrpult();
            break;
        case Qt::Key_Right:
            m_state.steering = std::max(m_state.steering - 1, -40.0f);
            DrawFahrpult();
            break;
        case Qt::Key_Up:
            m_state.speedStep = std::min(m_state.speedStep + 1, kTopSpeedStep);
            DrawFahrpult();
            break;
        case Qt::Key_Down:
            m_state.speedStep = std::max(m_state.speedStep - 1, 0);
            DrawFahrpult();
            break;
        default:
            break;
        }
        e->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnReverse();
        break;
    case Qt::Key_Escape:
        OnEnd();
        break;
    case Qt::Key_Space:
        Stop();
        break;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_1:
    case Qt::Key_7:
        // With Num Lock on, End and Home on the keypad arrive as 1 and 7, so these digits count
        // only with the keypad modifier.
        if (!SteeringMode() && (key == Qt::Key_End || key == Qt::Key_Home || keypad))
            OnChangeEnds();
        break;
    case Qt::Key_Left:
        m_turnout = std::max(m_turnout - 1, 0);
        ApplyTurnout();
        break;
    case Qt::Key_Right:
        m_turnout = std::min(m_turnout + 1, 2);
        ApplyTurnout();
        break;
    case Qt::Key_Up:
    case Qt::Key_W:
    case Qt::Key_F8:
        StepThrottle(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_S:
    case Qt::Key_F4:
        StepThrottle(-1);
        break;
    case Qt::Key_F3:
        OnHorn();
        break;
    default:
        break;
    }
    // Unknown keys are swallowed as well and none reaches the dialog's own handling, which would
    // close it on Esc.
    e->accept();
}

void CFuehrerstandDlg::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (FlightMode()) {
        if (e->button() == Qt::MiddleButton) {
            ResetFlight();
        } else if (e->button() == Qt::LeftButton) {
            // The End button's area is checked here too, so a press inside it ends the ride
            // instead of beginning a drag.
            if (at.x() > m_endRect.left() && at.x() < m_endRect.right() && at.y() > m_endRect.top() &&
                at.y() < m_endRect.bottom()) {
                OnEnd();
                return;
            }
            // The anchors are set so that the first move gives back the present values. Steering
            // 10 puts the anchor 40 to the right of the mouse, and 40 * 0.25 is 10 again; speed
            // step 6 puts it 30 below, and 30 / 5 is 6.
            m_anchorX = static_cast<int>(std::lround(m_state.steering * 4)) + at.x();
            m_anchorY = m_state.speedStep * 5 + at.y();
        } else if (e->button() == Qt::RightButton) {
            m_anchorY = static_cast<int>(std::lround(m_state.lookAngle * 5)) + at.y();
        }
        return;
    }
    if (e->button() == Qt::RightButton) {
        Stop();
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (SteeringMode()) {
        m_captured = true;
        m_anchorX = at.x();
        m_steeringAtPress = m_steering;
    } else if (m_cab.nameId == kCabTypes[7].nameId) {
        // For this cab type a drag turns the look to the side. OnThrottle() starts the ride at the
        // press; with slider and state in step it leaves the speed alone.
        m_captured = true;
        m_anchorX = at.x();
        OnThrottle();
    }
}

void CFuehrerstandDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (FlightMode() || !m_captured || e->button() != Qt::LeftButton)
        return;
    // From here on ReturnWheel() may bring the wheel back to the middle; the look springs back to
    // straight ahead at once.
    m_captured = false;
    m_state.lookAngle = 0;
}

void CFuehrerstandDlg::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (FlightMode()) {
        if (!m_started)
            return;
        if (e->buttons() & Qt::LeftButton) {
            m_state.steering = std::clamp(static_cast<float>(m_anchorX - at.x()) * 0.25f, -40.0f, 40.0f);
            int step = (m_anchorY - at.y()) / 5;
            // Below zero the anchor moves along with the mouse, so the speed rises as soon as the
            // drag turns upwards. With the anchor at 100 and the mouse at 120 it becomes 120, and
            // moving up to 110 gives step 2 instead of 0.
            if (step < 0) {
                step = 0;
                m_anchorY = at.y();
            }
            m_state.speedStep = std::min(step, kTopSpeedStep);
            DrawFahrpult();
        } else if (e->buttons() & Qt::RightButton) {
            // Five pixels are one degree, and dragging upwards looks down more steeply. The limits
            // keep the angle between 1 and 80.
            m_state.lookAngle = std::clamp(static_cast<float>(m_anchorY - at.y()) * 0.2f, 1.0f, 80.0f);
            DrawFahrpult();
        }
        return;
    }
    if (!m_captured)
        return;
    if (SteeringMode()) {
        // Measured from the press and not from the last move, so rounding does not add up and the
        // wheel does not jump when it is grabbed.
        m_steering = std::clamp(m_steeringAtPress + static_cast<float>(at.x() - m_anchorX), -250.0f, 250.0f);
        ApplySteering();
    } else {
        // Half a degree for each pixel, positive to the left: 40 pixels to the left give 20.
        m_state.lookAngle = static_cast<float>(m_anchorX - at.x()) * 0.5f;
    }
}

void CFuehrerstandDlg::wheelEvent(QWheelEvent* e) {
    Wheel(e->angleDelta().y());
    e->accept();
}

void CFuehrerstandDlg::resizeEvent(QResizeEvent* e) {
    PictureDialog::resizeEvent(e);
    Place();
}

void CFuehrerstandDlg::paintEvent(QPaintEvent* e) {
    // The base class goes first, so that wheel, speed and instruments lie over what it paints.
    PictureDialog::paintEvent(e);
    QPainter painter(this);
    if (SteeringMode())
        DrawWheel(painter);
    if (FlightMode())
        DrawInstruments(painter);
    else
        DrawSpeedometer(painter);
}

void CFuehrerstandDlg::DrawSpeedometer(QPainter& painter) {
    if (m_speedArea.isEmpty())
        return;
    QFont font("Arial");
    font.setPixelSize(std::max(8, m_speedArea.height() * 3 / 4));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(m_speedArea, Qt::AlignCenter, SpeedText());
}

void CFuehrerstandDlg::DrawInstruments(QPainter& painter) {
    const QRect r = m_instruments;
    // Nothing is drawn when the windows reach so far down that no room is left for the field.
    if (r.width() <= 4 || r.height() <= 4)
        return;
    painter.fillRect(r, QColor(44, 86, 86));
    const int a = r.width() / 10;
    const int c = r.center().x();
    const QColor green(0, 255, 0);
    // Turn bar.
    painter.fillRect(c - 1, r.top() + 1, 2, a + 2, Qt::black);
    // Full left steering of 40 in a field 204 wide gives -100, a bar from the middle to the left
    // edge. normalized() turns the negative width into a proper rectangle.
    const int turn =
        static_cast<int>(std::lround(m_state.steering * -0.5f * static_cast<float>(r.width() - 4) / 40));
    painter.fillRect(QRect(c, r.top() + 2, turn, a).normalized(), green);
    // Speed column.
    const int g = r.height() - a - 2;
    const int n = m_state.speedStep * g / 28;
    // Bars 3 high with gaps of 2 are stacked from the bottom. Step 14 with a column of 140 gives n
    // = 70, hence 14 bars.
    for (int k = 0; k < n; k += 5)
        painter.fillRect(c - a, r.bottom() - k - 2 - 3, 2 * a, 3, green);
    // Climb arrows.
    const int y = r.bottom() - g / 2;
    // Climbing gives a negative offset, so the tips point up. At the limit of 13 the tip is 13/28
    // of the column away from its middle and stays inside.
    const int p = -m_state.gradientStep * g / 28;
    painter.setPen(Qt::NoPen);
    painter.setBrush(green);
    painter.drawPolygon(QPolygon(
        {QPoint(r.left() + 1, y), QPoint(r.left() + a + 1, y), QPoint(r.left() + a / 2 + 1, y + p)}));
    painter.drawPolygon(QPolygon(
        {QPoint(r.right() - 2, y), QPoint(r.right() - a - 2, y), QPoint(r.right() - a / 2 - 2, y + p)}));
    painter.setPen(Qt::white);
    QFont font("Arial");
    font.setPixelSize(std::max(8, a));
    painter.setFont(font);
    painter.drawText(QRect(QPoint(r.left(), r.top() + a), r.bottomRight()), Qt::AlignCenter, SpeedText());
    font.setPixelSize(std::max(6, a * 2 / 3));
    painter.setFont(font);
    painter.drawText(
        QRect(QPoint(c + a, y), QPoint(r.right() - a, r.bottom())), Qt::AlignRight | Qt::AlignVCenter,
        QString::asprintf("%i", static_cast<int>(std::lround(m_state.lookAngle))) + QChar(0x00B0));
}

void CFuehrerstandDlg::DrawWheel(QPainter& painter) {
    // Clip, pen and smoothing are undone at the end, because the speedometer is drawn with the
    // same painter afterwards.
    painter.save();
    // Not over the controls.
    painter.setClipRegion(QRegion(rect()).subtracted(QRect(m_speedArea.topLeft(), m_endRect.bottomRight())));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 40, 40), std::max(1, m_wheelRim)));
    painter.drawEllipse(QPoint(m_wheelX, m_wheelY), m_wheelRadius, m_wheelRadius);
    // The full travel of 250 stands for fullLock degrees: 125 with a fullLock of 90 gives 45. The
    // angle counts clockwise from the top, hence sine for x and minus cosine for y.
    const float q = m_steering / 250 * static_cast<float>(m_cab.wheel->fullLock) * kDegree;
    const QPoint knob(m_wheelX + static_cast<int>(std::sin(q) * static_cast<float>(m_wheelRadius)),
                      m_wheelY - static_cast<int>(std::cos(q) * static_cast<float>(m_wheelRadius)));
    const int r = std::max(1, m_wheelRim / 2 - 3);
    painter.setPen(QPen(QColor(200, 0, 0), 5));
    painter.drawEllipse(knob, r, r);
    painter.restore();
}

} // namespace raumblick
