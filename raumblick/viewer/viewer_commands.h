#pragma once
// The 3D view's document and output commands: camera positions and camera undo, pictures, copy,
// print, fog, the view dialog, the options, the height control and the video. Each is a QAction
// by its command number, in the menus and on the bars; the dialogs they open go through one
// runner, so a test can answer them.

#include "raumblick/scene/camera_positions.h"
#include "raumblick/scene/display_toggles.h"
#include "raumblick/scene/height_control.h"
#include "raumblick/scene/viewer_settings.h"
#include "raumblick/viewer/video_dlg.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QDialog;
class QMenu;
class QMenuBar;
class QPoint;

namespace platform::scene {
class OffscreenRenderer;
}

namespace raumblick {

class CRaumblickDoc;
class CRaumblickView;
class ViewerWindow;

namespace document_command {
inline constexpr int kUndo = 57643, kRedo = 57644, kCopy = 57634;
inline constexpr int kPrint = 57607, kPrintPreview = 57609, kSavePicture = 57604;
inline constexpr int kFirstPosition = 32804; // "No. 1" .. "No. 5": 32804 .. 32808
inline constexpr int kSavePosition = 32835, kEditPosition = 32836, kDeletePosition = 32837;
inline constexpr int kDeleteAllPositions = 32838;
inline constexpr int kViewDialog = 32790, kHeightControl = 32818, kCreateVideo = 32841;
inline constexpr int kOptions = 32813, kFog = 32815, kFog2 = 32816;
inline constexpr int kPicture200 = 32860, kPicture300 = 32861, kPicture400 = 32862;
} // namespace document_command

// ---- display toggles ----
namespace display_command {
inline constexpr int kRibs = 32803, kStartPoints = 32849, kGridMode = 32831, kTransparencyMode = 32858;
inline constexpr int kOnlyLandscape = 32863, kBackdropsTransparent = 32864;
} // namespace display_command

class ViewerCommands : public QObject {
public:
    // Runs a dialog modally; true for OK. Asks for a file name to save as (empty: cancelled).
    using DialogRunner = std::function<bool(QDialog&)>;
    using SaveNameChooser = std::function<QString(const QString& title, const QString& name,
                                                  const QString& filter, int* filterIndex)>;

    ViewerCommands(ViewerWindow& window, CRaumblickView& view, std::shared_ptr<CRaumblickDoc> doc,
                   ViewerSettings& settings, std::filesystem::path settingsFile);
    ~ViewerCommands() override;

    QAction* Command(int id) const;
    // The navigation bar's combo: choosing a position goes there.
    void AttachCombo(QComboBox* combo);
    // The File, Edit and camera menus, and the view menu's entries.
    void AddMenus(QMenuBar& menus, QMenu& view);
    void SetDialogRunner(DialogRunner run) { m_runDialog = std::move(run); }
    void SetSaveNameChooser(SaveNameChooser choose) { m_chooseName = std::move(choose); }
    // Where dialogs get their values before they run (a test fills them in).
    void SetDialogPreparer(std::function<void(QDialog&)> prepare) { m_prepareDialog = std::move(prepare); }

    void GoToCameraPos(int slot);
    void SavePosition();
    void EditPosition();
    void DeletePosition();
    void DeleteAllPositions();
    void Undo();
    void Redo();
    // factor 1..4 times the view's size; false when nothing was written.
    bool SavePicture(int factor);
    void Copy();
    void Print(bool preview);
    void SetFog(int mode);
    int FogMode() const { return m_fog; }
    void OpenViewDialog();
    void Options();
    void HeightControl();
    void CreateVideo();
    // Enables and checks the commands as the document and the camera stand.
    void UpdateStates();

    // ---- display toggles ----
    DisplayToggles& Toggles() { return *m_toggles; }
    void ToggleRibs();
    // Recolours the rib panels for the rib selected in the rib view.
    void RecolourRibs();
    // A left press at a point of the 3D view while ribs or start points are shown: a rib panel
    // selects its rib and opens the rib row, a start point starts the ride from it, nothing
    // clears the rib selection and closes the row. The item hit.
    PickedItem PickAt(const QPoint& at);
    // Where a picked start point starts the ride (the simulation is not part of this program yet).
    void SetStartSimulationHook(std::function<void(int)> start) { m_startSimulation = std::move(start); }
    int PickedStartPoint() const { return m_pickedStartPoint; }

    CCameraUndoHistory& History() { return m_history; }
    platform::scene::NodeHandle HeightMarkers() const { return m_heightMarkers; }

private:
    QAction* Add(int id, const QString& text, std::function<void()> run, const QKeySequence& key = {});
    bool Run(QDialog& dialog);
    QString ChooseSaveName(const QString& title, const QString& name, const QString& filter,
                           int* filterIndex);
    bool WriteSettings();
    // The frames of one run; true when a recording ran to its end.
    bool RecordVideo(const VideoSettings& settings, bool preview, AviWriter& avi);
    void PositionsChanged();

    ViewerWindow& m_window;
    CRaumblickView& m_view;
    std::shared_ptr<CRaumblickDoc> m_doc;
    ViewerSettings& m_settings;
    std::filesystem::path m_settingsFile;
    std::map<int, QAction*> m_commands;
    CCameraUndoHistory m_history;
    DialogRunner m_runDialog;
    SaveNameChooser m_chooseName;
    std::function<void(QDialog&)> m_prepareDialog;
    int m_fog = 0;
    bool m_viewDialogExpanded = false;
    HeightControlOptions m_heightOptions;
    bool m_heightOptionsSet = false;
    platform::scene::NodeHandle m_heightMarkers = 0;
    // ---- display toggles ----
    std::unique_ptr<DisplayToggles> m_toggles;
    std::unique_ptr<platform::scene::OffscreenRenderer> m_picker;
    bool m_pickerFailed = false;
    std::function<void(int)> m_startSimulation;
    int m_pickedStartPoint = -1;
};

} // namespace raumblick
