/*
 * Answers the editing commands' questions by running one modal dialog per question. A method
 * builds its dialog from the caller's values, runs it, and copies the edited values back, in the
 * plain cases through RunForValues and only on OK. Dialogs with several endings return their own
 * result code, and a few hand values back even when they were not confirmed. The paste dialog is a
 * member and lives on between calls, while the others are built anew for each one. The move and
 * bend dialogs share the live-change setting through a pointer given to the constructor.
 */
#include "track/dialogs/edit_dialogs.h"

#include "platform/base/c_number.h"
#include "track/dialogs/bend_dlg.h"
#include "track/dialogs/catenary_dlg.h"
#include "track/dialogs/complex_slope_dlg.h"
#include "track/dialogs/create_module_dlg.h"
#include "track/dialogs/framework_side_dlg.h"
#include "track/dialogs/grade_dlg.h"
#include "track/dialogs/helix_dlg.h"
#include "track/dialogs/image_size_dlg.h"
#include "track/dialogs/insert_cable_dlg.h"
#include "track/dialogs/insert_framework_dlg.h"
#include "track/dialogs/module_transition_dlg.h"
#include "track/dialogs/move_dlg.h"
#include "track/dialogs/my_symbol_dlg.h"
#include "track/dialogs/new_track_wizard_dlg.h"
#include "track/dialogs/parallel_track_dlg.h"
#include "track/dialogs/property_pages.h"
#include "track/dialogs/radius_connection_dlg.h"
#include "track/dialogs/transition_curve_dlg.h"
#include "track/document/track_doc.h"

namespace {

// Runs a dialog that starts from values and hands them back changed on OK.
template <class Dialog, class Values> bool RunForValues(Dialog& dlg, Values& values) {
    const int result = dlg.Run();
    // Set before the result is tested, so that both ways out return with the C numeric locale in
    // force.
    platform::UseCNumericLocale();
    // Anything but OK leaves the caller's values as they were.
    if (result != platform::IDOK)
        return false;
    values = dlg.Values();
    return true;
}

} // namespace

// Returns the code of the button itself, such as CPasteDlg::kTurn, and not just yes or no. Since
// the dialog object is kept, a second call continues with its state until BeginPaste replaces it.
int CEditDialogs::RunPasteDialog(CTrackDoc& /*doc*/, const std::string& hint) {
    // Set on every call, so a hint from an earlier run does not linger when the new one is empty.
    m_paste.m_strHint = hint;
    return m_paste.DoModal();
}

bool CEditDialogs::RunMoveDialog(CTrackDoc& doc, MoveValues& values) {
    CMoveDlg dlg(doc, false, m_pImmediate, m_pRelative);
    const int result = dlg.Run();
    platform::UseCNumericLocale();
    if (result != platform::IDOK)
        return false;
    // The offset along the symbol counts only together with a relative move. With the axis at 350
    // degrees an entry of 10 to the right then yields dx 9.85 and dy -1.74, where the plain
    // relative values would give 10 and 0.
    const bool along = dlg.m_bAlongSymbol && dlg.m_bRelative;
    // Only relative values are read, also after absolute input, because the dialog converts
    // absolute entries into relative ones as they change.
    values.angleDeg = dlg.m_fRelAngle;
    values.dx = along ? dlg.m_fAlongX : dlg.m_fRelX;
    values.dy = along ? dlg.m_fAlongY : dlg.m_fRelY;
    return true;
}

bool CEditDialogs::RunMovePlanDialog(CTrackDoc& doc, MoveValues& values) {
    CMoveDlg dlg(doc, true, m_pImmediate, m_pRelative);
    const int result = dlg.Run();
    platform::UseCNumericLocale();
    if (result != platform::IDOK)
        return false;
    // A whole plan is never turned, so the angle is fixed at 0 whatever `values` held on entry.
    values.angleDeg = 0.0f;
    values.dx = dlg.m_fRelX;
    values.dy = dlg.m_fRelY;
    return true;
}

bool CEditDialogs::RunHelixDialog(CTrackDoc& doc, HelixValues& values) {
    CHelixDlg dlg(doc, values);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunTransitionCurveDialog(CTrackDoc& /*doc*/, TransitionValues& values) {
    CTransitionCurveDlg dlg(values);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunGradeDialog(CTrackDoc& /*doc*/, GradeValues& values) {
    CGradeDlg dlg(values);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunCheckGradeDialog(CTrackDoc& /*doc*/, GradeCheckValues& values) {
    CCheckGradeDlg dlg(values);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunFlexPage(CTrackDoc& /*doc*/, FlexPageValues& values) {
    // The Properties sheet with the flex page alone.
    CEigenschaftenDlg sheet;
    // The page derives from the value struct; the cast assigns just that part and leaves the rest
    // of the page alone.
    static_cast<FlexPageValues&>(sheet.flex) = values;
    // The page is a member of the sheet, so the pointer stays good for as long as the sheet runs.
    sheet.AddPage(&sheet.flex);
    const int result = sheet.DoModal();
    platform::UseCNumericLocale();
    if (result != platform::IDOK)
        return false;
    // Copies only the value part of the page back.
    values = sheet.flex;
    return true;
}

bool CEditDialogs::RunParallelTrackDialog(CTrackDoc& /*doc*/, ParallelTrackValues& values) {
    CParallelTrackDlg dlg(values);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunBendDialog(CTrackDoc& /*doc*/, BendValues& values,
                                 const std::function<void(float)>& preview) {
    CBendDlg dlg(values, m_pImmediate, preview);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunRadiusConnectionDialog(CTrackDoc& /*doc*/, RadiusConnectionValues& values) {
    CRadiusConnectionDlg dlg(values);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunImageSizeDialog(CTrackDoc& /*doc*/, ImageSizeValues& values) {
    CImageSizeDlg dlg(values);
    return RunForValues(dlg, values);
}

bool CEditDialogs::RunInsertCableDialog(CTrackDoc& doc, InsertCableValues& values) {
    // Sorts the caller's own rows before the dialog copies them, so the new order remains even
    // after Cancel.
    SortCableTargets(doc, values.rows);
    CInsertCableDlg dlg(values);
    return RunForValues(dlg, values);
}

int CEditDialogs::RunCatenaryDialog(CTrackDoc& /*doc*/, CatenaryDialogValues& values) {
    CCatenaryDlg dlg(values);
    const int result = dlg.Run();
    platform::UseCNumericLocale();
    // Only this ending changes the values; every code, including the others, goes back to the
    // caller to act on.
    if (result == kCatenaryDialogOk)
        values = dlg.Values();
    return result;
}

bool CEditDialogs::RunComplexSlopeDialog(CTrackDoc& /*doc*/, ComplexSlopeValues& values) {
    CComplexSlopeDlg dlg(values);
    return RunForValues(dlg, values);
}

// ---- plan file commands ----

// ---- printing ----

// ---- settings sheets ----

// ---- library and layers sheets ----

// ---- parts list ----

// ---- conversion and mirroring ----
// ---- create and separate symbols ----
bool CEditDialogs::RunOwnSymbolPage(CTrackDoc& /*doc*/, ModelSymbolFields& fields) {
    // the properties page alone, in the sheet that makes own symbols
    MySymbolValues values;
    // Only the fields travel in and out; the remaining values keep their defaults and are dropped
    // with the dialog.
    values.fields = fields;
    values.caption = "Create track-/symbol";
    CMySymbolDlg dlg(values);
    const int result = dlg.Run();
    platform::UseCNumericLocale();
    if (result != platform::IDOK)
        return false;
    fields = dlg.Values().fields;
    return true;
}
// ---- command availability ----
// ---- modules ----
bool CEditDialogs::RunModuleTransitionDialog(CTrackDoc& /*doc*/, ModuleTransitionValues& values) {
    CModuleTransitionDlg dlg(values);
    const int result = dlg.Run();
    platform::UseCNumericLocale();
    // The closing code is passed in, so the values record how the dialog ended. They are written
    // back in every case, Closed included.
    values = dlg.Values(result);
    return values.result != ModuleTransitionValues::Result::Closed;
}
bool CEditDialogs::RunCreateModuleDialog(CTrackDoc& /*doc*/, CreateModuleValues& values) {
    CCreateModuleDlg dlg(values);
    // The result is held back so that the profile list can be copied on both endings.
    const bool ok = RunForValues(dlg, values);
    // The profile list edited through Modify is kept even when the module is not built.
    values.profiles = dlg.Values().profiles;
    return ok;
}
// ---- new-track wizard ----
bool CEditDialogs::RunNewTrackWizard(NewTrackWizardValues& values) {
    CNeuGleisDlg dlg(values);
    const int result = dlg.Run();
    platform::UseCNumericLocale();
    // the pages keep their values however the wizard ends
    values = dlg.Values();
    // As the values are written back on Cancel too, only this result tells the caller whether the
    // wizard was completed.
    return result == platform::IDOK;
}
// ---- framework ----
int CEditDialogs::RunFrameworkSideDialog(CTrackDoc& /*doc*/, FrameworkSideValues& values) {
    CFrameworkSideDlg dlg(values);
    const int result = dlg.Run();
    platform::UseCNumericLocale();
    // Tested against Cancel and not for one OK code, so any other button hands its values back.
    if (result != kFrameworkSideCancel)
        values = dlg.Values();
    return result;
}
// ---- framework insert and modules ----
bool CEditDialogs::RunInsertFrameworkDialog(CTrackDoc& /*doc*/, FrameworkInsertValues& values) {
    CInsertFrameworkDlg dlg(values);
    return RunForValues(dlg, values);
}
