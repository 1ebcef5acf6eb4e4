/*
 * Turns a list of terminal connections into sorted rows, column texts and clipboard text, and
 * passes row clicks and arrow keys to the plan through the highlight and scroll callbacks. The
 * page's methods use no widgets; the form builder at the end fills a tree from them once. The rows
 * must be sorted before that, because a click is matched to its row by index alone. The last
 * highlighted terminal is remembered, so that a repeated click does nothing and the destructor can
 * clear the highlight.
 */
#include "track/dialogs/connections_page.h"

#include "platform/base/string_table.h"
#include "track/dialogs/terminal_order.h"
#include "track/library/string_ids.h"

#include <Qt>
#include <algorithm>
#include <cstdint>

// The highlight callback must still be callable when the page is destroyed. A page that never
// changed the highlight leaves the plan alone.
CElektrikDlg::~CElektrikDlg() {
    // The plan stops showing what this page highlighted.
    if (m_highlightSet && highlight)
        highlight(TerminalRef{});
}

void CElektrikDlg::SortRows() {
    auto order = [](const ConnectionRow& r) {
        return TerminalRow{r.terminal.element, r.elementOrder, r.tail, r.label};
    };
    // Rows that TerminalBefore does not tell apart keep the order in which they were added.
    std::stable_sort(rows.begin(), rows.end(), [&](const ConnectionRow& a, const ConnectionRow& b) {
        return TerminalBefore(order(a), order(b));
    });
    m_sorted = true;
}

std::array<std::string, 3> CElektrikDlg::Headers() const {
    return {title + "   ->", platform::LoadString(IDS_ELECTRICAL_DIGITAL),
            platform::LoadString(IDS_CONNECTION_COLUMN)};
}

std::array<std::string, 3> CElektrikDlg::Columns(const ConnectionRow& row) {
    return {row.label, row.partnerTail, row.partnerLabel};
}

std::string CElektrikDlg::CopyText() const {
    // The captions match Headers, except that the title goes without its arrow.
    std::string text = title + "\t" + platform::LoadString(IDS_ELECTRICAL_DIGITAL) + "\t" +
                       platform::LoadString(IDS_CONNECTION_COLUMN) + "\n";
    for (const ConnectionRow& row : rows) {
        std::string line;
        for (const std::string& column : Columns(row)) {
            // A row without a partner copies only its own label. Columns after the first empty one
            // are dropped too.
            if (column.empty())
                break;
            line += column + "\t";
        }
        // Removes the tab after the last column; a row with nothing but blanks becomes an empty
        // line.
        const size_t end = line.find_last_not_of(" \t");
        line.erase(end == std::string::npos ? 0 : end + 1);
        text += line + "\n";
    }
    return text;
}

// Only records that a copy was made; the form's button handler fills the clipboard.
void CElektrikDlg::Copy() {
    m_copied = true;
}

void CElektrikDlg::ClickRow(int row) {
    // The range is tested before the row is read, so -1 for no item is accepted. Such an index,
    // like a row without a partner, clears the highlight.
    const bool wired = row >= 0 && row < static_cast<int>(rows.size()) &&
                       !rows[static_cast<size_t>(row)].partnerTail.empty();
    SetHighlight(wired ? rows[static_cast<size_t>(row)].terminal : TerminalRef{});
}

void CElektrikDlg::SetHighlight(const TerminalRef& key) {
    if (key == m_highlighted)
        return;
    // Stored before the callback runs, so a nested call with the same key ends at the comparison
    // above.
    m_highlighted = key;
    m_highlightSet = true;
    if (highlight)
        highlight(key);
}

bool CElektrikDlg::ArrowKey(int key) {
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        return false;
    }
    if (scroll)
        scroll(dx, dy);
    // Arrow keys count as handled even without a scroll callback, so the list does not act on them
    // either.
    return true;
}

void CElektrikDlg::OnSetActive() {
    // Sorting once keeps the row indexes equal to those of the tree when the page is shown again.
    if (!m_sorted)
        SortRows();
}

bool CElektrikDlg::OnKillActive() {
    m_copied = false;
    return true;
}

// ---- The window form -------------------------------------------------------------------

#include "platform/base/cp1252.h"
#include "track/dialogs/form_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using dialog_forms::Qt8;

// The list hands the arrow keys to the plan instead of moving its selection.
class ArrowKeysToPlan : public QObject {
public:
    ArrowKeysToPlan(QObject* parent, CElektrikDlg& page) : QObject(parent), m_page(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested first, as only a key event may be cast to QKeyEvent. Returning true
        // stops the event before the list sees it.
        if (event->type() == QEvent::KeyPress && m_page.ArrowKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    CElektrikDlg& m_page;
};

// The copy note goes when the page is left.
class HideOnLeave : public QObject {
public:
    HideOnLeave(QWidget* tab, QWidget* note) : QObject(tab), m_note(note) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_note->setVisible(false);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_note;
};

template <class W> W* NamedOnPage(W* w, int id) {
    // The name is built from the page as well as the control id, and lookups by object name must
    // use the same combination.
    w->setObjectName(QString::number(platform::PageControlId(kPageConnections, id)));
    return w;
}

} // namespace

void BuildConnectionsPageForm(QWidget& tab, CElektrikDlg& page) {
    // Sorts before the tree is filled; sorting afterwards would make clicks highlight the wrong
    // terminals.
    page.OnSetActive();
    auto* layout = new QVBoxLayout(&tab);
    auto* list = NamedOnPage(new QTreeWidget(&tab), CElektrikDlg::kList);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setColumnCount(3);
    const auto headers = page.Headers();
    list->setHeaderLabels({Qt8(headers[0]), Qt8(headers[1]), Qt8(headers[2])});
    for (const ConnectionRow& row : page.rows) {
        const auto columns = CElektrikDlg::Columns(row);
        list->addTopLevelItem(new QTreeWidgetItem({Qt8(columns[0]), Qt8(columns[1]), Qt8(columns[2])}));
    }
    int columns = 0;
    // Runs after the rows are added, since the widths are measured from their contents.
    for (int c = 0; c < 3; ++c) {
        list->resizeColumnToContents(c);
        columns += list->columnWidth(c);
    }
    // The list (and with it the page and the sheet) widens to show the columns; the sheet keeps
    // the width its other pages need.
    const int client = list->sizeHint().width() - 2 * list->frameWidth();
    // The frame is taken off for the calculation and added back: a hint of 256 with a frame of 1
    // gives a client width of 254, and 40 extra make 296.
    list->setMinimumWidth(std::max(0, client + CElektrikDlg::ExtraWidth(columns, client)) +
                          2 * list->frameWidth());
    list->setToolTip(Qt8(platform::LoadString(IDS_CURSOR_KEYS_NOTE)));
    list->installEventFilter(new ArrowKeysToPlan(list, page));
    layout->addWidget(list);
    auto* copy = NamedOnPage(new QPushButton("&Copy", &tab), CElektrikDlg::kCopy);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise trigger a copy.
    copy->setAutoDefault(false);
    auto* copied =
        NamedOnPage(new QLabel("Connection data copied to the clipboard!", &tab), CElektrikDlg::kCopied);
    copied->setVisible(false);
    tab.installEventFilter(new HideOnLeave(&tab, copied));
    auto* row = new QHBoxLayout;
    row->addWidget(copy);
    row->addWidget(copied, 1);
    layout->addLayout(row);
    // Reacts to mouse presses, not to selection changes, so moving through the list with other
    // keys leaves the highlight as it is.
    QObject::connect(list, &QTreeWidget::itemPressed, &tab, [&page, list](QTreeWidgetItem* item) {
        page.ClickRow(list->indexOfTopLevelItem(item));
    });
    QObject::connect(copy, &QPushButton::clicked, &tab, [&page, copied] {
        QApplication::clipboard()->setText(Qt8(page.CopyText()));
        page.Copy();
        copied->setVisible(true);
    });
}
