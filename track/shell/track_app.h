#pragma once
// The planner's application object: finds the folders, reads the settings and the installed
// track systems, loads the track library, opens the first plan and keeps everything that
// outlives a plan until the program ends. Exactly one exists; TheTrackApp() reaches its base.

#include "platform/base/ini_file.h"
#include "platform/base/lock_file.h"
#include "platform/ui/app_base.h"
#include "track/document/gleis.h"
#include "track/document/parts_list.h"
#include "track/document/track_doc_app.h"
#include "track/document/verbind_pos.h"
#include "track/document/view_settings.h"
#include "track/library/geometry.h"
#include "track/library/plan_pens.h"
#include "track/library/symbol_files.h"
#include "track/shell/stock_list.h"
#include "track/shell/track_settings.h"

#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CGleisBar;
class CMainFrame;
class CStuecklisteDlg;
class QDockWidget;
class QDialog;
class QPoint;
class CTrackChildWnd;
class CTrackDoc;
class CTrackView;
struct SheetFont;

// Where the program finds its files.
struct TrackAppFolders {
    std::filesystem::path programDir;   // shipped libraries, "models", "kulissen", help
    std::filesystem::path dataDir;      // "track.ini", autosave, stock files, exchange files
    std::filesystem::path lockDir;      // the first-instance lock
    std::filesystem::path documentsDir; // default own-symbol and model folder; may be empty
    // The installed layout: data/ beside the executable (or the executable's folder), the
    // per-user settings folder (or the program folder when there is none), the runtime folder.
    static TrackAppFolders FromEnvironment();
};

class CTrackApp : public CTrackDocApp, public platform::AppBase {
public:
    static constexpr const char* kMutexName = "XQU_CTINPVP_JSPB_9958";
    static constexpr const char* kAutosaveFile = "AUTOSAVE.TRA";
    static constexpr const char* kOldAutosaveFile = "_AUTOSAVE.TRA";
    static constexpr int kRecentFiles = 8;

    // Takes the first-instance lock; `arguments` is the command line without the program name.
    CTrackApp(const TrackAppFolders& folders, std::vector<std::string> arguments);
    ~CTrackApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    // From an accepted close of the main window on (every plan closed or saved), what is kept in
    // "track.ini" waits for the end of ExitInstance, so that the end of the program writes the
    // file once. ReleaseProfileWrites writes what waits and says so when that fails (false).
    void HoldProfileWritesUntilExit();
    bool ReleaseProfileWrites();
    bool OnIdle(int count) override;
    // Reads "~status3d.tmp", when the 3D view has left one, into the plan that started the view
    // and deletes it; with no plan waiting it is deleted unread.
    void ImportViewerStatusFile();
    // Folders and temporary files, installed systems, settings (a part of InitInstance).
    void InitData();
    // Whether the main window is shown (tests of the start-up keep it hidden).
    bool m_bShowMainWindow = true;

    // Settings: one member per key, read at start-up and written at exit.
    CTrackSettings m_settings;
    void LoadSettings(bool full);
    void SaveSettings();
    // Back to the defaults: the settings file is deleted (it is written again at exit), every
    // member takes its default, the current track system stays.
    void ResetSettings();
    // Loads the settings of a profile file (".trp") without the keys of a full load, keeps the
    // track system when the profile's is of another gauge class, and changes the library when the
    // system or the own-symbol folder changed. False (message 279 for another extension) when it
    // was not loaded.
    bool LoadProfileFile(const std::filesystem::path& path) override;
    std::filesystem::path m_strProfileFile; // the profile loaded or saved last
    // Marks every open plan's circuits out of date and redraws all its views.
    void UpdateAllPlans();
    // The settings in the form the plan views draw with.
    const ViewSettings& GetViewSettings() const { return m_viewSettings; }

    // Changes to the first installed system of that gauge class while a plan of that class is
    // read: the other plans close first (the user may refuse), then the whole library changes.
    bool ChangeLibraryToGaugeClass(int gaugeClass) override;
    // Closes every open plan before a change of track system; false when the user refused.
    bool CloseAllPlansForLibraryChange();
    // What the shell does around a library change: plans closed, clipboard emptied, and after it
    // a new plan when none is left (unless a plan is being opened), the module menu and the
    // current flex track.
    LibraryChangeHooks LibraryChangeHooksFor(bool openingPlan);

    // Plans. The application owns the open plans; each has one child window with its view.
    CTrackDoc* OnFileNew();
    // Opens a plan file in a new window; nullptr (after the document's message) on failure.
    CTrackDoc* OpenDocumentFile(const std::filesystem::path& path);
    // Writes the plan to its file, or asks for one (`chooseFile`) when it has none or when its
    // file is the autosave file, which the next start or exit would replace.
    bool SaveDocument(CTrackDoc& doc, bool saveAs = false);
    const std::vector<std::unique_ptr<CTrackDoc>>& Documents() const { return m_documents; }
    CTrackChildWnd* FindFrame(const CTrackDoc* doc) const;
    // Before the desktop session ends: asks for every modified plan whether to save it (the plans
    // stay open); false when the user cancelled or a save failed, so that the session waits.
    bool SaveAllModified();
    void CloseDocument(CTrackDoc* doc);
    // The name a plan's window shows: its title ("track1", ... for new plans, "track0" for a
    // recovered autosave), else its file name.
    std::string GetDocumentTitle(const CTrackDoc* doc) const;
    bool IsAutosavePath(const std::filesystem::path& path) const;

    // A file dialog: open or save, the folder or proposed file it starts at, the file types
    // ("Text (*.txt)|*.txt|...", cp1252); the answer is the chosen file (empty when cancelled) and
    // the 1-based index of the chosen type. The window program shows a Qt file dialog.
    struct FileRequest {
        bool save = false;
        std::filesystem::path start;
        std::string filter;
    };
    struct FileChoice {
        std::filesystem::path path;
        int filterIndex = 1;
    };
    std::function<FileChoice(const FileRequest&)> chooseFile;
    // File/Open: starts in the active plan's folder, else in the plan folder of the settings.
    void OnFileOpen();
    std::filesystem::path OpenStartFolder() const;

    // Recent plans ("Recent File List", 8 entries, newest first).
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    void AddRecentFile(const std::filesystem::path& path);
    // Opens entry `index` of the list; an entry that no longer opens leaves the list.
    CTrackDoc* OpenRecentFile(int index);

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

    // Shared drawing tools of a plan redraw, made from the settings.
    void CreateStandardPens();
    void DeleteStandardPens() { m_pens.DeleteStandardPens(); }
    std::optional<platform::Pen> SelectLinePen(platform::Device& dc, int width, platform::ColorRef colour,
                                               int dashLength) {
        return m_pens.SelectLinePen(dc, width, colour, dashLength);
    }
    void PrepareFlatPen(int width, platform::ColorRef colour);
    const CPlanPens& Pens() const { return m_pens; }
    // Draws (or, without a device, measures) the smooth curve through the points (units of the
    // points = scale x plan mm) with the flat pen; mode -1 is the setting "Detail". While the points
    // of a freehand line are edited (editHalfWidth > 0: half that line's width) a mode of 2 or more
    // is drawn as 1 and a handle square marks every point after the first. The length goes to
    // m_fCurveLength and is returned.
    float DrawSmoothCurve(platform::Device* dc, float startDirection, float endDirection,
                          std::span<const CFloatPoint> points, float tension, float scale, int mode,
                          float editHalfWidth = 0.0f);
    float m_fCurveLength = 0.0f;
    // The size, at most 30 times the gauge ratio.
    float ClampToGaugeSize(float size) const;
    // The drawn width of a route: full for wide pieces, down to half for narrow ones.
    float GetTrasseWidth() const;
    int GetSymbolEndCount(uint16_t key) const { return GetSymbolStateCount(key); }
    int GetSymbolVariantCount(uint16_t key) const { return GetSymbolPartCount(key); }

    // The stock list of the stock file chosen by the setting "BestandDatei", and the module
    // profiles of "bmdata.dat"; both are read at start and written at exit.
    CStockList m_stock;
    std::vector<std::string> m_arrModuleProfiles;
    std::filesystem::path StockFilePath() const;
    bool LoadStockList(bool merge) { return m_stock.Load(StockFilePath(), merge); }
    bool SaveStockList() const { return m_stock.Save(StockFilePath()); }
    void FreeStockList() { m_stock.Free(); }
    int GetStock(uint16_t article, float* price) const {
        return m_stock.GetStock(article, *m_pGleisList, price);
    }
    void SetStock(uint16_t article, int count, float price) {
        m_stock.SetStock(article, *m_pGleisList, count, price);
    }

    // Called once before and once after every modal dialog: hides a floating symbol bar for the
    // dialog and shows it again afterwards. A docked bar stays.
    void ToggleGleisBarForDialog();
    QDockWidget* m_pGleisBar = nullptr;
    CGleisBar* m_pSymbolBar = nullptr; // the bar inside m_pGleisBar

    // Start and environment.
    bool m_bFirstInstance = true;
    bool m_bStarted = false;
    std::string m_strBackdropDir;
    std::string m_strStatus3dTmp;
    std::vector<std::string> m_arguments;

    CTrackDoc* m_pActiveDoc = nullptr;
    CTrackView* m_pActiveView = nullptr;

    void SwitchOnConnectionDisplay() override;
    platform::ColorRef CableColourSetting(int index) const override {
        return index >= 0 && index < 10 ? m_settings.KabelFarben[static_cast<size_t>(index)]
                                        : platform::kNoColour;
    }
    bool TerminalsGrowWithScale() const override { return m_settings.SizeAnschluesseVar != 0; }
    platform::ColorRef WarningColour() const override { return m_settings.Farben.selection; }
    int CurrentFlexIndex() const override { return m_settings.AktFlexgleis; }
    std::array<float, 3> TransitionCurveSetting() const override { return m_settings.Uebogen; }
    void SetTransitionCurveSetting(const std::array<float, 3>& values) override {
        m_settings.Uebogen = values;
    }
    float GradeSetting() const override { return m_settings.Steigung; }
    void SetGradeSetting(float percent) override { m_settings.Steigung = percent; }
    bool GradeCheckShownLayersOnly() const override { return m_settings.CheckSteigung != 0; }
    void SetGradeCheckShownLayersOnly(bool on) override { m_settings.CheckSteigung = on ? 1 : 0; }
    RadiusSetting RadiusConnectionSetting() const override {
        return {m_settings.VerbindFlexRadius, m_settings.VerbindFlexRadius1, m_settings.VerbindFlexRadius2,
                m_settings.VerbindFlexRadienGleich != 0};
    }
    void SetRadiusConnectionSetting(const RadiusSetting& values) override {
        m_settings.VerbindFlexRadius = values.radius;
        m_settings.VerbindFlexRadius1 = values.radius1;
        m_settings.VerbindFlexRadius2 = values.radius2;
        m_settings.VerbindFlexRadienGleich = values.sameRadius ? 1 : 0;
    }
    bool AccessoryDialogAfterInsert() const override { return m_settings.Weichenzubehoerdialog != 0; }
    void SetAccessoryDialogAfterInsert(bool on) override { m_settings.Weichenzubehoerdialog = on ? 1 : 0; }
    bool DocksNewAccessories() const override { return m_settings.AutoAndocken != 0; }
    bool RoutesCablesAnew() const override { return m_settings.NeuRouten != 0; }
    ParallelSetting ParallelTrackSetting() const override {
        return {m_settings.AnfangPara, m_settings.ParaFlex != 0, m_settings.ParaTrasse != 0,
                m_settings.ParaAktEbene != 0};
    }
    void SetParallelTrackSetting(const ParallelSetting& values) override {
        m_settings.AnfangPara = values.distance;
        m_settings.ParaFlex = values.useFlex ? 1 : 0;
        m_settings.ParaTrasse = values.wholeSection ? 1 : 0;
        m_settings.ParaAktEbene = values.currentLayer ? 1 : 0;
    }
    uint16_t SelectedBarSymbol() const override;
    CatenarySetting CatenarySettings() const override {
        const auto& o = m_settings.Oberleitung;
        return {o.poleType, o.catenaryType,  o.maxDeviation,
                o.colour,   o.realisticWire, m_settings.AuswahlFilter};
    }

    // ---- plan file commands ----
    // File/Delete, the profiles, File/Restore and the plan's profile entries
    // (plan_file_commands.cpp).
    void RegisterPlanFileCommands();
    // A file or folder to choose: open or save, the title, the folder or file it starts at, the
    // file types ("Profile files (*.trp)|*.trp|...", cp1252), the text of the OK button (empty:
    // the dialog's own) and whether it shows the plan preview. The answer is empty when
    // cancelled. Without the hook the file dialog shows; tests replace it. The folder picker runs
    // through the installed modal runner.
    struct FileAsk {
        bool save = false;
        std::string title;
        std::filesystem::path start;
        std::string filter;
        std::string acceptText;
        bool preview = false;
    };
    std::function<std::filesystem::path(const FileAsk&)> askFile;
    std::filesystem::path AskFile(const FileAsk& ask);
    std::filesystem::path AskFolder(const std::string& title, const std::filesystem::path& start);
    // File/Delete: a plan file chosen, asked (message 59) and deleted with its ".trs" file.
    void OnFileDelete();
    // The file part of both profile commands: without a path a file dialog in the data folder;
    // a name with another extension than "trp" gives message 279. Loading reads the settings
    // without the keys of a full load, saving writes all of them into the profile. False when
    // nothing was loaded or saved.
    bool LoadOrSaveProfile(bool load, std::filesystem::path path);
    void OnSaveProfile() { LoadOrSaveProfile(false, {}); }
    // Load and assign profile: the profile chosen and loaded, then named in the active plan.
    void OnAssignProfile();
    void OnRemoveProfile();
    // File/Restore: everything the data folder keeps is written first, the Restore dialog runs,
    // and afterwards the settings, own symbols and stock list are read again from the files a
    // restore may have replaced.
    void OnFileRestore();
    // After a restore: the settings, recent files, own symbols and module profiles are read again
    // from the files it may have replaced (a changed track system or symbol folder changes the
    // library), so that the exit writes back what was restored.
    void ReloadRestoredFiles();
    // The first failed autosave is reported; the next ones are not, until one succeeds.
    bool m_bAutosaveFailureShown = false;

    // ---- printing ----
    // The page setup and the printer (print_setup.cpp). The page setup of "Layout" and the
    // extras, with the paper size last read from the printer.
    PrintSetting PrintSettings() const override;
    // The printable paper size of the current printer (mm), refreshed by UpdatePaperSize.
    float m_fPaperWidth = 210.0f;
    float m_fPaperHeight = 297.0f;
    // The printer set-up dialog for the program's printer; true when it was accepted.
    bool DoPrintSetup();
    bool IsPortraitOrientation() const;
    // Gives the printer the orientation (a plan's, when it is opened or its window activated) and
    // reads its paper size again.
    void SetPrintOrientation(bool portrait) override;
    void UpdatePaperSize();
    // The font chooser of every font button: scalable fonts only, started from `face`; on OK the
    // font record takes height, weight and italic and `face` the chosen face, after string 60
    // when `hint` is set and the face changed. False on Cancel (nothing changes).
    bool ChooseDefaultFont(CTrackSettings::FontRecord& font, std::string& face, bool hint);
    // File/Page setup: the sheet "Setup page and printing options"; OK stores its values. After
    // OK, or after "&Printer..." even when cancelled, the paper size, the active plan's
    // orientation and every plan's display follow.
    void OnFilePageSetup();
    // Help (help_commands.cpp): the page of a context id from data/help/ in the browser (0: the
    // index); a missing page or a browser that does not start is reported.
    bool ShowHelp(unsigned context);
    // F1: with the keyboard focus in the active plan view, the topic of its running operation,
    // which then ends (the index when none runs); elsewhere the index.
    void OnHelpCurrentOperation();
    // How a page is opened; tests replace it (QDesktopServices::openUrl).
    std::function<bool(const std::string& url)> openUrl;
    void RegisterPrintCommands();
    void RegisterHelpCommands();
    // The help pointer (Shift+F1, the tool bar's button): the next click on a menu entry, a tool
    // bar button or a plan opens the page of that command or of the plan window; Esc ends it.
    void EnterHelpMode();
    void LeaveHelpMode();
    bool InHelpMode() const { return m_helpPointer != nullptr; }
    QPointer<QObject> m_helpPointer; // a child of the main frame while it is on

    // ---- settings sheets ----
    // Options/Screen and Options/Settings: the sheets run on copies of the settings (and of the
    // active plan's 3D values); OK stores what the user changed, applies it and redraws.
    void OnOptionsScreen();
    void OnOptionsSettings();
    void RegisterSettingsSheetCommands();
    // The sheets' font buttons (a font dialog of scalable fonts; tests replace it): edits the
    // record and the working face, true on OK.
    std::function<bool(SheetFont& font, std::string& face)> chooseSheetFont;

    // ---- library and layers sheets ----
    // Options/Symbol files: the library sheet from the settings; after OK the settings take its
    // values and the library changes when the track system or the symbol folder did.
    void RegisterLibraryCommands();
    void PresetLibrarySheet(class CLibSheet& sheet) const;
    bool OnOptionsSymbolFiles();

    // ---- parts list ----
    // "Items list" (32788): opens the sheet over the active plan, or gives the open one the focus.
    void OnItemsList();
    // Closes the sheet, keeping its options (a new plan, or its plan closing).
    void ClosePartsList();
    void RegisterPartsListCommands();
    PartsListOptions m_partsListOptions;          // kept from one opening to the next until exit
    CStuecklisteDlg* m_pPartsListSheet = nullptr; // the open sheet, none when closed
    int m_nSymbolInPlanKey = -1;                  // "Symbol in plan": the key pressed last
    int m_nSymbolInPlanPresses = 0;               // and how often in a row

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    // ---- command availability ----
    const CGleisDef* SymbolBarSelection() const override;
    bool HeightColouringWantsFilledDetail() const override {
        return m_viewSettings.heightsMode != 0 && m_settings.Detail != kFilledDetail;
    }
    void UseFilledDetail() override { m_settings.Detail = m_viewSettings.detail = kFilledDetail; }
    static constexpr int kFilledDetail = 3;
    // ---- modules ----
    void ToggleSymbolBarForDialog() override { ToggleGleisBarForDialog(); }
    std::vector<std::string> ModuleProfiles() const override { return m_arrModuleProfiles; }
    void SetModuleProfiles(const std::vector<std::string>& profiles) override {
        m_arrModuleProfiles = profiles;
    }
    // File/Load macro and File/Save macro (macro_commands.cpp); Save only while the internal
    // clipboard holds elements and a plan is active.
    void RegisterMacroCommands();
    // ---- new-track wizard ----
    void RegisterCreateTrackCommands();
    // Where a new own symbol goes: behind the own symbol selected in the symbol bar, else in
    // front of the key-999 definition.
    int OwnSymbolInsertIndex();
    // The new-track wizard, from a definition's values for Create similar track; the finished
    // piece is shown selected in the symbol bar. The new definition, or nullptr.
    CGleisDef* RunCreateTrackWizard(const CGleisDef* from);
    // Extras/Import 3D model (own_symbol_commands.cpp): a model file chosen in the model
    // folder becomes an own symbol behind the bar's selected one, then shown selected there.
    void RegisterOwnSymbolCommands();
    CGleisDef* OnImportModel();
    // ---- 3D export file ----
    Tr3Settings Tr3ExportSettings() const override {
        const CTrackSettings& s = m_settings;
        Tr3Settings t;
        t.modelFolder = s.PfadFwk;
        t.reportMissingModel = s.FWKDateiMelden != 0;
        t.routeWidth = s.Trasse;
        t.ribsAtOnce = s.Spanten != 0;
        t.text3d = s.Text3d != 0;
        t.cameraDialog = s.KameraDialog != 0;
        t.realisticWires = s.Oberleitung.realisticWire != 0;
        t.resolution = s.Aufloesung;
        t.bedding = s.Bettung3d != 0;
        t.escCloses = s.EscTaste != 0;
        t.floor = s.Fussboden != 0;
        t.rocksOnly = s.NurFelsen != 0;
        t.backdrops = s.Kulissen3D != 0;
        t.waterColour = s.WasserFarbe3D != 0;
        t.waterTexture = s.WasserTextur;
        return t;
    }
    // ---- 3D view launch ----
    // raumblick beside the planner's own executable.
    std::filesystem::path View3dProgram() const override;
    uint32_t MainWindowId() const override;
    int DisplayColourDepth() const override;
    View3dSetting View3dSettings() const override {
        return {m_settings.Landschaft, m_settings.Texturen != 0, m_settings.NoMenu != 0,
                m_settings.Bildaufbau != 0, m_settings.KameraPos != 0};
    }
    void SetView3dVariant(int variant) override { m_settings.Landschaft = variant; }
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    int ExportFilterIndex() const override { return m_settings.ExportFilterIndex; }
    void SetExportFilterIndex(int index) override { m_settings.ExportFilterIndex = index; }
    // ---- framework ----
    platform::ColorRef FrameworkColour() const override { return m_settings.Farben.individual; }
    int FrameworkKindValue() const override { return m_settings.Farben.relativeThickness; }
    bool FrameworkSidesByClicks() const override { return m_settings.PlatteDlg != 0; }
    // ---- platforms by mouse ----
    PlatformSetting PlatformSettings() const override {
        PlatformSetting values = m_platformSetting;
        values.distance = m_settings.BahnsteigAbstandV13;
        values.height = m_settings.BahnsteigHoehe;
        values.width = m_settings.BahnsteigBreite;
        values.edgeTexture = m_settings.BahnsteigKante;
        return values;
    }
    void SetPlatformSettings(const PlatformSetting& values) override {
        m_platformSetting = values;
        m_settings.BahnsteigAbstandV13 = values.distance;
        m_settings.BahnsteigHoehe = values.height;
        m_settings.BahnsteigBreite = values.width;
        m_settings.BahnsteigKante = values.edgeTexture;
    }
    // ---- The frame's shared state and the application's commands ----
    // The large set of buttons and menu pictures (set by the main frame on high-resolution screens).
    bool m_bLargeButtons = false;
    // Set to 30 when the program is activated: the layer buttons redraw their faces meanwhile.
    int m_nLayerButtonRefresh = 0;
    // The text of the status bar's plan pane, written by the active view; empty without a plan.
    std::string m_strStatus;
    // The splash screen and the hint of the day at start (off for start-up tests).
    bool m_bStartupScreens = true;
    // Whether the command line allows the splash (and with it the hint at start).
    bool SplashAllowed() const;
    // Commands that act on the active plan; on the route after the active view.
    platform::CommandTarget& PlanCommands() { return m_planCommands; }
    const platform::CommandTarget& PlanCommands() const { return m_planCommands; }
    void RegisterCommands();
    // Makes a string the status bar's message (57345 "Press F1 key for help" for 0) and shows it
    // at once.
    void SetStatusText(unsigned stringId);
    // Shows or hides the rulers of every plan window as "Lineale" says.
    void ApplyRulers();
    void OnViewRuler();
    // Switches the display of isolations and connections ("ShowAnschluesse") in every plan.
    void OnViewConnections();
    void UpdateModuleMenu();
    // Saves a modified active plan to "AUTOSAVE.TRA" in the data folder; it stays modified.
    void AutosavePlan();
    void OnAppAbout();
    void OnHintOfTheDay();
    // At the end of the start: the hint of the day unless the user switched it off.
    void ShowStartupHint();
    // The same, run once after the main window's first paint (and what that paint queued).
    void ShowStartupHintOverPaintedFrame();
    // The plan view's context menu, made of the main menu's actions.
    void ShowPlanContextMenu(CTrackChildWnd& child, const QPoint& client);
    // Runs a modal Qt dialog between the two calls of ToggleGleisBarForDialog; tests replace it.
    std::function<int(QDialog&)> runDialog;
    int RunDialog(QDialog& dialog);
    // Starts a program file without waiting (the maintenance tool); tests replace it.
    std::function<bool(const std::filesystem::path&)> launchProgram;
    // The folder of the executables (the maintenance tool lies beside the planner).
    std::filesystem::path m_toolDir;

private:
    std::optional<platform::ProfileFile::Batch> m_exitWrites;
    // What the settings' defaults depend on: the documents folder and the pointer's buttons.
    SettingsEnvironment SettingsDefaults() const;
    void ApplySettings();
    void CollectSettings();
    void RenameModelFiles();
    void CopyStockFiles();
    void LoadRecentFileList();
    void SaveRecentFileList();
    CTrackDoc* AddDocument(std::unique_ptr<CTrackDoc> doc);

    std::unique_ptr<platform::NamedMutex> m_mutex;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::vector<std::unique_ptr<CTrackDoc>> m_documents;
    CPlanPens m_pens;
    bool m_bGleisBarToggled = false; // the next ToggleGleisBarForDialog call is the second one
    bool m_bGleisBarWasVisible = false;
    std::vector<const CTrackDoc*> m_recoveredDocs; // opened from the autosave file
    std::vector<std::string> m_recentFiles;
    int m_nUntitled = 0;
    ViewSettings m_viewSettings;
    std::filesystem::path m_documentsDir;
    platform::CommandTarget m_planCommands;
};

// The application object of the running planner; only valid while one exists.
CTrackApp& TheApp();
