#pragma once
// The editing commands' questions answered by the planner's dialogs, and the window forms of
// those dialogs.

#include "track/dialogs/paste_dlg.h"
#include "track/document/edit_prompts.h"

namespace platform {
class QtModalRunner;
}

class CEditDialogs : public CEditPrompts {
public:
    // The move dialog's two settings ("VerschiebenInPlan", "VerschiebenRelativ").
    CEditDialogs(int* moveImmediate, int* moveRelative)
        : m_pImmediate(moveImmediate), m_pRelative(moveRelative) {}
    void BeginPaste() override { m_paste = CPasteDlg(); }
    int RunPasteDialog(CTrackDoc& doc, const std::string& hint) override;
    bool RunMoveDialog(CTrackDoc& doc, MoveValues& values) override;
    // The whole plan's move: dx, dy and no turn; false on Cancel.
    bool RunMovePlanDialog(CTrackDoc& doc, MoveValues& values) override;
    bool RunHelixDialog(CTrackDoc& doc, HelixValues& values) override;
    bool RunTransitionCurveDialog(CTrackDoc& doc, TransitionValues& values) override;
    bool RunGradeDialog(CTrackDoc& doc, GradeValues& values) override;
    bool RunCheckGradeDialog(CTrackDoc& doc, GradeCheckValues& values) override;
    // ---- flex page ----
    bool RunFlexPage(CTrackDoc& doc, FlexPageValues& values) override;
    // ---- parallel track and bend ----
    bool RunParallelTrackDialog(CTrackDoc& doc, ParallelTrackValues& values) override;
    // The bend dialog's live change is the move dialog's setting.
    bool RunBendDialog(CTrackDoc& doc, BendValues& values,
                       const std::function<void(float)>& preview) override;
    // ---- radius connection, image size ----
    bool RunRadiusConnectionDialog(CTrackDoc& doc, RadiusConnectionValues& values) override;
    bool RunImageSizeDialog(CTrackDoc& doc, ImageSizeValues& values) override;

    // ---- cables ----
    bool RunInsertCableDialog(CTrackDoc& doc, InsertCableValues& values) override;
    // ---- catenary ----
    int RunCatenaryDialog(CTrackDoc& doc, CatenaryDialogValues& values) override;
    // ---- connections page, complex slope ----
    bool RunComplexSlopeDialog(CTrackDoc& doc, ComplexSlopeValues& values) override;

    // ---- plan file commands ----

    // ---- printing ----

    // ---- settings sheets ----

    // ---- library and layers sheets ----
    bool RunLayersSheet(CTrackDoc& doc, const LayerSettings& values,
                        const std::function<void(const LayerSettings&)>& apply, bool& setHeights) override;

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    bool RunOwnSymbolPage(CTrackDoc& doc, ModelSymbolFields& fields) override;
    // ---- command availability ----
    // ---- modules ----
    bool RunCreateModuleDialog(CTrackDoc& doc, CreateModuleValues& values) override;
    // ---- new-track wizard ----
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    std::string AskExportFile(CTrackDoc& doc, const std::string& title, const std::string& filter,
                              int& filterIndex) override;
    // ---- framework ----
    int RunFrameworkSideDialog(CTrackDoc& doc, FrameworkSideValues& values) override;
    // ---- framework insert and modules ----
    bool RunInsertFrameworkDialog(CTrackDoc& doc, FrameworkInsertValues& values) override;
    // ---- dimensions, pictures, camera ----
    std::string AskPictureFile(CTrackDoc& doc, const std::string& title, const std::string& filter) override;

private:
    int* m_pImmediate;
    int* m_pRelative;
    CPasteDlg m_paste;
};

// Registers the forms of the move, paste, helix, transition-curve and grade dialogs (and the others
// the editing commands open).
void RegisterEditForms(platform::QtModalRunner& runner);
