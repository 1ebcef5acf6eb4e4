#include "track/shell/track_app.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/plan_file.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/library/library_file.h"
#include "track/library/own_symbols.h"
#include "track/library/smooth_curve.h"
#include "track/library/string_ids.h"
#include "track/library/symbol_files.h"
#include "track/shell/about_box.h"
#include "track/shell/customizable_toolbar.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/parts_list_sheet.h"
#include "track/shell/shell_helpers.h"
#include "track/shell/track_child_wnd.h"
#include "track/shell/track_systems.h"
#include "track/view/track_view.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kTextPlanFilter = "Brambel files (*.tra)|*.tra|All files (*.*)|*.*||";

bool SamePath(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    return a.lexically_normal() == b.lexically_normal();
}

// Letters of the old DOS code page that names of model files may still carry, and the
// cp1252 letters they stand for.
constexpr char kOldLetters[4] = {'\xB3', '\xF5', '\xAF', '\xF7'};
constexpr char kNewLetters[4] = {'\xFC', '\xE4', '\xDF', '\xF6'};

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else if (c >= 0x80)
            return false;
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

TrackAppFolders TrackAppFolders::FromEnvironment() {
    TrackAppFolders f;
    const fs::path exe = platform::ProgramFolder();
    f.programDir = platform::FolderExists(exe / "data") ? exe / "data" : exe;
    f.dataDir = platform::SettingsFolder();
    if (f.dataDir.empty())
        f.dataDir = f.programDir;
    f.lockDir = platform::RuntimeFolder();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && platform::FolderExists(docs.toStdString()))
        f.documentsDir = docs.toStdString();
    return f;
}

CTrackApp::CTrackApp(const TrackAppFolders& folders, std::vector<std::string> arguments)
    : CTrackDocApp(folders.programDir, folders.dataDir), m_arguments(std::move(arguments)),
      m_mutex(std::make_unique<platform::NamedMutex>(kMutexName, folders.lockDir)),
      m_documentsDir(folders.documentsDir) {
    // A lock that cannot be taken proves nothing: the instance then counts as not the first, so
    // that it neither offers nor moves the autosaved plan of one that may be running.
    if (!m_mutex->IsValid())
        std::cerr << "track: " << m_mutex->Error() << "\n";
    m_bFirstInstance = m_mutex->IsValid() && !m_mutex->AlreadyExisted();
    // ---- maintenance tool ----
    // The About box starts hegewart from here: it is built beside the planner.
    m_toolDir = platform::ProgramFolder();
}

CTrackApp::~CTrackApp() {
    // Plans, their windows and the clipboard go before the library their elements point into.
    m_pMainFrame.reset();
    m_documents.clear();
    m_listClipboard.clear();
}

CTrackApp& TheApp() {
    return dynamic_cast<CTrackApp&>(TheTrackApp());
}

// ---- Start-up ----

bool CTrackApp::InitInstance() {
    // A settings file that cannot be read (too large, not a file, no permission) is said at once:
    // the planner runs on the defaults and cannot write the file at exit.
    if (const std::string& error = Profile().LastError(); !error.empty())
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_SETTINGS_UNREADABLE, error.c_str()),
                              platform::MB_ICONWARNING);
    LoadRecentFileList();

    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    SetMainFrame(m_pMainFrame.get());
    RegisterCommands();
    // The user's button layouts and the bars' places, each only when it fits this frame.
    m_pMainFrame->ToolBar1()->RestoreState("user");
    m_pMainFrame->ToolBar2()->RestoreState("user");
    m_pMainFrame->LoadBarState();
    // The splash shows for a moment over the main window, when the command line allows it.
    // It comes first: showing it runs the events that are waiting, and the main window, shown
    // before, would be painted then without its plan and once more when the plan is open.
    // Without its picture there is no splash.
    const bool splashWanted = m_bShowMainWindow && m_bStartupScreens && SplashAllowed();
    if (const QPixmap picture = splashWanted ? SplashPicture(fs::path(GetAppDir()) / kSplashFile) : QPixmap();
        !picture.isNull()) {
        // Centred on the screen, above the main window; it closes and deletes itself after 750 ms.
        auto* splash = new QSplashScreen(picture);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
        splash->repaint();
        QTimer::singleShot(750, splash, &QSplashScreen::close);
    }
    if (m_bShowMainWindow)
        m_pMainFrame->showMaximized();

    InitData();
    if (m_nSystem < 0 || m_nSystem > m_nLastSystem)
        m_nSystem = 0;

    if (!LoadTrackLibrary()) {
        platform::ShowMessage(IDS_SYMBOL_FILE_ERROR, platform::MB_ICONEXCLAMATION);
        m_exitCode = 1; // the program ends without having started
        return false;
    }
    ScanSymbolFiles(*this);
    LoadElectricLibrary(*this);
    LoadCatenaryLibrary(*this);
    LoadOwnSymbols(*this);
    RebuildSymbolMaps();
    CreateGleisBar(*this)->UpdateSymbolList(true);

    CopyStockFiles();
    LoadStockList(false);
    LoadModuleProfiles(fs::path(GetDataDir()) / "bmdata.dat", m_arrModuleProfiles);

    // The first plan: the command line's, or the autosaved one, or the last one, or a new one.
    CTrackDoc* first = nullptr;
    // The plan to open is the first argument that is no option.
    const auto planArgument = std::find_if(m_arguments.begin(), m_arguments.end(), [](const std::string& a) {
        return !a.empty() && a.front() != '-';
    });
    if (planArgument != m_arguments.end()) {
        first = OpenDocumentFile(fs::path(*planArgument));
    } else if (m_bFirstInstance) {
        const fs::path autosave = fs::path(GetDataDir()) / kAutosaveFile;
        if (platform::FileExists(autosave) &&
            platform::ShowMessage(IDS_OFFER_AUTOSAVE, platform::MB_YESNO | platform::MB_ICONSTOP) ==
                platform::IDYES) {
            first = OpenDocumentFile(autosave);
            if (first) {
                m_recoveredDocs.push_back(first);
                first->TakeAsRecovered("track0");
                if (CTrackChildWnd* frame = FindFrame(first))
                    frame->UpdateTitle();
            }
        }
    }
    if (!first && m_settings.LoadRecentFile && !m_recentFiles.empty() &&
        platform::FileExists(m_recentFiles.front())) {
        // Should the program end while this plan loads, the next start opens no last plan.
        const int value = m_settings.LoadRecentFile;
        Profile().WriteInt("Settings", "LoadRecentFile", 0);
        first = OpenDocumentFile(fs::path(m_recentFiles.front()));
        Profile().WriteInt("Settings", "LoadRecentFile", value);
    }
    if (!first)
        first = OnFileNew();

    UpdateModuleMenu();
    if (m_bShowMainWindow)
        m_pMainFrame->setFocus();
    m_bStarted = true;
    // The hint of the day comes over the drawn planner, once the main window has painted.
    if (m_bShowMainWindow && m_bStartupScreens)
        ShowStartupHintOverPaintedFrame();
    return true;
}

void CTrackApp::InitData() {
    m_strBackdropDir = GetAppDir() + "kulissen";
    m_strStatus3dTmp = GetDataDir() + "~status3d.tmp";
    std::error_code ec;
    fs::remove(fs::path(GetDataDir()) / "~status.tmp", ec);
    fs::remove(m_strStatus3dTmp, ec);

    ClearInstalledSystems();
    // A system's file is taken by its exact name, else by its name in any case (the first such
    // name in order); the program folder is listed once for all systems, not once for each.
    const fs::path appDir = GetAppDir();
    std::map<std::string, fs::path> byFoldedName;
    for (fs::directory_iterator it(appDir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto [at, added] = byFoldedName.emplace(
            platform::MakeLower(platform::Utf8ToCp1252(it->path().filename().string())), it->path());
        if (!added && it->path().filename() < at->second.filename())
            at->second = it->path();
    }
    ec.clear();
    for (int i = 0; i < kTrackSystemCount; ++i) {
        const TrackSystemEntry& entry = kTrackSystems[std::size_t(i)];
        std::optional<fs::path> file;
        if (const fs::path exact = appDir / entry.file; fs::exists(exact, ec))
            file = exact;
        else if (const auto found = byFoldedName.find(platform::MakeLower(entry.file));
                 found != byFoldedName.end())
            file = found->second;
        if (!file || !platform::FileExists(*file))
            continue;
        const std::string name = platform::LoadString(entry.nameId);
        AddInstalledSystem(entry.gaugeClass, file->filename().string(), name, entry.gaugeClass);
        if (!name.empty() && name.front() == '-')
            --m_nLastSystem; // listed in the table, but not offered
    }

    LoadSettings(true);
    RenameModelFiles();
}

void CTrackApp::RenameModelFiles() {
    const fs::path folder = fs::path(GetAppDir()) / "models";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Names written in the old code page are no valid UTF-8; valid names are left alone.
        if (IsValidUtf8(name))
            continue;
        std::string fixed = name;
        for (int i = 0; i < 4; ++i)
            if (auto at = fixed.find(kOldLetters[i]); at != std::string::npos)
                fixed[at] = kNewLetters[i];
        if (fixed == name)
            continue;
        // A model that already carries the new name is never replaced (a rename here would
        // overwrite it); the old one keeps its name then. A failure is ignored.
        const fs::path target = folder / platform::Cp1252ToUtf8(fixed);
        if (fs::exists(target, ec) || ec)
            continue;
        fs::rename(entry.path(), target, ec);
    }
}

fs::path CTrackApp::StockFilePath() const {
    return fs::path(GetDataDir()) / CStockList::FileName(m_settings.BestandDatei);
}

void CTrackApp::CopyStockFiles() {
    for (int i = 0; i <= 4; ++i) {
        const std::string from = i == 0 ? "track.bst" : "track" + std::to_string(i) + ".bst";
        const fs::path source = fs::path(GetDataDir()) / from;
        const fs::path copy = fs::path(GetDataDir()) / ("track9" + std::to_string(i + 1) + ".bst");
        std::error_code ec;
        if (platform::FileExists(source) && !fs::exists(copy, ec))
            fs::copy_file(source, copy, ec); // failures are ignored
    }
}

// ---- Settings ----

SettingsEnvironment CTrackApp::SettingsDefaults() const {
    SettingsEnvironment env;
    // Without a documents folder the own symbols and models stay in the data folder, so that no
    // file lands in whatever the current folder happens to be.
    env.documentsFolder = m_documentsDir.empty() ? GetDataDir() : m_documentsDir.string() + "/";
    env.threeButtonMouse = HasMiddleButton(PointerButtonCount());
    return env;
}

void CTrackApp::LoadSettings(bool full) {
    m_settings.Load(Profile().Ini(), full, SettingsDefaults());
    ApplySettings();
}

void CTrackApp::ResetSettings() {
    std::error_code ec;
    fs::remove(Profile().Path(), ec);
    Profile().Reload();
    const int system = m_nSystem;
    LoadSettings(true);
    m_nSystem = system;
    UpdateAllPlans();
}

void CTrackApp::UpdateAllPlans() {
    for (const auto& doc : m_documents) {
        doc->SetCircuitsDirty();
        if (CTrackChildWnd* frame = FindFrame(doc.get())) {
            frame->GetView()->InvalidatePlan();
            frame->GetView()->viewport()->update();
        }
    }
}

void CTrackApp::ApplySettings() {
    const CTrackSettings& s = m_settings;
    m_nSystem = s.GleisSystem;
    m_strSymbolFile = s.Symboldatei;
    m_strSymbolDir = s.Symbolpfad;
    s.FillToleranceTables(m_fTolLength, m_fTolAngle);

    m_nPickRadius = s.Mauszeiger;
    m_nCaptureRadius = s.AbstandContext;
    m_nUndoLevels = s.UndoLevels;
    m_bPlatteFest = s.PlatteFest != 0;
    m_bFwkDateiMelden = s.FWKDateiMelden != 0;
    m_bWarnenVerschieben = s.WarnenVerschieben != 0;
    m_bBothRailsChoice = s.CMProfileVerbinden != 0;
    m_strPlanFolder = s.Pfad;

    DrawSettings& d = m_interpreterState.settings;
    d.immerAusfuellen = s.ImmerAusfuellen;
    d.tunnelFarbIntens = s.TunnelFarbIntens;
    d.symbolverbinder = s.Symbolverbinder;
    d.showAnschluesse = s.ShowAnschluesse;
    d.artikelFont = s.ArtikelFont;
    d.trasseDraw = s.TrasseDraw;
    d.brueckeXXX = s.BrueckeXXX;
    d.indiFarbFuellIntens = s.IndiFarbFuellIntens;
    d.wasserMitTextur = s.WasserMitTextur;
    d.wasserTextur = s.WasserTextur;
    d.trasse = s.Trasse;
    d.flexRadius = s.FlexRadius;
    d.flexgleisWinkelRunden = s.FlexgleisWinkelRunden;
    d.markerColor = s.Farben.selection;
    CreateStandardPens();

    ViewSettings& v = m_viewSettings;
    v.detail = s.Detail;
    v.lineWidth = s.Strichdicke;
    v.trackBed = s.TrasseDraw;
    v.gridLayer = s.RasterEbene;
    v.lineColour = s.Farben.line;
    v.markColour = s.Farben.screenSheet;
    v.selectionColour = s.Farben.selection;
    v.openEndColour = s.Farben.openEnd;
    v.routeColour = s.Farben.route;
    v.gridOn = s.Raster50.shown != 0;
    v.gridEvery = int(s.Raster50.mainEvery);
    v.gridColour = s.Raster50.colour;
    v.gridSizeIndex = s.Raster50.spaceIndex;
    v.gridStyle = s.Raster50.showMode;
    v.gridCatch = s.Raster50.catchMode;
    v.showConnections = s.ShowAnschluesse != 0;
    v.isolationsInside = s.IsolInnen != 0;
    v.printCoordinates = s.Koordinaten != 0;
    v.coordinateSize = s.KoordSize;
    v.heightsMode = s.Hoehen.mode;
    v.heightsFontHeight = s.Hoehen.fontHeight;
    v.heightsColour = s.Hoehen.colour;
    v.individualFill = s.IndiFarbFuellIntens;
    v.tunnelIntensity = s.TunnelFarbIntens;
    v.tunnelOutlineInLayerColour = s.Linienfarbe12 != 0;
    v.tunnelDashed = s.Gestrichelt != 0;
    v.showFixed = s.Fixiert != 0;
    v.showAnchors = s.Anfasser != 0;
    v.showImpreciseJoins = s.NichtPassendeVerbindungen != 0;
    v.lengthOnFlex = s.LaengeFlex != 0;
    v.lengthOnCatenary = s.LaengeOL != 0;
    v.groundAsLightning = s.MasseBlitz != 0;
    v.itemNumberBackdrop = s.ArtikelNummer.backdrop;
    v.itemNumberAlignment = s.ArtikelNummer.alignment;
    v.itemNumberColour = s.ArtikelNummer.colour;
    v.itemNumberAutoSize = s.ArtikelNummer.autoSize;
    v.infoColour = s.ZI.colour;
    v.infoLeader = s.ZI.connectionLine != 0;
    v.infoFrame = s.ZI.frame != 0;
    v.fontFace = s.FontDefault;
    v.itemNumberFace = s.ArtikelFont;
    for (std::size_t i = 0; i < v.fonts.size(); ++i)
        v.fonts[i] = {s.ArtikelFontN[i].height, s.ArtikelFontN[i].weight, s.ArtikelFontN[i].italic != 0};
    v.smartList = s.SmartListe;
    v.restStock = s.RestBestand != 0;
}

void CTrackApp::SwitchOnConnectionDisplay() {
    if (m_settings.ShowAnschluesse != 0)
        return;
    m_settings.ShowAnschluesse = 1;
    ApplySettings();
}

void CTrackApp::CollectSettings() {
    m_settings.GleisSystem = m_nSystem;
    m_settings.Symboldatei = m_strSymbolFile;
    m_settings.Symbolpfad = m_strSymbolDir;
}

void CTrackApp::SaveSettings() {
    CollectSettings();
    m_settings.Save(Profile()); // a file that cannot be written is not reported
    SaveRecentFileList();
}

// ---- Drawing tools ----

void CTrackApp::CreateStandardPens() {
    const CTrackSettings& s = m_settings;
    m_pens.CreateStandardPens(s.Strichdicke, s.Oberleitung.mountColour, s.Farben.route);
    // The interpreter selects the same objects: masts with the standard pen, the track bed with
    // the fill pen and the standard brush.
    SharedPens& p = m_interpreterState.pens;
    p.mastPen = *m_pens.StandardPen();
    p.bedPen = *m_pens.FillPen();
    p.bedBrush = *m_pens.StandardBrush();
}

void CTrackApp::PrepareFlatPen(int width, platform::ColorRef colour) {
    m_pens.PrepareFlatPen(width, colour);
    m_interpreterState.pens.trackPen = *m_pens.FlatPen();
}

float CTrackApp::DrawSmoothCurve(platform::Device* dc, float startDirection, float endDirection,
                                 std::span<const CFloatPoint> points, float tension, float scale, int mode,
                                 float editHalfWidth) {
    const bool editing = editHalfWidth > 0.0f;
    const float handle = (editing ? editHalfWidth : m_interpreterState.HalfTrackWidth) * scale;
    if (mode == -1)
        mode = m_settings.Detail;
    if (editing && mode >= kDrawLines)
        mode = kDrawOutlines;
    const DrawEnv env{&m_interpreterState, nullptr, {}, GetGaugeRatio(), GetScaleRatio()};
    const SmoothCurveResult r = ::DrawSmoothCurve(env, m_fLibParam.data(), dc, startDirection, endDirection,
                                                  points, tension, scale, mode, handle, {});
    if (editing && dc) {
        const int h = std::max(1, int(handle));
        for (std::size_t i = 1; i < points.size(); ++i) {
            const int x = RoundInt(points[i].x), y = RoundInt(points[i].y);
            dc->Rectangle({x - h, y - h, x + h, y + h});
        }
    }
    m_fCurveLength = r.length;
    return r.length;
}

float CTrackApp::ClampToGaugeSize(float size) const {
    return std::min(size, 30.0f * GetGaugeRatio());
}

float CTrackApp::GetTrasseWidth() const {
    const float r = GetGaugeRatio();
    const float full = r * float(m_settings.Trasse);
    const float limit = 28.0f * r;
    const float w = m_interpreterState.CurrentTrackWidth;
    return w > limit ? full : full * 0.5f * (w / limit + 1.0f);
}

void CTrackApp::ToggleGleisBarForDialog() {
    if (!m_bGleisBarToggled) {
        m_bGleisBarWasVisible = m_pGleisBar && m_pGleisBar->isVisible();
        if (m_bGleisBarWasVisible && m_pGleisBar->isFloating())
            m_pGleisBar->hide();
    } else if (m_bGleisBarWasVisible && m_pGleisBar && m_pGleisBar->isFloating()) {
        m_pGleisBar->show();
    }
    m_bGleisBarToggled = !m_bGleisBarToggled;
}

// ---- Library parts ----

LibraryChangeHooks CTrackApp::LibraryChangeHooksFor(bool openingPlan) {
    LibraryChangeHooks hooks;
    hooks.closePlans = [this] { return CloseAllPlansForLibraryChange(); };
    hooks.clearClipboard = [this] {
        ClearClipboardList();
        m_listClipboardEnds.clear();
    };
    hooks.afterChange = [this, openingPlan] {
        // The plans still open count their pieces against the new library.
        for (const auto& doc : m_documents)
            doc->RecalcAllEnds();
        // A plan being read gets its window (the only one now, so maximised) when it is read;
        // otherwise the user is never left without a plan.
        if (!openingPlan && m_documents.empty())
            OnFileNew();
        UpdateModuleMenu();
        m_settings.AktFlexgleis = 0;
        if (m_pSymbolBar)
            m_pSymbolBar->UpdateSymbolList(true);
        UpdateAllPlans();
    };
    return hooks;
}

bool CTrackApp::ChangeLibraryToGaugeClass(int gaugeClass) {
    // Installed systems are known by their gauge class, which a plan file names.
    return ChangeLibrary(*this, -gaugeClass, std::string(), LibraryChangeHooksFor(true));
}

bool CTrackApp::CloseAllPlansForLibraryChange() {
    bool asked = false;
    std::vector<CTrackDoc*> open; // closing a plan changes m_documents
    for (const auto& d : m_documents)
        open.push_back(d.get());
    for (CTrackDoc* doc : open) {
        CTrackChildWnd* frame = FindFrame(doc);
        if (doc->GetElementCount() > 0) {
            if (!asked &&
                platform::ShowMessage(IDS_CLOSE_PLANS_FOR_LIBRARY,
                                      platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
                return false;
            asked = true;
            if (frame && !frame->CanClose())
                return false;
        }
        if (frame)
            delete frame; // closes the plan
        else
            CloseDocument(doc);
    }
    return true;
}

// ---- Plans ----

CTrackDoc* CTrackApp::AddDocument(std::unique_ptr<CTrackDoc> doc) {
    CTrackDoc* raw = doc.get();
    m_documents.push_back(std::move(doc));
    if (m_pMainFrame)
        m_pMainFrame->CreatePlanWindow(raw);
    return raw;
}

CTrackDoc* CTrackApp::OnFileNew() {
    ClosePartsList();
    auto doc = std::make_unique<CTrackDoc>();
    if (!doc->OnNewDocument())
        return nullptr;
    doc->SetTitle("track" + std::to_string(++m_nUntitled));
    return AddDocument(std::move(doc));
}

fs::path CTrackApp::OpenStartFolder() const {
    if (m_pActiveDoc && !m_pActiveDoc->GetPathName().empty() && !IsAutosavePath(m_pActiveDoc->GetPathName()))
        return m_pActiveDoc->GetPathName().parent_path();
    return platform::FromFileName(m_settings.Pfad);
}

void CTrackApp::OnFileOpen() {
    const FileChoice choice =
        chooseFile ? chooseFile({false, OpenStartFolder(), kTextPlanFilter}) : FileChoice{};
    if (!choice.path.empty())
        OpenDocumentFile(choice.path);
}

CTrackDoc* CTrackApp::OpenDocumentFile(const fs::path& path) {
    for (const auto& open : m_documents)
        if (!open->GetPathName().empty() && SamePath(open->GetPathName(), path)) {
            if (CTrackChildWnd* frame = FindFrame(open.get()))
                m_pMainFrame->MdiArea()->setActiveSubWindow(frame);
            return open.get();
        }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        // A name that leads nowhere is no damaged plan.
        platform::ShowMessage(
            platform::ActiveStringTable().Format(IDS_PLAN_NOT_FOUND, platform::PathForMessage(path).c_str()),
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return nullptr;
    }
    auto doc = std::make_unique<CTrackDoc>();
    if (!doc->OnOpenDocument(path))
        return nullptr; // the document reported why
    if (!IsAutosavePath(path))
        AddRecentFile(path);
    CTrackDoc* opened = AddDocument(std::move(doc));
    // Pieces outside the planning square are asked about once the plan is shown.
    if (opened != nullptr)
        opened->CheckPlanningAreaAfterOpen();
    return opened;
}

bool CTrackApp::IsAutosavePath(const fs::path& path) const {
    for (const char* name : {kAutosaveFile, kOldAutosaveFile})
        if (SamePath(path, fs::path(GetDataDir()) / name))
            return true;
    return false;
}

bool CTrackApp::SaveDocument(CTrackDoc& doc, bool saveAs) {
    fs::path target = doc.GetPathName();
    const bool recovered =
        std::find(m_recoveredDocs.begin(), m_recoveredDocs.end(), &doc) != m_recoveredDocs.end();
    // A recovered plan still points at the autosave file; saving there would hand the work to the
    // next exit, which moves that file away. Such a plan is saved under a name the user chooses.
    int fileVersion = 140;
    bool h02l = false;
    if (saveAs || target.empty() || recovered || IsAutosavePath(target)) {
        // The dialog proposes the plan's file, or its title in the plan folder before the first
        // save of this run, and offers every file version the plan can be written in.
        FileRequest request{true, doc.ProposeSaveName(true, true), platform::LoadString(IDS_SAVE_FILTER)};
        if (recovered || IsAutosavePath(request.start))
            request.start = fs::path(OpenStartFolder()) / GetDocumentTitle(&doc);
        const FileChoice choice = chooseFile ? chooseFile(request) : FileChoice{};
        target = choice.path;
        if (target.empty() || IsAutosavePath(target))
            return false;
        fileVersion = FileVersionOfFilterIndex(choice.filterIndex, &h02l);
        if (!ConfirmOlderFormat(fileVersion))
            return false;
    }
    if (!doc.DoSave(target, fileVersion, h02l))
        return false;
    m_recoveredDocs.erase(std::remove(m_recoveredDocs.begin(), m_recoveredDocs.end(), &doc),
                          m_recoveredDocs.end());
    AddRecentFile(target);
    if (CTrackChildWnd* frame = FindFrame(&doc))
        frame->UpdateTitle();
    return true;
}

CTrackChildWnd* CTrackApp::FindFrame(const CTrackDoc* doc) const {
    if (!m_pMainFrame)
        return nullptr;
    for (platform::ChildFrameBase* child : m_pMainFrame->Children())
        if (auto* frame = dynamic_cast<CTrackChildWnd*>(child); frame && frame->GetDocument() == doc)
            return frame;
    return nullptr;
}

bool CTrackApp::SaveAllModified() {
    // By index: the save question runs an event loop, in which a plan may close.
    for (std::size_t i = 0; i < m_documents.size(); ++i)
        if (CTrackChildWnd* frame = FindFrame(m_documents[i].get()); frame && !frame->CanClose())
            return false;
    return true;
}

void CTrackApp::CloseDocument(CTrackDoc* doc) {
    // The items list reads its plan until it closes.
    if (m_pPartsListSheet != nullptr && &m_pPartsListSheet->Document() == doc)
        ClosePartsList();
    if (m_pActiveDoc == doc) {
        m_pActiveDoc = nullptr;
        m_pActiveView = nullptr;
    }
    m_recoveredDocs.erase(std::remove(m_recoveredDocs.begin(), m_recoveredDocs.end(), doc),
                          m_recoveredDocs.end());
    auto it =
        std::find_if(m_documents.begin(), m_documents.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it != m_documents.end())
        m_documents.erase(it);
}

std::string CTrackApp::GetDocumentTitle(const CTrackDoc* doc) const {
    if (!doc->GetTitle().empty())
        return doc->GetTitle();
    return platform::Utf8ToCp1252(doc->GetPathName().filename().string());
}

// ---- Recent files ----

void CTrackApp::LoadRecentFileList() {
    m_recentFiles.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string entry = Profile().GetString(kRecentSection, "File" + std::to_string(i));
        if (!entry.empty())
            m_recentFiles.push_back(platform::FromFileName(entry).string());
    }
}

void CTrackApp::AddRecentFile(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const std::string entry = (ec ? path : absolute).lexically_normal().string();
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), entry), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), entry);
    if (m_recentFiles.size() > std::size_t(kRecentFiles))
        m_recentFiles.resize(kRecentFiles);
}

CTrackDoc* CTrackApp::OpenRecentFile(int index) {
    if (index < 0 || std::size_t(index) >= m_recentFiles.size())
        return nullptr;
    const std::string entry = m_recentFiles[std::size_t(index)];
    CTrackDoc* doc = OpenDocumentFile(fs::path(entry));
    if (!doc)
        m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), entry),
                            m_recentFiles.end());
    return doc;
}

void CTrackApp::SaveRecentFileList() {
    platform::ProfileFile::Batch batch(Profile());
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string key = "File" + std::to_string(i);
        if (std::size_t(i) <= m_recentFiles.size())
            Profile().WriteString(kRecentSection, key,
                                  platform::ToFileName(m_recentFiles[std::size_t(i - 1)]));
        else
            Profile().DeleteKey(kRecentSection, key);
    }
}

// ---- Idle and end ----

bool CTrackApp::OnIdle(int count) {
    const bool more = AppBase::OnIdle(count);
    ImportViewerStatusFile();
    if (count == 0 && m_pMainFrame) {
        for (const auto& doc : m_documents)
            if (CTrackChildWnd* frame = FindFrame(doc.get()))
                frame->UpdateTitle();
        m_pMainFrame->UpdateFrameTitle();
        m_pMainFrame->UpdateStatusPanes();
    }
    return more;
}

void CTrackApp::ImportViewerStatusFile() {
    const fs::path file = fs::path(reinterpret_cast<const char8_t*>(m_strStatus3dTmp.c_str()));
    std::error_code ec;
    if (m_strStatus3dTmp.empty() || !fs::is_regular_file(file, ec))
        return;
    // The 3D view renames the finished file into place, so what is found is whole; one that
    // cannot be opened yet is tried again on a later pass.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (m_p3dDoc)
        m_p3dDoc->ImportViewerStatus(bytes);
    fs::remove(file, ec);
}

void CTrackApp::HoldProfileWritesUntilExit() {
    if (!m_exitWrites)
        m_exitWrites.emplace(Profile());
}

bool CTrackApp::ReleaseProfileWrites() {
    if (!m_exitWrites)
        return true;
    const bool written = Profile().Flush();
    m_exitWrites.reset();
    if (!written)
        platform::ShowMessage(Profile().LastError(), platform::MB_ICONWARNING);
    return written;
}

int CTrackApp::ExitInstance() {
    // Everything the end keeps in "track.ini" (bar places, button layouts, the symbol bar's
    // section, settings, recent files, connection choices) goes into one write of the file.
    HoldProfileWritesUntilExit();
    // The user's button layouts are kept for the next start.
    if (m_bStarted && m_pMainFrame) {
        m_pMainFrame->ToolBar1()->SaveState("user");
        m_pMainFrame->ToolBar2()->SaveState("user");
    }
    // The windows and plans close first: they hold pointers into the library.
    SetMainFrame(nullptr);
    m_pMainFrame.reset();
    m_documents.clear();

    if (m_bStarted) {
        SaveSettings();
        SaveOwnSymbols(*this);
        SaveStockList();
        SaveModuleProfiles(fs::path(GetDataDir()) / "bmdata.dat", m_arrModuleProfiles);
    }
    FreeStockList();

    ClearClipboardList();
    m_listClipboardEnds.clear();
    DeleteStandardPens();
    // Only a library that was read holds the user's automatic-connection choices; after a failed
    // start, saving would overwrite them with those of a half-read file.
    if (m_bStarted)
        m_pGleisList->SaveAutoConnectFlags();
    ReleaseProfileWrites();
    m_pGleisList->Unload(true);
    RebuildSymbolMaps();

    // A normal end keeps the last autosave as "_AUTOSAVE.TRA"; only an abnormal end leaves
    // "AUTOSAVE.TRA" behind for the next start to offer. A second instance leaves both alone:
    // the file belongs to the first instance, which may still be autosaving into it.
    if (m_bFirstInstance) {
        const fs::path autosave = fs::path(GetDataDir()) / kAutosaveFile;
        const fs::path old = fs::path(GetDataDir()) / kOldAutosaveFile;
        std::error_code ec;
        if (fs::exists(autosave, ec)) {
            fs::remove(old, ec);
            fs::rename(autosave, old, ec);
        }
    }
    return AppBase::ExitInstance();
}

uint16_t CTrackApp::SelectedBarSymbol() const {
    const CGleisDef* def = m_pSymbolBar != nullptr ? m_pSymbolBar->GetSelectedGleisDef() : nullptr;
    return def != nullptr ? def->m_nKey : 0;
}
