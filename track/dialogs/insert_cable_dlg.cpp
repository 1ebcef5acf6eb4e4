/*
 * Offers cable targets in a list that a label filter narrows, and keeps the choice as an index
 * into the full row vector. The form sends filter text to SetFilter and selections to Choose, then
 * rebuilds its list from VisibleRows. Because the index refers to the unfiltered rows, a choice
 * stays valid while the filter changes, until its row is hidden. The filter text lives in a static
 * string that each new dialog copies. SortCableTargets orders such rows and needs no dialog.
 */
#include "track/dialogs/insert_cable_dlg.h"

#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/terminal_order.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <unordered_map>

using dialog_forms::AddOkCancel;
using dialog_forms::Named;
using dialog_forms::Qt8;

namespace {

// An empty start matches every text, and a start longer than the text matches none. The casts
// matter because tolower is undefined for negative char values, which letters above 127 can have.
bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
    if (start.size() > text.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    return true;
}

} // namespace

CInsertCableDlg::CInsertCableDlg(const InsertCableValues& values)
    : Dialog(kId), m_values(values), m_filter(RememberedFilter()) {
    m_bUseId = values.useId ? 1 : 0;
    // A choice in the incoming values is dropped, so OK is refused until a row is chosen in this
    // run.
    m_values.chosen = -1;
}

std::string& CInsertCableDlg::RememberedFilter() {
    static std::string filter;
    return filter;
}

std::vector<int> CInsertCableDlg::VisibleRows() const {
    std::vector<int> rows;
    // The result holds positions in the full vector, not in the narrowed list: with labels
    // Booster, boot and Signal, the filter "s" gives {2}.
    for (size_t i = 0; i < m_values.rows.size(); ++i)
        if (StartsWithIgnoringCase(m_values.rows[i].label, m_filter))
            rows.push_back(static_cast<int>(i));
    return rows;
}

void CInsertCableDlg::SetFilter(const std::string& text) {
    m_filter = text;
    // Stored on every change rather than on OK, so the text is also kept when the dialog is
    // cancelled.
    RememberedFilter() = text;
    const int chosen = m_values.chosen;
    if (chosen >= 0 && !StartsWithIgnoringCase(m_values.rows[static_cast<size_t>(chosen)].label, m_filter))
        m_values.chosen = -1;
}

void CInsertCableDlg::Choose(int row) {
    // An index outside the rows becomes -1, which lets SetFilter use a non-negative choice as an
    // index without another check.
    m_values.chosen = row >= 0 && row < static_cast<int>(m_values.rows.size()) ? row : -1;
}

bool CInsertCableDlg::OnOK() {
    return m_values.chosen >= 0;
}

void CInsertCableDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(kUseId, m_bUseId);
}

InsertCableValues CInsertCableDlg::Values() const {
    InsertCableValues values = m_values;
    values.useId = m_bUseId != 0;
    return values;
}

void SortCableTargets(const CTrackDoc& doc, std::vector<CableTargetRow>& rows) {
    std::unordered_map<const CGleis*, int> place;
    // The size is read before the insertion, so elements are numbered 0, 1, 2 in document order.
    for (const auto& e : doc.Elements())
        place.emplace(e.get(), static_cast<int>(place.size()));
    auto key = [&place](const CableTargetRow& row) {
        // An element not found in the document, a null one included, gets place 0. Rows that
        // compare equal keep their order through the stable sort.
        const auto it = place.find(row.terminal.element);
        return TerminalRow{row.terminal.element, it != place.end() ? it->second : 0, row.label, row.name};
    };
    std::stable_sort(rows.begin(), rows.end(), [&key](const CableTargetRow& a, const CableTargetRow& b) {
        return TerminalBefore(key(a), key(b));
    });
}

// ---- the window form ------------------------------------------------------------------------

namespace {

void FillRows(QTreeWidget& list, const CInsertCableDlg& dlg) {
    list.clear();
    for (int index : dlg.VisibleRows()) {
        const CableTargetRow& row = dlg.Rows().rows[static_cast<size_t>(index)];
        auto* item = new QTreeWidgetItem(&list, {Qt8(row.label), Qt8(row.title), Qt8(row.name)});
        // The row's index travels with the item, because an item's position in the narrowed list
        // differs from it once rows are hidden.
        item->setData(0, Qt::UserRole, index);
        if (index == dlg.Chosen())
            list.setCurrentItem(item);
    }
}

void BuildInsertCableForm(QDialog& form, CInsertCableDlg& dlg) {
    using D = CInsertCableDlg;
    form.setWindowTitle("Insert cable");
    auto* top = new QVBoxLayout(&form);
    top->addWidget(Named(new QLabel(Qt8(dlg.Rows().fromName), &form), D::kFrom));
    auto* filter = Named(new QLineEdit(Qt8(dlg.Filter()), &form), D::kFilter);
    filter->setPlaceholderText(Qt8(platform::LoadString(IDS_FILTER_HINT)));
    top->addWidget(filter);
    auto* list = Named(new QTreeWidget(&form), D::kList);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({"ID", Qt8(platform::LoadString(IDS_ELECTRICAL_DIGITAL)),
                           Qt8(platform::LoadString(IDS_CONNECTION_COLUMN))});
    list->setMinimumWidth(420);
    const int w = list->minimumWidth();
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // At a width of 420 the columns get 60, 180 less the scroll bar, and 180, so together they
    // leave just the bar's width free.
    list->setColumnWidth(0, w / 7);
    list->setColumnWidth(1, 3 * w / 7 - bar);
    list->setColumnWidth(2, w - 4 * w / 7);
    top->addWidget(list);
    top->addWidget(Named(new QCheckBox("Device-/Cable-ID instead of &cable", &form), D::kUseId));
    AddOkCancel(form, *top);
    FillRows(*list, dlg);
    // A row becomes the choice however it is selected: by a click or by the arrow keys.
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &form, [list, &dlg] {
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        dlg.Choose(selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt());
    });
    QObject::connect(filter, &QLineEdit::textChanged, &form, [list, &dlg](const QString& text) {
        dlg.SetFilter(platform::Utf8ToCp1252(text.toStdString()));
        // Clearing the list drops its selection; unblocked, that signal would call Choose(-1) and
        // lose the choice before FillRows could select it again. SetFilter has to come first,
        // since FillRows reads the new filter through VisibleRows.
        const QSignalBlocker block(list);
        FillRows(*list, dlg);
    });
}

} // namespace

void RegisterInsertCableForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CInsertCableDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildInsertCableForm(form, static_cast<CInsertCableDlg&>(dialog));
    });
}
