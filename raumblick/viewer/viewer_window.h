#pragma once
// The 3D view's main frame: menu, symbol bar, navigation bar (zoom slider and camera-position
// combo), status bar and the view area, a splitter with the 3D view (CRaumblickView) over the
// collapsed rib row. Embedded in a host window the frame holds only the 3D view. Closing it writes the
// settings and the bar layout
// ("BarState") back, as leaving the program does.

#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/viewer_settings.h"

#include <QMainWindow>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QSlider;
class QSplitter;
class QToolBar;

namespace platform {
struct LockKeys;
class LockKeyPanes;
} // namespace platform

namespace raumblick {

using platform::LockKeys;

struct ViewerStart;
struct SceneTextures;
class CRaumblickDoc;
class CRaumblickView;
class ViewerCommands;
// ---- rib view ----
class CSpanteView;
class Simulation;
// ---- viewer help ----
class ViewerHelp;

// The window text by which a host finds its embedded 3D view.
inline constexpr const char* kEmbeddedWindowText = "$w345";
inline constexpr const char* kBarStateKey = "BarState";

// The view-angle factor of zoom slider position p (0..15): 16 at 0, 1 at 15.
double SliderViewFactor(int position);

// Bar button and picture sizes at a screen resolution: the buttons grow with the dots per inch
// (at least 23 x 21); past 35 wide the bars take the large pictures.
struct BarMetrics {
    QSize button, picture;
    bool large = false;
};
BarMetrics BarMetricsForDpi(int dpi);

class ViewerWindow : public QMainWindow {
public:
    ViewerWindow(const ViewerStart& start, const ViewerSettings& settings, std::filesystem::path settingsFile,
                 const SceneTextures& textures, QWidget* parent = nullptr);

    const ViewerSettings& Settings() const { return m_settings; }
    // The five scale commands of "&Page setup (Rib)", in menu order.
    const std::vector<QAction*>& ScaleActions() const { return m_scales; }
    QAction* AboutAction() const { return m_about; }
    // Alt+F4: closes a window of its own; an embedded view ignores it.
    QAction* CloseAction() const { return m_close; }
    QAction* NavigationBarAction() const { return m_navigationToggle; }

    bool Embedded() const { return m_embedded; }
    QToolBar* SymbolBar() const { return m_symbolBar; }
    QToolBar* NavigationBar() const { return m_navigationBar; }
    QSlider* ZoomSlider() const { return m_zoom; }
    QComboBox* CameraCombo() const { return m_cameraCombo; }
    QWidget* SceneView() const { return m_sceneView; }
    QWidget* RibView() const { return m_ribView; }
    QSplitter* Splitter() const { return m_splitter; }
    QLabel* PictureCounterPane() const { return m_pictureCounter; }
    // The buttons "No. 1" to "No. 5" of the navigation bar.
    const std::vector<QAction*>& PositionButtons() const { return m_positionButtons; }

    // The 3D view takes the slider's view-angle factor from here.
    void SetZoomHandler(std::function<void(double)> handler) { m_zoomHandler = std::move(handler); }
    // Brings the host window named on the command line to the front when a window of its own
    // closes (ActivateX11Window in the program).
    void SetHostActivator(std::function<void(uint32_t)> activate) { m_activateHost = std::move(activate); }
    // Refills the camera-position combo from the document's used slots and names the first five
    // slots in the tips of the "No." buttons.
    void FillCameraPosCombo();
    // The camera slot selected in the combo, -1 none.
    int SelectedCameraSlot() const { return m_selectedSlot; }
    // Hides both bars (false), or shows again those that were visible before (true).
    void ShowBars(bool show);
    // Makes the frame a child of the host's X11 window; false where that cannot be done.
    bool EmbedInto(uint32_t hostWindow);

    // ---- view and navigation ----
    CRaumblickView* View() const { return m_view; }
    // Shows a slider position without calling the zoom handler back.
    void SyncZoomSlider(int position);
    QLabel* CapsLockPane() const;
    QLabel* NumLockPane() const;
    // Shows the lock keys' states in their panes.
    void ShowLockKeys(bool caps, bool num);
    // Where the panes take the lock keys' states from (ReadLockKeys in the program); asked at
    // once and then a few times a second.
    void SetLockKeyReader(std::function<std::optional<LockKeys>()> reader);
    void RefreshLockKeys();

    // ---- view commands ----
    ViewerCommands* Commands() const { return m_commands; }
    // A command of the view or of the document by its number; null for none.
    QAction* FindCommand(int id) const;
    // ---- rib view ----
    CSpanteView* RibPane() const { return m_ribPane; }
    // Shows the rib row (three quarters for the 3D view) or collapses it; true when it changed.
    bool ShowRibPane(bool show);
    // The rib the rib view shows (-1 none): opens or collapses the rib row and enables the rib
    // commands. The 3D view's picking of a rib panel calls it.
    void SelectRib(int index);
    // "&Print", "Print &preview", "Copy &rib" and "Save rib as D&XF..." of the rib view.
    const std::vector<QAction*>& RibActions() const { return m_ribActions; }
    // ---- rides ----
    // A ride from start point `startPoint` ("Start sim&ulation" takes the first).
    void StartSimulation(int startPoint);
    Simulation* Ride() const { return m_simulation; }
    QAction* StartSimulationAction() const { return m_startSimulation; }
    QLabel* RidePane() const { return m_ridePane; }
    // ---- viewer help ----
    ViewerHelp* Help() const { return m_help; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildBars();
    void RestoreBars();
    bool SaveOnClose();

    ViewerSettings m_settings;
    std::filesystem::path m_settingsFile;
    std::shared_ptr<CRaumblickDoc> m_doc;
    bool m_embedded = false;
    std::vector<QAction*> m_scales;
    std::vector<QAction*> m_positionButtons;
    QAction* m_about = nullptr;
    QAction* m_close = nullptr;
    QAction* m_navigationToggle = nullptr;
    QToolBar* m_symbolBar = nullptr;
    QToolBar* m_navigationBar = nullptr;
    QSlider* m_zoom = nullptr;
    QComboBox* m_cameraCombo = nullptr;
    QWidget* m_sceneView = nullptr;
    QWidget* m_ribView = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_pictureCounter = nullptr;
    std::function<void(double)> m_zoomHandler;
    std::function<void(uint32_t)> m_activateHost;
    uint32_t m_hostWindow = 0;
    int m_selectedSlot = -1;
    CameraPos m_comboCamera; // the current camera the combo was last filled for
    bool m_comboFilled = false;
    bool m_symbolWasVisible = true, m_navigationWasVisible = true;
    bool m_saved = false;
    // ---- view and navigation ----
    CRaumblickView* m_view = nullptr;
    platform::LockKeyPanes* m_lockPanes = nullptr;
    // ---- view commands ----
    ViewerCommands* m_commands = nullptr;
    // ---- rib view ----
    CSpanteView* m_ribPane = nullptr;
    std::vector<QAction*> m_ribActions;
    // ---- rides ----
    Simulation* m_simulation = nullptr;
    QAction* m_startSimulation = nullptr;
    QLabel* m_ridePane = nullptr;
    // ---- viewer help ----
    ViewerHelp* m_help = nullptr;
};

// "Scene textures: 39 of 39 read", or that textures are off.
std::string TextureSummary(const SceneTextures& textures, bool texturesOn, std::size_t wanted);

// The settings from the file, or the defaults when there is none; a file that cannot be read
// gives the defaults and the reason in `error`.
ViewerSettings LoadViewerSettings(const std::filesystem::path& file, std::string& error);

} // namespace raumblick
