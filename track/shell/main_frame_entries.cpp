// The frame's entries that depend on the active plan: the search dialog, the layer entries and
// the saved views with their prompts, pictures and tool tips, the candidates under the pointer in
// the context menu with the highlight of the hovered one, and the list of the plan's modules.

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/dialogs/file_link.h"
#include "track/dialogs/find_dialog.h"
#include "track/dialogs/save_view_dlg.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/library/string_ids.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/main_menu.h"
#include "track/shell/track_app.h"
#include "track/shell/track_child_wnd.h"
#include "track/view/track_view.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <ctime>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Names from the plan and the string table are held in code page 1252; Qt wants Unicode, so they
// go through UTF-8 here before being shown.
QString Utf8(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

QString Text(unsigned id) {
    return Utf8(platform::LoadString(id));
}

// This has to stay equal to the size of m_layerLooks, because the layer update handler indexes
// that array with the entry number without a further check.
constexpr int kLayerEntries = 30;
// ID_GROUP_LAST is itself a valid entry, hence the + 1.
constexpr int kGroupEntries = int(ID_GROUP_LAST - ID_GROUP_FIRST + 1);

// Red sits in the lowest byte and blue in the third, so 0x000080FF gives red 255, green 128, blue
// 0. The top byte is ignored.
QColor FromColourRef(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The number of a layer entry picture, index + 1 in blue, in a picture of s times 16 x 15 pixels.
void DrawLayerNumber(QPainter& p, int layer, int s) {
    QFont font("Tahoma");
    font.setPixelSize(7 * s);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0xFF));
    // At s = 1 the number is centred in a width of 14 pixels, at s = 2 in a width of 30. Layer
    // index 0 is drawn as "1".
    p.drawText(QRect(0, 1, 16 * s - 2, 14 * s), Qt::AlignHCenter | Qt::AlignTop, QString::number(layer + 1));
}

// Numbers drawn ahead over transparency. Laid over the rest of a picture they give the pixels
// that drawing the number there gives. QImage and QPainter on an image may be used off the GUI
// thread.
struct PreparedLayerNumbers {
    // 1 or 2 once numbers are prepared. 0 means there are none; it equals no scale a picture asks
    // for, so the pictures then draw their own.
    int scale = 0;
    // Valid from the start of the drawing until TakeLayerNumber collects the result; after that
    // the images are in `done`.
    std::future<std::vector<QImage>> drawing;
    std::vector<QImage> done;
    int taken = 0;
};

// One store shared by all frames, made at first use. The drawing thread doesn't touch it: it hands
// its images over through the future.
PreparedLayerNumbers& LayerNumbers() {
    static PreparedLayerNumbers prepared;
    return prepared;
}

// The numbers stay for the pictures drawn again later (each activation of the program draws
// them anew), so that the GUI thread never sets up the numbers' font.
QImage TakeLayerNumber(int layer, int s) {
    PreparedLayerNumbers& prepared = LayerNumbers();
    // Numbers prepared for small buttons don't fit large ones. The null image returned here tells
    // LayerEntryPicture to draw the number itself.
    if (prepared.scale != s)
        return {};
    // get() waits for the thread if it is still drawing and leaves the future invalid, so this
    // happens at the first request after a preparation and later requests read `done` directly.
    if (prepared.drawing.valid())
        prepared.done = prepared.drawing.get();
    // A default LayerEntryLook has layer -1, which must be turned away before the conversion to
    // size_t would make a huge index of it.
    if (layer < 0 || std::size_t(layer) >= prepared.done.size() || prepared.done[std::size_t(layer)].isNull())
        return {};
    ++prepared.taken;
    // QImage shares its pixels, so returning a copy is cheap and the prepared number stays in the
    // store.
    return prepared.done[std::size_t(layer)];
}

} // namespace

// Call this before the first layer pictures are drawn. It returns at once unless an earlier
// drawing is still running, and TakeLayerNumber collects the images when they are wanted.
void CMainFrame::PrepareLayerNumbers(bool large) {
    PreparedLayerNumbers& prepared = LayerNumbers();
    if (prepared.drawing.valid())
        prepared.drawing.wait(); // the numbers of an earlier frame are given up
    // The drawing, which uses a font, is over before the application object goes.
    static const bool waitedForAtEnd = [] {
        // Being in the initialiser of a static, the routine is registered once however many frames
        // are made. Qt runs it while the application object is being destroyed. The lambda can
        // capture nothing, since Qt takes a plain function pointer, so it goes through
        // LayerNumbers().
        qAddPostRoutine([] {
            if (LayerNumbers().drawing.valid())
                LayerNumbers().drawing.wait();
        });
        return true;
    }();
    (void)waitedForAtEnd;
    const int s = large ? 2 : 1;
    prepared.scale = s;
    // Images of the earlier scale must go before the new scale can match a request; otherwise, if
    // no thread starts, they could be taken for numbers of the new size.
    prepared.done.clear();
    // Without a thread to draw them the pictures draw their numbers themselves.
    try {
        // The async policy is needed: with the default one the work could be put off until get()
        // and then run on the GUI thread. Only s is captured, by value, so nothing is shared while
        // drawing.
        prepared.drawing = std::async(std::launch::async, [s] {
            std::vector<QImage> numbers;
            for (int layer = 0; layer < kLayerEntries; ++layer) {
                QImage image(16 * s, 15 * s, QImage::Format_ARGB32_Premultiplied);
                // A new QImage has undefined pixels; they must be transparent for the number to be
                // laid over a picture.
                image.fill(Qt::transparent);
                QPainter p(&image);
                DrawLayerNumber(p, layer, s);
                // The painter has to let go of the image before the image is moved into the list.
                p.end();
                numbers.push_back(std::move(image));
            }
            return numbers;
        });
    } catch (const std::system_error&) {
        // std::async throws when no thread can be started. Scale 0 then makes TakeLayerNumber
        // return null for both sizes.
        prepared.scale = 0;
    }
}

int CMainFrame::PreparedLayerNumbersTaken() {
    return LayerNumbers().taken;
}

// Paints from back to front: grey ground, colour square, marks for the state, and the number last
// so that nothing covers it. The picture depends on `look` and `large` alone, which is why the
// update handler can compare looks to decide on a redraw.
QPixmap CMainFrame::LayerEntryPicture(const LayerEntryLook& look, bool large) {
    const int s = large ? 2 : 1;
    QPixmap picture(16 * s, 15 * s);
    picture.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&picture);
    const bool hidden = look.visibility == 0;
    // q is where the square ends and its black edge lines run. At s = 1 a shown layer fills pixels
    // 0 to 13 with the edge at 14; a hidden one fills 1 to 6 with the edge at 7.
    const int q = hidden ? 7 * s : 14 * s;
    const int o = hidden ? 1 : 0;
    p.fillRect(QRect(QPoint(o, o), QPoint(q - 1, q - 1)), FromColourRef(look.colour));
    // An inactive layer keeps only a border of its colour, 3 pixels wide at both scales: at s = 1
    // the white part covers 3 to 10 inside 0 to 13.
    if (look.visibility == 2)
        p.fillRect(QRect(QPoint(o + 3, o + 3), QPoint(q - 4, q - 4)), Qt::white);
    p.setPen(Qt::black);
    p.drawLine(2, q, q, q);
    p.drawLine(q, q, q, 1);
    if (look.current)
        p.fillRect(QRect(0, 0, 4 * s, 4 * s), Qt::black);
    // A fixed layer gets a cross at the lower left. At s = 1 its strokes run from (0,13) to (5,9)
    // and from (0,9) to (5,13).
    if (look.fixed) {
        p.drawLine(0, 13 * s, 5 * s, 8 * s + 1);
        p.drawLine(0, 9 * s, 5 * s, 14 * s - 1);
    }
    // Taking a number may wait for the drawing thread. A null image means none was prepared for
    // this scale or layer, and drawing it here gives the same pixels.
    if (const QImage number = TakeLayerNumber(look.layer, s); !number.isNull())
        p.drawImage(0, 0, number);
    else
        DrawLayerNumber(p, look.layer, s);
    return picture;
}

// The handlers read the active plan when they run, not when they are registered, so one
// registration serves whichever plan is active later. Commands check their plan and index again,
// even though the update handlers grey the entries.
void CMainFrame::RegisterEntryCommands() {
    platform::CommandTarget& c = Commands();
    c.On(ID_EDIT_FIND, [this] { OnFind(); });
    c.OnUpdate(ID_EDIT_FIND, [](platform::CommandUi& ui) { ui.Enable(true); });

    // The symbol bar turns to the current element's symbol, when its filter lists that symbol.
    const auto symbolOfCurrent = [this]() -> const CGleisDef* {
        // The command and its update handler share this lookup, so the entry is enabled exactly
        // when a definition is found to show.
        const CTrackDoc* doc = m_app.m_pActiveDoc;
        if (!doc || !doc->CanShowInSymbolWindow() || !m_app.m_pSymbolBar)
            return nullptr;
        return m_app.FindGleisDef(doc->GetCurrentPos()->m_nKey);
    };
    c.On(ID_EXTRAS_SHOW_IN_SYMBOL_BAR, [this, symbolOfCurrent] {
        if (const CGleisDef* def = symbolOfCurrent())
            m_app.m_pSymbolBar->ShowDefinition(def);
    });
    c.OnUpdate(ID_EXTRAS_SHOW_IN_SYMBOL_BAR,
               [symbolOfCurrent](platform::CommandUi& ui) { ui.Enable(symbolOfCurrent() != nullptr); });

    // The layer entries of the menu and the layer bar.
    c.OnRange(ID_LAYER_ENTRY_FIRST, ID_LAYER_ENTRY_FIRST + kLayerEntries - 1, [this](platform::CommandId id) {
        CTrackDoc* doc = m_app.m_pActiveDoc;
        if (!doc)
            return;
        const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
        doc->OnLayerMenuEntry(int(id - ID_LAYER_ENTRY_FIRST), mods & Qt::ShiftModifier,
                              mods & Qt::ControlModifier, mods & Qt::AltModifier);
    });
    c.OnUpdateRange(
        ID_LAYER_ENTRY_FIRST, ID_LAYER_ENTRY_FIRST + kLayerEntries - 1, [this](platform::CommandUi& ui) {
            const int n = int(ui.id - ID_LAYER_ENTRY_FIRST);
            const CTrackDoc* doc = m_app.m_pActiveDoc;
            // The layer is -1 without a plan, so the tests for layer >= 0 below also guard every
            // use of doc.
            const int layer = doc ? doc->GetLayerOfMenuEntry(n) : -1;
            ui.Enable(layer >= 0);
            ui.SetCheck(layer >= 0 && doc->IsLayerNotHidden(layer) ? 1 : 0);
            const LayerEntryLook look =
                layer >= 0 ? LayerEntryLook{layer, doc->Layers()[std::size_t(layer)].colour,
                                            doc->Layers()[std::size_t(layer)].visibility,
                                            doc->IsLayerFixed(layer), doc->GetCurrentLayer() == layer}
                           : LayerEntryLook{};
            // The picture is drawn again only when what it shows changed, or while the program was
            // just activated (the screen's colours may have changed meanwhile).
            LayerEntryLook& shown = m_layerLooks[std::size_t(n)];
            // An entry without a layer keeps both its last picture and its remembered look, so
            // nothing is redrawn if the same layer returns unchanged.
            if (layer >= 0 && (!(shown == look) || m_app.m_nLayerButtonRefresh > 0)) {
                shown = look;
                // The counter goes down per picture drawn, not per idle pass: at 3, the next three
                // entries with a layer are redrawn even if unchanged.
                if (m_app.m_nLayerButtonRefresh > 0)
                    --m_app.m_nLayerButtonRefresh;
                if (QAction* action = FindAction(ui.id))
                    action->setIcon(QIcon(LayerEntryPicture(look, m_app.m_bLargeButtons)));
            }
            if (layer >= 0)
                ui.SetText(doc->Layers()[std::size_t(layer)].name);
        });

    // The saved views: a click shows one (with Ctrl it is deleted).
    c.OnRange(ID_VIEW_SAVED_FIRST, ID_VIEW_SAVED_FIRST + CTrackDoc::kSavedViews - 1,
              [this](platform::CommandId id) {
                  RecallSavedView(int(id - ID_VIEW_SAVED_FIRST), QApplication::keyboardModifiers());
              });
    c.OnUpdateRange(ID_VIEW_SAVED_FIRST, ID_VIEW_SAVED_FIRST + CTrackDoc::kSavedViews - 1,
                    [this](platform::CommandUi& ui) {
                        const int slot = int(ui.id - ID_VIEW_SAVED_FIRST);
                        const CTrackDoc* doc = m_app.m_pActiveDoc;
                        // An unused slot is greyed but still gets its text below, so that a name
                        // from a plan active before doesn't linger.
                        ui.Enable(doc && doc->SavedViews()[std::size_t(slot)].used != 0);
                        if (doc)
                            ui.SetText(ReplaceFirst(platform::LoadString(IDS_SHOW_SAVED_VIEW), "%1",
                                                    doc->GetSavedViewName(slot)));
                    });

    // Saving the view into a slot, under a name asked for.
    c.OnRange(ID_VIEW_SAVE_AS_FIRST, ID_VIEW_SAVE_AS_FIRST + CTrackDoc::kSavedViews - 1,
              [this](platform::CommandId id) { SaveView(int(id - ID_VIEW_SAVE_AS_FIRST)); });
    c.OnUpdateRange(
        ID_VIEW_SAVE_AS_FIRST, ID_VIEW_SAVE_AS_FIRST + CTrackDoc::kSavedViews - 1,
        [this](platform::CommandUi& ui) { ui.Enable(m_app.m_pActiveDoc && m_app.m_pActiveView); });

    // The file or link of the element the context menu was opened for.
    CommandAction(ID_OPEN_FILE_LINK, Text(IDS_OPEN_FILE_LINK));
    // Opens the link stored by RememberContextLink, not that of whatever element is current by
    // now.
    c.On(ID_OPEN_FILE_LINK, [this] {
        if (!m_contextLink.empty())
            OpenFileLink(m_contextLink);
    });
    c.OnUpdate(ID_OPEN_FILE_LINK, [this](platform::CommandUi& ui) { ui.Enable(!m_contextLink.empty()); });

    // The candidates under the pointer in the context menu.
    c.OnRange(ID_GROUP_FIRST, ID_GROUP_LAST,
              [this](platform::CommandId id) { OnGroupCommand(int(id - ID_GROUP_FIRST)); });
    c.OnUpdateRange(ID_GROUP_FIRST, ID_GROUP_LAST, [this](platform::CommandUi& ui) {
        ui.Enable(std::size_t(ui.id - ID_GROUP_FIRST) < m_groupMembers.size());
    });
    // The numbers are placeholder texts; AddCandidateMenus replaces them for the entries it uses.
    for (int k = 0; k < kGroupEntries; ++k)
        CommandAction(ID_GROUP_FIRST + unsigned(k), QString::number(k + 1));

    // The modules of the plan.
    c.OnRange(ID_MODULE_SELECT_FIRST, ID_MODULE_SELECT_LAST, [this](platform::CommandId id) {
        const std::size_t i = id - ID_MODULE_SELECT_FIRST;
        CTrackDoc* doc = m_app.m_pActiveDoc;
        if (!doc || i >= m_moduleMap.size())
            return;
        // The map holds indices from 0, as Modules() takes them, while SelectModule counts from 1:
        // map value 4 is passed as 5.
        doc->SelectModule(m_moduleMap[i] + 1);
        doc->UpdateAllViews(0);
    });
    // With an empty map even the first entry stays disabled, which keeps the "no module" line of
    // FillModuleList grey.
    c.OnUpdateRange(ID_MODULE_SELECT_FIRST, ID_MODULE_SELECT_LAST, [this](platform::CommandUi& ui) {
        ui.Enable(m_app.m_pActiveDoc && std::size_t(ui.id - ID_MODULE_SELECT_FIRST) < m_moduleMap.size());
    });
}

// Replaces one occurrence and doesn't look at the result again, so a view's name that itself
// contains "%1" is inserted as it stands. Without a match the text comes back unchanged.
std::string CMainFrame::ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    if (const std::size_t at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// ---- Search ----

CFindDialog* CMainFrame::FindDialog() const {
    return m_findDialog;
}

void CMainFrame::OnFind() {
    if (m_findDialog) {
        m_findDialog->show();
        m_findDialog->raise();
        m_findDialog->activateWindow();
        m_findDialog->TextEdit()->setFocus();
        return;
    }
    m_findDialog = new CFindDialog(
        [this](const QString& text, bool matchCase, bool down) { OnFindNext(text, matchCase, down); }, this);
    // Closing the dialog deletes it. m_findDialog is a QPointer and becomes null by itself, so the
    // next OnFind makes a new one.
    m_findDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_findDialog->show();
}

bool CMainFrame::OnFindNext(const QString& text, bool matchCase, bool down) {
    CTrackDoc* doc = m_app.m_pActiveDoc;
    if (!doc)
        return false;
    // The typed text is converted to code page 1252, the form in which the document searches.
    CGleis* found = doc->FindNextBySymbol(platform::Utf8ToCp1252(text.toStdString()), matchCase, down);
    if (!found) {
        platform::ShowMessage(IDS_TEXT_NOT_FOUND, platform::MB_ICONEXCLAMATION);
        return false;
    }
    // Without an active view the find still counts as a success; there is just nothing to centre.
    if (m_app.m_pActiveView)
        m_app.m_pActiveView->CenterOn(found->m_x, found->m_y, true);
    return true;
}

// ---- Saved views ----

void CMainFrame::RecallSavedView(int slot, Qt::KeyboardModifiers mods) {
    CTrackDoc* doc = m_app.m_pActiveDoc;
    if (!doc)
        return;
    // With Ctrl held the document is told to delete the slot. A negative result ends the call with
    // the settings and the view untouched.
    const int flags = doc->RecallSavedView(slot, mods & Qt::ControlModifier);
    if (flags < 0)
        return;
    m_app.m_settings.ShowAnschluesse = (flags & 0x0800) ? 1 : 0;
    const std::size_t v = std::size_t(slot);
    CTrackView* view = m_app.m_pActiveView;
    // A zoom of FLT_MAX or not above 0 is not usable as a saved zoom; the slot's zoom and place
    // are then skipped even with Shift held.
    if (view && doc->SavedViews()[v].zoom != FLT_MAX && doc->SavedViews()[v].zoom > 0.0f &&
        (m_app.m_settings.AnsichtPosition || (mods & Qt::ShiftModifier))) {
        // The view takes the slot's zoom about its middle, then the slot's place.
        const float ratio = doc->SavedViews()[v].zoom / view->GetZoom();
        // The ratio was taken first, while GetZoom still gave the old value: a saved 0.5 over a
        // current 0.25 gives 2.
        view->Mapping().SetScreenZoom(doc->SavedViews()[v].zoom);
        view->ZoomBy(ratio);
        // The scrolling comes after the zoom, because zooming about the middle would move the view
        // away from the saved place.
        view->ScrollToLogical({doc->SavedViews()[v].position.x, doc->SavedViews()[v].position.y});
    }
    // ShowAnschluesse is a setting of the program, not of one plan, so the other plans have to be
    // redrawn too.
    m_app.UpdateAllPlans();
}

void CMainFrame::SaveView(int slot) {
    CTrackDoc* doc = m_app.m_pActiveDoc;
    CTrackView* view = m_app.m_pActiveView;
    if (!doc || !view || slot < 0 || slot >= CTrackDoc::kSavedViews)
        return;
    CSaveViewDlg dlg;
    dlg.m_strDescription = doc->SavedViews()[std::size_t(slot)].name;
    // The two toggles belong together. The second comes before the result is tested, so that a
    // cancelled dialog restores the bar as well.
    m_app.ToggleGleisBarForDialog();
    const int result = dlg.DoModal();
    m_app.ToggleGleisBarForDialog();
    if (result != platform::IDOK)
        return;
    // The ShowAnschluesse state is stored with the view, and RecallSavedView sets it again from
    // the slot's flags.
    doc->SaveView(slot, dlg.m_strDescription, m_app.m_settings.ShowAnschluesse != 0,
                  view->GetScrollPosition(), view->GetZoom());
}

// ---- Prompts and tool tips ----

QString CMainFrame::EntryPrompt(unsigned id) const {
    const CTrackDoc* doc = ActiveChild() ? m_app.m_pActiveDoc : nullptr;
    if (id >= ID_LAYER_ENTRY_FIRST && id <= ID_LAYER_ENTRY_LAST) {
        if (!doc)
            return {};
        const int layer = doc->GetLayerOfMenuEntry(int(id - ID_LAYER_ENTRY_FIRST));
        if (layer < 0)
            return Text(IDS_LAYER_UNDEFINED);
        return "'" + Utf8(doc->Layers()[std::size_t(layer)].name) + "'" +
               Text(layer == 0 ? IDS_LAYER_VISIBLE : IDS_LAYER_VISIBLE_CURRENT);
    }
    if (id >= ID_VIEW_SAVED_FIRST && id < ID_VIEW_SAVED_FIRST + CTrackDoc::kSavedViews) {
        if (!doc)
            return {};
        return Utf8(ReplaceFirst(platform::LoadString(IDS_SAVED_VIEW_PROMPT), "%1",
                                 doc->GetSavedViewName(int(id - ID_VIEW_SAVED_FIRST))));
    }
    if (id >= ID_MODULE_SELECT_FIRST && id <= ID_MODULE_SELECT_LAST) {
        const std::size_t i = id - ID_MODULE_SELECT_FIRST;
        // The map dates from the last FillModuleList. An index beyond it gives an empty prompt.
        return doc && i < m_moduleMap.size() ? Utf8(ModuleEntryText(*doc, m_moduleMap[i])) : QString();
    }
    return {};
}

// Without a plan, without a layer behind the entry, or with a view name of "?", the tip falls back
// to the command's general name. A layer called "Main" with a count of 12 gives "Main (12)".
QString CMainFrame::EntryToolTip(unsigned id) const {
    const CTrackDoc* doc = ActiveChild() ? m_app.m_pActiveDoc : nullptr;
    if (doc && id >= ID_LAYER_ENTRY_FIRST && id <= ID_LAYER_ENTRY_LAST) {
        const int layer = doc->GetLayerOfMenuEntry(int(id - ID_LAYER_ENTRY_FIRST));
        if (layer >= 0)
            return Utf8(doc->Layers()[std::size_t(layer)].name) + " (" +
                   QString::number(doc->Layers()[std::size_t(layer)].count) + ")";
    }
    if (doc && id >= ID_VIEW_SAVED_FIRST && id < ID_VIEW_SAVED_FIRST + CTrackDoc::kSavedViews) {
        const std::string name = doc->GetSavedViewName(int(id - ID_VIEW_SAVED_FIRST));
        if (name != "?")
            return Utf8(ReplaceFirst(platform::LoadString(IDS_SHOW_SAVED_VIEW), "%1", name));
    }
    return CommandName(id);
}

void CMainFrame::UpdateEntryTips() {
    // The counts must be refreshed before the loops below, since EntryToolTip reads them.
    if (CTrackDoc* doc = ActiveChild() ? m_app.m_pActiveDoc : nullptr)
        doc->RefreshLayerCounts();
    auto apply = [this](unsigned id) {
        QAction* action = FindAction(id);
        if (!action)
            return;
        const QString prompt = EntryPrompt(id);
        // Texts are set only when they differ, so that an idle pass without changes leaves the
        // actions alone.
        if (action->statusTip() != prompt)
            action->setStatusTip(prompt);
        const QString tip = EntryToolTip(id);
        if (action->toolTip() != tip)
            action->setToolTip(tip);
    };
    for (int i = 0; i < kLayerEntries; ++i)
        apply(ID_LAYER_ENTRY_FIRST + unsigned(i));
    // The module entries are left out here; FillModuleList sets their prompts when it fills the
    // list.
    for (int i = 0; i < CTrackDoc::kSavedViews; ++i)
        apply(ID_VIEW_SAVED_FIRST + unsigned(i));
}

// ---- Candidates under the pointer ----

QString CMainFrame::CandidateText(const CTrackDoc& doc, const CVerbindPos& candidate) {
    const CGleis* e = candidate.m_pElement;
    const CGleisDef* def = TheApp().FindGleisDef(e->m_nKey);
    std::string name = def ? def->m_strDesignation : std::string();
    // The layer number is clamped into the table, so an element with a number outside it still
    // gets a label. The name is cut to 20 characters, one byte each in code page 1252.
    const std::string layer =
        doc.Layers()[std::size_t(std::clamp(e->m_nLayer, 0, CTrackDoc::kLayers - 1))].name.substr(0, 20);
    std::string text;
    if (candidate.m_nEnd > 0) {
        // Ends pointing left get the arrow in front, the others behind the name.
        const bool left = std::fabs(candidate.m_angle) >= float(kPi / 2.0);
        // The sign of the angle doesn't matter: a "G1" at 3.0 or -3.0 radians becomes "<-G1", at
        // 0.5 "G1->". Exactly a quarter turn counts as left.
        name = left ? "<-" + name : name + "->";
        // End numbers count from 1, with 0 standing for the element itself, while EndHeight takes
        // an index from 0.
        text = platform::FormatC("%s/h=%imm/%s", name.c_str(), e->EndHeight(doc, candidate.m_nEnd - 1),
                                 layer.c_str());
    } else if (e->HasOwnDescription()) {
        text = platform::FormatC("%s/%s", e->m_nKey == kOwnDescriptionKey ? "Cable" : name.c_str(),
                                 layer.c_str());
    } else if (def && def->IsFreehandLine() && e->m_pAnchor1 == nullptr) {
        // A freehand line without its first anchor is labelled "2D" in place of a height.
        text = platform::FormatC("%s/2D/%s", name.c_str(), layer.c_str());
    } else {
        text = platform::FormatC("%s/h=%imm/%s", name.c_str(), e->m_nHeight0, layer.c_str());
    }
    return Utf8(text);
}

void CMainFrame::RememberContextLink(const CTrackDoc* doc) {
    const CGleis* current = doc ? doc->GetCurrentPos() : nullptr;
    // The link is copied, so the menu entry still opens it if the current element changes before
    // the click. Without a plan or a current element it is empty, which greys the entry.
    m_contextLink = current ? current->m_strText2 : std::string();
    // The prompt names the file or link the entry opens.
    if (QAction* open = FindAction(ID_OPEN_FILE_LINK))
        open->setStatusTip(
            m_contextLink.empty() ? QString() : Text(IDS_OPEN_FILE_LINK) + " (" + Utf8(m_contextLink) + ")");
}

// The caller must have emptied m_groupMembers. An entry's number is its index there, counted
// across both submenus: with an end, an element and an end, the ends' menu holds entries 0 and 2
// and the elements' menu entry 1.
void CMainFrame::AddCandidateMenus(QMenu& menu, CTrackDoc& doc) {
    ClearHoverHighlight();
    for (const CVerbindPos* p : doc.HitCandidates()) {
        if (int(m_groupMembers.size()) == kGroupEntries)
            break; // the menu offers at most 28
        // Candidates are stored by value, so the entries don't depend on the document's hit list
        // staying as it is. Those without a known definition are dropped and use up no entry.
        if (p && p->m_pElement && TheApp().FindGleisDef(p->m_pElement->m_nKey))
            m_groupMembers.push_back(*p);
    }
    m_groupMenu = &menu;
    QMenu* ends = nullptr;
    QMenu* elements = nullptr;
    const CVerbindPos* currentEnd = doc.HasCurrentEnd() ? doc.GetCurrentEnd() : nullptr;
    for (std::size_t k = 0; k < m_groupMembers.size(); ++k) {
        const CVerbindPos& member = m_groupMembers[k];
        QAction* action = CommandAction(ID_GROUP_FIRST + unsigned(k));
        action->setText(CandidateText(doc, member));
        action->setCheckable(true);
        // An end is current only if both the element and the end number agree; an element is
        // compared by its address alone.
        const bool isCurrent = member.m_nEnd > 0
                                   ? currentEnd && currentEnd->m_pElement == member.m_pElement &&
                                         currentEnd->m_nEnd == member.m_nEnd
                                   : doc.GetCurrentPos() == member.m_pElement;
        action->setChecked(isCurrent);
        // A reference to the pointer, so that addMenu below sets `ends` or `elements` itself. A
        // submenu is made at its first entry, and a kind without candidates gets none.
        QMenu*& sub = member.m_nEnd > 0 ? ends : elements;
        if (!sub)
            sub = menu.addMenu(Text(member.m_nEnd > 0 ? IDS_CHOOSE_JOINER : IDS_CHOOSE_ELEMENT));
        sub->addAction(action);
    }
    // The element under the pointer's entry shows highlighted in the plan; the index is checked
    // against the members of this menu, the one the entry came from.
    for (QMenu* sub : {ends, elements}) {
        if (!sub)
            continue;
        connect(sub, &QMenu::hovered, this,
                [this, sub](QAction* action) { OnCandidateHovered(sub, action); });
    }
    // Capturing the menu by reference holds here because the menu is the sender: its connections
    // end when it is destroyed.
    connect(&menu, &QMenu::hovered, this,
            [this, &menu](QAction* action) { OnCandidateHovered(&menu, action); });
    connect(&menu, &QMenu::aboutToHide, this, [this] { ClearHoverHighlight(); });
}

void CMainFrame::OnCandidateHovered(QMenu* from, QAction* action) {
    // The old highlight goes first, so moving to an entry that is no candidate also removes it.
    ClearHoverHighlight();
    // The action's object name carries its command id as a decimal number. A missing action or a
    // name that is no number gives 0.
    const unsigned id = action ? action->objectName().toUInt() : 0;
    if (id < ID_GROUP_FIRST || id > ID_GROUP_LAST || !m_groupMenu)
        return;
    const std::size_t k = id - ID_GROUP_FIRST;
    // Only an entry of the menu that holds these members, and within their count.
    bool ours = from == m_groupMenu;
    // Walking up the parents accepts the submenus as well, since addMenu made them children of the
    // group menu.
    for (QObject* p = from; p && !ours; p = p->parent())
        ours = p == m_groupMenu;
    if (!ours || k >= m_groupMembers.size())
        return;
    CTrackView* view = m_app.m_pActiveView;
    if (!view)
        return;
    // The view is remembered because another may be active by the time ClearHoverHighlight has to
    // undo this.
    m_hoverView = view;
    m_hoverActive = true;
    const CVerbindPos& member = m_groupMembers[k];
    // For an end the address passed lies inside m_groupMembers. AddCandidateMenus therefore clears
    // the highlight before it adds members, which may move them in memory.
    view->SetHoverHighlight(member.m_pElement, member.m_nEnd > 0 ? &member : nullptr);
}

void CMainFrame::ClearHoverHighlight() {
    if (!m_hoverActive)
        return;
    m_hoverActive = false;
    // The QPointer is null if the view was closed in the meantime; only the flag then needs
    // resetting.
    if (m_hoverView)
        m_hoverView->SetHoverHighlight(nullptr, nullptr);
    m_hoverView = nullptr;
}

void CMainFrame::OnGroupCommand(int k) {
    CTrackDoc* doc = m_app.m_pActiveDoc;
    if (!doc || k < 0 || std::size_t(k) >= m_groupMembers.size())
        return;
    const CVerbindPos member = m_groupMembers[std::size_t(k)];
    // Read before the marks are cleared, since it also decides which update the views get at the
    // end.
    const bool hadMarks = doc->CountMarked() > 0;
    if (hadMarks)
        doc->ClearMarks();
    if (member.m_nEnd == 0) {
        doc->SetCurrentPos(member.m_pElement);
    } else if (const CVerbindPos* end = doc->LookupEndPosition(member.m_pElement, member.m_nEnd)) {
        doc->SetCurrentEnd(end);
    } else {
        doc->SetCurrentEnd(&member);
    }
    doc->UpdateAllViews(hadMarks ? 0 : 1);
}

// ---- The plan's modules ----

void CMainFrame::FillModuleList(QMenu& menu) {
    // The actions are taken out, not deleted, because they belong to their command ids and are
    // used again. menu.actions() returns its own list, so removing during the loop is allowed.
    for (QAction* a : menu.actions())
        menu.removeAction(a);
    m_moduleMap.clear();
    if (CTrackDoc* doc = m_app.m_pActiveDoc)
        m_moduleMap = doc->ModulesByName();
    if (m_moduleMap.empty()) {
        // The first entry's action says so, greyed: its update finds no module behind it.
        QAction* none = CommandAction(ID_MODULE_SELECT_FIRST);
        none->setText(Text(IDS_NO_MODULE));
        none->setStatusTip({});
        none->setEnabled(false);
        menu.addAction(none);
        return;
    }
    const CTrackDoc& doc = *m_app.m_pActiveDoc;
    // Modules beyond the last command id get no entry. The active plan exists here, because
    // without one the map is empty and the function has returned.
    for (std::size_t i = 0; i < m_moduleMap.size() && i <= ID_MODULE_SELECT_LAST - ID_MODULE_SELECT_FIRST;
         ++i) {
        QAction* action = CommandAction(ID_MODULE_SELECT_FIRST + unsigned(i));
        action->setText(Utf8(doc.Modules()[std::size_t(m_moduleMap[i])].name));
        // EntryPrompt looks the module up through m_moduleMap, so the map has to be filled before
        // this.
        action->setStatusTip(EntryPrompt(ID_MODULE_SELECT_FIRST + unsigned(i)));
        menu.addAction(action);
    }
}

std::string CMainFrame::ModuleEntryText(const CTrackDoc& doc, int module) {
    if (module < 0 || module >= CTrackDoc::kModules)
        return {};
    std::string name = doc.GetModuleName(module);
    // The join time in the user's notation; the program's own notation comes back afterwards.
    const std::time_t when = std::time_t(doc.Modules()[std::size_t(module)].time);
    char time[128] = {};
    const char* current = std::setlocale(LC_TIME, nullptr);
    // The copy is needed because a later setlocale call may overwrite the string that the query
    // returned.
    const std::string kept = current ? current : "C";
    std::setlocale(LC_TIME, "");
    std::tm local{};
    // If the time can't be converted the buffer stays empty, and the text is built with the name
    // alone.
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(time, sizeof time, "%c", &local);
    // The locale holds for the whole process, so it has to be put back before other code formats a
    // time.
    std::setlocale(LC_TIME, kept.c_str());
    return platform::ActiveStringTable().Format(IDS_MODULE_JOINED, name.c_str(), time);
}
