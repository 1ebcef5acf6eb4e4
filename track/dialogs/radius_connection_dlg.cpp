/*
 * Joins two track ends either by one curve or by an S-shape of two opposed arcs with straights,
 * and holds both the dialog's logic and the Qt form on top of it. OnInitDialog works out the
 * geometry between the ends first; the form and the solver both read it. An edit in the form is
 * stored by Take, solved by CheckAndSolve and shown again by the form's refresh closure, with
 * kSoughtValue marking a value that is still to be found. OnOK turns the chosen mode into
 * segments, and Values hands them back with the remembered inputs.
 */
#include "track/dialogs/radius_connection_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/string_table.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Ties an edit to its spin box and its Calculate button, so that loops over the S-shape need no
// switch of their own.
struct Field {
    int edit, spin, toggle;
};
// The S-shape's edits in the order of the form.
constexpr Field kShapeFields[] = {
    {CRadiusConnectionDlg::kRadius1, CRadiusConnectionDlg::kSpinRadius1, CRadiusConnectionDlg::kCalcRadius1},
    {CRadiusConnectionDlg::kAngle1, CRadiusConnectionDlg::kSpinAngle1, CRadiusConnectionDlg::kCalcAngle1},
    {CRadiusConnectionDlg::kStraight, CRadiusConnectionDlg::kSpinStraight,
     CRadiusConnectionDlg::kCalcStraight},
    {CRadiusConnectionDlg::kRadius2, CRadiusConnectionDlg::kSpinRadius2, CRadiusConnectionDlg::kCalcRadius2},
    {CRadiusConnectionDlg::kComp, CRadiusConnectionDlg::kSpinComp, CRadiusConnectionDlg::kCalcComp},
};

// The value is narrowed to float before formatting, so digits beyond float precision are lost from
// the shown text.
std::string Fixed(double value, int decimals) {
    return platform::FormatFloatFixed(static_cast<float>(value), decimals);
}

} // namespace

CRadiusConnectionDlg::CRadiusConnectionDlg(const RadiusConnectionValues& values)
    : Dialog(kId), m_values(values) {}

// The dialog is initialised before DoModal because building the form reads m_fMaxRadius and
// m_geometry for its spin ranges.
int CRadiusConnectionDlg::Run() {
    OnInitDialog();
    return DoModal();
}

// Picks the starting mode from the geometry: 0 is the largest single curve, 1 a single curve of
// given radius, 2 the S-shape. A single curve is offered only where the two end lines have a
// usable crossing.
void CRadiusConnectionDlg::OnInitDialog() {
    m_geometry = MakeRadiusGeometry(m_values.from, m_values.to, m_values.minRadius);
    m_bSingleCurve = m_geometry.crossing;
    if (m_geometry.crossing) {
        m_fMaxRadius = m_geometry.maxRadius;
        m_nMode = 0;
        // A remembered radius too large for these ends is cut to fit: with a maximum of 412.3, a
        // stored 500 becomes 412.3.
        m_fRadius = std::min(m_fMaxRadius, m_values.radius);
    } else {
        m_fMaxRadius = 0.0f;
        m_nMode = 2; // parallel ends, or the crossing behind one of them: only the S-shape
    }
    m_dRadius1 = m_values.radius1;
    m_dRadius2 = m_values.radius2;
    m_bSameRadius = m_values.sameRadius;
    if (m_bSameRadius)
        m_dRadius2 = m_dRadius1;
    m_dComp = 0.0;
    m_bCalcRadius1 = m_bCalcRadius2 = m_bCalcComp = false; // the straight and the angle are found
    m_bCalcStraight = m_bCalcAngle1 = true;
    CheckAndSolve();
    // CheckAndSolve may have disabled OK because no S-shape fits, but a single curve does not
    // depend on that result.
    if (m_nMode != 2)
        m_bOkEnabled = true;
}

// Packs the members for the solver. Unknowns travel as kSoughtValue inside the values themselves;
// the m_bCalc flags are not passed on.
SShapeValues CRadiusConnectionDlg::Shape() const {
    SShapeValues v;
    v.radius1 = m_dRadius1;
    v.radius2 = m_bSameRadius ? m_dRadius1 : m_dRadius2;
    v.straight = m_dStraight;
    v.comp = m_dComp;
    v.angle1 = m_dAngle1;
    v.sameRadius = m_bSameRadius;
    return v;
}

// Counterpart of Shape, taking the solver's values back. With equal radii the first one wins, so
// the two members cannot drift apart here.
void CRadiusConnectionDlg::TakeShape(const SShapeValues& v) {
    m_dRadius1 = v.radius1;
    m_dRadius2 = m_bSameRadius ? v.radius1 : v.radius2;
    m_dStraight = v.straight;
    m_dComp = v.comp;
    m_dAngle1 = v.angle1;
    // The reversed arc's angle is never entered; it follows from the geometry and the first angle.
    // While that angle is still sought there is nothing to derive it from, so 0 is stored.
    m_dAngle2 = m_dAngle1 == kSoughtValue ? 0.0 : std::fabs(ReversedArcAngle(m_geometry, m_dAngle1));
}

// Checks the given values, marks the calculated ones as sought and has the solver fill them in.
// Message and OK state are set together on each way out, so they always describe the latest
// attempt. m_nMode is left alone; callers set it.
bool CRadiusConnectionDlg::CheckAndSolve() {
    // Rounded down so that a whole number typed for a fractional limit passes: with a minimum of
    // 360.5, 360 is accepted, and the message also names 360.
    const double minimum = std::floor(m_values.minRadius);
    const double radius2 = m_bSameRadius ? m_dRadius1 : m_dRadius2;
    auto fail = [this](std::string message) {
        m_strMessage = std::move(message);
        m_bOkEnabled = false;
        return false;
    };
    // Only given radii are held to the minimum here, since a calculated one is about to be
    // overwritten.
    if ((!m_bCalcRadius1 && minimum > m_dRadius1) || (!m_bCalcRadius2 && minimum > radius2))
        return fail(platform::FormatC(platform::LoadString(IDS_RADIUS_MINIMUM),
                                      static_cast<int>(m_values.minRadius)));
    // This array and the one below run in parallel, so their order must match. With equal radii
    // the second is no unknown of its own and must not be counted.
    const bool calculated[] = {m_bCalcRadius1, m_bCalcAngle1, m_bCalcStraight,
                               m_bCalcRadius2 && !m_bSameRadius, m_bCalcComp};
    double* values[] = {&m_dRadius1, &m_dAngle1, &m_dStraight, &m_dRadius2, &m_dComp};
    int count = 0;
    // Marking happens before the count is checked, so after a wrong choice the calculated fields
    // show up empty rather than with outdated results.
    for (size_t i = 0; i < std::size(values); ++i)
        if (calculated[i]) {
            *values[i] = kSoughtValue;
            ++count;
        }
    // The solver is called with exactly two unknowns. Angle and straight make two; releasing the
    // straight leaves one, and OK stays disabled until another value is set to Calculate.
    if (count != 2)
        return fail(platform::LoadString(IDS_RADIUS_CHOOSE_TWO));
    SShapeValues shape = Shape();
    const bool solved = SolveRadiusConnection(m_geometry, shape);
    // Taken over even when solving failed, so the fields show what the solver left behind next to
    // the message.
    TakeShape(shape);
    if (!solved)
        return fail(platform::LoadString(IDS_RADIUS_NO_CONNECTION));
    m_strMessage.clear();
    m_bOkEnabled = true;
    return true;
}

// Common end of the S-shape changes. The mode becomes 2 even if solving failed, which leaves OK
// disabled until the values fit.
void CRadiusConnectionDlg::SShapeChanged() {
    CheckAndSolve();
    m_nMode = 2;
}

// Flips one value between given and calculated, then solves again. An unknown id is ignored, and
// so is the second radius while both are tied together.
void CRadiusConnectionDlg::ToggleCalculated(int toggleId) {
    bool* flag = toggleId == kCalcStraight  ? &m_bCalcStraight
                 : toggleId == kCalcComp    ? &m_bCalcComp
                 : toggleId == kCalcRadius1 ? &m_bCalcRadius1
                 : toggleId == kCalcRadius2 ? &m_bCalcRadius2
                 : toggleId == kCalcAngle1  ? &m_bCalcAngle1
                                            : nullptr;
    if (flag == nullptr || (toggleId == kCalcRadius2 && m_bSameRadius))
        return;
    *flag = !*flag;
    // A value no longer calculated starts from what it was found to be, or 0.
    if (!*flag) {
        // The last branch can only mean the first angle, because other ids have already returned
        // above.
        double& v = toggleId == kCalcStraight  ? m_dStraight
                    : toggleId == kCalcComp    ? m_dComp
                    : toggleId == kCalcRadius1 ? m_dRadius1
                    : toggleId == kCalcRadius2 ? m_dRadius2
                                               : m_dAngle1;
        // The marker may remain from an attempt that found nothing; left in place, it would go to
        // the solver as an unknown although the value now counts as given.
        if (v == kSoughtValue)
            v = 0.0;
    }
    SShapeChanged();
}

// Tying the radii also drops the second one's Calculate flag, so it does not come back when they
// are separated. If it was one of the two unknowns, only one is left and the user has to choose
// another.
void CRadiusConnectionDlg::SetSameRadius(bool on) {
    m_bSameRadius = on;
    if (on) {
        m_bCalcRadius2 = false;
        m_dRadius2 = m_dRadius1;
    }
    SShapeChanged();
}

// Modes 0 and 1 are refused without a single curve, leaving the old mode in force. Entering mode 2
// solves again, because OK may have been enabled for a single curve while the S-shape had no
// solution.
void CRadiusConnectionDlg::SetMode(int mode) {
    if (mode < 2 && !m_bSingleCurve)
        return;
    m_nMode = mode;
    if (mode == 2)
        SShapeChanged();
    else
        m_bOkEnabled = true;
}

// Stores the radius without a range check; DoDataExchange checks it when saving. Typing a radius
// also selects mode 1, provided a single curve exists.
void CRadiusConnectionDlg::SetRadius(float radius) {
    m_fRadius = radius;
    if (m_bSingleCurve) {
        m_nMode = 1;
        m_bOkEnabled = true;
    }
}

// Lets the search propose a radius, then uses it for both arcs with no compensation straight.
// Straight and angle are not copied from the search: CheckAndSolve finds them again as the two
// unknowns, and so also decides the message and whether OK is enabled.
void CRadiusConnectionDlg::OnSearch() {
    m_bCalcStraight = m_bCalcComp = m_bCalcRadius1 = m_bCalcRadius2 = m_bCalcAngle1 = true;
    m_nMode = 2;
    SShapeValues shape = Shape();
    SearchRadiusConnection(m_geometry, shape);
    m_dRadius1 = shape.radius1;
    m_dRadius2 = shape.radius1;
    m_dComp = 0.0;
    m_bCalcRadius1 = m_bCalcRadius2 = m_bCalcComp = false; // the straight and the angle stay found
    CheckAndSolve();
}

// Gives the text for a control from the members. A sought value yields an empty string and signs
// are dropped; angles are kept in radians and shown in degrees, so 0.5236 appears as 30.00.
std::string CRadiusConnectionDlg::TextOf(int id) const {
    auto shown = [](double v, int decimals, double factor = 1.0) {
        return v == kSoughtValue ? std::string() : Fixed(std::fabs(v) * factor, decimals);
    };
    switch (id) {
    case kRadius:
        return Fixed(m_fRadius, 1);
    case kMaxRadiusText:
        return "(" + Fixed(m_fMaxRadius, 1) + " mm)";
    case kStraight:
        return shown(m_dStraight, 1);
    case kComp:
        return shown(m_dComp, 1);
    case kRadius1:
        return shown(m_dRadius1, 1);
    case kRadius2:
        return shown(m_bSameRadius ? m_dRadius1 : m_dRadius2, 1);
    case kAngle1:
        return shown(m_dAngle1, 2, kDegreesPerRadian);
    case kAngle2:
        return shown(m_dAngle2, 2, kDegreesPerRadian);
    case kMessage:
        return m_strMessage;
    default:
        return {};
    }
}

// Parses and stores one S-shape value but does not solve; the caller has to do that. Nothing is
// stored unless the text is a number within range.
bool CRadiusConnectionDlg::Take(int id, const std::string& text, std::string& error) {
    float v = 0.0f;
    if (!platform::ParseWholeFloat(text, v)) {
        error = "Please enter a number.";
        return false;
    }
    const double limit = id == kAngle1 ? 180.0 : kRadiusSearchLimit;
    // Written as a negated range test so that a NaN is refused too, as it fails both comparisons.
    // Both limits are themselves allowed.
    if (!(v >= 0.0f && v <= limit)) {
        error = platform::FormatC("Please enter a number between %g and %g.", 0.0, limit);
        return false;
    }
    switch (id) {
    case kStraight:
        m_dStraight = v;
        break;
    case kComp:
        m_dComp = v;
        break;
    case kRadius1:
        m_dRadius1 = v;
        if (m_bSameRadius)
            m_dRadius2 = v;
        break;
    case kRadius2:
        m_dRadius2 = v;
        break;
    case kAngle1:
        // Typed in degrees, stored in radians: 30 becomes about 0.5236.
        m_dAngle1 = v / kDegreesPerRadian;
        break;
    default:
        return false;
    }
    return true;
}

bool CRadiusConnectionDlg::IsCalculated(int toggleId) const {
    switch (toggleId) {
    case kCalcStraight:
        return m_bCalcStraight;
    case kCalcComp:
        return m_bCalcComp;
    case kCalcRadius1:
        return m_bCalcRadius1;
    case kCalcRadius2:
        return m_bCalcRadius2 && !m_bSameRadius;
    case kCalcAngle1:
        return m_bCalcAngle1;
    default:
        return false;
    }
}

// Tells whether the dialog fills a control itself. Such fields are overwritten by refresh,
// disabled for typing and skipped when the form is saved.
bool CRadiusConnectionDlg::Writes(int id) const {
    for (const Field& f : kShapeFields)
        if (f.edit == id)
            return IsCalculated(f.toggle) || (id == kRadius2 && m_bSameRadius);
    return id == kAngle2 || id == kMessage || id == kMaxRadiusText;
}

// S-shape fields are editable exactly when the dialog does not write them, whatever the current
// mode. The single-curve controls depend on whether such a curve exists.
bool CRadiusConnectionDlg::Editable(int id) const {
    for (const Field& f : kShapeFields)
        if (f.edit == id)
            return !Writes(id);
    if (id == kRadius || id == kModeLargest || id == kModeGiven || id == kMaxRadiusText)
        return m_bSingleCurve;
    return id != kAngle2;
}

// Builds the segments for the chosen mode. They are cleared first, so a refused OK leaves none
// from an earlier attempt.
bool CRadiusConnectionDlg::OnOK() {
    m_segments = {};
    if (m_nMode == 2) {
        if (!m_bOkEnabled)
            return false; // no S-shape reaches the target with these values
        m_segments = SShapeSegments(m_geometry, Shape());
        return true;
    }
    if (!m_bSingleCurve)
        return false;
    // Mode 0 ignores whatever stands in the radius field and uses the largest radius.
    if (m_nMode == 0)
        m_fRadius = m_fMaxRadius;
    m_segments = SingleCurveSegments(m_geometry, m_fRadius);
    return true;
}

// Starts from the values passed in and replaces only what the chosen mode used. Mode 0 therefore
// leaves the remembered radius untouched, although OnOK has set m_fRadius to the maximum.
RadiusConnectionValues CRadiusConnectionDlg::Values() const {
    RadiusConnectionValues v = m_values;
    v.mode = m_nMode;
    v.segments = m_segments;
    if (m_nMode == 1)
        v.radius = m_fRadius;
    if (m_nMode == 2) {
        v.radius1 = static_cast<float>(m_dRadius1);
        v.radius2 = static_cast<float>(m_bSameRadius ? m_dRadius1 : m_dRadius2);
        v.sameRadius = m_bSameRadius;
    }
    return v;
}

// Moves values between members and controls in either direction. Saving stops at the first bad
// field, with the members before it already updated. It does not solve again, so calculated values
// stay those of the last CheckAndSolve.
void CRadiusConnectionDlg::DoDataExchange(platform::DataExchange& dx) {
    // The mode has to come first, as it decides below which range applies and which fields are
    // read.
    dx.Radio(kModeLargest, m_nMode);
    if (!dx.Saving()) {
        int spin = static_cast<int>(std::lround(m_fRadius));
        dx.Int(kSpinRadius, spin);
    }
    dx.Float(kRadius, m_fRadius);
    if (dx.Failed())
        return;
    if (dx.Saving()) {
        // The specified radius lies between the smallest the gauge allows and the largest
        // that touches both end lines.
        const float low = m_nMode == 1 ? m_values.minRadius : 0.0f;
        // Rounding up admits the maximum as it is displayed: 412.37 is shown as 412.4, which lies
        // above it but below the limit of 413.
        const float high = m_nMode == 1 ? std::ceil(m_fMaxRadius) : kRadiusLimit;
        if (m_nMode < 2 && !(m_fRadius >= low && m_fRadius <= high)) {
            dx.Fail(kRadius, platform::FormatC("Please enter a number between %g and %g.",
                                               static_cast<double>(low), static_cast<double>(high)));
            return;
        }
    }
    // Exchanged ahead of the fields because Writes depends on it for the second radius.
    int same = m_bSameRadius ? 1 : 0;
    dx.Check(kSameRadius, same);
    if (dx.Saving())
        m_bSameRadius = same != 0;
    for (const Field& f : kShapeFields) {
        std::string text = TextOf(f.edit);
        if (!dx.Saving()) {
            dx.Text(f.edit, text);
            continue;
        }
        if (Writes(f.edit) || m_nMode != 2)
            continue; // what the dialog found stays as found; a single curve needs none
        dx.Text(f.edit, text);
        std::string error;
        if (!Take(f.edit, text, error)) {
            dx.Fail(f.edit, error);
            return;
        }
    }
    if (!dx.Saving()) {
        // These texts are output only, so they are filled when loading and never read back.
        for (int id : {kAngle2, kMessage, kMaxRadiusText}) {
            std::string text = TextOf(id);
            dx.Text(id, text);
        }
    }
}

// ---- The window form -------------------------------------------------------------------

#include "platform/ui/numeric_edit.h"
#include "track/dialogs/form_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using dialog_forms::AddOkCancel;
using dialog_forms::Find;
using dialog_forms::Named;
using dialog_forms::Qt8;

namespace {

struct FormRow {
    Field field;
    const char* label;
};

// Creates the controls, then the refresh closure, then the connections that change dlg and call
// refresh. The closures hold dlg by reference, so it must outlive the form.
void BuildRadiusConnectionForm(QDialog& form, CRadiusConnectionDlg& dlg) {
    using D = CRadiusConnectionDlg;
    form.setWindowTitle("Connection with specified radius");
    auto* top = new QVBoxLayout(&form);

    auto* forms = new QGroupBox(&form);
    auto* formGrid = new QGridLayout(forms);
    // The position in this array is the mode number that refresh and SetMode use.
    QRadioButton* radios[] = {
        Named(new QRadioButton("Connection with the largest possible radius", forms), D::kModeLargest),
        Named(new QRadioButton("Connection with this specified radius", forms), D::kModeGiven),
        Named(new QRadioButton("Connection with specified S-Shape", forms), D::kModeSShape)};
    auto* maxText = Named(new QLabel(forms), D::kMaxRadiusText);
    auto* radius = Named(new platform::NumericEdit(forms), D::kRadius);
    auto* radiusSpin = Named(new QSpinBox(forms), D::kSpinRadius);
    radiusSpin->setRange(0, static_cast<int>(dlg.m_fMaxRadius));
    formGrid->addWidget(radios[0], 0, 0);
    formGrid->addWidget(maxText, 0, 1);
    formGrid->addWidget(radios[1], 1, 0);
    formGrid->addWidget(radius, 1, 1);
    formGrid->addWidget(radiusSpin, 1, 2);
    formGrid->addWidget(radios[2], 2, 0);
    top->addWidget(forms);

    const int minRadius = static_cast<int>(dlg.m_values.minRadius);
    const int endDistance = static_cast<int>(dlg.m_geometry.endDistance);
    const FormRow rows[] = {
        {{D::kRadius1, D::kSpinRadius1, D::kCalcRadius1}, "Arc radius (mm):"},
        {{D::kAngle1, D::kSpinAngle1, D::kCalcAngle1}, "Arc angle (degree):"},
        {{D::kStraight, D::kSpinStraight, D::kCalcStraight}, "Intermediate straight (mm):"},
        {{D::kRadius2, D::kSpinRadius2, D::kCalcRadius2}, "Reversed arc radius (mm):"},
        {{D::kComp, D::kSpinComp, D::kCalcComp}, "Compensation straight (mm):"},
    };
    // These ranges bind only the spin boxes. Typing is limited by Take instead, so an angle of 120
    // can be typed although the arrows stop at 90.
    auto spinRange = [&](int spin) -> std::pair<int, int> {
        switch (spin) {
        case D::kSpinStraight:
            return {0, std::min(endDistance, 32767)};
        case D::kSpinComp:
            return {0, 10000};
        case D::kSpinAngle1:
            return {1, 90};
        default:
            return {minRadius, 10000};
        }
    };
    auto* shape = new QGroupBox(&form);
    auto* grid = new QGridLayout(shape);
    int r = 0;
    for (const FormRow& row : rows) {
        auto* edit = Named(new platform::NumericEdit(shape), row.field.edit);
        auto* label = new QLabel(row.label, shape);
        label->setBuddy(edit);
        auto* spin = Named(new QSpinBox(shape), row.field.spin);
        const auto [low, high] = spinRange(row.field.spin);
        // Set before the signals are connected: a range that excludes the spin's initial 0 changes
        // its value, which would otherwise count as user input.
        spin->setRange(low, high);
        auto* toggle = Named(new QPushButton("Calculate", shape), row.field.toggle);
        toggle->setCheckable(true);
        // Push buttons in a QDialog are auto-default, so without this Enter could press Calculate.
        toggle->setAutoDefault(false);
        toggle->setProperty(platform::kKeepsDialogOpen, true);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(spin, r, 2);
        grid->addWidget(toggle, r, 3);
        ++r;
    }
    auto* angle2 = Named(new QLabel(shape), D::kAngle2);
    grid->addWidget(new QLabel("Reversed arc angle (degree):", shape), r, 0);
    grid->addWidget(angle2, r++, 1);
    auto* same = Named(new QCheckBox("&Same radius for arc", shape), D::kSameRadius);
    grid->addWidget(same, r++, 0, 1, 2);
    auto* search = Named(new QPushButton("Search", shape), D::kSearch);
    search->setAutoDefault(false);
    search->setProperty(platform::kKeepsDialogOpen, true);
    grid->addWidget(search, r++, 3);
    top->addWidget(shape);
    auto* message = Named(new QLabel(&form), D::kMessage);
    top->addWidget(message);
    QPushButton* ok = AddOkCancel(form, *top);

    QDialog* f = &form;
    // Copies the dialog's state into the controls and has to run after each change to dlg. The
    // pointers, including the radios array, are captured by value because the closure lives on in
    // the connections after this function returns.
    auto refresh = [&dlg, f, radios, ok] {
        for (const Field& field : kShapeFields) {
            auto* edit = Find<QLineEdit>(*f, field.edit);
            auto* spin = Find<QSpinBox>(*f, field.spin);
            auto* toggle = Find<QPushButton>(*f, field.toggle);
            // setValue emits valueChanged, whose handler writes the whole number back into the
            // edit. Unblocked, a typed 412.3 would turn into 412 and trigger another solve.
            const QSignalBlocker b1(edit), b2(spin), b3(toggle);
            // What the user typed stays as typed; the spins follow every value.
            if (dlg.Writes(field.edit))
                edit->setText(Qt8(dlg.TextOf(field.edit)));
            float v = 0.0f;
            // Text that does not parse leaves the spin at its previous value.
            if (platform::ParseWholeFloat(dlg.TextOf(field.edit), v))
                spin->setValue(static_cast<int>(std::lround(v)));
            edit->setEnabled(dlg.Editable(field.edit));
            spin->setEnabled(dlg.Editable(field.edit));
            toggle->setChecked(dlg.IsCalculated(field.toggle));
        }
        Find<QPushButton>(*f, D::kCalcRadius2)->setVisible(!dlg.m_bSameRadius);
        Find<QLabel>(*f, D::kAngle2)->setText(Qt8(dlg.TextOf(D::kAngle2)));
        Find<QLabel>(*f, D::kMessage)->setText(Qt8(dlg.TextOf(D::kMessage)));
        {
            auto* same = Find<QCheckBox>(*f, D::kSameRadius);
            // setChecked emits toggled as well. Without the blocker, showing a ticked box on
            // opening would run SetSameRadius and switch the mode to the S-shape.
            const QSignalBlocker b(same);
            same->setChecked(dlg.m_bSameRadius);
        }
        for (int i = 0; i < 3; ++i) {
            const QSignalBlocker b(radios[i]);
            radios[i]->setChecked(dlg.m_nMode == i);
        }
        // Editable has no rule for the radius spin, so it is asked about the edit beside it.
        for (int id : {D::kModeLargest, D::kModeGiven, D::kMaxRadiusText, D::kRadius, D::kSpinRadius})
            Find<QWidget>(*f, id)->setEnabled(dlg.Editable(id == D::kSpinRadius ? D::kRadius : id));
        ok->setEnabled(dlg.m_bOkEnabled);
        f->update();
    };

    for (const Field& field : kShapeFields) {
        auto* edit = Find<QLineEdit>(form, field.edit);
        const int id = field.edit;
        // Shared by the edit and its spin box: store, solve, then show. Text that Take refuses
        // changes nothing and raises no message here; saving reports it later if the S-shape is
        // chosen.
        auto changed = [&dlg, refresh, id](const QString& text) {
            std::string error;
            if (!dlg.Take(id, platform::Utf8ToCp1252(text.toStdString()), error))
                return; // a number half typed: wait for the rest
            if (id == D::kRadius1 && dlg.m_bSameRadius)
                dlg.SetSameRadius(true);
            else
                dlg.SShapeChanged();
            refresh();
        };
        // textEdited fires only for user input, not for setText, so the texts written by refresh
        // do not come back here.
        QObject::connect(edit, &QLineEdit::textEdited, &form, changed);
        QObject::connect(Find<QSpinBox>(form, field.spin), &QSpinBox::valueChanged, &form,
                         [edit, changed](int v) {
                             // For the same reason the handler has to be called by hand after
                             // setText.
                             edit->setText(QString::number(v));
                             changed(edit->text());
                         });
        const int toggleId = field.toggle;
        // Qt has already flipped the button by now; refresh sets it back if ToggleCalculated
        // refused.
        QObject::connect(Find<QPushButton>(form, field.toggle), &QPushButton::clicked, &form,
                         [&dlg, refresh, toggleId] {
                             dlg.ToggleCalculated(toggleId);
                             refresh();
                         });
    }
    auto radiusChanged = [&dlg, refresh](const QString& text) {
        float v = 0.0f;
        if (!platform::ParseWholeFloat(platform::Utf8ToCp1252(text.toStdString()), v))
            return;
        dlg.SetRadius(v);
        refresh();
    };
    QObject::connect(radius, &QLineEdit::textEdited, &form, radiusChanged);
    QObject::connect(radiusSpin, &QSpinBox::valueChanged, &form, [radius, radiusChanged](int v) {
        radius->setText(QString::number(v));
        radiusChanged(radius->text());
    });
    for (int i = 0; i < 3; ++i)
        QObject::connect(radios[i], &QRadioButton::clicked, &form, [&dlg, refresh, i] {
            dlg.SetMode(i);
            refresh();
        });
    QObject::connect(same, &QCheckBox::toggled, &form, [&dlg, refresh](bool on) {
        dlg.SetSameRadius(on);
        refresh();
    });
    QObject::connect(search, &QPushButton::clicked, &form, [&dlg, refresh] {
        // The search runs on the interface thread and blocks it. Override cursors are stacked, so
        // each one set needs its restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        dlg.OnSearch();
        QApplication::restoreOverrideCursor();
        refresh();
    });
    // Sets the initial enabled states and calculated texts. The given values are not written here;
    // their text comes from DoDataExchange.
    refresh();
}

} // namespace

// The downcast relies on kId being used by no other dialog class, since the runner passes only the
// base type.
void RegisterRadiusConnectionForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CRadiusConnectionDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildRadiusConnectionForm(form, static_cast<CRadiusConnectionDlg&>(dialog));
    });
}
