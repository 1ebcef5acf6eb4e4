/*
 * Lets the user place camera, focus point and light by number fields or by clicks on a map, and
 * hands the result back as one set of values. A changed height, a changed angle or a click on the
 * map goes through the same cycle: ReadFields brings the widgets into m_values, the dependent
 * height or angle is derived, WriteFields shows the result and update leads to DrawMap, which
 * paints from the same values. Reading has to come before deriving, or numbers typed into a field
 * without a handler of its own would be lost at WriteFields. The two free functions tie camera
 * height and elevation together over the distance on the plan.
 */
#include "raumblick/viewer/view_dlg.h"

#include "raumblick/scene/raumblick_doc.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace raumblick {

namespace {

// Degrees per radian: angles are kept in degrees and divided by this before a trigonometric call.
constexpr double kDegrees = 57.2957763671875;
constexpr int kMargin = 10;
// The shown coordinates are the relative plan's, moved by this.
constexpr int kShift = 20;

// The constructor's label table and the value array in WriteFields follow this order and share its
// indices, so a new entry has to go into all three at the same place.
enum Field { CameraX, CameraHeight, CameraY, FocusX, FocusHeight, FocusY, Elevation, LightAngle };

// Horizontal distance on the plan; the heights stay out of it because they form the other side of
// the elevation triangle.
double Distance(const ViewDialogValues& v) {
    const double dx = v.cameraX - v.focusX, dy = v.cameraY - v.focusY;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

int AngleFromHeights(const ViewDialogValues& v) {
    const double d = Distance(v);
    // Straight above the focus there is no direction to tilt against: level.
    if (d == 0)
        return 0;
    // The added 0.5 rounds before the cast cuts off: 500 mm of height over 500 mm of distance
    // gives 45.5 and so 45.
    return static_cast<int>(std::atan((v.cameraHeight - v.focusHeight) / d) * kDegrees + 0.5);
}

// The inverse of AngleFromHeights, with the focus height as base: 30 degrees over 500 mm from a
// focus at 0 gives 0.5 + 288.67, so 289. The clamp comes before the cast, because steep angles
// over long distances could leave the range of int; its limits are those of the camera height
// field.
int HeightFromAngle(const ViewDialogValues& v) {
    const double h = v.focusHeight + 0.5 + std::tan(v.elevation / kDegrees) * Distance(v);
    return static_cast<int>(std::clamp(h, -100000.0, 100000.0));
}

CAnsichtDlg::CAnsichtDlg(const CRaumblickDoc& doc, const ViewDialogValues& values, bool expanded,
                         QWidget* parent)
    : QDialog(parent), m_doc(doc), m_values(values), m_expanded(expanded) {
    setWindowTitle("View");
    // The elevation passed in is replaced at once, so angle and heights agree from the start.
    m_values.elevation = AngleFromHeights(m_values);
    m_map = QRect(kMargin, kMargin, kMapSide, kMapSide);
    // The larger side fills the map; a square plan goes by its depth.
    const float larger = m_values.planWidth > m_values.planDepth ? m_values.planWidth : m_values.planDepth;
    // Pixels per plan millimetre: a plan of 1000 x 500 gets 400 / 1000 = 0.4. A plan without size
    // gets 1, which also keeps Click from dividing by zero.
    m_scale = larger > 0 ? kMapSide / static_cast<double>(larger) : 1;
    const QPoint c = m_map.center();
    const int halfW = static_cast<int>(std::lround(m_values.planWidth / 2 * m_scale));
    const int halfD = static_cast<int>(std::lround(m_values.planDepth / 2 * m_scale));
    // Built from two corners that both belong to the rectangle, so half sides of 200 and 100
    // pixels give 401 x 201.
    m_plan = QRect(QPoint(c.x() - halfW, c.y() - halfD), QPoint(c.x() + halfW, c.y() + halfD));

    m_controls = new QWidget(this);
    auto* form = new QFormLayout(m_controls);
    const struct {
        const char* label;
        int low, high;
    } fields[8] = {{"Camera x:", INT_MIN, INT_MAX},        {"Camera height (mm):", -100000, 100000},
                   {"Camera y:", INT_MIN, INT_MAX},        {"Focus x:", INT_MIN, INT_MAX},
                   {"&Focus height (mm):", -10000, 10000}, {"Focus y:", INT_MIN, INT_MAX},
                   {"&Angle of view:", -89, 89},           {"&Light source angle:", 0, 89}};
    for (int i = 0; i < 8; ++i) {
        m_fields[i] = new QSpinBox(m_controls);
        m_fields[i]->setRange(fields[i].low, fields[i].high);
        form->addRow(fields[i].label, m_fields[i]);
    }
    // Radio buttons with the same parent exclude each other, so checking one unchecks the other.
    m_modes[0] = new QRadioButton("&Camera / Focus", m_controls);
    m_modes[1] = new QRadioButton("&Direction of light", m_controls);
    form->addRow(m_modes[0]);
    form->addRow(m_modes[1]);
    m_lightFromCamera = new QCheckBox("Light and camera direction always the &same", m_controls);
    form->addRow(m_lightFromCamera);
    m_intensity = new QSlider(Qt::Horizontal, m_controls);
    m_ambient = new QSlider(Qt::Horizontal, m_controls);
    for (QSlider* slider : {m_intensity, m_ambient})
        slider->setRange(0, 10);
    // Both sliders hold tenths and are set before valueChanged is connected. The handler reads
    // both of them, so with an earlier connection setting the first would overwrite the ambient
    // value with the second's initial 0.
    m_intensity->setValue(static_cast<int>(std::lround(m_values.intensity * 10)));
    m_ambient->setValue(static_cast<int>(std::lround(m_values.ambient * 10)));
    form->addRow("&Intensity:", m_intensity);
    form->addRow("&Ambient light:", m_ambient);
    m_collapse = new QPushButton("<<", m_controls);
    form->addRow(m_collapse);

    // A child of the dialog and not of m_controls, since it has to stay visible when SetExpanded
    // hides those.
    m_expand = new QPushButton(">>", this);
    auto* side = new QVBoxLayout;
    side->addWidget(m_expand);
    side->addStretch(1);
    // Beside the map, so that the collapsed dialog is confirmed the same way.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    side->addWidget(buttons);
    // Focus x and y, camera x and y and the light angle have no handler, so their last entries
    // reach m_values here.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        ReadFields();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout(this);
    // Keeps the layout off the area on the left, where the map is painted straight onto the
    // dialog.
    row->addSpacing(kMapSide + 2 * kMargin);
    row->addLayout(side);
    row->addWidget(m_controls);

    // Runs before the connections below, so checking the mode button and the box here calls no
    // handler.
    WriteFields();
    // editingFinished follows user input and not setValue, so the WriteFields inside these
    // handlers does not start them again.
    for (int i : {CameraHeight, FocusHeight})
        connect(m_fields[i], &QSpinBox::editingFinished, this, [this] { HeightChanged(); });
    connect(m_fields[Elevation], &QSpinBox::editingFinished, this, [this] { AngleChanged(); });
    for (QSlider* slider : {m_intensity, m_ambient})
        connect(slider, &QSlider::valueChanged, this, [this] {
            m_values.intensity = static_cast<float>(m_intensity->value() * 0.1);
            m_values.ambient = static_cast<float>(m_ambient->value() * 0.1);
            update();
        });
    // One connection serves both modes: as the buttons exclude each other, a change to either mode
    // toggles the first one too.
    connect(m_modes[0], &QRadioButton::toggled, this, [this] { ReadFields(); });
    connect(m_lightFromCamera, &QCheckBox::toggled, this, [this] {
        ReadFields();
        m_values.mouseMode = 0;
        WriteFields();
        update();
    });
    connect(m_expand, &QPushButton::clicked, this, [this] { SetExpanded(true); });
    connect(m_collapse, &QPushButton::clicked, this, [this] { SetExpanded(false); });
    setMinimumHeight(kMapSide + 2 * kMargin);
    adjustSize();
    // Measured while the controls are still visible; the SetExpanded call that follows may hide
    // them.
    m_fullWidth = std::max(width(), kMapSide + 2 * kMargin + m_controls->sizeHint().width());
    SetExpanded(m_expanded);
}

// Intensity, ambient light, light direction and view angle are not touched here; the slider
// handler and Click write those directly. Light mode counts only while the light does not follow
// the camera.
void CAnsichtDlg::ReadFields() {
    ViewDialogValues& v = m_values;
    v.cameraX = m_fields[CameraX]->value(), v.cameraHeight = m_fields[CameraHeight]->value();
    v.cameraY = m_fields[CameraY]->value(), v.focusX = m_fields[FocusX]->value();
    v.focusHeight = m_fields[FocusHeight]->value(), v.focusY = m_fields[FocusY]->value();
    v.elevation = m_fields[Elevation]->value(), v.lightAngle = m_fields[LightAngle]->value();
    v.mouseMode = m_modes[1]->isChecked() && !m_lightFromCamera->isChecked() ? 1 : 0;
    v.lightFromCamera = m_lightFromCamera->isChecked();
}

// A field clamps what it shows, while m_values keeps the number given until the next ReadFields: a
// focus height of 20000 shows as 10000 and is then read back as 10000.
void CAnsichtDlg::WriteFields() {
    const ViewDialogValues& v = m_values;
    const int values[8] = {v.cameraX,     v.cameraHeight, v.cameraY,   v.focusX,
                           v.focusHeight, v.focusY,       v.elevation, v.lightAngle};
    for (int i = 0; i < 8; ++i) {
        const QSignalBlocker quiet(m_fields[i]);
        m_fields[i]->setValue(values[i]); // clamped to the field's limits
    }
    m_lightFromCamera->setChecked(v.lightFromCamera);
    m_modes[v.mouseMode == 1 ? 1 : 0]->setChecked(true);
    m_modes[1]->setEnabled(!v.lightFromCamera);
}

void CAnsichtDlg::HeightChanged() {
    ReadFields();
    m_values.elevation = AngleFromHeights(m_values);
    WriteFields();
    update();
}

// The camera gives way to a new angle, while the focus height and both plan points stay.
void CAnsichtDlg::AngleChanged() {
    ReadFields();
    m_values.cameraHeight = HeightFromAngle(m_values);
    WriteFields();
    update();
}

bool CAnsichtDlg::Click(QPoint at, bool right) {
    ViewDialogValues& v = m_values;
    // Pixels to shown plan coordinates. Widget y grows downward and plan y upward, so y counts
    // from the bottom edge: 40 right of and 20 above the lower left corner at scale 0.4 is (100,
    // 50).
    const double px = (at.x() - m_plan.left()) / m_scale, py = (m_plan.bottom() - at.y()) / m_scale;
    if (!right && v.mouseMode == 1) {
        // Kept as a pixel offset with y downward; DrawMap uses its direction and not its length.
        v.lightX = static_cast<float>(at.x() - m_map.center().x());
        v.lightY = static_cast<float>(at.y() - m_map.center().y());
        update();
        return true;
    }
    if (!m_map.contains(at))
        return false;
    v.viewAngle = 45;
    // Has to precede the assignments below, as it would otherwise put the old field values over
    // the clicked point. It also fetches the elevation that the new camera height is computed
    // from.
    ReadFields();
    if (right) {
        // The right button truncates where the left one rounds: 41 pixels at scale 0.4 are 102.5
        // and become 102 here.
        v.cameraX = static_cast<int>(px), v.cameraY = static_cast<int>(py);
    } else if (m_plan.contains(at)) {
        v.focusX = static_cast<int>(std::lround(px)), v.focusY = static_cast<int>(std::lround(py));
        // The terrain is asked in plan coordinates, hence without the shift of 20. Unknown ground
        // puts the focus at 0, known ground is held within the focus height field's range.
        const float ground =
            m_doc.GetHoehe(static_cast<float>(v.focusX - kShift), static_cast<float>(v.focusY - kShift));
        v.focusHeight =
            ground == kUnknownHeight ? 0 : static_cast<int>(std::clamp(ground, -10000.0f, 10000.0f));
    } else {
        v.cameraX = static_cast<int>(std::lround(px)), v.cameraY = static_cast<int>(std::lround(py));
    }
    // Comes after either point has moved, so the elevation angle is kept and the camera height
    // follows the new distance and focus height.
    v.cameraHeight = HeightFromAngle(v);
    WriteFields();
    update();
    return true;
}

void CAnsichtDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        Click(event->position().toPoint(), event->button() == Qt::RightButton);
    QDialog::mousePressEvent(event);
}

void CAnsichtDlg::SetExpanded(bool expanded) {
    m_expanded = expanded;
    m_controls->setVisible(expanded);
    m_expand->setVisible(!expanded);
    // Collapsed, the width is the map with its margin on both sides, 409 + 10 pixels, plus the
    // expand button and a small gap.
    resize(expanded ? m_fullWidth : m_map.right() + m_map.left() + m_expand->sizeHint().width() + 8,
           height());
}

void CAnsichtDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawMap(painter);
}

void CAnsichtDlg::DrawMap(QPainter& p) {
    const ViewDialogValues& v = m_values;
    p.setPen(Qt::black);
    p.setBrush(palette().color(QPalette::Light));
    p.drawRect(m_map);
    p.setBrush(QColor(static_cast<int>(v.ambient * 75 + 140), static_cast<int>(v.ambient * 90 + 165), 0));
    p.drawRect(m_plan);
    p.setClipRect(m_map);
    const QPoint centre = m_map.center();
    if (!v.lightFromCamera && (v.lightX != 0 || v.lightY != 0)) {
        const float larger =
            std::fabs(v.lightX) > std::fabs(v.lightY) ? std::fabs(v.lightX) : std::fabs(v.lightY);
        // Stretches the larger component to half the map, so the line ends at the map's edge
        // whatever the length: (30, -10) becomes about (200, -67). The test above for a zero
        // vector guards this division.
        const float f = m_map.width() * 0.5f / larger;
        const float lx = v.lightX * f, ly = v.lightY * f;
        p.setPen(QPen(QColor(255, 255, 0), static_cast<int>(v.intensity * 50) + 10));
        p.drawLine(centre + QPoint(static_cast<int>(0.2f * lx), static_cast<int>(0.2f * ly)),
                   centre + QPoint(static_cast<int>(lx), static_cast<int>(ly)));
    }
    // The plan's one-bit preview: set bits darken the plan.
    if (m_preview.isNull() && !m_doc.m_previewBits.empty()) {
        // Built at the first paint that finds preview bits, then reused for the life of the
        // dialog.
        m_preview = QImage(kMapSide, kMapSide, QImage::Format_ARGB32);
        m_preview.fill(Qt::transparent);
        const uint32_t w = std::min<uint32_t>(m_doc.m_previewWidth, kMapSide);
        const uint32_t h = std::min<uint32_t>(m_doc.m_previewHeight, kMapSide);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                // Rows are 50 bytes long and the highest bit is the leftmost pixel: pixel (5, 5)
                // is byte 250, mask 0x80 >> 5. The size test below guards against fewer bytes than
                // the stated width and height need.
                const std::size_t at = y * 50 + x / 8;
                if (at < m_doc.m_previewBits.size() && (m_doc.m_previewBits[at] & (0x80 >> (x % 8))))
                    m_preview.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(0, 0, 0));
            }
    }
    if (!m_preview.isNull())
        p.drawImage(m_plan, m_preview.copy(0, 0, m_plan.width(), m_plan.height()));
    // From here on the origin is the plan's lower left corner, with y still downward, so points
    // above it are negative.
    p.translate(m_plan.bottomLeft());
    const double s = m_scale;
    auto at = [s](double x, double y) {
        return QPoint(static_cast<int>(std::lround(x * s)), static_cast<int>(std::lround(y * s)));
    };
    QFont font("Arial");
    for (int n = 0; n < kCameraSlots; ++n) {
        const CameraPos& c = m_doc.m_cameras[n];
        if (!c.used)
            continue;
        // Stored z is minus plan y, so the shift is subtracted: z = -100 lies at -120, which is 48
        // pixels above the corner at scale 0.4.
        const QPoint eye = at(c.eyeX + kShift, c.eyeZ - kShift),
                     target = at(c.targetX + kShift, c.targetZ - kShift);
        p.setPen(Qt::black);
        p.drawLine(eye, target);
        p.setBrush(palette().color(QPalette::Light));
        p.drawEllipse(eye, 10, 10);
        font.setPointSizeF(n > 10 ? 8.5 : 10);
        p.setFont(font);
        p.setPen(QColor(0, 0, 255));
        const QString number = QString::number(n + 1);
        const int textWidth = p.fontMetrics().horizontalAdvance(number);
        p.drawText(eye + QPoint(-textWidth / 2, 5), number);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    const QPoint camera = at(v.cameraX, -v.cameraY);
    p.drawEllipse(camera, 10, 10);
    // The view wedge, from the camera to both sides of the focus.
    const double dx = v.cameraX - v.focusX, dy = v.cameraY - v.focusY, dh = v.cameraHeight - v.focusHeight;
    // Half the wedge's width at the focus, taken over the distance in space including height, then
    // widened by the aspect.
    const double half =
        std::tan(v.viewAngle / 2 / kDegrees) * std::sqrt(dx * dx + dh * dh + dy * dy) * v.aspect;
    // A quarter turn from the line between focus and camera, so the two wedge corners lie across
    // the line of sight.
    const double a = std::atan2(dy, dx) + std::numbers::pi / 2;
    const double wx = std::cos(a) * half, wy = std::sin(a) * half;
    const QPoint wedge[3] = {at(v.focusX + wx, -(v.focusY + wy)), camera,
                             at(v.focusX - wx, -(v.focusY - wy))};
    // XOR with white inverts what is underneath, so the outline shows on light and dark ground. It
    // is drawn last because the mode stays set on the painter.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    p.drawPolygon(wedge, 3);
}

} // namespace raumblick
