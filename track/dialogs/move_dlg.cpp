#include "track/dialogs/move_dlg.h"

#include "platform/base/c_number.h"
#include "platform/ui/dialog_helpers.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegPerRad = kRadToDeg;
} // namespace

bool CMoveDlg::ParseNumber(std::string text, float& out) {
    // A comma is a decimal point here whatever the user's notation.
    std::replace(text.begin(), text.end(), ',', '.');
    return platform::ParseWholeFloat(std::move(text), out);
}

int CMoveDlg::s_open = 0;

CMoveDlg::CMoveDlg(CTrackDoc& doc, bool wholePlan, int* immediate, int* relative)
    : Dialog(kId), m_doc(doc), m_pImmediate(immediate), m_pRelative(relative) {
    ++s_open;
    m_bImmediate = immediate != nullptr ? *immediate : 1;
    m_bRelative = relative != nullptr ? *relative : 1;
    if (wholePlan)
        m_fRelAngle = 360.0f;
    m_nLimit = doc.GetAreaLimit();
}

CMoveDlg::~CMoveDlg() {
    --s_open;
}

int CMoveDlg::Run() {
    OnInitDialog();
    const int result = DoModal();
    TakeBack();
    m_doc.UpdateAllViews(0);
    return result;
}

void CMoveDlg::StoreSettings() const {
    if (m_pImmediate != nullptr)
        *m_pImmediate = m_bImmediate;
    if (m_pRelative != nullptr)
        *m_pRelative = m_bRelative;
}

void CMoveDlg::DoDataExchange(platform::DataExchange& dx) {
    struct Field {
        int id;
        float* value;
        bool relative;
        bool angle;
    };
    const Field fields[] = {{kRelX, &m_fRelX, true, false},        {kRelY, &m_fRelY, true, false},
                            {kAbsX, &m_fAbsX, false, false},       {kAbsY, &m_fAbsY, false, false},
                            {kRelAngle, &m_fRelAngle, true, true}, {kAbsAngle, &m_fAbsAngle, false, true}};
    for (const Field& f : fields) {
        if (!dx.Saving()) {
            if (f.relative ? m_bShowRel : m_bShowAbs) {
                std::string text = platform::FormatC("%.1f", *f.value);
                dx.Text(f.id, text);
            }
            continue;
        }
        std::string text = platform::FormatC("%.1f", *f.value);
        dx.Text(f.id, text);
        float v = 0.0f;
        if (!ParseNumber(text, v)) {
            dx.Fail(f.id, "Please enter a number.");
            return;
        }
        if (f.angle) {
            if (v < -180.0f || v > 180.0f) {
                dx.Fail(f.id, "Please enter a number between -180 and 180.");
                return;
            }
        } else {
            const double whole = std::trunc(static_cast<double>(v));
            if (whole < -m_nLimit || whole > m_nLimit) {
                dx.Fail(f.id,
                        platform::FormatC("Please enter an integer between %d and %d.", -m_nLimit, m_nLimit));
                return;
            }
        }
        *f.value = v;
    }
    dx.Check(kImmediate, m_bImmediate);
    dx.Check(kRelative, m_bRelative);
    dx.Check(kAlongSymbol, m_bAlongSymbol);
    if (dx.Saving())
        StoreSettings();
}

void CMoveDlg::OnInitDialog() {
    if (m_fRelAngle == 360.0f) {
        m_bWholePlan = true;
        m_fRelAngle = 0.0f;
    }
    if (!(m_bWholePlan && !m_doc.HasCurrentEnd())) {
        const CVerbindPos* r = m_doc.GetCurrentEnd();
        m_fRefX = r->m_x;
        m_fRefY = r->m_y;
        m_fRefAngle = NormWinkel(r->m_angle) * kDegPerRad;
    }
    const bool wasImmediate = m_bImmediate != 0;
    m_bImmediate = 0; // nothing moves while the dialog opens
    RelativeChanged();
    ModeChanged();
    m_bImmediate = wasImmediate ? 1 : 0;
}

void CMoveDlg::RelativeChanged() {
    m_fAbsX = m_fRefX + m_fRelX;
    m_fAbsY = m_fRefY + m_fRelY;
    m_fAbsAngle = NormWinkelGrad(m_fRelAngle + m_fRefAngle);
    const float a = m_fRefAngle / kDegPerRad;
    const bool reversed = a > kHalfPi || a < -kHalfPi;
    const float gx = reversed ? -m_fRelX : m_fRelX;
    const float gy = reversed ? -m_fRelY : m_fRelY;
    m_fAlongX = std::cos(a) * gx - std::sin(a) * gy;
    m_fAlongY = std::sin(a) * gx + std::cos(a) * gy;
    if (m_bImmediate)
        LiveChange();
}

void CMoveDlg::AbsoluteChanged() {
    auto small = [](float v) { return std::fabs(v) < 0.05f ? 0.0f : v; };
    m_fRelX = small(m_fAbsX - m_fRefX);
    m_fRelY = small(m_fAbsY - m_fRefY);
    m_fRelAngle = small(NormWinkelGrad(m_fAbsAngle - m_fRefAngle));
    if (m_bImmediate)
        LiveChange();
}

void CMoveDlg::AngleButton(float degrees) {
    if (!m_bRelative || m_bWholePlan)
        return;
    m_fRelAngle = degrees;
    RelativeChanged();
}

void CMoveDlg::NegateAngle() {
    if (!m_bRelative || m_bWholePlan)
        return;
    m_fRelAngle = -m_fRelAngle;
    RelativeChanged();
}

void CMoveDlg::ModeChanged() {
    if (!m_bRelative) {
        m_bAlongSymbol = 0;
        if (m_bImmediate)
            LiveChange();
    }
}

void CMoveDlg::AlongChanged() {
    if (m_bImmediate)
        LiveChange();
}

void CMoveDlg::LiveChange() {
    const bool along = m_bAlongSymbol && m_bRelative;
    const float dx = along ? m_fAlongX : m_fRelX;
    const float dy = along ? m_fAlongY : m_fRelY;
    if (m_bWholePlan) {
        m_doc.MoveTrackPlan(dx - m_fAppliedX, dy - m_fAppliedY, m_fRelAngle - m_fAppliedAngle);
    } else {
        TakeBack();
        m_doc.ShiftAtCurrentEnd(dx, dy, m_fRelAngle);
    }
    m_fAppliedX = dx;
    m_fAppliedY = dy;
    m_fAppliedAngle = m_fRelAngle;
    m_doc.UpdateAllViews(0);
}

void CMoveDlg::TakeBack() {
    if (m_fAppliedX == 0.0f && m_fAppliedY == 0.0f && m_fAppliedAngle == 0.0f)
        return;
    if (m_bWholePlan) {
        m_doc.MoveTrackPlan(-m_fAppliedX, -m_fAppliedY, -m_fAppliedAngle);
    } else {
        m_doc.ShiftAtCurrentEnd(-m_fAppliedX, -m_fAppliedY, -m_fAppliedAngle);
    }
    m_fAppliedX = m_fAppliedY = m_fAppliedAngle = 0.0f;
}

float CMoveDlg::PreviewAngle() const {
    if (!m_bRelative || !m_bAlongSymbol)
        return 0.0f;
    float a = m_fRefAngle / kDegPerRad;
    if (a > kHalfPi || a < -kHalfPi)
        a += kPi;
    return a;
}

std::string CMoveDlg::PreviewShape(int radius) {
    return platform::FormatC("PL%i,D135,8,T-135,8,ZT%i,%i,D135,8,T-135,8,", radius, -90, radius);
}
