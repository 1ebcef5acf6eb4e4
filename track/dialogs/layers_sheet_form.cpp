// The window form of the layers sheet: the layer list as a table whose cells react to clicks,
// with in-place edits of the name and the elevation, the buttons of the first page, the check
// boxes and drop-downs of the other two, and an Apply button.

#include "platform/base/cp1252.h"
#include "platform/base/string_table.h"
#include "platform/ui/colour_field.h"
#include "platform/ui/edit_controls.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/layers_sheet.h"
#include "track/library/string_ids.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's strings are in code page 1252 while Qt works in Unicode, so text is converted on its
// way into a widget and back again when an edit ends.
QString Qt8(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}
QString Text(unsigned id) {
    return Qt8(platform::LoadString(id));
}
// The page number goes into the object name because control ids repeat across pages: 165, 166,
// 167, 308 and 309 occur both among the symbol check boxes and among the standard layer lists.
template <class W> W* Named(W* widget, int page, int id) {
    widget->setObjectName(QString::number(platform::PageControlId(page, id)));
    return widget;
}

// The table's columns; the page knows the name as column 0 and the elevation as column 7.
enum Column { kColour, kName, kAct, kFixed, kEl, k3d, kSim, kCount, kHeight, kColumns };

// Name, count and height map to None. The page then changes no value, but it still selects the
// clicked row.
CEbenePage1::Cell CellOf(int column) {
    switch (column) {
    case kColour:
        return CEbenePage1::Cell::Colour;
    case kAct:
        return CEbenePage1::Cell::Act;
    case kFixed:
        return CEbenePage1::Cell::Fixed;
    case kEl:
        return CEbenePage1::Cell::El;
    case k3d:
        return CEbenePage1::Cell::ThreeD;
    case kSim:
        return CEbenePage1::Cell::Sim;
    default:
        return CEbenePage1::Cell::None;
    }
}

// The colour box: full for a shown layer, half for a hidden one, with a white inner square for
// an inactive one; the layer's number on it in blue.
QPixmap ColourBox(const PlanLayer& layer, int number, int size) {
    QPixmap box(size, size);
    box.fill(Qt::white);
    QPainter p(&box);
    // The square sits at the left and keeps its lower edge when it shrinks. With size 20 a shown
    // layer gets a side of 19 starting at y 0, a hidden one a side of 10 starting at y 9.
    const int side = layer.visibility == 0 ? size / 2 : size - 1;
    const QRect square(0, size - 1 - side, side, side);
    p.fillRect(square, platform::ToQColor(layer.colour));
    if (layer.visibility == 2)
        p.fillRect(square.adjusted(3, 3, -3, -3), Qt::white);
    p.setPen(Qt::darkGray);
    p.drawLine(square.bottomLeft(), square.bottomRight());
    p.drawLine(square.topRight(), square.bottomRight());
    p.setPen(Qt::blue);
    QFont font = p.font();
    font.setPixelSize(std::max(6, size / 2));
    p.setFont(font);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::number(number));
    return box;
}

// The elevation's in-place edit: of the column's width, at most five characters.
class ElevationDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex&) const override {
        auto* edit = new platform::CFixedSizeEdit(parent);
        // The limit matches EndEdit, which reads no more than five characters of an elevation.
        edit->setMaxLength(5);
        edit->SetFixedSize(option.rect.width() - 2, option.rect.height());
        return edit;
    }
};

// Lives as a child of its tab.
class AttributesForm : public QObject {
public:
    // The tab owns this object, and the page is held by reference, so the sheet with its pages has
    // to outlive the form. The table is filled before the signals are connected; from then on each
    // handler passes the user's action to the page and redraws from what the page holds.
    AttributesForm(QWidget& tab, CEbenePage1& page, std::function<void()> changed)
        : QObject(&tab), m_page(page), m_changed(std::move(changed)) {
        const int P = CEbenePage1::kId;
        auto* layout = new QHBoxLayout(&tab);
        m_table = Named(new QTableWidget(LayerSettings::kLayers, kColumns, &tab), P, 390);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setSelectionMode(QAbstractItemView::SingleSelection);
        // These triggers work only on cells flagged editable, which FillRow does for the name and
        // the height alone.
        m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        m_table->verticalHeader()->hide();
        m_table->setHorizontalHeaderLabels({"", Text(IDS_LAYERS_CAPTION), Text(IDS_LAYER_ACT),
                                            Text(IDS_LAYER_FIXED), Text(IDS_LAYER_EL), "3D", "Sim",
                                            Text(IDS_LAYER_COUNT), Text(IDS_LAYER_HEIGHT)});
        // The column widths are fixed.
        m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        const int widths[kColumns] = {22, 160, 33, 40, 33, 33, 33, 35, 45};
        for (int c = 0; c < kColumns; ++c)
            m_table->setColumnWidth(c, widths[c]);
        m_table->setItemDelegateForColumn(kHeight, new ElevationDelegate(m_table));
        layout->addWidget(m_table, 1);
        auto* buttons = new QVBoxLayout;
        m_colour = Button(tab, *buttons, 239, "&Set color");
        m_visible = Button(tab, *buttons, 396, "&Visible");
        m_inactive = Button(tab, *buttons, 397, "&Inactive");
        m_hidden = Button(tab, *buttons, 398, "&Hidden");
        m_below = Button(tab, *buttons, 606, "Layer &below");
        m_above = Button(tab, *buttons, 607, "Layer &above");
        m_heights = Button(tab, *buttons, 608, "Set &height...");
        buttons->addStretch();
        layout->addLayout(buttons);
        // Checkable so that the pressed button shows the selected layer's state. Qt flips a button
        // on each click, and UpdateButtons then sets all three from the page again.
        for (QPushButton* b : {m_visible, m_inactive, m_hidden})
            b->setCheckable(true);
        // Fill ends in UpdateButtons, which uses all the buttons, so it can't run before they
        // exist.
        Fill();

        QObject::connect(m_table, &QTableWidget::currentCellChanged, m_table, [this](int row, int, int, int) {
            if (m_filling)
                return;
            // When no cell is current the row is -1, which the page takes as no selection.
            m_page.Select(row);
            UpdateButtons();
        });
        QObject::connect(m_table, &QTableWidget::cellClicked, m_table, [this](int row, int column) {
            const bool alt = QApplication::keyboardModifiers() & Qt::AltModifier;
            if (m_page.Click(row, CellOf(column), alt)) {
                // A new current layer also takes the mark from the row that had it, so all rows
                // are redrawn; the other cells affect only their own row.
                column == kAct ? Fill() : FillRow(row);
                Changed();
            }
            // Needed after a refused click as well, since the page has selected the row by then.
            UpdateButtons();
        });
        // Qt sends this signal for changes made by code too. With those held off by m_filling,
        // what remains are the user's edits of the name or the height.
        QObject::connect(m_table, &QTableWidget::itemChanged, m_table, [this](QTableWidgetItem* item) {
            if (m_filling)
                return;
            const int column = item->column() == kName ? 0 : 7;
            // The edit is already over here, so begin and end run back to back: BeginEdit selects
            // the row and sets the mode, EndEdit takes the text.
            m_page.BeginEdit(item->row(), column, nullptr);
            m_page.EndEdit(platform::Utf8ToCp1252(item->text().toStdString()));
            // Shows what the page kept. After a refused 12.5 the old elevation returns, and a
            // clamped number appears as its limit.
            FillRow(item->row());
            Changed();
        });
        QObject::connect(m_colour, &QPushButton::clicked, m_table, [this] { Act(m_page.SetColour()); });
        QObject::connect(m_visible, &QPushButton::clicked, m_table, [this] { Act(m_page.SetState(1)); });
        QObject::connect(m_hidden, &QPushButton::clicked, m_table, [this] { Act(m_page.SetState(0)); });
        QObject::connect(m_inactive, &QPushButton::clicked, m_table, [this] { Act(m_page.SetState(2)); });
        QObject::connect(m_above, &QPushButton::clicked, m_table, [this] { Move(m_page.MoveAbove()); });
        QObject::connect(m_below, &QPushButton::clicked, m_table, [this] { Move(m_page.MoveBelow()); });
        QObject::connect(m_heights, &QPushButton::clicked, m_table, [this, &tab] {
            if (!m_page.ConfirmSetHeights())
                return;
            // Ending through the OK button takes the same path as a click by the user, including
            // the sheet's own OnOK. Its name is the plain id without a page number, and it lies
            // outside the tab, hence the search from the window.
            if (auto* ok = tab.window()->findChild<QPushButton*>(QString::number(platform::IDOK)))
                ok->click();
        });
    }

private:
    static QPushButton* Button(QWidget& tab, QVBoxLayout& column, int id, const char* text) {
        auto* b = Named(new QPushButton(text, &tab), CEbenePage1::kId, id);
        b->setProperty(platform::kKeepsDialogOpen, true);
        column.addWidget(b);
        return b;
    }
    void Changed() {
        if (m_changed)
            m_changed();
    }
    void Act(bool done) {
        if (done) {
            FillRow(m_page.selectedPosition);
            Changed();
        }
        // Runs even if the page refused or the colour chooser was cancelled, because the click may
        // have flipped a checkable button.
        UpdateButtons();
    }
    void Move(bool done) {
        if (!done)
            return;
        // The page has already moved its selected position, so the table's current cell follows it
        // here. The flag must be raised after Fill, as each FillRow lowers it again at its end.
        Fill();
        m_filling = true;
        m_table->setCurrentCell(m_page.selectedPosition, kName);
        m_filling = false;
        m_table->scrollToItem(m_table->item(m_page.selectedPosition, kName));
        Changed();
        UpdateButtons();
    }
    void Fill() {
        for (int row = 0; row < LayerSettings::kLayers; ++row)
            FillRow(row);
        UpdateButtons();
    }
    // Writes one row from the page's values. The guard goes up only after the early return, so it
    // can't be left raised for a position without a layer.
    void FillRow(int row) {
        const int layer = m_page.LayerAt(row);
        if (layer < 0)
            return;
        m_filling = true;
        const PlanLayer& l = m_page.layers[std::size_t(layer)];
        auto cell = [this, row](int column) {
            QTableWidgetItem* item = m_table->item(row, column);
            if (!item) {
                // Items are made on the first fill and reused later; the table owns them once they
                // are set.
                item = new QTableWidgetItem;
                m_table->setItem(row, column, item);
            }
            // The user-checkable flag is left out on purpose of the click handling: Qt would
            // otherwise flip the check marks itself, while here the page decides and the row is
            // redrawn.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (column == kName || column == kHeight)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            return item;
        };
        const int size = m_table->verticalHeader()->defaultSectionSize() - 4;
        cell(kColour)->setData(Qt::DecorationRole, ColourBox(l, layer + 1, std::max(12, size)));
        cell(kName)->setText(Qt8(l.name));
        auto check = [&](int column, bool on) {
            cell(column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        };
        if (layer != 0)
            check(kAct, layer == m_page.currentLayer);
        else
            cell(kAct)->setData(Qt::CheckStateRole, QVariant());
        check(kFixed, l.fixed != 0);
        check(kEl, l.inMenu != 0);
        check(k3d, l.in3d != 0);
        check(kSim, l.sim != 0);
        cell(kCount)->setText(QString::number(l.count));
        cell(kCount)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell(kHeight)->setText(QString::number(l.elevation));
        cell(kHeight)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_filling = false;
    }
    void UpdateButtons() {
        const int layer = m_page.SelectedLayer();
        const bool states = m_page.StateButtonsEnabled();
        // With no layer the state is -1, which leaves all three state buttons unchecked. For the
        // current layer they are disabled but still show its state.
        const int state = layer >= 0 ? m_page.layers[std::size_t(layer)].visibility : -1;
        m_visible->setEnabled(states);
        m_hidden->setEnabled(states);
        m_inactive->setEnabled(states);
        // setChecked does not send clicked, the signal the handlers listen to, so this can't
        // change the page.
        m_visible->setChecked(state == 1);
        m_hidden->setChecked(state == 0);
        m_inactive->setChecked(state == 2);
        m_colour->setEnabled(layer >= 0);
        m_above->setEnabled(m_page.CanMoveAbove());
        m_below->setEnabled(m_page.CanMoveBelow());
    }

    CEbenePage1& m_page;
    std::function<void()> m_changed;
    QTableWidget* m_table = nullptr;
    QPushButton *m_colour, *m_visible, *m_inactive, *m_hidden, *m_below, *m_above, *m_heights;
    // True while code writes to the table, so that the handlers don't take those changes for the
    // user's. It is a plain flag, not a counter, and FillRow always ends with it false.
    bool m_filling = false;
};

void BuildSymbols(QWidget& tab, CEbenePage2& page, const std::function<void()>& changed) {
    const std::pair<int, const char*> texts[] = {{165, "T&urnouts accessories"}, {167, "&Freehand lines"},
                                                 {166, "&Legends/Elevations"},   {308, "&Cable"},
                                                 {557, "&Not - tunnel lines"},   {163, "&Tunnel tracks"},
                                                 {164, "&Accessories"},          {309, "Catenar&y"}};
    auto* layout = new QVBoxLayout(&tab);
    for (auto [id, text] : texts) {
        auto* box = Named(new QCheckBox(text, &tab), CEbenePage2::kId, id);
        // The bit is looked up by control id, so the boxes may stand in another order than the
        // page's table.
        int bit = 0;
        for (auto [control, b] : CEbenePage2::Controls())
            if (control == id)
                bit = b;
        // The filter is updated at once because the sheet's Apply reads the page's values
        // directly, without a data exchange. Clearing the cable box, bit 0x08, turns 0xFF into
        // 0xF7. The callback is captured by copy, as the parameter is only a reference.
        QObject::connect(box, &QCheckBox::clicked, &tab, [&page, bit, changed](bool on) {
            page.filter = static_cast<uint8_t>(on ? page.filter | bit : page.filter & ~bit);
            page.modified = true;
            changed();
        });
        layout->addWidget(box);
    }
    layout->addStretch();
}

void BuildStandard(QWidget& tab, CEbenenDefDlg& page, const std::function<void()>& changed) {
    const char* labels[] = {
        "&Legend:", "&Elevation:", "&Structure:", "&Freehand line:", "&Cable:", "&Catenary:"};
    auto* grid = new QGridLayout(&tab);
    // The labels, the page's controls and its indices run in parallel, so a change of order has to
    // be made in all of them.
    for (std::size_t i = 0; i < CEbenenDefDlg::Controls().size(); ++i) {
        grid->addWidget(new QLabel(labels[i], &tab), int(i), 0);
        auto* combo = Named(new QComboBox(&tab), CEbenenDefDlg::kId, CEbenenDefDlg::Controls()[i]);
        combo->addItem(Text(IDS_ACTUAL_LAYER));
        // Only the catenary list has this second entry. It moves the layer names from entry 1 on
        // to entry 2 on, which SetValues and Values balance with their plus and minus 1.
        if (i == 5)
            combo->addItem(Text(IDS_LAYER_OF_TRACK));
        for (const std::string& name : page.layerNames)
            combo->addItem(Qt8(name));
        platform::FitComboDropWidth(*combo, true);
        // Qt sends activated only for a choice by the user, not when code sets the index; choosing
        // the same entry again also marks the page modified.
        QObject::connect(combo, &QComboBox::activated, &tab, [&page, i, changed](int index) {
            page.indices[i] = index;
            page.modified = true;
            changed();
        });
        grid->addWidget(combo, int(i), 1);
    }
    grid->setRowStretch(int(CEbenenDefDlg::Controls().size()), 1);
}

} // namespace

void RegisterLayersSheetForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CEbeneDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        auto& sheet = static_cast<CEbeneDlg&>(dialog);
        // Any change enables Apply.
        auto changed = [&form, &sheet] {
            // The button is looked up on each call because it is added only after the pages are
            // built; until then there is nothing to enable.
            if (auto* b = form.findChild<QPushButton*>("apply"))
                b->setEnabled(sheet.IsModified());
        };
        // The builder is asked for each page by its id, and any id other than the first two pages'
        // gets the standard layers.
        platform::BuildPropertySheetForm(form, sheet, [&sheet, changed](int id) -> platform::PageFormBuilder {
            return [&sheet, changed, id](QWidget& tab, platform::PropertyPage&) {
                if (id == CEbenePage1::kId)
                    new AttributesForm(tab, sheet.attributes, changed);
                else if (id == CEbenePage2::kId)
                    BuildSymbols(tab, sheet.symbols, changed);
                else
                    BuildStandard(tab, sheet.standard, changed);
            };
        });
        auto* box = form.findChild<QDialogButtonBox*>();
        QPushButton* apply = box->addButton(QDialogButtonBox::Apply);
        apply->setObjectName("apply");
        apply->setEnabled(false);
        QPushButton* cancel = form.findChild<QPushButton*>(QString::number(platform::IDCANCEL));
        // Apply clears the modified flags, so the button stays disabled until the next change
        // enables it again.
        QObject::connect(apply, &QPushButton::clicked, &form, [&sheet, apply, cancel] {
            sheet.Apply();
            apply->setEnabled(false);
            // What was applied stays: the sheet is closed now, not cancelled.
            if (cancel)
                cancel->setText("Close");
        });
    });
}
