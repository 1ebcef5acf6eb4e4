#pragma once
// The questions that editing commands of the plan document ask in dialogs. The document knows
// no windows: the program installs an implementation built on its dialog classes; without one
// every dialog counts as cancelled.

#include <functional>
#include <string>
#include <vector>

class CTrackDoc;
struct HelixValues;
struct ImageSizeValues;
struct RadiusConnectionValues;
struct TransitionValues;

// The grade calculator: track length (cm) and grade (%); the height follows from them.
// The values of the "Create module" dialog.
struct CreateModuleValues {
    std::vector<std::string> profiles;
    int left = 0, right = 0; // indices into profiles
    int length = 1000;       // mm, 50 to 10000
    float bendDeg = 10.0f;   // 0 to 180, for the angled and bowed shapes
    int shape = 0;           // 0 to 5
};

struct GradeValues {
    float length = 0.0f;
    float grade = 0.0f;
};

// The grade check: the largest tolerated grade (%) and whether only pieces on layers that are not
// hidden are checked.
struct GradeCheckValues {
    float maxGrade = 0.0f;
    bool shownLayersOnly = false;
};

// Button results of the paste dialog.
inline constexpr int kPasteContinue = 135;
inline constexpr int kPasteTurn = 136;

// What the move dialog returns on OK: the turn in degrees and the shift in mm.
struct MoveValues {
    float angleDeg = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

class CEditPrompts {
public:
    virtual ~CEditPrompts() = default;
    // Called once before the first joint of a joined paste is shown.
    virtual void BeginPaste() {}
    // Asks about the joint shown now: kPasteContinue, kPasteTurn or platform::IDCANCEL. `hint`
    // is empty or the height warning.
    virtual int RunPasteDialog(CTrackDoc& doc, const std::string& hint) = 0;
    // Asks how far to move and turn the marked elements about the document's current end (the
    // reference point). The dialog may move them live while it is open; it takes its own
    // changes back before it returns. False on Cancel.
    virtual bool RunMoveDialog(CTrackDoc& doc, MoveValues& values) = 0;
    // Asks how far to move the whole plan (no turn); false on Cancel.
    virtual bool RunMovePlanDialog(CTrackDoc& /*doc*/, MoveValues& /*values*/) { return false; }
    // Asks for the helix at the current end, starting from the values given; they are the
    // user's on OK. False on Cancel.
    virtual bool RunHelixDialog(CTrackDoc& /*doc*/, HelixValues& /*values*/) { return false; }
    // Asks for the transition curve, starting from the values given; they are the user's on
    // OK. False on Cancel.
    virtual bool RunTransitionCurveDialog(CTrackDoc& /*doc*/, TransitionValues& /*values*/) { return false; }
    // The grade calculator, starting from the values given; they are the user's on Close. False
    // when it was left otherwise.
    virtual bool RunGradeDialog(CTrackDoc& /*doc*/, GradeValues& /*values*/) { return false; }
    // Asks for the grade check's limit, starting from the values given; false on Cancel.
    virtual bool RunCheckGradeDialog(CTrackDoc& /*doc*/, GradeCheckValues& /*values*/) { return false; }
    // ---- flex page ----
    // The flex page alone in the Properties sheet, starting from the values given; they are
    // the user's on OK. False on Cancel.
    virtual bool RunFlexPage(CTrackDoc& /*doc*/, struct FlexPageValues& /*values*/) { return false; }
    // ---- parallel track and bend ----
    // Asks for the parallel track's distance, side and options, starting from the values given;
    // they are the user's on OK. False on Cancel.
    virtual bool RunParallelTrackDialog(CTrackDoc& /*doc*/, struct ParallelTrackValues& /*values*/) {
        return false;
    }
    // Asks for the bend angle about values.pivot. While it is open the dialog may show the bend
    // live through preview (the marked part turned by that angle from where it was; 0 puts it
    // back). False on Cancel.
    virtual bool RunBendDialog(CTrackDoc& /*doc*/, struct BendValues& /*values*/,
                               const std::function<void(float)>& /*preview*/) {
        return false;
    }
    // Asks for the grade of a complex slope, starting from the values given; false on Cancel.
    virtual bool RunComplexSlopeDialog(CTrackDoc& /*doc*/, struct ComplexSlopeValues& /*values*/) {
        return false;
    }
    // ---- radius connection, image size ----
    // Plans the connection between the two ends the values carry; on OK they hold the form
    // chosen, the radii it used and the pieces. False on Cancel.
    virtual bool RunRadiusConnectionDialog(CTrackDoc& /*doc*/, RadiusConnectionValues& /*values*/) {
        return false;
    }
    // Asks for the picture size, starting from the values given; they are the user's on OK.
    // False on Cancel.
    virtual bool RunImageSizeDialog(CTrackDoc& /*doc*/, ImageSizeValues& /*values*/) { return false; }
    // ---- cables ----
    // The insert cable dialog over the rows given; on OK the row chosen and the option. False on
    // Cancel.
    virtual bool RunInsertCableDialog(CTrackDoc& /*doc*/, struct InsertCableValues& /*values*/) {
        return false;
    }
    // ---- catenary ----
    // The pole dialog for the placement step of the values, which hold the user's choice on
    // OK: kCatenaryDialogOk (both insert buttons), kCatenaryDialogCancel, or kCatenaryNoPole
    // when the system offers no part to choose (catenary_values.h).
    virtual int RunCatenaryDialog(CTrackDoc& /*doc*/, struct CatenaryDialogValues& /*values*/) { return 2; }
    // ---- plan file commands ----

    // ---- printing ----

    // ---- settings sheets ----

    // ---- library and layers sheets ----
    // The layers sheet preset with the plan's values. `apply` hands the sheet's values to the plan
    // (its Apply button and OK). True on OK, with `setHeights` when the user asked for the
    // elevation of all tracks to be set.
    virtual bool RunLayersSheet(CTrackDoc& /*doc*/, const struct LayerSettings& /*values*/,
                                const std::function<void(const LayerSettings&)>& /*apply*/,
                                bool& /*setHeights*/) {
        return false;
    }

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    // The own-symbol page for a new own symbol, starting from the presets; they are the user's on
    // OK. False on Cancel.
    virtual bool RunOwnSymbolPage(CTrackDoc& /*doc*/, struct ModelSymbolFields& /*fields*/) { return false; }
    // ---- command availability ----
    // ---- modules ----
    // The open (save false) or save dialog of a macro file: its title and its filter
    // ("Name|pattern|...||"); a saved name without extension gets ".tra". The path chosen
    // (UTF-8), empty on Cancel. doc may be null (no plan open).
    virtual std::string AskMacroFile(CTrackDoc* /*doc*/, bool /*save*/, const std::string& /*title*/,
                                     const std::string& /*filter*/) {
        return {};
    }
    // "Manage/insert module transition" over the values (module_profile.h): false when it was
    // closed without Insert or Create module.
    virtual bool RunModuleTransitionDialog(CTrackDoc& /*doc*/, struct ModuleTransitionValues& /*values*/) {
        return false;
    }
    // "Create module": the profiles to choose from, the chosen left and right ones (indices),
    // the module length, bend angle and shape; they are the user's on OK, the profile list (as
    // edited through Modify) in every case. False on Cancel.
    virtual bool RunCreateModuleDialog(CTrackDoc& /*doc*/, struct CreateModuleValues& /*values*/) {
        return false;
    }
    // ---- new-track wizard ----
    // The new-track wizard, starting from the values given; they hold the pages' values when it
    // ends, Finish or Cancel. True on Finish.
    virtual bool RunNewTrackWizard(struct NewTrackWizardValues& /*values*/) { return false; }
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    // The save dialog of File/Export: its title, its filter ("Name|pattern|...||") and the entry
    // selected first (from 1), which then holds the one chosen. The path chosen (UTF-8), empty
    // on Cancel.
    virtual std::string AskExportFile(CTrackDoc& /*doc*/, const std::string& /*title*/,
                                      const std::string& /*filter*/, int& /*filterIndex*/) {
        return {};
    }
    // ---- framework ----
    // The framework side dialog, starting from the values given; they are the user's unless
    // it was cancelled. kFrameworkSideNext, kFrameworkSideExit, kFrameworkSideDelete or
    // kFrameworkSideCancel.
    static constexpr int kFrameworkSideNext = 1;
    static constexpr int kFrameworkSideCancel = 2;
    static constexpr int kFrameworkSideDelete = 4;
    static constexpr int kFrameworkSideExit = 255;
    virtual int RunFrameworkSideDialog(CTrackDoc& /*doc*/, struct FrameworkSideValues& /*values*/) {
        return kFrameworkSideCancel;
    }
    // ---- framework insert and modules ----
    // The framework insert's shape, edges and origin, starting from the values given (maxEdge is
    // the largest edge it takes); they are the user's on OK. False on Cancel.
    virtual bool RunInsertFrameworkDialog(CTrackDoc& /*doc*/, struct FrameworkInsertValues& /*values*/) {
        return false;
    }
    // ---- dimensions, pictures, camera ----
    // The open-file dialog for a picture: its title, and its filter as "Name|pattern|...||". The
    // file chosen as the system names it, empty on Cancel.
    virtual std::string AskPictureFile(CTrackDoc& /*doc*/, const std::string& /*title*/,
                                       const std::string& /*filter*/) {
        return {};
    }
};

// The implementation in use, or nullptr.
CEditPrompts* CurrentEditPrompts();

// Installs prompts for the lifetime of this object and puts the previous ones back afterwards.
class ScopedEditPrompts {
public:
    explicit ScopedEditPrompts(CEditPrompts& prompts);
    ~ScopedEditPrompts();
    ScopedEditPrompts(const ScopedEditPrompts&) = delete;
    ScopedEditPrompts& operator=(const ScopedEditPrompts&) = delete;

private:
    CEditPrompts* m_previous;
};

// The sound of a refused editing command; none by default (tests count CTrackDoc::BeepCount).
void SetEditBeep(std::function<void()> beep);
