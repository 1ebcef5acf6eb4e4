/*
 * Keeps a tool bar's layout as a list of command ids with 0 for a separator, and builds the bar's
 * actions from it. Changes to the layout, whether from the creation, the profile, a reset or the
 * customize dialog, go through SetButtons, which cleans the list and rebuilds the bar if it
 * differs. The dialog holds no layout of its own: an edit in its right-hand list is sent to the
 * bar at once, and both lists are then filled again from what the bar accepted. The profile stores
 * the layout as comma-separated numbers, checked again on reading.
 */
#include "track/shell/customizable_toolbar.h"

#include "platform/base/ini_file.h"
#include "track/dialogs/dialog_help.h"
#include "track/library/command_ids.h"
#include "track/shell/command_icons.h"
#include "track/shell/main_menu.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <charconv>
#include <sstream>

CCustomizableToolBar::CCustomizableToolBar(const QString& title, std::vector<unsigned> table,
                                           std::string keyPath, platform::ProfileFile* profile,
                                           ActionFor actionFor, QWidget* parent)
    : QToolBar(title, parent), m_table(std::move(table)), m_keyPath(std::move(keyPath)), m_profile(profile),
      m_actionFor(std::move(actionFor)) {
    // The size of the main window's buttons before the buttons come, so that each is laid out once.
    if (auto* window = qobject_cast<QMainWindow*>(parent))
        setIconSize(window->iconSize());
    SetButtons(m_table);
    // Taken from the cleaned buttons and not from the table, so a reset compares equal when
    // nothing was changed.
    m_default = m_buttons;
}

CCustomizableToolBar::~CCustomizableToolBar() = default;

// Brings a wanted layout into a valid form: table ids at most once, no separator at the start or
// end and no two in a row. With 57600 and 57601 in the table, 0,57600,0,0,57601,57600,0 becomes
// 57600,0,57601.
void CCustomizableToolBar::SetButtons(const std::vector<unsigned>& ids) {
    std::vector<unsigned> buttons;
    for (unsigned id : ids) {
        if (id == 0 ? buttons.empty() || buttons.back() == 0
                    : std::find(m_table.begin(), m_table.end(), id) == m_table.end() ||
                          std::find(buttons.begin(), buttons.end(), id) != buttons.end())
            continue;
        buttons.push_back(id);
    }
    // The loop above lets a separator in after a button without knowing whether another button
    // follows, so a trailing one is removed here.
    while (!buttons.empty() && buttons.back() == 0)
        buttons.pop_back();
    if (buttons == m_buttons && !actions().isEmpty())
        return;
    m_buttons = std::move(buttons);
    Rebuild();
}

void CCustomizableToolBar::Rebuild() {
    // The actions are shared with the menus; clearing takes them off the bar but does not delete
    // them.
    clear();
    for (unsigned id : m_buttons) {
        // An id for which there is no action is passed over here but stays in m_buttons, so it is
        // still saved with the layout.
        if (id == 0)
            addSeparator();
        else if (QAction* action = m_actionFor(id))
            addAction(action);
    }
}

std::string CCustomizableToolBar::FormatLayout(const std::vector<unsigned>& ids) {
    std::string text;
    for (unsigned id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Reads the numbers strictly: "12x", "5,,7" and "5," all give nothing.
std::optional<std::vector<unsigned>> CCustomizableToolBar::ParseLayout(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    std::vector<unsigned> ids;
    std::size_t at = 0;
    // The equals sign lets a trailing comma lead to one more, empty, number, which from_chars
    // rejects. After the last number `at` is one past the size and the loop ends.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + end, value);
        if (ec != std::errc() || ptr != text.data() + end || value > 0xFFFF)
            return std::nullopt;
        ids.push_back(value);
        at = end + 1;
    }
    return ids;
}

void CCustomizableToolBar::SaveState(const std::string& name) {
    if (m_profile && !m_keyPath.empty())
        m_profile->WriteString(m_keyPath, name, FormatLayout(m_buttons));
}

void CCustomizableToolBar::Reset() {
    SetButtons(m_default);
}

// An emptied bar is saved as an empty text, which does not parse, so the bar then keeps the layout
// it has.
bool CCustomizableToolBar::RestoreState(const std::string& name) {
    if (!m_profile || m_keyPath.empty())
        return false;
    const auto ids = ParseLayout(m_profile->GetString(m_keyPath, name));
    if (!ids)
        return false;
    // Only the table's buttons may come back; a layout of none of them is no layout.
    if (std::none_of(ids->begin(), ids->end(), [this](unsigned id) {
            // Separators do not count as buttons, so "0,0" is refused too.
            return id != 0 && std::find(m_table.begin(), m_table.end(), id) != m_table.end();
        }))
        return false;
    SetButtons(*ids);
    return true;
}

// The dialog keeps a reference to this bar and must not outlive it.
std::unique_ptr<QDialog> CCustomizableToolBar::MakeCustomizeDialog() {
    return std::make_unique<CToolBarCustomizeDialog>(*this, window());
}

void CCustomizableToolBar::Customize() {
    MakeCustomizeDialog()->exec();
}

void CCustomizableToolBar::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* customize = menu.addAction("&Customize symbol bar...");
    customize->setObjectName(QString::number(ID_CUSTOMIZE_SYMBOL_BAR));
    // The dialog runs while menu.exec is still on the stack, as the action fires from inside it.
    connect(customize, &QAction::triggered, this, [this] { Customize(); });
    menu.exec(event->globalPos());
    // An accepted event is not passed on to the parent, whose own context menu would otherwise
    // follow.
    event->accept();
}

// ---- The customize dialog ----

namespace {

QListWidgetItem* MakeItem(unsigned id) {
    auto* item = new QListWidgetItem(id == 0 ? QString("Separator") : CommandName(id));
    if (id != 0)
        item->setIcon(CommandIcon(id));
    // The id travels with the item; Apply reads the layout back from here and not from the text.
    item->setData(Qt::UserRole, id);
    return item;
}

// A missing item gives 0, the same as a separator, so callers must test for the item themselves
// where the difference matters.
unsigned IdOf(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

} // namespace

CToolBarCustomizeDialog::CToolBarCustomizeDialog(CCustomizableToolBar& bar, QWidget* parent)
    : QDialog(parent), m_bar(bar), m_available(new QListWidget), m_current(new QListWidget) {
    setWindowTitle("Customize " + bar.windowTitle());
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("A&vailable buttons:"));
    left->addWidget(m_available);
    auto* middle = new QVBoxLayout;
    auto addButton = [&](const QString& text, void (CToolBarCustomizeDialog::*slot)()) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        middle->addWidget(b);
        return b;
    };
    addButton("&Add ->", &CToolBarCustomizeDialog::Add);
    addButton("<- &Remove", &CToolBarCustomizeDialog::Remove);
    middle->addSpacing(12);
    addButton("Move &Up", &CToolBarCustomizeDialog::MoveUp);
    addButton("Move &Down", &CToolBarCustomizeDialog::MoveDown);
    middle->addSpacing(12);
    addButton("R&eset", &CToolBarCustomizeDialog::ResetLayout);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Function bar &buttons:"));
    right->addWidget(m_current);
    lists->addLayout(left);
    lists->addLayout(middle);
    lists->addLayout(right);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(MakeHelpButton(*this, kHelpContext), QDialogButtonBox::HelpRole);
    // Close counts as accept: edits have already reached the bar and there is nothing to discard.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    // Setting the outer layout on the dialog makes the widgets created above without a parent its
    // children, which then owns them.
    auto* all = new QVBoxLayout(this);
    all->addLayout(lists);
    all->addWidget(buttons);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &CToolBarCustomizeDialog::Add);
    connect(m_current, &QListWidget::itemDoubleClicked, this, &CToolBarCustomizeDialog::Remove);
    Fill();
}

// Follows the table's order on the left, so a removed button returns to its old place there.
void CToolBarCustomizeDialog::Fill() {
    const std::vector<unsigned> on = m_bar.Buttons();
    m_available->clear();
    m_current->clear();
    m_available->addItem(MakeItem(0));
    for (unsigned id : m_bar.Table())
        if (id != 0 && std::find(on.begin(), on.end(), id) == on.end())
            m_available->addItem(MakeItem(id));
    for (unsigned id : on)
        m_current->addItem(MakeItem(id));
    // Row 0 is the separator and exists even when all buttons are on the bar.
    m_available->setCurrentRow(0);
}

void CToolBarCustomizeDialog::Apply() {
    std::vector<unsigned> ids;
    for (int i = 0; i < m_current->count(); ++i)
        ids.push_back(IdOf(m_current->item(i)));
    m_bar.SetButtons(ids);
}

void CToolBarCustomizeDialog::Add() {
    const unsigned id = IdOf(m_available->currentItem());
    if (!m_available->currentItem())
        return;
    // Without a chosen bar button the new one goes to the end.
    const int at = m_current->currentRow() < 0 ? m_current->count() : m_current->currentRow();
    m_current->insertItem(at, MakeItem(id));
    // takeItem gives up ownership, hence the delete. The separator stays, as it can be added any
    // number of times.
    if (id != 0)
        delete m_available->takeItem(m_available->currentRow());
    Apply();
    Fill();
    // The bar may have dropped a separator, making the list shorter than expected, so the row is
    // limited; an empty list gives -1, no row.
    m_current->setCurrentRow(std::min(at, m_current->count() - 1));
}

void CToolBarCustomizeDialog::Remove() {
    const int row = m_current->currentRow();
    if (row < 0)
        return;
    delete m_current->takeItem(row);
    Apply();
    Fill();
    m_current->setCurrentRow(std::min(row, m_current->count() - 1));
}

void CToolBarCustomizeDialog::MoveUp() {
    const int row = m_current->currentRow();
    if (row <= 0)
        return;
    // The item is taken out first, so row - 1 is already an index in the shortened list.
    m_current->insertItem(row - 1, m_current->takeItem(row));
    Apply();
    Fill();
    m_current->setCurrentRow(row - 1);
}

void CToolBarCustomizeDialog::MoveDown() {
    const int row = m_current->currentRow();
    if (row < 0 || row + 1 >= m_current->count())
        return;
    // In the shortened list row + 1 lies behind the next item: moving row 1 of a,b,c leaves a,c
    // and then gives a,c,b.
    m_current->insertItem(row + 1, m_current->takeItem(row));
    Apply();
    Fill();
    m_current->setCurrentRow(row + 1);
}

void CToolBarCustomizeDialog::ResetLayout() {
    m_bar.Reset();
    Fill();
}
