// The application's smaller commands: Undo and Redo of the active plan, the About box, the hint
// of the day, the rulers, the flex track choice, the module menu, the status text and autosave.

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/shell/about_box.h"
#include "track/shell/hint_of_the_day.h"
#include "track/shell/main_frame.h"
#include "track/shell/ruler_splitter.h"
#include "track/shell/track_app.h"
#include "track/shell/track_child_wnd.h"
#include "track/view/pending_operation.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QDialog>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Command line switches after which the framework shows no splash (printing, automation).
bool IsNoSplashSwitch(std::string arg) {
    if (arg.empty() || (arg.front() != '/' && arg.front() != '-'))
        return false;
    std::transform(arg.begin(), arg.end(), arg.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    arg.erase(0, 1);
    return arg == "p" || arg == "pt" || arg == "dde" || arg == "automation" || arg == "embedding";
}

// Runs `then` once after the first paint of a window (of the window itself or of a widget in
// it), when the events that this paint queued have run too. Lives as a child of the window, so
// nothing runs once the window is gone.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> then) : QObject(&window), m_then(std::move(then)) {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        auto* window = static_cast<QWidget*>(parent());
        if (auto* w = qobject_cast<QWidget*>(object); w && (w == window || window->isAncestorOf(w))) {
            m_seen = true;
            QApplication::instance()->removeEventFilter(this);
            // The first hop runs after the pass that paints the rest of the window, the second
            // after whatever that paint queued.
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    std::function<void()> then = std::move(m_then);
                    deleteLater();
                    then();
                });
            });
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

} // namespace

bool CTrackApp::SplashAllowed() const {
    return std::none_of(m_arguments.begin(), m_arguments.end(), IsNoSplashSwitch);
}

void CTrackApp::RegisterCommands() {
    platform::CommandTarget& app = Commands();
    platform::CommandTarget& plan = m_planCommands;

    // Undo and Redo name the step they take back or do again.
    auto undoRedo = [this](bool redo) {
        return [this, redo](platform::CommandUi& ui) {
            CTrackDoc* doc = m_pActiveDoc;
            const bool can = doc && (redo ? doc->CanRedo() : doc->CanUndo());
            std::string text = platform::LoadString(redo ? IDS_REDO : IDS_UNDO);
            if (can) {
                const std::string name =
                    CTrackDoc::GetActionName(redo ? doc->GetRedoAction() : doc->GetUndoAction());
                if (!name.empty())
                    text += ": " + name;
            }
            ui.SetText(text + (redo ? "\tCtrl+Y" : "\tCtrl+Z"));
            ui.Enable(can);
        };
    };
    // Stepping back or forth replaces every element of the plan: a mouse operation that holds
    // some of them ends first.
    const auto endMouseOperation = [] {
        if (CTrackView* owner = ThePendingOperation().owner)
            owner->CancelPendingOperation();
    };
    plan.On(ID_EDIT_UNDO, [this, endMouseOperation] {
        if (m_pActiveDoc && m_pActiveDoc->CanUndo()) {
            endMouseOperation();
            m_pActiveDoc->Undo();
            m_pActiveDoc->UpdateAllViews(0);
        }
    });
    plan.On(ID_EDIT_REDO, [this, endMouseOperation] {
        if (m_pActiveDoc && m_pActiveDoc->CanRedo()) {
            endMouseOperation();
            m_pActiveDoc->Redo();
            m_pActiveDoc->UpdateAllViews(0);
        }
    });
    plan.OnUpdate(ID_EDIT_UNDO, undoRedo(false));
    plan.OnUpdate(ID_EDIT_REDO, undoRedo(true));

    // The plan pane: the current position's text of the active plan, also as its tool tip.
    app.OnUpdate(ID_INDICATOR_STATUS, [this](platform::CommandUi& ui) {
        if (!m_pActiveDoc)
            m_strStatus.clear();
        ui.Enable(true);
        ui.SetText(m_strStatus);
    });

    app.On(ID_APP_ABOUT, [this] { OnAppAbout(); });
    app.On(ID_HINT_OF_THE_DAY, [this] { OnHintOfTheDay(); });
    app.On(ID_VIEW_RULER, [this] { OnViewRuler(); });
    app.OnUpdate(ID_VIEW_RULER, [this](platform::CommandUi& ui) { ui.SetCheck(m_settings.Lineale ? 1 : 0); });
    app.On(ID_VIEW_ISOLATIONS, [this] { OnViewConnections(); });
    app.OnUpdate(ID_VIEW_ISOLATIONS,
                 [this](platform::CommandUi& ui) { ui.SetCheck(m_settings.ShowAnschluesse ? 1 : 0); });

    // The flex track pieces f1 to f4 of the current system.
    app.OnRange(ID_INSERT_FLEX_1, ID_INSERT_FLEX_4,
                [this](platform::CommandId id) { m_settings.AktFlexgleis = int(id - ID_INSERT_FLEX_1); });
    app.OnUpdateRange(ID_INSERT_FLEX_1, ID_INSERT_FLEX_4, [this](platform::CommandUi& ui) {
        const int n = int(ui.id - ID_INSERT_FLEX_1);
        ui.Enable(false);
        ui.SetText("%");
        if (HasFlexTrack()) {
            const std::string name = GetFlexTrackField(3 * n);
            if (!name.empty()) {
                const std::string ties = GetFlexTrackField(3 * n + 2);
                const unsigned id = ties == "bto"   ? IDS_FLEX_USE_CONCRETE
                                    : ties == "sta" ? IDS_FLEX_USE_STEEL
                                                    : IDS_FLEX_USE;
                ui.Enable(true);
                ui.SetText(platform::ActiveStringTable().Format(id, name.c_str()));
            }
            ui.SetCheck(n == m_settings.AktFlexgleis ? 1 : 0);
        } else {
            ui.SetCheck(0);
            if (n == 0)
                ui.SetText(platform::LoadString(IDS_NO_FLEX_TRACK));
        }
    });

    // ---- modules ----
    RegisterMacroCommands();

    // ---- new-track wizard ----
    RegisterCreateTrackCommands();
    RegisterOwnSymbolCommands();

    // ---- command availability ----

    // ---- plan file commands ----
    RegisterPlanFileCommands();

    // ---- printing ----
    RegisterPrintCommands();

    // ---- settings sheets ----
    RegisterSettingsSheetCommands();

    // ---- library and layers sheets ----
    RegisterLibraryCommands();

    // ---- parts list ----
    RegisterPartsListCommands();
}

void CTrackApp::SetStatusText(unsigned stringId) {
    if (!m_pMainFrame)
        return;
    const std::string text = platform::LoadString(stringId == 0 ? IDS_READY : stringId);
    m_pMainFrame->SetStatusText(QString::fromStdString(platform::Cp1252ToUtf8(text)));
    m_pMainFrame->statusBar()->repaint();
}

void CTrackApp::ApplyRulers() {
    for (const auto& doc : m_documents)
        if (CTrackChildWnd* frame = FindFrame(doc.get()))
            frame->Rulers()->ShowRulers(m_settings.Lineale != 0, true);
}

void CTrackApp::OnViewRuler() {
    m_settings.Lineale = m_settings.Lineale ? 0 : 1;
    ApplyRulers();
}

void CTrackApp::OnViewConnections() {
    m_settings.ShowAnschluesse = m_settings.ShowAnschluesse ? 0 : 1;
    ApplySettings();
    UpdateAllPlans();
}

void CTrackApp::UpdateModuleMenu() {
    if (m_pMainFrame)
        m_pMainFrame->UpdateModuleMenu();
}

void CTrackApp::AutosavePlan() {
    CTrackDoc* doc = m_pActiveDoc;
    if (!doc || !doc->IsModified())
        return;
    // The plan keeps its own file, title and modified state, and an autosave is no save of the
    // user's for the first Save As either. A failure is said once, not every time the timer
    // tries again, until an autosave succeeds.
    const std::string error = doc->WritePlanFileTo(fs::path(GetDataDir()) / kAutosaveFile);
    if (error.empty()) {
        m_bAutosaveFailureShown = false;
    } else if (!m_bAutosaveFailureShown) {
        m_bAutosaveFailureShown = true;
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_AUTOSAVE_FAILED, error.c_str()),
                              platform::MB_OK | platform::MB_ICONWARNING);
    }
}

int CTrackApp::RunDialog(QDialog& dialog) {
    ToggleGleisBarForDialog();
    const int result = runDialog ? runDialog(dialog) : dialog.exec();
    ToggleGleisBarForDialog();
    return result;
}

void CTrackApp::OnAppAbout() {
    CAboutDlg about(fs::path(GetAppDir()), m_toolDir, launchProgram, m_pMainFrame.get());
    RunDialog(about);
}

void CTrackApp::OnHintOfTheDay() {
    // No write batch around the dialog: it may stay open for long, and a batch would write back
    // what it read before, over what another running planner stored meanwhile.
    // The hints file lies beside the help file, in the program folder.
    CHintOfTheDay hints(fs::path(GetAppDir()) / "tips.txt", Profile());
    CHintOfTheDayDlg dialog(hints, m_pMainFrame.get());
    RunDialog(dialog);
}

void CTrackApp::ShowStartupHint() {
    if (!SplashAllowed() || !ShowHintAtStartup(Profile()))
        return;
    OnHintOfTheDay();
}

void CTrackApp::ShowStartupHintOverPaintedFrame() {
    if (m_pMainFrame)
        new AfterFirstPaint(*m_pMainFrame, [this] { ShowStartupHint(); });
}

void CTrackApp::ShowPlanContextMenu(CTrackChildWnd& child, const QPoint& client) {
    if (m_pMainFrame)
        m_pMainFrame->ShowContextMenu(child, client);
}
