/*
 * Holds the commands of the 3D view: it creates their actions, builds menus from them and carries
 * them out on the document, the view and the settings. Add registers an action under its id in
 * m_commands; when it is triggered, its function runs and UpdateStates then brings enabled and
 * checked marks in line with the document. Commands that change the picture end in ApplyCamera,
 * and those that need input go through Run or ChooseSaveName, which hooks can replace. Undo, fog,
 * the height markers and the picker keep their state here between calls. The video commands drive
 * the same camera picture by picture and put it back afterwards.
 */
#include "raumblick/viewer/viewer_commands.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/image/dib.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/finishing_passes.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/viewer/camera_positions_dlg.h"
#include "raumblick/viewer/height_control_dlg.h"
#include "raumblick/viewer/options_dlg.h"
#include "raumblick/viewer/picture_export.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/spante_view.h"
#include "raumblick/viewer/text_outlines.h"
#include "raumblick/viewer/view_dlg.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <cmath>
#include <cstdio>

namespace raumblick {

namespace {

constexpr int kGlExp = 2048, kGlExp2 = 2049;

// For texts held in code page 1252, such as the video file name in the settings and the tips of
// the camera buttons.
QString FromCp1252(const std::string& text) {
    return QString::fromStdString(platform::Cp1252ToUtf8(text));
}

} // namespace

// The window is the QObject parent and so deletes this object. The settings are held by reference,
// so what a command changes is seen by their owner. All actions and m_toggles have to exist before
// UpdateStates at the end, which uses them without a null test.
ViewerCommands::ViewerCommands(ViewerWindow& window, CRaumblickView& view, std::shared_ptr<CRaumblickDoc> doc,
                               ViewerSettings& settings, std::filesystem::path settingsFile)
    : QObject(&window), m_window(window), m_view(view), m_doc(std::move(doc)), m_settings(settings),
      m_settingsFile(std::move(settingsFile)) {
    using namespace document_command;
    for (int i = 0; i < 5; ++i)
        Add(kFirstPosition + i, QString("No. %1").arg(i + 1), [this, i] { GoToCameraPos(i); });
    Add(
        kSavePosition, "Save position...", [this] { SavePosition(); }, QKeySequence(Qt::CTRL | Qt::Key_K));
    Add(kEditPosition, "Edit position...", [this] { EditPosition(); });
    Add(kDeletePosition, "Delete position...", [this] { DeletePosition(); });
    Add(kDeleteAllPositions, "Delete all...", [this] { DeleteAllPositions(); });
    Add(
        kUndo, "&Undo", [this] { Undo(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    Add(
        kRedo, "&Redo", [this] { Redo(); }, QKeySequence(Qt::CTRL | Qt::Key_Y));
    QAction* copy = Add(
        kCopy, "&Copy", [this] { Copy(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    // Replaces the single key set in Add, which is why Ctrl+C is listed again.
    copy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    Add(
        kPrint, "&Print", [this] { Print(false); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    Add(kPrintPreview, "Print &preview", [this] { Print(true); });
    Add(kSavePicture, "Original size...", [this] { SavePicture(1); });
    Add(kPicture200, "200%...", [this] { SavePicture(2); });
    Add(kPicture300, "300%...", [this] { SavePicture(3); });
    Add(kPicture400, "400%...", [this] { SavePicture(4); });
    // A second call of the active kind switches fog off. Both kinds share m_fog, so choosing one
    // ends the other.
    Add(kFog, "&Fog", [this] { SetFog(m_fog == 1 ? 0 : 1); })->setCheckable(true);
    Add(kFog2, "&Fog2", [this] { SetFog(m_fog == 2 ? 0 : 2); })->setCheckable(true);
    Add(kViewDialog, "&Camera position", [this] { OpenViewDialog(); });
    Add(kOptions, "&Options", [this] { Options(); });
    Add(kHeightControl, "&Height control", [this] { HeightControl(); })->setCheckable(true);
    Add(kCreateVideo, "Create video...", [this] { CreateVideo(); });
    // ---- display toggles ----
    m_toggles = std::make_unique<DisplayToggles>(*m_doc, m_settings);
    m_toggles->RefreshNodeFilter();
    // Makes the entry checkable; the mark itself is set by UpdateStates from the state that
    // DisplayToggles reports.
    auto toggle = [this](int id, const QString& text, std::function<void()> run,
                         const QKeySequence& key = {}) {
        Add(id, text, std::move(run), key)->setCheckable(true);
    };
    toggle(display_command::kRibs, "R&ibs", [this] { ToggleRibs(); });
    toggle(display_command::kOnlyLandscape, "Only landscape", [this] {
        m_toggles->ToggleOnlyLandscape();
        m_view.ApplyCamera(0);
    });
    toggle(display_command::kGridMode, "G&rid mode", [this] {
        m_toggles->ToggleGridMode();
        m_view.ApplyCamera(0);
    });
    toggle(display_command::kTransparencyMode, "Transparency mode", [this] {
        m_toggles->ToggleTransparencyMode();
        m_view.ApplyCamera(0);
    });
    toggle(
        display_command::kBackdropsTransparent, "&Backdrops transparent",
        [this] {
            m_toggles->ToggleBackdropsTransparent();
            m_view.ApplyCamera(0);
        },
        QKeySequence(Qt::CTRL | Qt::Key_T));
    toggle(display_command::kStartPoints, "Si&mulation starting points", [this] {
        m_toggles->ToggleStartPoints();
        m_view.ApplyCamera(0);
    });
    // A press in the view triggers no action, so the states are updated here by hand.
    m_view.SetLeftPressHook([this](QPoint at) {
        PickAt(at);
        UpdateStates();
    });

    // Set after the view's first update, the hook takes that update's snapshot at once.
    m_view.SetSnapshotHook([this] { m_history.TakeSnapshot(*m_doc); });
    UpdateStates();
}

ViewerCommands::~ViewerCommands() {
    // The filter reads the toggles, which go with the commands; the document may live on.
    m_doc->m_scene.CallbackNode(nullptr);
}

void ViewerCommands::AttachCombo(QComboBox* combo) {
    if (!combo)
        return;
    // activated is sent for a user's choice and not for changes made in code, so filling the combo
    // does not move the camera. The slot is the item's data and not its row; for a negative slot
    // the combo is filled anew.
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        const int slot = index >= 0 ? combo->itemData(index).toInt() : -1;
        if (slot < 0)
            m_window.FillCameraPosCombo();
        else
            GoToCameraPos(slot);
    });
}

// The action belongs to the window. Registering the same id again would replace the entry in
// m_commands, while the older action would stay on the window.
QAction* ViewerCommands::Add(int id, const QString& text, std::function<void()> run,
                             const QKeySequence& key) {
    auto* action = new QAction(text, &m_window);
    action->setData(id);
    action->setStatusTip(QString(text).remove('&').remove("..."));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Commands need not refresh the states themselves, as this happens after each trigger, even if
    // the command gave up halfway.
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        run();
        UpdateStates();
    });
    // Attaching the action to the window lets its shortcut work even when it sits in no menu.
    m_window.addAction(action);
    m_commands[id] = action;
    return action;
}

// Null for an id that was never added. AddMenus and UpdateStates rely on their ids being present.
QAction* ViewerCommands::Command(int id) const {
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

// Puts File, Edit and the camera positions among the menus already in the bar and appends the rest
// to the given view menu. The insert positions count the menus put in just before: with one menu
// present the order becomes File, Edit, that menu, Camera positions. Where the bar has no action
// at a position, value gives null and the menu goes to the end.
void ViewerCommands::AddMenus(QMenuBar& menus, QMenu& view) {
    using namespace document_command;
    QMenu* file = new QMenu("&File", &menus);
    QMenu* picture = file->addMenu("Save picture as");
    for (int id : {kSavePicture, kPicture200, kPicture300, kPicture400})
        picture->addAction(Command(id));
    file->addAction(Command(kCreateVideo));
    file->addSeparator();
    file->addAction(Command(kPrint));
    file->addAction(Command(kPrintPreview));
    menus.insertMenu(menus.actions().value(0), file);
    QMenu* edit = new QMenu("&Edit", &menus);
    for (int id : {kUndo, kRedo, kCopy})
        edit->addAction(Command(id));
    menus.insertMenu(menus.actions().value(1), edit);
    // ---- display toggles ----
    view.addSeparator();
    for (int id : {display_command::kRibs, display_command::kOnlyLandscape, display_command::kGridMode,
                   display_command::kTransparencyMode, display_command::kBackdropsTransparent,
                   display_command::kStartPoints})
        view.addAction(Command(id));
    view.addSeparator();
    view.addAction(Command(kFog));
    view.addAction(Command(kFog2));
    view.addAction(Command(kHeightControl));
    view.addAction(Command(kViewDialog));
    view.addAction(Command(kOptions));
    QMenu* positions = new QMenu("Camera &positions", &menus);
    QMenu* select = positions->addMenu("Select position...");
    for (int i = 0; i < 5; ++i)
        select->addAction(Command(kFirstPosition + i));
    for (int id : {kSavePosition, kEditPosition, kDeletePosition, kDeleteAllPositions})
        positions->addAction(Command(id));
    menus.insertMenu(menus.actions().value(3), positions);
}

// True means accepted. The prepare hook sees the dialog before it runs; the run hook, if set,
// takes the place of exec and its answer counts instead.
bool ViewerCommands::Run(QDialog& dialog) {
    if (m_prepareDialog)
        m_prepareDialog(dialog);
    if (m_runDialog)
        return m_runDialog(dialog);
    return dialog.exec() == QDialog::Accepted;
}

// filterIndex counts from 1, in and out: 2 preselects the second part of a filter separated by
// ";;" and the index of the filter picked is written back. An empty name means the user cancelled.
QString ViewerCommands::ChooseSaveName(const QString& title, const QString& name, const QString& filter,
                                       int* filterIndex) {
    if (m_chooseName)
        return m_chooseName(title, name, filter, filterIndex);
    const QStringList filters = filter.split(";;");
    QString selected = filters.value(std::max(0, *filterIndex - 1));
    const QString chosen = QFileDialog::getSaveFileName(&m_window, title, name, filter, &selected);
    *filterIndex = static_cast<int>(filters.indexOf(selected)) + 1;
    return chosen;
}

// True when the profile reports no error after saving.
bool ViewerCommands::WriteSettings() {
    platform::ProfileFile profile(m_settingsFile);
    m_settings.Save(profile);
    return profile.LastError().empty();
}

// ---- camera positions ----

void ViewerCommands::PositionsChanged() {
    m_window.FillCameraPosCombo();
    UpdateStates();
}

// Unused slots and numbers out of range are ignored, so callers may pass a slot unchecked. The
// range test has to stand first, as it guards the array access.
void ViewerCommands::GoToCameraPos(int slot) {
    if (slot < 0 || slot >= kCameraSlots || !m_doc->m_cameras[slot].used)
        return;
    m_view.Camera().Load(m_doc->m_cameras[slot]);
    m_view.ApplyCamera(1);
}

void ViewerCommands::SavePosition() {
    // The dialog starts with a free slot proposed, but the number it returns decides; a negative
    // one stores nothing.
    CCameraPositionsDlg dlg(*m_doc, "", FindFreeCameraSlot(*m_doc), false, &m_window);
    if (!Run(dlg) || dlg.Number() < 0)
        return;
    CameraPos& slot = m_doc->m_cameras[dlg.Number()];
    slot.name = dlg.Name();
    StoreCameraPos(slot, m_view.Camera().Stored());
    PositionsChanged();
}

// Changes the name and leaves the stored camera as it is. Slots from kUserCameraSlots on are
// refused here and in DeletePosition.
void ViewerCommands::EditPosition() {
    const int number = m_window.SelectedCameraSlot();
    if (number < 0 || number >= kUserCameraSlots)
        return;
    CCameraPositionsDlg dlg(*m_doc, m_doc->m_cameras[number].name, number, true, &m_window);
    if (!Run(dlg))
        return;
    m_doc->m_cameras[number].name = dlg.Name();
    PositionsChanged();
}

void ViewerCommands::DeletePosition() {
    const int number = m_window.SelectedCameraSlot();
    if (number < 0 || number >= kUserCameraSlots)
        return;
    if (platform::ShowMessage(platform::FormatC(kTextDeletePosition, m_doc->m_cameras[number].name),
                              platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // Clearing the flag is the whole deletion: name and coordinates remain in the slot, so readers
    // have to test used first.
    m_doc->m_cameras[number].used = 0;
    PositionsChanged();
}

void ViewerCommands::DeleteAllPositions() {
    if (platform::ShowMessage(kTextDeleteAllPositions, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    DeleteAllCameraPositions(*m_doc);
    PositionsChanged();
}

// The history works on the document while the view has a camera of its own, so that one is loaded
// again before it is applied. Redo follows the same order.
void ViewerCommands::Undo() {
    m_history.Undo(*m_doc);
    m_view.LoadCurrentCamera();
    m_view.ApplyCamera(0);
}

void ViewerCommands::Redo() {
    m_history.Redo(*m_doc);
    m_view.LoadCurrentCamera();
    m_view.ApplyCamera(0);
}

// ---- pictures, copy, print, fog ----

bool ViewerCommands::SavePicture(int factor) {
    // Any stored filter other than 2 counts as 1.
    int index = m_settings.Used(&ViewerSettings::FilterIndex) == 2 ? 2 : 1;
    const QString name = ChooseSaveName("Save picture as", "", kPictureFilter, &index);
    if (name.isEmpty())
        return false;
    m_settings.FilterIndex = index;
    const int width = m_view.width() * factor, height = m_view.height() * factor;
    std::string error;
    const std::optional<QImage> picture =
        platform::scene::RenderSceneToImage(m_view.Scene(), width, height, error);
    if (!picture) {
        platform::ShowMessage("The picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                  " could not be drawn: " + error,
                              platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    // The filter chosen decides the extension, so this has to wait for the index that
    // ChooseSaveName wrote back.
    const std::filesystem::path path(EnsurePictureExtension(name.toStdString(), index));
    // WritePicture answers with an error text; empty means success.
    const std::string written = WritePicture(*picture, path, index);
    if (!written.empty()) {
        platform::ShowMessage(written, platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    return true;
}

void ViewerCommands::Copy() {
    std::string error;
    // A side of at least 1 avoids asking for an empty picture. If drawing fails, the clipboard
    // keeps what it had.
    const std::optional<QImage> picture = platform::scene::RenderSceneToImage(
        m_view.Scene(), std::max(1, m_view.width()), std::max(1, m_view.height()), error);
    if (picture)
        QApplication::clipboard()->setImage(*picture);
}

void ViewerCommands::Print(bool preview) {
    // While a rib is selected the rib view prints its cut instead of the 3D picture.
    if (CSpanteView* rib = m_window.RibPane(); rib && rib->SelectedRib() >= 0) {
        if (preview)
            rib->OnFilePrintPreview();
        else
            rib->OnFilePrint();
        return;
    }
    // Without `Hintergrund` the picture goes on paper on white.
    const bool white = m_settings.Hintergrund == 0;
    // The white background is set on the live scene and has to last until the dialog below has
    // closed, because a preview draws while it is open. ApplyBackgroundColor at the end brings the
    // view's own colour back.
    platform::scene::Scene& scene = m_view.Scene();
    if (white)
        scene.Background(1, 1, 1);
    // Serves both the preview, which may ask for it repeatedly, and the print itself. The page is
    // measured afresh each time, so a change of paper or orientation in the preview is followed.
    auto draw = [this](QPrinter* printer) {
        const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        const double aspect = static_cast<double>(std::max(1, m_view.height())) / std::max(1, m_view.width());
        // The picture takes the page's full width, limited by the largest side that can be
        // rendered, and the height follows the view: 800 x 600 gives a height of 0.75 times the
        // width.
        const int width = std::min(page.width(), platform::scene::kMaxRenderSide);
        const int height = std::min(static_cast<int>(width * aspect), platform::scene::kMaxRenderSide);
        std::string error;
        const std::optional<QImage> picture =
            platform::scene::RenderSceneToImage(m_view.Scene(), width, height, error);
        QPainter painter(printer);
        if (picture)
            painter.drawImage(QRect(0, 0, width, height), *picture);
    };
    QPrinter printer(QPrinter::HighResolution);
    if (preview) {
        QPrintPreviewDialog dlg(&printer, &m_window);
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this, draw);
        Run(dlg);
    } else {
        QPrintDialog dlg(&printer, &m_window);
        if (Run(dlg))
            draw(&printer);
    }
    if (white)
        m_view.ApplyBackgroundColor();
}

// Mode 0 is off, 1 and 2 are the two fog commands, which differ in the fall-off formula and in
// density. The density shrinks with the root of the scale: at a scale of 4 the 0.07 of mode 1
// becomes 0.035.
void ViewerCommands::SetFog(int mode) {
    m_fog = mode;
    const float scale = m_doc->m_fGroesse > 0 ? m_doc->m_fGroesse : 1; // a scale of 0 or less: 1
    const float density = (mode == 2 ? 0.1f : 0.07f) / std::sqrt(scale);
    m_view.Scene().SetDensityFog(mode != 0, mode == 2 ? kGlExp : kGlExp2, density);
    m_view.ApplyCamera(0);
}

// ---- view dialog, options ----

void ViewerCommands::OpenViewDialog() {
    const ViewCamera& c = m_view.Camera();
    ViewDialogValues v;
    // The dialog shifts positions by 20, so the plan gains 20 on both sides.
    v.planWidth = static_cast<float>(m_doc->m_planWidth + 40);
    v.planDepth = static_cast<float>(m_doc->m_planDepth + 40);
    v.viewAngle = c.viewAngle;
    // The wedge on the map is widened for a view broader than high; otherwise it keeps 1.
    v.aspect = m_view.height() < m_view.width()
                   ? static_cast<float>(m_view.width()) / std::max(1, m_view.height())
                   : 1;
    v.cameraX = static_cast<int>(std::lround(c.eye.x)) + 20,
    v.cameraHeight = static_cast<int>(std::lround(c.eye.y));
    // Scene z is minus plan y, so the shown y is 20 - z: z = -100 shows as 120, and 20 - 120 gives
    // -100 on the way back.
    v.cameraY = 20 - static_cast<int>(std::lround(c.eye.z));
    v.focusX = static_cast<int>(std::lround(c.target.x)) + 20;
    v.focusHeight = static_cast<int>(std::lround(c.target.y));
    v.focusY = 20 - static_cast<int>(std::lround(c.target.z));
    v.lightFromCamera = m_settings.LichtVonKamera != 0;
    // The small addition keeps a float just under a whole degree from losing one in the cast:
    // 44.99999 becomes 45 and not 44.
    v.lightAngle = static_cast<int>(m_doc->m_lighting[2] + 0.1f);
    v.ambient = m_doc->m_lighting[0], v.intensity = m_doc->m_lighting[1];
    v.lightX = m_doc->m_lighting[3], v.lightY = m_doc->m_lighting[4];
    CAnsichtDlg dlg(*m_doc, v, m_viewDialogExpanded, &m_window);
    const bool ok = Run(dlg);
    // Stored before the test for OK, so the next dialog opens folded or unfolded as this one was
    // left, even after Cancel.
    m_viewDialogExpanded = dlg.Expanded();
    if (!ok)
        return;
    const ViewDialogValues r = dlg.Values();
    ViewCamera& camera = m_view.Camera();
    // The dialog works in whole millimetres, so a confirmed camera comes back rounded even if
    // nothing was moved.
    camera.eye = {static_cast<float>(r.cameraX - 20), static_cast<float>(r.cameraHeight),
                  static_cast<float>(20 - r.cameraY)};
    camera.target = {static_cast<float>(r.focusX - 20), static_cast<float>(r.focusHeight),
                     static_cast<float>(20 - r.focusY)};
    m_settings.LichtVonKamera = r.lightFromCamera ? 1 : 0;
    m_doc->m_lighting[0] = r.ambient, m_doc->m_lighting[1] = r.intensity;
    m_doc->m_lighting[2] = static_cast<float>(r.lightAngle);
    m_doc->m_lighting[3] = r.lightX, m_doc->m_lighting[4] = r.lightY;
    // An accepted dialog sets 45 degrees whether or not the map was clicked.
    camera.viewAngle = 45;
    // The settings go first, since they carry whether the light follows the camera, and applying
    // light and camera depends on that.
    m_view.UseSettings(m_settings);
    m_view.ApplyLight();
    m_view.ApplyCamera(2);
}

void ViewerCommands::Options() {
    COptionenDlg dlg(m_settings, &m_window);
    if (!Run(dlg))
        return;
    // The old settings are kept for the comparisons below. The new ones have to be in m_settings
    // before RecolourRibs, which reads them from there.
    const ViewerSettings before = m_settings;
    m_settings = dlg.Values();
    // ---- options rebuild ----
    ViewerSettings& built = m_doc->m_viewerSettings;
    if (before.SpanteMark != m_settings.SpanteMark || before.SpantenTrans != m_settings.SpantenTrans)
        RecolourRibs();
    // The document has its own copy of the settings its geometry is built from. A changed value is
    // copied there before the rebuild, and the rebuild is skipped while there is no terrain group;
    // the value is then already in place for a later build. The floor below is handled the same
    // way.
    if (before.Seitenverkleidung != m_settings.Seitenverkleidung ||
        before.HoeheVerkleidung != m_settings.HoeheVerkleidung ||
        before.HuelleTrans != m_settings.HuelleTrans) {
        built.Seitenverkleidung = m_settings.Seitenverkleidung;
        built.HoeheVerkleidung = m_settings.HoeheVerkleidung;
        built.HuelleTrans = m_settings.HuelleTrans;
        if (m_doc->m_terrainGroup)
            m_doc->UpdateTerrainNode();
    }
    if (before.Fussboden != m_settings.Fussboden) {
        built.Fussboden = m_settings.Fussboden;
        if (m_doc->m_floorPlate)
            m_doc->DrawBoden();
    }
    m_view.UseSettings(m_settings);
    WriteSettings();
}

// ---- display toggles ----

void ViewerCommands::RecolourRibs() {
    // Without a rib pane no rib counts as selected, which is -1.
    const int selected = m_window.RibPane() ? m_window.RibPane()->SelectedRib() : -1;
    UpdateRibColors(*m_doc, selected, m_settings.SpanteMark != 0, m_settings.SpantenTrans != 0);
}

// Switching the ribs on colours them, switching them off drops the selection. The rib pane is
// closed in both cases, so it does not keep showing a cut from before.
void ViewerCommands::ToggleRibs() {
    if (m_toggles->ToggleRibs())
        RecolourRibs();
    else
        m_window.SelectRib(-1);
    m_window.ShowRibPane(false);
    m_view.ApplyCamera(0);
}

// Finds what lies under a click and acts on it: a rib is selected, a start point is passed to the
// simulation hook, and anything else clears the rib selection. With neither ribs nor start points
// shown it returns at once, without drawing for the pick.
PickedItem ViewerCommands::PickAt(const QPoint& at) {
    if (!m_doc->m_ribsShown && !m_doc->m_startPointsShown)
        return {};
    // The renderer is created at the first click that needs it and then kept. A failed start is
    // remembered, so later clicks do not try again.
    if (!m_picker && !m_pickerFailed) {
        m_picker = std::make_unique<platform::scene::OffscreenRenderer>();
        std::string error;
        if (!m_picker->Start(error)) {
            m_picker.reset();
            m_pickerFailed = true; // no GL here: clicks only move the camera
        }
    }
    if (!m_picker)
        return {};
    std::string error;
    // Picking mode is on for just this one call, so that the node filter goes back to normal
    // before anything else is drawn.
    m_toggles->SetPicking(true);
    const platform::scene::NodeHandle hit = m_picker->Pick(
        m_view.Scene(), std::max(1, m_view.width()), std::max(1, m_view.height()), at.x(), at.y(), error);
    m_toggles->SetPicking(false);
    const PickedItem item = m_toggles->Classify(hit);
    // Has to be read before SelectRib is called, so that it tells whether the pane was open when
    // the click came.
    const bool wasOpen = m_window.Splitter() && m_window.Splitter()->sizes().value(1) > 0;
    if (item.kind == PickedItem::Rib) {
        m_window.SelectRib(item.index);
        RecolourRibs();
        if (m_window.RibPane())
            m_window.RibPane()->update();
        // The camera is applied again when marked ribs change colour or when the pane was closed
        // before the click.
        if (m_settings.SpanteMark || !wasOpen)
            m_view.ApplyCamera(0);
    } else if (item.kind == PickedItem::StartPoint) {
        m_pickedStartPoint = item.index;
        if (m_startSimulation)
            m_startSimulation(item.index);
    } else {
        m_window.SelectRib(-1);
        RecolourRibs();
        if (wasOpen)
            m_view.ApplyCamera(0);
    }
    return item;
}

// ---- height control ----

void ViewerCommands::HeightControl() {
    platform::scene::Scene& scene = m_view.Scene();
    if (m_heightMarkers) {
        scene.DelNode(m_heightMarkers);
        m_heightMarkers = 0;
        m_view.ApplyCamera(0);
        return;
    }
    // The defaults come from the document once; later calls start from what the user entered last.
    // A bed width of 40, for example, gives a contour width of 60.
    if (!m_heightOptionsSet) {
        m_heightOptions.trackClearance = m_doc->m_surfaceHeight[0];
        m_heightOptions.roadClearance = m_doc->m_surfaceHeight[1];
        m_heightOptions.contourWidth = 1.5f * m_doc->m_bedWidth;
        m_heightOptionsSet = true;
    }
    // The dialog works in whole numbers, so the limits are rounded on the way in and confirmed
    // values lose their fractions.
    HeightControlValues values{static_cast<int>(std::lround(m_heightOptions.trackClearance)),
                               static_cast<int>(std::lround(m_heightOptions.roadClearance)),
                               static_cast<int>(std::lround(m_heightOptions.contourWidth)),
                               m_settings.Abstandswert != 0,
                               m_settings.NurGleise != 0,
                               m_heightOptions.contour};
    CHoehenkontrolleDlg dlg(values, &m_window);
    if (!Run(dlg))
        return;
    values = dlg.Values();
    m_heightOptions.trackClearance = static_cast<float>(values.trackClearance);
    m_heightOptions.roadClearance = static_cast<float>(values.roadClearance);
    m_heightOptions.contourWidth = static_cast<float>(values.contourWidth);
    m_heightOptions.contour = values.contour;
    m_heightOptions.tracksOnly = values.tracksOnly;
    m_settings.Abstandswert = values.showDistance ? 1 : 0;
    m_settings.NurGleise = values.tracksOnly ? 1 : 0;
    // ---- structures of lines ----
    static const ViewTextOutlines viewOutlines;
    m_heightOptions.showDistance = values.showDistance;
    // The outlines above are static because m_heightOptions keeps this pointer after the function
    // has returned. The document's own outlines take precedence if it has them.
    m_heightOptions.textOutlines =
        m_doc->m_modelFiles.textOutlines ? m_doc->m_modelFiles.textOutlines : &viewOutlines;
    QStatusBar* status = m_window.statusBar();
    // The check runs without returning to the event loop, so the callback repaints the status bar
    // directly; a mere message would not show until the end.
    const HeightControlResult result =
        CheckClearances(m_doc->m_segments, m_heightOptions, [status](int percent) {
            status->showMessage(QString("%1 %").arg(percent));
            status->repaint();
        });
    status->clearMessage();
    platform::ShowMessage(HeightControlSummary(result, m_heightOptions),
                          platform::MB_OK | platform::MB_ICONINFORMATION);
    // The handle is both the means to delete the markers at the next call and the mark that the
    // command shows as checked.
    m_heightMarkers = AddClearanceMarkers(*m_doc, result, m_heightOptions, m_doc->m_halfSizeValue);
    m_view.ApplyCamera(0);
}

// ---- video ----

namespace {

// Stops a running video on a mouse button or Escape, asking first while it records.
class VideoStopper : public QObject {
public:
    // The filter sits on the application, so it sees input for any widget; the destructor takes it
    // off, which ends its effect with the scope of RecordVideo.
    explicit VideoStopper(bool recording) : m_recording(recording) { qApp->installEventFilter(this); }
    ~VideoStopper() override { qApp->removeEventFilter(this); }
    bool Stopped() const { return m_stopped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress &&
                           (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton ||
                            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (!press && !escape)
            return QObject::eventFilter(watched, event);
        if (!m_stopped)
            m_stopped =
                !m_recording ||
                platform::ShowMessage(kTextCancelVideo, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                    platform::IDYES;
        // The event is consumed, so a click meant to stop the video does not also reach the view
        // and move the camera.
        return true;
    }

private:
    bool m_recording;
    bool m_stopped = false;
};

// RGB32 has 4 bytes to a pixel, so the data is passed as 32-bit words, and the row stride is
// divided by 4 to count pixels as well.
platform::Dib DibOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return platform::DibFromArgb32(
        rgb.width(), rgb.height(),
        std::span<const uint32_t>(reinterpret_cast<const uint32_t*>(rgb.constBits()), rgb.sizeInBytes() / 4),
        static_cast<std::size_t>(rgb.bytesPerLine()) / 4);
}

} // namespace

// Moves the camera through all pictures and either shows them at the video's pace or writes them
// to avi, which the caller has to have opened. True means a complete recording; a preview returns
// false even when it runs to the end, which brings the caller back to its dialog. The camera is
// left where the last picture put it.
bool ViewerCommands::RecordVideo(const VideoSettings& v, bool preview, AviWriter& avi) {
    const int pictures = v.VidFps * v.VidDauer;
    // A negative step means thousandths of a degree, which keeps slow turns from rounding to 0:
    // 360 degrees over 250 pictures give -1440, so 1.44 degrees each. With no pictures the
    // division is skipped.
    const int step = pictures > 0 ? v.VidWinkel * -1000 / pictures : 0;
    // Copies of the two slots; a negative number stands for no slot and takes a default camera.
    const CameraPos from = v.VidVon >= 0 ? m_doc->m_cameras[v.VidVon] : CameraPos{};
    const CameraPos to = v.VidNach >= 0 ? m_doc->m_cameras[v.VidNach] : CameraPos{};
    VideoStopper stopper(!preview);
    QElapsedTimer clock;
    for (int i = 0; i < pictures; ++i) {
        // Restarted for each picture, so the preview's waiting time includes the time spent on
        // drawing.
        clock.start();
        char counter[64];
        std::snprintf(counter, sizeof counter, kTextPictureCounter, i + 1, pictures);
        if (QLabel* pane = m_window.PictureCounterPane())
            pane->setText(counter);
        ViewCamera& camera = m_view.Camera();
        if (v.VidBewegung == 0) {
            // Runs from 0 to 1 with both ends included: five pictures get 0, 0.25, 0.5, 0.75 and
            // 1. A single picture stays at the start, as the divisor would be 0.
            const float t = pictures > 1 ? static_cast<float>(i) / static_cast<float>(pictures - 1) : 0;
            auto mix = [t](float a, float b) { return a + (b - a) * t; };
            camera.eye = {mix(from.eyeX, to.eyeX), mix(from.eyeY, to.eyeY), mix(from.eyeZ, to.eyeZ)};
            camera.target = {mix(from.targetX, to.targetX), mix(from.targetY, to.targetY),
                             mix(from.targetZ, to.targetZ)};
            camera.viewAngle = mix(from.viewAngle, to.viewAngle);
        } else if (v.VidBewegung == 1) {
            // Turns add up from the camera of the picture before, so the first picture is already
            // one step away from the start.
            m_view.TurnLayout(v.VidRichtung == 1, step);
        } else {
            m_view.TurnCamera(v.VidRichtung == 1, step);
        }
        m_view.ApplyCamera(1);
        if (preview) {
            m_view.repaint();
            // Milliseconds for this picture: 25 pictures a second give 40. The first and the last
            // also get the standing time in seconds.
            int frameTime = 1000 / std::max(1, v.VidFps);
            if (i == 0)
                frameTime += v.VidDauerVor * 1000;
            if (i == pictures - 1)
                frameTime += v.VidDauerNach * 1000;
            // Waits in short slices that process events, so the window stays alive and the stopper
            // hears a click. The wait ends up to 10 ms early.
            while (clock.elapsed() + 10 < frameTime && !stopper.Stopped())
                QApplication::processEvents(QEventLoop::AllEvents, 5);
        } else {
            std::string error;
            // Drawn at the size of the video and not of the window.
            const std::optional<QImage> picture =
                platform::scene::RenderSceneToImage(m_view.Scene(), avi.Width(), avi.Height(), error);
            if (!picture) {
                platform::ShowMessage("The picture of frame " + std::to_string(i + 1) +
                                          " could not be drawn: " + error,
                                      platform::MB_OK | platform::MB_ICONSTOP);
                return false;
            }
            const platform::Dib dib = DibOf(*picture);
            // Standing time is recorded by repeating the frame: 2 seconds at 25 pictures a second
            // write the first one 51 times, the extra one being the frame itself.
            int copies = 1;
            if (i == 0)
                copies = v.VidDauerVor * v.VidFps + 1;
            else if (i == pictures - 1)
                copies = v.VidDauerNach * v.VidFps + 1;
            for (int k = 0; k < copies; ++k)
                if (!avi.AddAviFrame(dib)) {
                    platform::ShowMessage(avi.LastError(), platform::MB_OK | platform::MB_ICONSTOP);
                    return false;
                }
        }
        // Recording has no waiting loop, so input reaches the stopper here, after the picture is
        // finished.
        QApplication::processEvents();
        if (stopper.Stopped())
            return false;
    }
    return !preview;
}

// Each pass through the loop opens the dialog with the latest settings, so a cancelled file name,
// an error or a finished preview leads back to it. The loop ends when the dialog is cancelled or a
// recording is complete.
void ViewerCommands::CreateVideo() {
    VideoSettings settings;
    settings.Load(platform::ProfileFile(m_settingsFile));
    for (;;) {
        CVideoDlg dlg(*m_doc, settings, m_view.width(), m_view.height(), &m_window);
        if (!Run(dlg))
            return;
        settings = dlg.Values();
        const bool preview = dlg.Preview();
        // A fresh writer for each pass, so nothing carries over from a failed attempt.
        AviWriter avi;
        avi.SetFrameSize(dlg.VideoWidth(), dlg.VideoHeight());
        if (!preview) {
            int index = 1;
            const QString name = ChooseSaveName(kTextVideoFileTitle, FromCp1252(settings.VidFile),
                                                "Video file (*.avi);;All files (*.*)", &index);
            if (name.isEmpty())
                continue;
            // The settings hold the name in code page 1252, while the writer below gets the UTF-8
            // name as chosen. They are saved before the writer starts, so the entries survive a
            // failed start.
            settings.VidFile = platform::Utf8ToCp1252(name.toStdString());
            {
                platform::ProfileFile profile(m_settingsFile);
                settings.Save(profile);
            }
            // The count covers the moving pictures and the standing time at both ends.
            const int frames = VideoFrameCount(settings.VidFps * settings.VidDauer, settings.VidFps,
                                               settings.VidDauerVor, settings.VidDauerNach);
            if (avi.InitAviEngine(settings.VidFcc, name.toStdString(), settings.VidQuality,
                                  settings.VidDataRate, settings.VidFps, frames) != 0) {
                platform::ShowMessage(avi.LastError(), platform::MB_OK | platform::MB_ICONSTOP);
                continue;
            }
        } else {
            platform::ProfileFile profile(m_settingsFile);
            settings.Save(profile);
        }
        // The user's camera is put back after a complete, a stopped and a failed run alike.
        const CameraPos spare = m_view.Camera().Stored();
        const bool done = RecordVideo(settings, preview, avi);
        m_view.Camera().Load(spare);
        m_view.ApplyCamera(1);
        // Closing comes before the success message, because a failure here outweighs a complete
        // recording and leads back to the dialog.
        const bool closed = avi.CloseAvi();
        if (QLabel* pane = m_window.PictureCounterPane())
            pane->clear();
        if (!closed) {
            platform::ShowMessage(avi.LastError(), platform::MB_OK | platform::MB_ICONSTOP);
            continue;
        }
        if (done) {
            platform::ShowMessage(kTextVideoCreated, platform::MB_OK | platform::MB_ICONINFORMATION);
            return;
        }
    }
}

// Sets enabled and checked marks from the current state of document, window and history instead of
// tracking changes. It runs after each triggered command, after a left press in the view and when
// positions change; code that alters such state in another way has to call it.
void ViewerCommands::UpdateStates() {
    using namespace document_command;
    const CameraPos current = m_view.Camera().Stored();
    for (int i = 0; i < 5; ++i) {
        QAction* go = Command(kFirstPosition + i);
        const CameraPos& slot = m_doc->m_cameras[i];
        go->setEnabled(slot.used != 0);
        go->setCheckable(true);
        // Checked while the camera stands exactly where IsCurrentCameraPos accepts it as this
        // slot's. An empty slot is never checked, whatever it still holds.
        go->setChecked(slot.used && IsCurrentCameraPos(slot, current));
        go->setToolTip(FromCp1252(CameraButtonTip(*m_doc, i)));
    }
    const int selected = m_window.SelectedCameraSlot();
    Command(kSavePosition)->setEnabled(selected == -1);
    Command(kEditPosition)->setEnabled(selected >= 0 && selected < kUserCameraSlots);
    Command(kDeletePosition)->setEnabled(selected >= 0 && selected < kUserCameraSlots);
    Command(kDeleteAllPositions)->setEnabled(AnyUserCameraPos(*m_doc));
    // Replaces what Qt toggled on a click: a checkable action flips by itself, and these lines set
    // the mark back when the command did not take effect.
    Command(kUndo)->setEnabled(m_history.CanUndo());
    Command(kRedo)->setEnabled(m_history.CanRedo());
    Command(kFog)->setChecked(m_fog == 1);
    Command(kFog2)->setChecked(m_fog == 2);
    Command(kHeightControl)->setChecked(m_heightMarkers != 0);
    // ---- display toggles ----
    const std::pair<int, DisplayToggle> toggles[] = {
        {display_command::kRibs, DisplayToggle::Ribs},
        {display_command::kOnlyLandscape, DisplayToggle::OnlyLandscape},
        {display_command::kGridMode, DisplayToggle::GridMode},
        {display_command::kTransparencyMode, DisplayToggle::TransparencyMode},
        {display_command::kBackdropsTransparent, DisplayToggle::BackdropsTransparent},
        {display_command::kStartPoints, DisplayToggle::StartPoints}};
    for (const auto& [id, which] : toggles) {
        const ToggleState state = m_toggles->State(which);
        Command(id)->setEnabled(state.enabled);
        Command(id)->setChecked(state.checked);
    }
}

} // namespace raumblick
