/*
 * Builds the viewer's main frame around a 3D view and passes control between that view, the bars,
 * the rib row, the rides and the saved settings. The constructor makes the actions and command
 * objects first, because BuildBars looks them up by number to fill the two tool bars; restoring a
 * saved bar layout comes after that. An embedded window stops halfway through construction, so its
 * bar, splitter and ride pointers stay null, and many methods test for that. Zoom travels both
 * ways between slider and view, with signals blocked on the way back. Closing ends a running ride,
 * then writes settings and camera positions once.
 */
#include "raumblick/viewer/viewer_window.h"

#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/ui/lock_keys.h"
#include "raumblick/scene/camera_positions.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/status_file.h"
#include "raumblick/viewer/about_dialog.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/simulation.h"
#include "raumblick/viewer/spante_view.h"
#include "raumblick/viewer/viewer_commands.h"
#include "raumblick/viewer/viewer_help.h"
#include "raumblick/viewer/viewer_start.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <cmath>
#include <span>

namespace raumblick {

namespace {

// Pairs a menu text with the value stored in the settings' Masstab when the entry is picked.
struct ScaleCommand {
    const char* text;
    int index;
};
// The index is a stored value, not the row in this table: the fifth entry carries 5, and no entry
// carries 4. If UsedScaleIndex gives a value that is not listed here, no entry starts out checked.
constexpr ScaleCommand kScaleCommands[] = {
    {"Scale 1:&1", 0}, {"Scale 1:&2", 1}, {"Scale 1:&5", 2}, {"Scale 1:1&0", 3}, {"Scale &auto", 5},
};

// A bar entry: a command button, a separator (null text), or the place of the slider or combo.
struct BarEntry {
    // Also becomes the tool tip of a command button. BuildBars recognises a separator by its id,
    // not by the null text.
    const char* text;
    // Decides in BuildBars what is made of the entry: separator, slider, combo, the shared About
    // action, or a command looked up with FindCommand.
    int id;
    const char* shortText = nullptr; // shown instead of the text when given
};
constexpr int kSeparator = 0;
constexpr int kIdAbout = 57664;
constexpr int kIdZoomSlider = 32832;
constexpr int kIdCameraCombo = 32833;
// Buttons in this id range are collected in m_positionButtons in table order. FillCameraPosCombo
// relies on that order, since it uses the index in that list as the camera slot.
constexpr int kIdFirstPosition = 32804, kIdLastPosition = 32808;

// No entry here has a short text, so the buttons show the full text.
constexpr BarEntry kSymbolBar[] = {
    {"Save picture in original size", 57604},
    {"Create video", 32841},
    {"Print", 57607},
    {"Print preview", 57609},
    {nullptr, kSeparator},
    {"Copy", 57634},
    {nullptr, kSeparator},
    {"About", kIdAbout},
    {"Context help", 57669},
};

// Without pictures the navigation bar shows short texts and signs; the tips name the commands.
constexpr BarEntry kNavigationBar[] = {
    {"Undo", 57643, "Undo"},
    {"Redo", 57644, "Redo"},
    {nullptr, kSeparator},
    {"Turn layout left", 32788, "\u27F2"},
    {"Turn layout right", 32789, "\u27F3"},
    {"Move left", 32775, "\u2190"},
    {"Move right", 32779, "\u2192"},
    {"Turn layout upward", 32829, "\u2191"},
    {"Turn layout downward", 32828, "\u2193"},
    {nullptr, kSeparator},
    {"Turn camera left", 32827, "\u25C1"},
    {"Turn camera right", 32823, "\u25B7"},
    {"Camera up", 32781, "\u25B3"},
    {"Camera down", 32784, "\u25BD"},
    {"Camera closer", 32856, "\u00BB"},
    {"Camera farther", 32857, "\u00AB"},
    {nullptr, kSeparator},
    {"Zoom out", 32786, "Zoom -"},
    {"Zoom in", 32785, "Zoom +"},
    {"Zoom", kIdZoomSlider, nullptr},
    {nullptr, kSeparator},
    {"Ribs", 32803, "Ribs"},
    {"Simulation starting points", 32849, "Starts"},
    {"Height control", 32818, "Heights"},
    {nullptr, kSeparator},
    {"Profile mode", 32794, "Profile"},
    {"Grid mode", 32831, "Grid"},
    {"Transparency mode", 32858, "Transp."},
    {nullptr, kSeparator},
    {"Home position", 32787, "Home"},
    {"View dialog", 32790, "View"},
    {nullptr, kSeparator},
    {"No. 1", 32804, "1"},
    {"No. 2", 32805, "2"},
    {"No. 3", 32806, "3"},
    {"No. 4", 32807, "4"},
    {"No. 5", 32808, "5"},
    {"Camera position", kIdCameraCombo, nullptr},
    {"Save position", 32835, "Save"},
    {"Edit position", 32836, "Edit"},
    {"Delete position", 32837, "Delete"},
};

} // namespace

// Works in whole numbers, scaling from 96 dpi. At 96 dpi the scaled 18 x 17 is raised to the
// minimum 23 x 21; at 144 dpi it gives 27 x 25, still with 16 x 15 pictures. At 192 dpi the width
// reaches 36, which passes the limit of 35, so the fixed large sizes are returned instead of the
// scaled ones.
BarMetrics BarMetricsForDpi(int dpi) {
    const int width = std::max(23, 18 * dpi / 96);
    const int height = std::max(21, 17 * dpi / 96);
    if (width > 35)
        return {{48, 44}, {32, 30}, true};
    return {{width, height}, {16, 15}, false};
}

// Geometric scale: one slider step changes the factor by the fifteenth root of 16, about 1.203, so
// steps feel equal at both ends. Position 12 gives 16 to the power 3/15, about 1.74.
double SliderViewFactor(int position) {
    return std::pow(std::pow(16.0, 1.0 / 15), 15 - position);
}

// The order of the steps matters: actions, help, view and commands must exist before BuildBars,
// and the bars must exist before RestoreBars, AttachCombo and the callbacks that touch the slider
// or the combo.
ViewerWindow::ViewerWindow(const ViewerStart& start, const ViewerSettings& settings,
                           std::filesystem::path settingsFile, const SceneTextures& textures, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_settingsFile(std::move(settingsFile)), m_doc(start.doc),
      m_embedded(start.line.Embedded()), m_hostWindow(start.line.hostWindow.value_or(0)) {
    const QString name = QString::fromStdString(start.planName);

    QMenuBar* menus = menuBar();
    QMenu* view = menus->addMenu("&View");
    QMenu* pageSetup = menus->addMenu("&Page setup (Rib)");
    auto* group = new QActionGroup(this);
    for (const ScaleCommand& c : kScaleCommands) {
        QAction* action = pageSetup->addAction(c.text);
        action->setCheckable(true);
        action->setChecked(m_settings.UsedScaleIndex() == c.index);
        // An action group is exclusive by default, so picking one scale unchecks the others.
        group->addAction(action);
        const int index = c.index;
        // Connected to triggered, which setChecked does not emit; marking the current scale above
        // therefore leaves Masstab untouched. The new value reaches the file when SaveOnClose
        // runs.
        connect(action, &QAction::triggered, this, [this, index] { m_settings.Masstab = index; });
        m_scales.push_back(action);
    }
    QMenu* help = menus->addMenu("&?");
    m_about = help->addAction("Inf&o about 3D-view...");
    connect(m_about, &QAction::triggered, this, [this] { MakeAboutDialog(this)->exec(); });
    // ---- viewer help ----
    m_help = new ViewerHelp(*this, DefaultHelpFolder());
    m_help->AddToMenu(*help, m_about);
    m_close = new QAction("Close", this);
    m_close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    m_close->setShortcutContext(Qt::WindowShortcut);
    // In an embedded view the shortcut is still taken, but nothing happens.
    connect(m_close, &QAction::triggered, this, [this] {
        if (!m_embedded)
            close();
    });
    // The action is in no menu made here, so it has to be added to the window for its shortcut to
    // work.
    addAction(m_close);

    // ---- view and navigation ----
    m_view = new CRaumblickView(m_doc, m_settings, m_embedded, this);
    // The same object as m_view, held as a plain widget for layout and for SceneView().
    m_sceneView = m_view;
    // Default target of the slider; SetZoomHandler replaces it.
    m_zoomHandler = [this](double factor) { m_view->SetViewAngleFromSlider(factor); };
    // The view's commands that have a menu entry; moving the layout right has none.
    for (const int id :
         {view_command::kMoveLeft, view_command::kTurnLayoutLeft, view_command::kTurnLayoutRight,
          view_command::kTurnLayoutUpward, view_command::kTurnLayoutDownward, view_command::kCameraUp,
          view_command::kCameraDown, view_command::kTurnCameraRight, view_command::kTurnCameraLeft,
          view_command::kCameraCloser, view_command::kCameraFarther, view_command::kZoomIn,
          view_command::kZoomOut, view_command::kHomePosition, view_command::kProfileMode})
        view->addAction(m_view->Command(id));
    view->addSeparator();
    (void)textures;
    // ---- view commands ----
    if (!m_embedded && m_doc) {
        // Made before BuildBars, because FindCommand searches this object too. A command not found
        // by then gets a greyed placeholder button instead.
        m_commands = new ViewerCommands(*this, *m_view, m_doc, m_settings, m_settingsFile);
        m_commands->AddMenus(*menus, *view);
    }

    if (m_embedded) {
        // A bare child of the host: no caption, menu, bars or rib row.
        setWindowFlags(Qt::FramelessWindowHint);
        setWindowTitle(kEmbeddedWindowText);
        menus->hide();
        setCentralWidget(m_sceneView);
        resize(480, 180);
        // Everything below belongs to a window of its own. In an embedded one SelectRib,
        // ShowRibPane, ShowBars, StartSimulation and SyncZoomSlider therefore find null pointers
        // and do nothing.
        return;
    }
    if (start.line.noMenu)
        menus->hide();
    setWindowTitle("Raumblick - " + name);

    // The rib row stays collapsed until a rib is picked.
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName("splitter");
    // ---- rib view ----
    m_ribView = m_ribPane = new CSpanteView(m_doc, m_settings, m_splitter);
    m_ribView->setEnabled(false);
    m_splitter->addWidget(m_sceneView);
    m_splitter->addWidget(m_ribView);
    // A height of 0 for the second pane is what ShowRibPane takes as collapsed.
    m_splitter->setSizes({100, 0});
    setCentralWidget(m_splitter);

    m_pictureCounter = new QLabel(statusBar());
    m_pictureCounter->setObjectName("pictureCounter");
    // Reserves room for two five-digit numbers, so the neighbouring panes do not shift while the
    // counter grows.
    m_pictureCounter->setMinimumWidth(
        m_pictureCounter->fontMetrics().horizontalAdvance("Picture 99999/99999") + 8);
    statusBar()->addPermanentWidget(m_pictureCounter);
    // ---- view and navigation ----
    m_lockPanes = new platform::LockKeyPanes(*statusBar());
    statusBar()->showMessage("Ready");

    // Creates both bars, the slider and the combo; the toggle actions below are taken from those
    // bars.
    BuildBars();
    QAction* symbolToggle = m_symbolBar->toggleViewAction();
    symbolToggle->setText("&Symbol bar");
    m_navigationToggle = m_navigationBar->toggleViewAction();
    m_navigationToggle->setText("&Navigation bar");
    QAction* statusToggle = view->addAction("S&tatus bar");
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    connect(statusToggle, &QAction::toggled, statusBar(), &QWidget::setVisible);
    // Both inserts go directly before the status bar entry, which gives the order symbol bar,
    // navigation bar, status bar.
    view->insertAction(statusToggle, symbolToggle);
    view->insertAction(statusToggle, m_navigationToggle);

    FillCameraPosCombo();
    // Qt matches a saved layout to the bars by object name, so this can work only once BuildBars
    // has created and named them.
    RestoreBars();
    // ---- rib view ----
    pageSetup->addSeparator();
    // Rib commands start disabled; SelectRib enables them together once the rib pane reports a
    // selected rib.
    auto addRibCommand = [&](const char* text, std::function<void()> run) {
        QAction* action = pageSetup->addAction(text);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, std::move(run));
        m_ribActions.push_back(action);
    };
    addRibCommand("&Print", [this] { m_ribPane->OnFilePrint(); });
    addRibCommand("Print &preview", [this] { m_ribPane->OnFilePrintPreview(); });
    addRibCommand("Copy &rib", [this] { m_ribPane->OnEditCopyRib(); });
    addRibCommand("Save rib as D&XF...", [this] { m_ribPane->SaveRibAsDxf(); });
    // ---- view and navigation ----
    m_view->SetZoomSliderSync([this](int position) { SyncZoomSlider(position); });
    m_view->SetBuildProgress([this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
        statusBar()->repaint(); // the build runs on inside this frame
    });
    // The comparison uses the camera remembered by FillCameraPosCombo at its last fill. The
    // command states are updated on every call, whether or not the list was refilled.
    m_view->SetCameraChanged([this] {
        // The list marks the document's current camera, which only a kept camera changes: a
        // drag or a ride frame leaves it as it is.
        if (!m_doc || !m_comboFilled || !(m_doc->m_currentCamera == m_comboCamera))
            FillCameraPosCombo();
        // ---- view commands ----
        if (m_commands)
            m_commands->UpdateStates();
    });
    // The commands were made before the bars and the combo with them, so the combo can be handed
    // over only now.
    if (m_commands)
        m_commands->AttachCombo(m_cameraCombo);
    m_view->setFocus(); // the keys go to the view, not to a bar's slider or combo
    // ---- rides ----
    m_ridePane = new QLabel(statusBar());
    m_ridePane->setObjectName("ridePane");
    // Index 0 puts the pane to the left of the permanent panes already in the status bar.
    statusBar()->insertPermanentWidget(0, m_ridePane);
    Simulation::Host host;
    host.view = m_view;
    host.doc = m_doc;
    host.settings = m_settings;
    host.cabFolder = platform::ProgramFolder() / "data" / "cab";
    host.showBars = [this](bool show) { ShowBars(show); };
    host.showPane = [this](const QString& text) { m_ridePane->setText(text); };
    host.clearFirstPane = [this] { statusBar()->clearMessage(); };
    m_simulation = new Simulation(std::move(host), this);
    m_startSimulation = view->addAction("Start sim&ulation");
    m_startSimulation->setData(32852);
    m_startSimulation->setShortcut(Qt::Key_F5);
    m_startSimulation->setEnabled(m_doc && m_doc->m_startPointCount > 0);
    connect(m_startSimulation, &QAction::triggered, this, [this] { StartSimulation(0); });
    // Added to the window as well as to the menu, so that F5 does not depend on a menu bar that
    // noMenu may have hidden.
    addAction(m_startSimulation);
    // A start point picked in the view starts the ride from there.
    if (m_commands)
        m_commands->SetStartSimulationHook([this](int point) { StartSimulation(point); });
    // ---- viewer help ----
    m_help->MenusComplete();
    resize(800, 600);
}

// ---- view commands ----
QAction* ViewerWindow::FindCommand(int id) const {
    // Searches the view, then the help, then the document commands; the first match wins.
    // BuildBars calls this during construction, and m_commands stays null without a document or
    // when embedded, so each owner is tested first.
    if (QAction* command = m_view ? m_view->Command(id) : nullptr)
        return command;
    // ---- viewer help ----
    if (QAction* command = m_help ? m_help->Command(id) : nullptr)
        return command;
    return m_commands ? m_commands->Command(id) : nullptr;
}

// ---- rides ----
void ViewerWindow::StartSimulation(int startPoint) {
    if (m_simulation)
        m_simulation->StartSimulation(startPoint);
}

void ViewerWindow::SyncZoomSlider(int position) {
    if (!m_zoom)
        return;
    // Without the blocker setValue would emit valueChanged and run the zoom handler, and the view
    // would be set to the factor of a whole slider step instead of keeping its own angle.
    const QSignalBlocker quiet(m_zoom);
    m_zoom->setValue(position);
}

QLabel* ViewerWindow::CapsLockPane() const {
    return m_lockPanes->CapsPane();
}

QLabel* ViewerWindow::NumLockPane() const {
    return m_lockPanes->NumPane();
}

void ViewerWindow::ShowLockKeys(bool caps, bool num) {
    m_lockPanes->Show({caps, num});
}

void ViewerWindow::SetLockKeyReader(std::function<std::optional<LockKeys>()> reader) {
    m_lockPanes->SetReader(std::move(reader));
}

void ViewerWindow::RefreshLockKeys() {
    m_lockPanes->Refresh();
}

void ViewerWindow::BuildBars() {
    // Turns one table into bar contents, entry by entry, so the order in the table is the order on
    // screen. The special ids are tested before the general command lookup.
    auto fill = [this](QToolBar* bar, std::span<const BarEntry> entries) {
        for (const BarEntry& e : entries) {
            if (e.id == kSeparator) {
                bar->addSeparator();
            } else if (e.id == kIdZoomSlider) {
                m_zoom = new QSlider(Qt::Horizontal, bar);
                m_zoom->setObjectName("zoomSlider");
                // Must match the range of SliderViewFactor, where 15 is the position with factor
                // 1.
                m_zoom->setRange(0, 15);
                m_zoom->setTickPosition(QSlider::TicksAbove);
                m_zoom->setTickInterval(1);
                // Scales with the screen resolution: 150 pixels at 96 dpi, 225 at 144 dpi.
                m_zoom->setFixedWidth(150 * logicalDpiX() / 96);
                connect(m_zoom, &QSlider::valueChanged, this, [this](int position) {
                    if (m_zoomHandler)
                        m_zoomHandler(SliderViewFactor(position));
                });
                bar->addWidget(m_zoom);
            } else if (e.id == kIdCameraCombo) {
                m_cameraCombo = new QComboBox(bar);
                m_cameraCombo->setObjectName("cameraCombo");
                m_cameraCombo->setFixedWidth(160 * logicalDpiX() / 96);
                bar->addWidget(m_cameraCombo);
            } else if (e.id == kIdAbout) {
                bar->addAction(m_about);
            } else if (QAction* command = FindCommand(e.id)) {
                // ---- view and navigation ----
                command->setIconText(e.shortText ? e.shortText : e.text);
                command->setToolTip(e.text);
                bar->addAction(command);
                // ---- view commands ----
                if (e.id >= kIdFirstPosition && e.id <= kIdLastPosition)
                    m_positionButtons.push_back(command);
            } else {
                // Greyed until the 3D view that carries the command exists.
                QAction* action = bar->addAction(e.shortText ? e.shortText : e.text);
                action->setToolTip(e.text);
                // Keeps the command number with the placeholder, which has no command behind it.
                action->setData(e.id);
                action->setEnabled(false);
                if (e.id >= kIdFirstPosition && e.id <= kIdLastPosition)
                    m_positionButtons.push_back(action);
            }
        }
    };
    const BarMetrics metrics = BarMetricsForDpi(logicalDpiX());
    m_symbolBar = new QToolBar("Symbol bar", this);
    m_symbolBar->setIconSize(metrics.picture);
    // The object names are the keys under which saveState and restoreState know the bars. Renaming
    // one would make layouts already saved lose that bar's place.
    m_symbolBar->setObjectName("symbolBar");
    fill(m_symbolBar, kSymbolBar);
    addToolBar(Qt::TopToolBarArea, m_symbolBar);
    // Without pictures the bars show their texts: the navigation bar takes a row of its own.
    addToolBarBreak(Qt::TopToolBarArea);
    m_navigationBar = new QToolBar("Navigation bar", this);
    m_navigationBar->setObjectName("navigationBar");
    m_navigationBar->setIconSize(metrics.picture);
    // Limits docking by hand to top and bottom; RestoreBars applies the same limit to a saved
    // layout.
    m_navigationBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    fill(m_navigationBar, kNavigationBar);
    addToolBar(Qt::TopToolBarArea, m_navigationBar);
}

void ViewerWindow::FillCameraPosCombo() {
    if (!m_cameraCombo || !m_doc)
        return;
    // The document's texts are in code page 1252 and are converted to UTF-8 before Qt gets them,
    // so umlauts come out right.
    auto text = [](const std::string& cp1252) {
        return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
    };
    // The result holds a row and a slot separately: the row selects the line in the combo, while
    // the slot is the document's number for that position and is kept as the item's data.
    const CameraPosList list = CameraPosCombo(*m_doc, m_doc->m_currentCamera);
    // Remembered so that the view's camera callback can tell whether the list is out of date.
    m_comboCamera = m_doc->m_currentCamera;
    m_comboFilled = true;
    m_cameraCombo->clear();
    for (const CameraPosEntry& entry : list.entries)
        m_cameraCombo->addItem(text(entry.text), entry.slot);
    m_cameraCombo->setCurrentIndex(list.selected);
    m_selectedSlot = list.selectedSlot;
    // Button i describes slot i, whether or not that slot appears in the combo.
    for (std::size_t i = 0; i < m_positionButtons.size(); ++i)
        m_positionButtons[i]->setToolTip(text(CameraButtonTip(*m_doc, static_cast<int>(i))));
}

// Swaps each bar's state with the remembered one, so calls should alternate between hide and show.
// With the symbol bar visible and the navigation bar hidden, ShowBars(false) hides both and
// remembers true and false; ShowBars(true) then brings back the symbol bar alone. A second hide in
// a row would remember both as hidden.
void ViewerWindow::ShowBars(bool show) {
    for (auto [bar, was] :
         {std::pair{m_symbolBar, &m_symbolWasVisible}, {m_navigationBar, &m_navigationWasVisible}}) {
        if (!bar)
            continue;
        // Asks for the bar's own hidden flag, because isVisible would also be false while the
        // whole window is not yet shown.
        const bool visible = !bar->isHidden();
        if (show)
            bar->setVisible(*was);
        else
            bar->hide();
        *was = visible;
    }
}

void ViewerWindow::RestoreBars() {
    const platform::ProfileFile profile(m_settingsFile);
    // The layout is binary data and is kept as base64 text, so it fits into one line of the
    // settings file.
    const QByteArray saved = QByteArray::fromBase64(
        QByteArray::fromStdString(profile.GetString(kViewerSettingsSection, kBarStateKey)));
    // With nothing saved, the layout made by BuildBars stays.
    if (saved.isEmpty())
        return;
    // Taken before the attempt, because restoreState may succeed and still leave the navigation
    // bar at a side that is not allowed.
    const QByteArray before = saveState();
    // A layout that Qt refuses, or one with the navigation bar docked at a side it may not use,
    // is dropped as a whole.
    const Qt::ToolBarArea area = restoreState(saved) ? toolBarArea(m_navigationBar) : Qt::NoToolBarArea;
    // A refused layout arrives here as NoToolBarArea. A floating navigation bar is accepted
    // whatever area is reported for it.
    if (area != Qt::TopToolBarArea && area != Qt::BottomToolBarArea && !m_navigationBar->isFloating())
        restoreState(before);
}

bool ViewerWindow::EmbedInto(uint32_t hostWindow) {
    // The number is an X11 window id, which has a meaning only on Qt's xcb platform.
    if (QGuiApplication::platformName() != "xcb" || hostWindow == 0)
        return false;
    QWindow* host = QWindow::fromWinId(hostWindow);
    if (!host)
        return false;
    // Called for its effect: it forces the native window to be created. Without it windowHandle()
    // could still be null in the next line.
    winId();
    windowHandle()->setParent(host);
    return true;
}

bool ViewerWindow::SaveOnClose() {
    platform::ProfileFile profile(m_settingsFile);
    {
        // Groups the writes below; the batch ends with this block, before LastError is read.
        platform::ProfileFile::Batch batch(profile);
        m_settings.Save(profile);
        // An embedded view has no bars, so it leaves the layout saved by a window of its own
        // untouched.
        if (!m_embedded)
            profile.WriteString(kViewerSettingsSection, kBarStateKey, saveState().toBase64().toStdString());
    }
    if (profile.LastError().empty())
        return true;
    platform::ShowMessage("The settings of the 3D view could not be saved.\n" + profile.LastError(),
                          platform::MB_ICONEXCLAMATION);
    // closeEvent does not use this result: after a failed save the user sees the message and the
    // window closes all the same.
    return false;
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // Embedded, the host decides when the view ends (Alt+F4 and the window manager's close
    // do not end it).
    if (m_embedded && event->spontaneous()) {
        event->ignore();
        return;
    }
    // ---- rides ----
    // A ride ends first, so the camera saved is the one from before it.
    if (m_simulation)
        m_simulation->EndSimulation();
    if (!m_saved) {
        // Set before the work starts, so that a further close event neither writes the files again
        // nor activates the host a second time.
        m_saved = true;
        SaveOnClose();
        // ---- status file ----
        // The camera positions go back to the planner, in the folder the settings live in.
        if (m_doc)
            WriteStatusFile(*m_doc, m_settingsFile.parent_path(), m_embedded);
        // Needs a window of its own, a host named at the start and a handler set with
        // SetHostActivator; otherwise this step is skipped.
        if (!m_embedded && m_hostWindow != 0 && m_activateHost)
            m_activateHost(m_hostWindow);
    }
    QMainWindow::closeEvent(event);
}

std::string TextureSummary(const SceneTextures& textures, bool texturesOn, std::size_t wanted) {
    // With textures off, neither count is used.
    if (!texturesOn)
        return "Scene textures: off";
    return "Scene textures: " + std::to_string(textures.loaded) + " of " + std::to_string(wanted) + " read";
}

ViewerSettings LoadViewerSettings(const std::filesystem::path& file, std::string& error) {
    platform::IniFile ini;
    // Cleared first, so a text left from an earlier call is not mistaken for a failure of this
    // one.
    error.clear();
    // After a failed load an empty file object takes over, so nothing half read reaches the
    // settings.
    if (!ini.Load(file, &error))
        ini = platform::IniFile();
    ViewerSettings settings;
    settings.Load(ini);
    return settings;
}

// ---- rib view ----
bool ViewerWindow::ShowRibPane(bool show) {
    if (!m_splitter)
        return false;
    const QList<int> sizes = m_splitter->sizes();
    // QList::value gives 0 for an index that does not exist, so a missing pane counts as
    // collapsed.
    const int ribRow = sizes.value(1), total = sizes.value(0) + ribRow;
    if (show && ribRow == 0) {
        // With a total height of 400 the view gets 300 and the rib row 100. Before the first
        // layout the total may be 0; the rib row then still asks for 30, so it does not stay
        // collapsed.
        const int view = std::max(0, total * 3 / 4);
        m_ribView->setMinimumHeight(30);
        m_splitter->setSizes({view, std::max(30, total - view)});
        return true;
    }
    if (!show && ribRow > 0) {
        // The minimum height set on opening is lifted before the row goes back to 0.
        m_ribView->setMinimumHeight(0);
        m_splitter->setSizes({total, 0});
        return true;
    }
    // The row was already in the wanted state, so sizes the user has dragged are kept.
    return false;
}

void ViewerWindow::SelectRib(int index) {
    if (!m_ribPane)
        return;
    // The rib pane decides whether the index is accepted. Its answer is read back below, so an
    // index it turns down is treated like none: commands disabled and row collapsed.
    m_ribPane->SelectRib(index);
    const bool selected = m_ribPane->SelectedRib() >= 0;
    m_ribView->setEnabled(selected);
    for (QAction* action : m_ribActions)
        action->setEnabled(selected);
    ShowRibPane(selected);
}

} // namespace raumblick
