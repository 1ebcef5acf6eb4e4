/*
 * Lets the user describe a helix by turns, track pieces, radii and heights, and keeps grade,
 * height per turn and end height consistent while one of them is edited. A control's signal stores
 * its value in a member and calls the matching change handler; the handler refills lists, takes
 * radii from the chosen pieces and recalculates, and the form then shows the members again. The
 * flag m_bReady stops that display from starting further handlers. DoDataExchange checks the
 * ranges when saving, OnOK decides whether the helix can be laid, and Values hands the result
 * back.
 */
#include "track/dialogs/helix_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/string_table.h"
#include "platform/ui/dialog_helpers.h"
#include "track/document/flex_builder.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>

namespace {

// The radius, exit length and height limits are in mm and the grade limit in percent. The form
// repeats several of them as plain numbers on its spin boxes, so a changed limit has to be changed
// there too.
constexpr float kMinRadius = 50.0f, kMaxRadius = 10000.0f;
constexpr float kMinExit = 10.0f, kMaxExit = 10000.0f;
constexpr int kMinEndHeight = -500, kMaxEndHeight = 5000;
constexpr float kMaxGrade = 20.0f;
constexpr int kMaxHeightPerTurn = 5000;
constexpr int kMaxTurns = 30;

// Halves go away from zero: 50.5 becomes 51 and -50.5 becomes -51, so climbing and falling helixes
// round alike.
int Nearest(float v) {
    return static_cast<int>(std::lround(v));
}

// A selection kept, but not past the last entry.
int Limited(int index, std::size_t size) {
    // An empty list gives 0, which Chosen then answers with null. The inner max keeps the upper
    // bound from dropping to -1, below the lower bound, which std::clamp does not allow.
    return std::clamp(index, 0, std::max(0, static_cast<int>(size) - 1));
}

} // namespace

// The preset is kept whole: OnInitDialog needs its keys once the lists exist, and Values starts
// from it.
CHelixDlg::CHelixDlg(CTrackDoc& doc, const HelixValues& values) : Dialog(kId), m_doc(doc), m_preset(values) {
    m_nTurns = values.turns;
    m_nQuarterTurns = std::clamp(values.quarterTurns, 0, 3);
    m_nRight = values.direction != 0 ? 1 : 0;
    m_bParallel = values.parallel ? 1 : 0;
    m_fRadius = values.radius1;
    m_fRadius2 = values.radius2;
    m_fExitLength = values.exitLength;
    m_nStartHeight = values.startHeight;
    m_nEndHeight = values.endHeight;
    m_bTunnel = values.tunnel ? 1 : 0;
    // Without a current end m_startEnd keeps its default, and the search for a parallel track
    // starts from there.
    if (doc.HasCurrentEnd())
        m_startEnd = doc.CurrentEnd();
    // The level combo: the plan's layers in display order, "number - name".
    for (int i = 0; i < CTrackDoc::kLayers; ++i) {
        // The order entry at position i names the layer shown there. If position 0 holds layer 4,
        // the first line reads "5 - " and its name, and m_layerOfIndex[0] is 4.
        const int layer = doc.Layers()[std::size_t(i)].order;
        m_layerOfIndex.push_back(layer);
        m_layerNames.push_back(
            platform::FormatC("%i - %s", layer + 1, doc.Layers()[std::size_t(layer)].name.c_str()));
        // From here on m_nLevel is a position in the combo, not a layer number; OnOK turns it
        // back.
        if (layer == values.level)
            m_nLevel = i;
    }
}

// The lists and computed values must exist before DoModal, because the form is filled from them.
int CHelixDlg::Run() {
    OnInitDialog();
    return DoModal();
}

// The order matters: the turns decide which curves are listed, the chosen curve decides the second
// list, the choices set the radii, and the radii give the lengths that Recalculate needs.
void CHelixDlg::OnInitDialog() {
    m_bReady = false;
    FillTrackLists();
    m_nSpiral = SelectKey(m_spiralList, m_preset.spiralKey);
    m_nExit = SelectKey(m_exitList, m_preset.exitKey);
    FillSecondSpiralList();
    m_nSecondSpiral = SelectKey(m_secondSpiralList, m_preset.secondSpiralKey);
    TakeTrackChoices();
    m_strInfo.clear();
    if (m_bParallel)
        FindParallelConnection();
    Recalculate(kHeights);
    m_bReady = true;
}

// Key 0 stands for the flex track, other keys for a library piece. A key that is not in the list
// selects entry 0, for instance when the preset curve does not divide the present turns.
int CHelixDlg::SelectKey(const std::vector<HelixTrackEntry>& list, uint16_t key) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (key == 0 ? list[i].flex : !list[i].flex && list[i].record.nKey == key)
            return static_cast<int>(i);
    return 0;
}

// The pointer refers into the list itself, so it must not be kept across a refill. An index of 0
// into an empty list gives null, and callers have to test for that.
const HelixTrackEntry* CHelixDlg::Chosen(const std::vector<HelixTrackEntry>& list, int index) const {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return &list[std::size_t(index)];
}

// Arc length is the angle in radians times the radius: 2 turns and two quarters are 900 degrees,
// about 15.71 radians, so a radius of 400 gives about 6283 mm. No turns give length 0.
float CHelixDlg::GetSpiralLength(bool second) const {
    const float degrees = static_cast<float>(m_nTurns) * 360.0f + static_cast<float>(m_nQuarterTurns) * 90.0f;
    return degrees * kPi / 180.0f * (second ? m_fRadius2 : m_fRadius);
}

void CHelixDlg::FillTrackLists() {
    m_spiralList.clear();
    m_exitList.clear();
    const CGleisList& list = TheTrackApp().GetGleisList();
    // The angles are counted in whole hundredths of a degree so that the remainder test below is
    // exact. One turn and a quarter make 45000; a 30 degree curve counts 3000 and fits 15 times,
    // while one of 24.28 degrees leaves a remainder and is dropped.
    const long total = static_cast<long>(m_nTurns) * 36000L + static_cast<long>(m_nQuarterTurns) * 9000L;
    for (const CGleisVerbindRecord& r : list.m_arrGleisVerbind) {
        CGleisDef* def = nullptr;
        // A record without a definition is passed over, because the entry's text is built from the
        // definition.
        if (!list.FindByKey(static_cast<uint16_t>(r.nKey), def) || def == nullptr)
            continue;
        // The record holds half the angle in radians, with a sign; the list needs the full angle
        // in degrees, whichever way the piece bends.
        const float alpha = std::fabs(r.fHalfAngle) * 2.0f * kRadToDeg;
        if (def->m_strKind == "B" && alpha > 9.9f) {
            // Only curves that close the total angle exactly; a curve too small to count (or no
            // turn at all) is never offered.
            const long a = std::lround(alpha * 100.0f);
            if (total > 0 && a > 0 && total % a == 0)
                m_spiralList.push_back({def->m_strDesignation +
                                            platform::FormatC(" (%ix) - ", static_cast<int>(total / a)) +
                                            def->GetTitle(),
                                        false, r});
        } else if (def->m_strKind == "G" && r.fHalfAngle == 0.0f) {
            m_exitList.push_back({def->m_strDesignation + " - " + def->GetTitle(), false, r});
        }
    }
    // The flex track comes last in both lists. Its record is empty, so code that reads a radius,
    // key or angle tests the flex flag first. Without flex track a list can end up empty.
    if (TheTrackApp().HasFlexTrack()) {
        const std::string text =
            TheTrackApp().GetFlexTrackField(3 * TheTrackDocApp().CurrentFlexIndex()) + " - Flexgleis";
        m_spiralList.push_back({text, true, {}});
        m_exitList.push_back({text, true, {}});
    }
    // The selection is kept by position, not by piece: after a change of turns the same index can
    // name another curve, which is why TurnsChanged takes the choices again afterwards.
    m_nSpiral = Limited(m_nSpiral, m_spiralList.size());
    m_nExit = Limited(m_nExit, m_exitList.size());
}

// A second spiral on the radius of the first would lie on top of it, so curves within 0.05 of that
// radius are left out. With 360 chosen from 360, 437.5 and flex, the second list holds 437.5 and
// flex. A flex first spiral compares by the radius in m_fRadius.
void CHelixDlg::FillSecondSpiralList() {
    m_secondSpiralList.clear();
    const HelixTrackEntry* spiral = Chosen(m_spiralList, m_nSpiral);
    const float radius = spiral != nullptr && !spiral->flex ? spiral->record.fRadius : m_fRadius;
    for (const HelixTrackEntry& entry : m_spiralList)
        if (entry.flex || std::fabs(entry.record.fRadius - radius) > 0.05f)
            m_secondSpiralList.push_back(entry);
    m_nSecondSpiral = Limited(m_nSecondSpiral, m_secondSpiralList.size());
}

// A library piece dictates its radius or length and locks the edit; flex track leaves the member
// alone and opens the edit. The second radius is taken even while the parallel track is off, but
// its edit opens only when it is on.
void CHelixDlg::TakeTrackChoices() {
    const HelixTrackEntry* spiral = Chosen(m_spiralList, m_nSpiral);
    const HelixTrackEntry* second = Chosen(m_secondSpiralList, m_nSecondSpiral);
    const HelixTrackEntry* exit = Chosen(m_exitList, m_nExit);
    if (spiral != nullptr && !spiral->flex)
        m_fRadius = spiral->record.fRadius;
    m_bRadiusEnabled = spiral != nullptr && spiral->flex;
    if (second != nullptr && !second->flex)
        m_fRadius2 = second->record.fRadius;
    m_bRadius2Enabled = m_bParallel && second != nullptr && second->flex;
    if (exit != nullptr && !exit->flex)
        m_fExitLength = exit->record.fRadius; // a straight's record holds its length
    m_bExitLengthEnabled = exit != nullptr && exit->flex;
    m_fRadius = platform::SnapToStep(m_fRadius, 0.1f);
    m_fRadius2 = platform::SnapToStep(m_fRadius2, 0.1f);
    m_fExitLength = platform::SnapToStep(m_fExitLength, 0.1f);
    // The radii may just have changed, and the place where the parallel track starts depends on
    // their difference.
    FindParallelConnection();
}

// The limit is half the setting times the scale ratio. With a setting of 100 and a ratio of 1 it
// is 50, and as Recalculate asks for more than the limit, 50 keeps OK closed and 51 opens it.
float CHelixDlg::MinHeightPerTurn() const {
    return 0.5f * static_cast<float>(m_doc.Settings3d().ribCutTracks) * TheTrackApp().GetScaleRatio();
}

// The argument names the value the user set; the others follow from it. Apart from kHeights, each
// case first derives the end height, since both tracks share the same rise. Over 2 turns of radius
// 400, about 5027 mm, a rise of 100 gives a grade of about 1.99 % and 50 per turn.
void CHelixDlg::Recalculate(Change kind) {
    const float l1 = GetSpiralLength(false);
    const float l2 = GetSpiralLength(true);
    const float turns = static_cast<float>(m_nTurns) + static_cast<float>(m_nQuarterTurns) * 0.25f;
    // A length or turn count of 0 gives 0 instead of a division, so a helix without turns stays
    // computable while the user is still choosing.
    auto gradeOver = [this](float length) {
        return length > 0.0f ? static_cast<float>(m_nEndHeight - m_nStartHeight) * 100.0f / length : 0.0f;
    };
    // The height per turn carries no sign; whether the helix climbs or falls shows in the end
    // height and the grade.
    auto perTurn = [turns](int rise) {
        return turns > 0.0f ? Nearest(static_cast<float>(std::abs(rise)) / turns) : 0;
    };
    switch (kind) {
    case kHeights:
        m_fGrade = gradeOver(l1);
        m_fParallelGrade = gradeOver(l2);
        m_nHeightPerTurn = perTurn(m_nEndHeight - m_nStartHeight);
        break;
    case kGradeChanged: {
        // The rise is rounded to whole mm first and the rest follows from it: 2 % of 5026.5 is
        // 100.53, so 101, and over 2 turns 50.5 becomes 51 per turn.
        const int d = Nearest(l1 * m_fGrade * 0.01f);
        m_nEndHeight = m_nStartHeight + d;
        m_nHeightPerTurn = perTurn(d);
        m_fParallelGrade = gradeOver(l2);
        break;
    }
    case kParallelGradeChanged: {
        // Same steps as for the main grade, but over the second spiral's length; the main grade
        // then follows from the common heights, and the longer of the two tracks is the flatter.
        const int d = Nearest(l2 * m_fParallelGrade * 0.01f);
        m_nEndHeight = m_nStartHeight + d;
        m_nHeightPerTurn = perTurn(d);
        m_fGrade = gradeOver(l1);
        break;
    }
    case kHeightPerTurnChanged: {
        // The typed height has no sign, so the previous grade decides the direction: 2.5 turns at
        // 40 give 100, added to the start height if the grade was 0 or more and subtracted if it
        // was negative. The grade must therefore be overwritten only after the end height is set.
        const int rise = Nearest(turns * static_cast<float>(m_nHeightPerTurn));
        m_nEndHeight = m_fGrade >= 0.0f ? m_nStartHeight + rise : m_nStartHeight - rise;
        m_fGrade = gradeOver(l1);
        m_fParallelGrade = gradeOver(l2);
        break;
    }
    }
    // What the controls show: the typed value stays as typed, the others are rewritten (the
    // grades in steps of 0.2).
    m_bShowEndHeight = kind != kHeights;
    m_bShowGrade = kind != kGradeChanged;
    m_bShowParallelGrade = kind != kParallelGradeChanged;
    m_bShowHeightPerTurn = kind != kHeightPerTurnChanged;
    // Only a rewritten grade is snapped. It may then differ slightly from the heights, which
    // remain the exact values.
    if (m_bShowGrade)
        m_fGrade = platform::SnapToStep(m_fGrade, 0.2f);
    if (m_bShowParallelGrade)
        m_fParallelGrade = platform::SnapToStep(m_fParallelGrade, 0.2f);
    m_bOkEnabled =
        m_nTurns * 4 + m_nQuarterTurns > 0 && static_cast<float>(m_nHeightPerTurn) > MinHeightPerTurn();
}

// Looks for a free track end where the second spiral would begin. The result is reset first, so
// each early return leaves "no end" behind, with the missing message if the parallel track is on.
void CHelixDlg::FindParallelConnection() {
    m_bHasParallelEnd = false;
    m_parallelEnd = CVerbindPos();
    if (!m_bParallel) {
        m_strInfo.clear();
        return;
    }
    m_strInfo = platform::LoadString(IDS_PARALLEL_END_MISSING);
    // Both spirals share one centre, so the second starts sideways from the first by the
    // difference of the radii, to the opposite side for a right-hand helix. At angle 0, turning
    // left with radii 400 and 340, the point lies 60 further in y.
    float d = m_fRadius - m_fRadius2;
    if (m_nRight)
        d = -d;
    const float a = m_startEnd.m_angle;
    m_parallelPoint = {m_startEnd.m_x - std::sin(a) * d, m_startEnd.m_y + std::cos(a) * d};
    // Radii no more than 1 apart leave no room for a second track, so no end is looked for.
    if (std::fabs(d) <= 1.0f)
        return;
    // The hit test takes a whole number, so the tolerance is rounded up: 0.4 searches with 1. The
    // exact distance is therefore compared again below.
    const float distanceTolerance = m_doc.ConnectDistanceTolerance();
    const CVerbindPos* end = m_doc.HitTestEnd(m_parallelPoint.x, m_parallelPoint.y, false,
                                              static_cast<int>(std::ceil(distanceTolerance)));
    if (end == nullptr || !m_doc.IsEndFree(end))
        return;
    const float distance = std::hypot(end->m_x - m_parallelPoint.x, end->m_y - m_parallelPoint.y);
    // The end must also point the same way as the start within the angle tolerance; closeness
    // alone is not enough.
    if (distance <= distanceTolerance &&
        std::fabs(NormWinkel(end->m_angle - a)) <= m_doc.ConnectAngleTolerance()) {
        m_strInfo = platform::LoadString(IDS_PARALLEL_END_FOUND);
        m_bHasParallelEnd = true;
        // The end is copied, so the result does not depend on the plan's pointer staying valid.
        m_parallelEnd = *end;
    }
}

// The turns decide which curves close the angle, so everything from the lists down is redone in
// the order of dependence. The heights stay, and the grades follow the new length.
void CHelixDlg::TurnsChanged() {
    FillTrackLists();
    FillSecondSpiralList();
    TakeTrackChoices();
    Recalculate(kHeights);
}

// The first list depends on the turns alone and stays; the second one leaves out the newly chosen
// radius and must be refilled before the choices are taken.
void CHelixDlg::SpiralChanged() {
    FillSecondSpiralList();
    TakeTrackChoices();
    Recalculate(kHeights);
}

void CHelixDlg::ExitOrSecondSpiralChanged() {
    TakeTrackChoices();
    Recalculate(kHeights);
}

// Left or right mirrors the start of the parallel track but changes no length, so grades and
// heights stand.
void CHelixDlg::DirectionChanged() {
    FindParallelConnection();
}

// No recalculation is needed, since neither length depends on the switch. Taking the choices sets
// the enable of the second radius and renews or clears the connection message.
void CHelixDlg::ParallelChanged() {
    TakeTrackChoices();
}

// The choices are not taken here, so a typed radius is neither snapped nor replaced. The search
// runs again because the distance between the tracks may have changed.
void CHelixDlg::RadiusChanged() {
    m_fRadius = std::clamp(m_fRadius, kMinRadius, 9999.0f);
    m_fRadius2 = std::clamp(m_fRadius2, kMinRadius, 9999.0f);
    Recalculate(kHeights);
    FindParallelConnection();
}

void CHelixDlg::EndHeightChanged() {
    m_nEndHeight = std::clamp(m_nEndHeight, kMinEndHeight, kMaxEndHeight);
    Recalculate(kHeights);
}

void CHelixDlg::GradeChanged() {
    m_fGrade = std::clamp(m_fGrade, -kMaxGrade, kMaxGrade);
    Recalculate(kGradeChanged);
}

void CHelixDlg::ParallelGradeChanged() {
    m_fParallelGrade = std::clamp(m_fParallelGrade, -kMaxGrade, kMaxGrade);
    Recalculate(kParallelGradeChanged);
}

void CHelixDlg::HeightPerTurnChanged() {
    m_nHeightPerTurn = std::clamp(m_nHeightPerTurn, 0, kMaxHeightPerTurn);
    Recalculate(kHeightPerTurnChanged);
}

// Fields without a control keep what the caller passed in.
HelixValues CHelixDlg::Values() const {
    HelixValues v = m_preset;
    auto take = [this](const std::vector<HelixTrackEntry>& list, int index, uint16_t& key, float* halfAngle) {
        const HelixTrackEntry* entry = Chosen(list, index);
        // Key 0 reports flex track or an empty list. A key other than 0 implies an entry, so the
        // half angle below is read only when there is one.
        key = entry == nullptr || entry->flex ? 0 : static_cast<uint16_t>(entry->record.nKey);
        if (halfAngle != nullptr)
            *halfAngle = key == 0 ? 0.0f : entry->record.fHalfAngle;
    };
    take(m_spiralList, m_nSpiral, v.spiralKey, &v.spiralHalfAngle);
    take(m_exitList, m_nExit, v.exitKey, nullptr);
    take(m_secondSpiralList, m_nSecondSpiral, v.secondSpiralKey, &v.secondSpiralHalfAngle);
    v.direction = m_nRight;
    v.parallel = m_bParallel != 0;
    v.radius1 = m_fRadius;
    v.radius2 = m_fRadius2;
    v.exitLength = m_fExitLength;
    v.turns = m_nTurns;
    v.quarterTurns = m_nQuarterTurns;
    v.startHeight = m_nStartHeight;
    v.endHeight = m_nEndHeight;
    // This is the layer number only after OnOK has succeeded; before that it is the position in
    // the combo.
    v.level = m_nLevel;
    v.tunnel = m_bTunnel != 0;
    v.hasParallelEnd = m_bHasParallelEnd;
    v.parallelEnd = m_parallelEnd;
    v.parallelStart = m_parallelPoint;
    return v;
}

void CHelixDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Int(kTurns, m_nTurns);
    dx.Int(kQuarterTurns, m_nQuarterTurns);
    dx.Radio(kLeft, m_nRight);
    dx.Check(kParallel, m_bParallel);
    dx.Int(kSpiral, m_nSpiral);
    dx.Int(kExit, m_nExit);
    dx.Int(kSecondSpiral, m_nSecondSpiral);
    dx.Float(kRadius, m_fRadius);
    dx.Float(kExitLength, m_fExitLength);
    dx.Float(kRadius2, m_fRadius2);
    dx.Int(kStartHeight, m_nStartHeight);
    dx.Int(kEndHeight, m_nEndHeight);
    dx.Float(kGrade, m_fGrade);
    dx.Float(kParallelGrade, m_fParallelGrade);
    dx.Int(kHeightPerTurn, m_nHeightPerTurn);
    dx.Int(kLevel, m_nLevel);
    dx.Check(kTunnel, m_bTunnel);
    // The message line is output only, and the range checks apply to saving alone.
    if (!dx.Saving()) {
        dx.Text(kInfo, m_strInfo);
        return;
    }
    struct Range {
        int id;
        float value, min, max;
    };
    const Range ranges[] = {
        {kTurns, float(m_nTurns), 0, float(kMaxTurns)},
        {kRadius, m_fRadius, kMinRadius, kMaxRadius},
        {kExitLength, m_fExitLength, kMinExit, kMaxExit},
        {kRadius2, m_fRadius2, kMinRadius, kMaxRadius},
        {kEndHeight, float(m_nEndHeight), float(kMinEndHeight), float(kMaxEndHeight)},
        {kGrade, m_fGrade, -kMaxGrade, kMaxGrade},
        {kParallelGrade, m_fParallelGrade, -kMaxGrade, kMaxGrade},
        {kHeightPerTurn, float(m_nHeightPerTurn), 0, float(kMaxHeightPerTurn)},
    };
    // The first value out of range is reported at its control and ends the check: a radius of 30
    // gives "Please enter a number between 50 and 10000." The members already hold the entered
    // values at that point.
    for (const Range& r : ranges)
        if (r.value < r.min || r.value > r.max) {
            dx.Fail(r.id, platform::FormatC("Please enter a number between %g and %g.", r.min, r.max));
            return;
        }
    if (m_nQuarterTurns < 0 || m_nQuarterTurns > 3)
        dx.Fail(kQuarterTurns, "Please choose the quarter turns.");
}

bool CHelixDlg::OnOK() {
    // The helix is built from the heights: the height per turn follows them.
    Recalculate(kHeights);
    // OK is open only for a helix that turns and climbs enough for the trains below; a list
    // without pieces gives nothing to lay.
    if (!m_bOkEnabled || m_nTurns * 4 + m_nQuarterTurns <= 0 || Chosen(m_spiralList, m_nSpiral) == nullptr ||
        Chosen(m_exitList, m_nExit) == nullptr ||
        (m_bParallel && Chosen(m_secondSpiralList, m_nSecondSpiral) == nullptr) || m_nLevel < 0 ||
        m_nLevel >= static_cast<int>(m_layerOfIndex.size()))
        return false;
    // The position becomes the layer number as the last step, after the checks, so a refused OK
    // leaves the combo position intact. The translation must happen once only.
    m_nLevel = m_layerOfIndex[std::size_t(m_nLevel)];
    return true;
}

// ---- The window form -------------------------------------------------------------------

#include "platform/base/cp1252.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using dialog_forms::AddOkCancel;
using dialog_forms::Find;
using dialog_forms::Named;
using dialog_forms::Qt8;

namespace {

std::string TextOf(const QLineEdit* e) {
    return platform::Utf8ToCp1252(e->text().toStdString());
}

// Clearing and refilling a combo moves its current index and would signal a change, so callers
// block its signals first. On an empty list, index 0 leaves nothing selected.
void Fill(QComboBox* combo, const std::vector<HelixTrackEntry>& list, int index) {
    combo->clear();
    for (const HelixTrackEntry& entry : list)
        combo->addItem(Qt8(entry.text));
    combo->setCurrentIndex(index);
    // The drop-down as wide as the longest entry.
    combo->view()->setMinimumWidth(combo->minimumSizeHint().width());
}

QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The lambdas hold the dialog by reference, so it must outlive the form; the widget pointers are
// copied because the locals end with this function.
void BuildHelixForm(QDialog& form, CHelixDlg& dlg) {
    form.setWindowTitle("Helix");
    auto* grid = new QGridLayout;
    // The counter moves on with the last item placed in each grid row.
    int row = 0;
    auto* turns = Named(new QSpinBox(&form), CHelixDlg::kTurns);
    turns->setRange(0, 30);
    auto* quarters = Named(new QComboBox(&form), CHelixDlg::kQuarterTurns);
    quarters->addItems({"-", "1/4", "1/2", "3/4"});
    auto* left = Named(new QRadioButton("to the &left", &form), CHelixDlg::kLeft);
    auto* right = Named(new QRadioButton("to the &right", &form), CHelixDlg::kRight);
    auto* turnRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{turns, quarters, left, right})
        turnRow->addWidget(w);
    grid->addWidget(Label("Turns:", turns, &form), row, 0);
    grid->addLayout(turnRow, row++, 1, 1, 2);

    auto* parallel = Named(new QCheckBox("Parallel Track", &form), CHelixDlg::kParallel);
    grid->addWidget(parallel, row++, 1);
    auto* spiral = Named(new QComboBox(&form), CHelixDlg::kSpiral);
    auto* radius = Named(new platform::NumericEdit(&form), CHelixDlg::kRadius);
    grid->addWidget(Label("&Spiral track:", spiral, &form), row, 0);
    grid->addWidget(spiral, row, 1);
    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(Label("&Radius (in mm):", radius, &form));
    radiusRow->addWidget(radius);
    grid->addLayout(radiusRow, row++, 2);
    auto* exit = Named(new QComboBox(&form), CHelixDlg::kExit);
    auto* exitLength = Named(new platform::NumericEdit(&form), CHelixDlg::kExitLength);
    grid->addWidget(Label("Exit track:", exit, &form), row, 0);
    grid->addWidget(exit, row, 1);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(Label("&Length (in mm):", exitLength, &form));
    lengthRow->addWidget(exitLength);
    grid->addLayout(lengthRow, row++, 2);
    auto* second = Named(new QComboBox(&form), CHelixDlg::kSecondSpiral);
    auto* radius2 = Named(new platform::NumericEdit(&form), CHelixDlg::kRadius2);
    grid->addWidget(Label("Spiral track  2:", second, &form), row, 0);
    grid->addWidget(second, row, 1);
    auto* radius2Row = new QHBoxLayout;
    radius2Row->addWidget(Label("&Radius (in mm):", radius2, &form));
    radius2Row->addWidget(radius2);
    grid->addLayout(radius2Row, row++, 2);

    auto* start = Named(new QLineEdit(&form), CHelixDlg::kStartHeight);
    auto* end = Named(new QSpinBox(&form), CHelixDlg::kEndHeight);
    end->setRange(-500, 5000);
    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(start);
    heightRow->addWidget(end);
    grid->addWidget(Label("S&tart height / end height (in mm):", start, &form), row, 0, 1, 2);
    grid->addLayout(heightRow, row++, 2);
    auto makeGrade = [&form](int id) {
        auto* g = Named(new QDoubleSpinBox(&form), id);
        g->setRange(-20.0, 20.0);
        g->setDecimals(1);
        return g;
    };
    auto* grade = makeGrade(CHelixDlg::kGrade);
    auto* parallelGrade = makeGrade(CHelixDlg::kParallelGrade);
    auto* gradeRow = new QHBoxLayout;
    gradeRow->addWidget(grade);
    gradeRow->addWidget(parallelGrade);
    grid->addWidget(Label("&Slope track / parallel track (in%):", grade, &form), row, 0, 1, 2);
    grid->addLayout(gradeRow, row++, 2);
    auto* perTurn = Named(new QSpinBox(&form), CHelixDlg::kHeightPerTurn);
    perTurn->setRange(0, 5000);
    grid->addWidget(Label("&Height difference per turn (mm):", perTurn, &form), row, 0, 1, 2);
    grid->addWidget(perTurn, row++, 2);
    auto* level = Named(new QComboBox(&form), CHelixDlg::kLevel);
    for (const std::string& name : dlg.m_layerNames)
        level->addItem(Qt8(name));
    level->view()->setMinimumWidth(level->minimumSizeHint().width());
    grid->addWidget(Label("&Level:", level, &form), row, 0);
    grid->addWidget(level, row, 1);
    grid->addWidget(Named(new QCheckBox("&Tunnel", &form), CHelixDlg::kTunnel), row++, 2);
    auto* info = Named(new QLabel(&form), CHelixDlg::kInfo);
    grid->addWidget(info, row++, 0, 1, 3);

    auto* top = new QVBoxLayout(&form);
    top->addLayout(grid);
    QPushButton* ok = AddOkCancel(form, *top);

    // Writes what the dialog computed into the controls, all but the one the user is typing in;
    // the change notices are off meanwhile.
    auto show = [=, &dlg](QWidget* typed) {
        // The controls written below are blocked; the direction buttons and the parallel box are
        // not, as this function leaves them alone.
        const QSignalBlocker b0(turns), b1(quarters), b2(spiral), b3(exit), b4(second), b5(radius),
            b6(exitLength), b7(radius2), b8(end), b9(grade), b10(parallelGrade), b11(perTurn);
        if (typed != turns)
            turns->setValue(dlg.m_nTurns);
        quarters->setCurrentIndex(dlg.m_nQuarterTurns);
        Fill(spiral, dlg.m_spiralList, dlg.m_nSpiral);
        Fill(exit, dlg.m_exitList, dlg.m_nExit);
        Fill(second, dlg.m_secondSpiralList, dlg.m_nSecondSpiral);
        const std::pair<QLineEdit*, float> floats[] = {
            {radius, dlg.m_fRadius}, {exitLength, dlg.m_fExitLength}, {radius2, dlg.m_fRadius2}};
        for (const auto& [e, v] : floats)
            if (typed != e)
                e->setText(QString::fromStdString(platform::FormatFloatG(v)));
        // Two conditions guard each of these four: the control being typed in stays untouched, and
        // so does the value Recalculate was given as input.
        if (typed != end && dlg.m_bShowEndHeight)
            end->setValue(dlg.m_nEndHeight);
        if (typed != grade && dlg.m_bShowGrade)
            grade->setValue(dlg.m_fGrade);
        if (typed != parallelGrade && dlg.m_bShowParallelGrade)
            parallelGrade->setValue(dlg.m_fParallelGrade);
        if (typed != perTurn && dlg.m_bShowHeightPerTurn)
            perTurn->setValue(dlg.m_nHeightPerTurn);
        radius->setEnabled(dlg.m_bRadiusEnabled);
        radius2->setEnabled(dlg.m_bRadius2Enabled);
        exitLength->setEnabled(dlg.m_bExitLengthEnabled);
        const bool withParallel = dlg.m_bParallel != 0;
        second->setEnabled(withParallel);
        parallelGrade->setEnabled(withParallel);
        info->setText(Qt8(dlg.m_strInfo));
        ok->setEnabled(dlg.m_bOkEnabled);
    };
    // Runs a handler of the dialog, once the controls exist and it is not showing values itself.
    auto act = [&dlg, show](QWidget* typed, auto handler) {
        if (!dlg.m_bReady)
            return;
        // The handler runs first because the display reads the members it computes. The flag is
        // set again last, so a signal raised in between returns at the test above.
        dlg.m_bReady = false;
        handler();
        show(typed);
        dlg.m_bReady = true;
    };
    QObject::connect(turns, &QSpinBox::valueChanged, &form, [=, &dlg](int v) {
        act(turns, [&dlg, v] {
            dlg.m_nTurns = v;
            dlg.TurnsChanged();
        });
    });
    QObject::connect(quarters, &QComboBox::currentIndexChanged, &form, [=, &dlg](int v) {
        act(nullptr, [&dlg, v] {
            // A combo with nothing selected reports -1, which counts here as the first entry.
            dlg.m_nQuarterTurns = std::max(v, 0);
            dlg.TurnsChanged();
        });
    });
    QObject::connect(spiral, &QComboBox::currentIndexChanged, &form, [=, &dlg](int v) {
        act(nullptr, [&dlg, v] {
            dlg.m_nSpiral = std::max(v, 0);
            dlg.SpiralChanged();
        });
    });
    for (QComboBox* combo : {exit, second})
        QObject::connect(combo, &QComboBox::currentIndexChanged, &form, [=, &dlg](int v) {
            act(nullptr, [&dlg, combo, exit, v] {
                (combo == exit ? dlg.m_nExit : dlg.m_nSecondSpiral) = std::max(v, 0);
                dlg.ExitOrSecondSpiralChanged();
            });
        });
    // One connection covers both directions: choosing left switches the right button off, which
    // also signals.
    QObject::connect(right, &QRadioButton::toggled, &form, [=, &dlg](bool on) {
        act(nullptr, [&dlg, on] {
            dlg.m_nRight = on ? 1 : 0;
            dlg.DirectionChanged();
        });
    });
    QObject::connect(parallel, &QCheckBox::toggled, &form, [=, &dlg](bool on) {
        act(nullptr, [&dlg, on] {
            dlg.m_bParallel = on ? 1 : 0;
            dlg.ParallelChanged();
        });
    });
    // The signal textEdited comes from typing, not from setText. On the way to "400" the first "4"
    // leaves the member at the minimum of 50, while the edit keeps the "4" because it is the typed
    // control.
    for (QLineEdit* e : {radius, radius2})
        QObject::connect(e, &QLineEdit::textEdited, &form, [=, &dlg] {
            act(e, [&dlg, e, radius] {
                (e == radius ? dlg.m_fRadius : dlg.m_fRadius2) =
                    platform::ReadFloatClamped(TextOf(e), 50, 9999);
                dlg.RadiusChanged();
            });
        });
    // The exit length enters neither the spiral lengths nor the parallel search, so storing it is
    // enough.
    QObject::connect(exitLength, &QLineEdit::textEdited, &form, [=, &dlg] {
        act(exitLength, [&dlg, exitLength] {
            dlg.m_fExitLength = platform::ReadFloatClamped(TextOf(exitLength), 10, 10000);
        });
    });
    QObject::connect(end, &QSpinBox::valueChanged, &form, [=, &dlg](int v) {
        act(end, [&dlg, v] {
            dlg.m_nEndHeight = v;
            dlg.EndHeightChanged();
        });
    });
    QObject::connect(grade, &QDoubleSpinBox::valueChanged, &form, [=, &dlg](double v) {
        act(grade, [&dlg, v] {
            dlg.m_fGrade = float(v);
            dlg.GradeChanged();
        });
    });
    QObject::connect(parallelGrade, &QDoubleSpinBox::valueChanged, &form, [=, &dlg](double v) {
        act(parallelGrade, [&dlg, v] {
            dlg.m_fParallelGrade = float(v);
            dlg.ParallelGradeChanged();
        });
    });
    QObject::connect(perTurn, &QSpinBox::valueChanged, &form, [=, &dlg](int v) {
        act(perTurn, [&dlg, v] {
            dlg.m_nHeightPerTurn = v;
            dlg.HeightPerTurnChanged();
        });
    });
    // The lists and enables as the dialog opened them; the exchange writes the values after
    // the form is built, and changes act once the dialog runs.
    dlg.m_bReady = false;
    // The combos need their entries now, so that the exchange can select by index. OnInitDialog
    // left the flag set; it was cleared above so that the exchange's own writes do not start
    // handlers.
    show(nullptr);
    QTimer::singleShot(0, &form, [&dlg, show] {
        show(nullptr);
        dlg.m_bReady = true;
    });
}

} // namespace

// The cast relies on the id: the constructor shown here passes kId, so the dialog that arrives is
// a CHelixDlg.
void RegisterHelixForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CHelixDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildHelixForm(form, static_cast<CHelixDlg&>(dialog));
    });
}
