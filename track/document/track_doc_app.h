#pragma once
// The application-object layer of the plan document: the program-wide values that plan files,
// element records and the document core read and keep (file version code, the plan's system
// code, the both-rails choice, settings of the document), and the adoption of the definitions
// that a plan brings. The shell's application object derives from it.

#include "track/document/catenary_helper.h"
#include "track/document/gleis.h"
#include "track/document/plan_geometry.h"
#include "track/document/print_setting.h"
#include "track/document/tr3_settings.h"
#include "track/document/verbind_pos.h"
#include "track/library/track_app_base.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CTrackDoc;
class CGleis;
class OwnSymbolIndex;
namespace platform {
class ChildProcess;
}

class CTrackDocApp : public CTrackAppBase {
public:
    CTrackDocApp(std::filesystem::path programDir, std::filesystem::path dataDir);
    ~CTrackDocApp() override;

    // Gives a just-placed element of an own-number definition a private copy under a free own
    // number; false when the key is no own number, unknown, or no number is free.
    bool DuplicateOwnSymbol(CGleis* element);
    // Resolves the key of an element being read: adopts the definition that the plan brought
    // (the last one with the key), renumbering it when the key is taken. Returns its end count,
    // or -1 (key unchanged when no own number; key 0 when nothing could be adopted). A reader of
    // many elements passes one index for all of them (own_symbol_index.h).
    int AdjustOwnSymbolNumber(uint16_t* key, OwnSymbolIndex* index = nullptr);

    // Changes to the library of another gauge class while a plan of that class is read. This
    // layer knows no track systems of its own: it fails. The shell overrides it.
    virtual bool ChangeLibraryToGaugeClass(int gaugeClass);
    // Loads the profile file that a plan names (its layer and display profile); the shell
    // overrides it. False when it was not loaded.
    virtual bool LoadProfileFile(const std::filesystem::path& /*path*/) { return false; }
    // Applies a plan's print orientation; the shell overrides it.
    virtual void SetPrintOrientation(bool /*portrait*/) {}
    // Whether the platform is the "NT 4 or later" kind; always so here, which decides the default
    // area limit of 60,000.
    virtual bool IsWinNT4OrLater() const { return true; }
    // The plan's connection display ("ShowAnschluesse") is switched on; the shell overrides it.
    virtual void SwitchOnConnectionDisplay() {}
    // The electrical model's settings; the shell overrides them. The colour of the i-th of the
    // ten cable kinds ("KabelFarben", kNoColour for its default), whether rail terminals grow
    // with the scale ("SizeAnschluesseVar") and the warning colour (third of "Farben").
    virtual platform::ColorRef CableColourSetting(int /*index*/) const { return platform::kNoColour; }
    virtual bool TerminalsGrowWithScale() const { return false; }
    virtual platform::ColorRef WarningColour() const { return platform::Rgb(255, 0, 0); }
    // Whether the accessories page opens after a turnout insert ("Weichenzubehoerdialog").
    virtual bool AccessoryDialogAfterInsert() const { return m_bAccessoryDialogAfterInsert; }
    virtual void SetAccessoryDialogAfterInsert(bool on) { m_bAccessoryDialogAfterInsert = on; }
    bool m_bAccessoryDialogAfterInsert = false;
    // Whether an accessory put at a piece's end from the symbol bar is docked to that piece
    // ("AutoAndocken"); the shell overrides it.
    virtual bool DocksNewAccessories() const { return false; }
    // The flex piece of the track system that new flex track is made of ("AktFlexgleis"); the
    // shell overrides it.
    virtual int CurrentFlexIndex() const { return 0; }
    // The transition curve's angle, radius at the beginning and radius at the end ("Uebogen"):
    // the dialog's preset, stored back on OK; the shell overrides both.
    virtual std::array<float, 3> TransitionCurveSetting() const { return m_transitionCurveSetting; }
    virtual void SetTransitionCurveSetting(const std::array<float, 3>& values) {
        m_transitionCurveSetting = values;
    }
    std::array<float, 3> m_transitionCurveSetting{30.0f, 360.0f, 360.0f};
    // The grade in percent that the grade calculator and the grade check start from
    // ("Steigung"), and whether the check skips hidden layers ("CheckSteigung"); the shell
    // overrides them.
    virtual float GradeSetting() const { return m_fGradeSetting; }
    virtual void SetGradeSetting(float percent) { m_fGradeSetting = percent; }
    virtual bool GradeCheckShownLayersOnly() const { return m_bGradeCheckShownLayersOnly; }
    virtual void SetGradeCheckShownLayersOnly(bool on) { m_bGradeCheckShownLayersOnly = on; }
    float m_fGradeSetting = 3.0f;
    bool m_bGradeCheckShownLayersOnly = false;
    // The parallel-track dialog's centre distance in mm ("AnfangPara", kept in tenths), its flex,
    // whole-section and current-layer choices ("ParaFlex", "ParaTrasse", "ParaAktEbene"), and
    // the key of the symbol selected in the symbol bar (laid along a plate edge; 0 for none). The
    // shell overrides them.
    struct ParallelSetting {
        float distance = 60.0f;
        bool useFlex = false;
        bool wholeSection = false;
        bool currentLayer = false;
    };
    virtual ParallelSetting ParallelTrackSetting() const { return m_parallelSetting; }
    virtual void SetParallelTrackSetting(const ParallelSetting& values) { m_parallelSetting = values; }
    virtual uint16_t SelectedBarSymbol() const { return m_nSelectedBarSymbol; }
    ParallelSetting m_parallelSetting;
    uint16_t m_nSelectedBarSymbol = 0;
    // The radius connection's remembered radii in mm: the single curve's ("VerbindFlexRadius"),
    // the S-shape's two ("VerbindFlexRadius1", "VerbindFlexRadius2") and whether its arcs share
    // one radius ("VerbindFlexRadienGleich"); the shell overrides both.
    struct RadiusSetting {
        float radius = 500.0f;
        float radius1 = 360.0f;
        float radius2 = 360.0f;
        bool sameRadius = true;
        bool operator==(const RadiusSetting&) const = default;
    };
    virtual RadiusSetting RadiusConnectionSetting() const { return m_radiusSetting; }
    virtual void SetRadiusConnectionSetting(const RadiusSetting& values) { m_radiusSetting = values; }
    RadiusSetting m_radiusSetting;
    // ---- plan file commands ----

    // ---- printing ----
    // The page setup and the printer's paper that printouts and the page grid are made with; the
    // shell overrides it with its settings.
    virtual PrintSetting PrintSettings() const { return m_printSetting; }
    PrintSetting m_printSetting;

    // ---- settings sheets ----

    // ---- library and layers sheets ----

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    // ---- command availability ----
    // The definition chosen in the symbol bar, nullptr without one; the shell overrides it.
    virtual const CGleisDef* SymbolBarSelection() const { return nullptr; }
    // Height colouring is chosen in the display settings while the detail does not fill pieces;
    // UseFilledDetail switches the detail to "tracks and accessories filled".
    virtual bool HeightColouringWantsFilledDetail() const { return false; }
    virtual void UseFilledDetail() {}
    // ---- modules ----
    // Called before and after each of the module dialogs: the first call of a pair hides a
    // floating symbol bar so that it never covers the dialog, the second shows it again.
    virtual void ToggleSymbolBarForDialog() {}
    // The transition profiles the user keeps ("bmdata.dat"); the shell overrides it.
    virtual std::vector<std::string> ModuleProfiles() const { return m_moduleProfiles; }
    virtual void SetModuleProfiles(const std::vector<std::string>& profiles) { m_moduleProfiles = profiles; }
    std::vector<std::string> m_moduleProfiles;
    // ---- new-track wizard ----
    // The road picture last chosen in the new-track wizard, kept while the program runs.
    int m_nWizardRoadType = 0;
    // ---- 3D export file ----
    // The settings the 3D export writes or follows; the shell overrides it.
    virtual Tr3Settings Tr3ExportSettings() const { return {}; }
    // ---- 3D view launch ----
    // The 3D view that View/3D view starts: the program (m_view3dProgram when set, else
    // raumblick in the program folder; the shell's is the one beside its executable), the X11
    // id of the main window handed to it, the colour depth of the main window's screen in bits
    // per pixel, and the settings of section "Settings3d" that the start reads ("Landschaft",
    // "Texturen", "NoMenu", "Bildaufbau", "KameraPos"). The shell overrides all but the program
    // field.
    struct View3dSetting {
        int variant = 0;
        bool textures = true;
        bool noMenu = false;
        bool pictureBuild = true;
        bool keepCamera = false;
    };
    virtual std::filesystem::path View3dProgram() const;
    virtual uint32_t MainWindowId() const { return 0; }
    virtual int DisplayColourDepth() const { return 24; }
    virtual View3dSetting View3dSettings() const { return m_view3dSetting; }
    virtual void SetView3dVariant(int variant) { m_view3dSetting.variant = variant; }
    View3dSetting m_view3dSetting;
    std::filesystem::path m_view3dProgram;
    // The last 3D view started, one for the whole program; it is forgotten once it has ended.
    std::shared_ptr<platform::ChildProcess> m_p3dViewProcess;
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    // The file type last chosen in the export dialog ("ExportFilterIndex", 1 EMF, 2 BMP, 3 JPEG,
    // 4 DXF, 5 all files); the shell overrides the two.
    virtual int ExportFilterIndex() const { return m_exportFilterIndex; }
    virtual void SetExportFilterIndex(int index) { m_exportFilterIndex = index; }
    int m_exportFilterIndex = 3;
    // ---- framework ----
    // The framework's layer (the first at start), and its colour and kind value (ninth and tenth
    // of "Farben", 0 when it holds fewer); the shell overrides the two.
    virtual int FrameworkLayer() const { return m_nFrameworkLayer; }
    virtual platform::ColorRef FrameworkColour() const { return 0; }
    virtual int FrameworkKindValue() const { return 0; }
    int m_nFrameworkLayer = 0;
    // Whether a framework side is given by two clicks ("PlatteDlg" on) rather than by the side
    // dialog; the shell overrides it.
    virtual bool FrameworkSidesByClicks() const { return true; }
    // ---- freehand lines by mouse ----
    // The wall settings of the last freehand wall and the navigable choice that the next freehand
    // sheet offers; kept while the program runs (freehand_symbol.cpp).
    struct FreehandMemory {
        int wallTexture = 0;
        int thickness = 10;
        int cover = 0, railing = 0, taper = 0, pillars = 0;
        int navigable = 0;
    };
    FreehandMemory m_freehandMemory;
    // ---- platforms by mouse ----
    // The platform values remembered while the program runs: distance, height, width and edge
    // texture are settings ("BahnsteigAbstandV13", "BahnsteigHoehe", "BahnsteigBreite",
    // "BahnsteigKante", which the shell keeps); the surface code lives here only.
    struct PlatformSetting {
        int distance = 0;
        int height = 7;
        int width = 300;
        int edgeTexture = 0;
        int32_t surfaceCode = 0x999999;
        bool operator==(const PlatformSetting&) const = default;
    };
    virtual PlatformSetting PlatformSettings() const { return m_platformSetting; }
    virtual void SetPlatformSettings(const PlatformSetting& values) { m_platformSetting = values; }
    PlatformSetting m_platformSetting;
    // ---- catenary ----
    // The catenary systems, tolerance and wire look of pole placement; the shell overrides it.
    virtual CatenarySetting CatenarySettings() const { return m_catenarySetting; }
    CatenarySetting m_catenarySetting;
    // Whether a cable whose terminal moved is routed afresh ("NeuRouten") rather than keeping
    // its path; the shell overrides it.
    virtual bool RoutesCablesAnew() const { return m_bRoutesCablesAnew; }
    bool m_bRoutesCablesAnew = true;
    // The insert cable dialog's option, remembered for the program run.
    bool CableDialogUsesIds() const { return m_bCableDialogUsesIds; }
    void SetCableDialogUsesIds(bool on) { m_bCableDialogUsesIds = on; }
    bool m_bCableDialogUsesIds = false;

    // The plan's system code as read from its header (article migration).
    int m_nPlanSystemCode = 0;
    // Result of the last companion ".trs" read (selects the missing-symbol message).
    bool m_bCompanionFileRead = false;
    bool m_bSavedSinceStart = false;
    CTrackDoc* m_pCurrentDoc = nullptr;
    CTrackDoc* m_p3dDoc = nullptr;

    // Both-rails choice (setting "CMProfileVerbinden") and whether old plans may still ask it.
    bool m_bBothRailsChoice = false;
    bool m_bBothRailsQuestionPending = true;

    // Settings read by the document core.
    int m_nPickRadius = 60;           // "Mauszeiger"
    int m_nCaptureRadius = 20;        // "AbstandContext"
    int m_nUndoLevels = 10;           // "UndoLevels"
    bool m_bPlatteFest = false;       // "PlatteFest"
    bool m_bFwkDateiMelden = false;   // "FWKDateiMelden"
    bool m_bWarnenVerschieben = true; // "WarnenVerschieben"
    std::string m_strPlanFolder;
    uint32_t m_defaultLayerColour = 0;
    float m_fLabelFontHeight = -12.0f; // label font height value (negative: character height)
    float m_fTextBase = 10.0f;         // text base value of margins and default text sizes

    NearestPolylineSegment m_nearestSegment;

    // Connection tolerances per gauge class ("Toleranz"): distance (mm) and angle (radians).
    std::array<float, 20> m_fTolLength{};
    std::array<float, 20> m_fTolAngle{};

    // The internal clipboard: copied elements (they outlive the plans) and their end positions.
    // The elements' links and anchors point at other clipboard elements.
    std::vector<std::unique_ptr<CGleis>> m_listClipboard;
    std::vector<CVerbindPos> m_listClipboardEnds;
    // Set while the clipboard elements still carry the layers they were copied from.
    bool m_bClipboardHasOwnLayers = false;
    void ClearClipboardList();
    // Turns the clipboard's ends and elements about (x0, y0) so that the direction angle0 there
    // becomes the target's direction, and moves (x0, y0) onto the target point.
    void TransformClipboardExtras(float x0, float y0, float angle0, const CVerbindPos& target);
};

// The application object as this layer knows it. Only valid while one exists.
CTrackDocApp& TheTrackDocApp();
