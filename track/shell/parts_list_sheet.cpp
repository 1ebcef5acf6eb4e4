/*
 * Shows the parts list of a plan in a modeless window, with a second page for sums, stock files
 * and plan measures. ReadControls copies the controls into m_options, and Rebuild makes m_list
 * from the document and these options. List box, totals, export and printout then work from
 * m_list, whose rows match the rows of the box by number. Stock changes go to the application and
 * are followed by a Rebuild. The ways out of the window lead to CloseSheet, which keeps the
 * options in the application for the next opening.
 */
#include "track/shell/parts_list_sheet.h"

#include "platform/base/atomic_file.h"
#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/column_list_box.h"
#include "platform/ui/edit_controls.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/shell/parts_list_print.h"
#include "track/shell/shell_helpers.h"
#include "track/shell/track_app.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kRed = 0x000000FF; // RGB(255, 0, 0) as a colour reference

QString Q(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

std::string Cp(const QString& text) {
    return platform::Utf8ToCp1252(text.toStdString());
}

// An own symbol with exactly two ends and a first number that is practically zero.
// OnSelectionChanged and EditStock share this test, so the button and the double click agree on
// which rows take stock and price.
bool IsUnsizedOwn(const CGleisDef& def) {
    return CGleisDef::IsOwnNumber(def.m_nKey) && def.m_nEndCount == 2 && def.m_fFirstNumber < 0.01f;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Rounds by way of text before the locale formats the amount: 12.3456 with two decimals becomes
// 12.35. Anything below three decimals is treated as two.
std::string LocaleMoney(double value, int decimals) {
    const double rounded =
        std::strtod(platform::FormatC(decimals >= 3 ? "%.3f" : "%.2f", value).c_str(), nullptr);
    std::string text = Cp(QLocale().toCurrencyString(rounded));
    // The text is cp1252 here, one byte to a character, so the cut cannot split one.
    if (text.size() > 20)
        text.resize(20);
    return text;
}

CStuecklisteDlg::CStuecklisteDlg(CTrackApp& app, CTrackDoc& doc, QWidget* parent)
    : QDialog(parent), m_app(app), m_doc(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(Q(platform::LoadString(IDS_ITEMS_LIST)));
    // The filter text and the "only highlighted" option are not taken over, so both start from
    // their defaults at each opening.
    const PartsListOptions& kept = app.m_partsListOptions;
    m_options.mode = kept.mode;
    m_options.flexSeparate = kept.flexSeparate;
    m_options.visibleLayersOnly = kept.visibleLayersOnly;
    m_options.category = kept.category;
    // Prices are shown at every opening, whatever was kept.
    m_options.withPrices = true;
    // Set before the pages are built, because MakeInfoPage uses it as an index into the five radio
    // buttons. The clamp keeps a stored value outside 0 to 4 from reaching beyond them.
    m_stockFileIndex = std::clamp(app.m_settings.BestandDatei, 0, 4);

    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(MakeListPage(), QStringLiteral("List"));
    m_tabs->addTab(MakeInfoPage(), QStringLiteral("Info"));
    // What the plan measures is taken when the page is first shown (the footprint takes a while).
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && !m_planValuesShown)
            ShowPlanValues();
    });
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_refresh = new QPushButton(Q(platform::LoadString(IDS_PARTS_REFRESH)), this);
    m_close = new QPushButton(Q(platform::LoadString(IDS_PARTS_CLOSE)), this);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_refresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(m_close, &QPushButton::clicked, this, [this] { CloseSheet(); });

    // The two questions to the user are replaceable functions, so the sheet can run without
    // opening a dialog. False means cancelled, and values then stay as they were.
    editStock = [this](StockValues& values, QPoint position) {
        CStockDlg dlg(values, position, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        values = dlg.Values();
        return true;
    };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dlg(&printer, this);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
        dlg.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        return dlg.exec() == QDialog::Accepted;
    };

    // The order counts: the pages must exist before WriteControls fills them, and the options must
    // stand before the first Rebuild.
    WriteControls();
    app.RebuildSymbolMaps();
    Rebuild();
    UpdateInfo();
    resize(ScaleForDpi(640), ScaleForDpi(480));
}

// Deletion is deferred, so another sheet may have been opened since CloseSheet. The pointer is
// cleared only if it still means this one.
CStuecklisteDlg::~CStuecklisteDlg() {
    if (m_app.m_pPartsListSheet == this)
        m_app.m_pPartsListSheet = nullptr;
}

QWidget* CStuecklisteDlg::MakeListPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    m_listBox = new platform::CColumnListBox(page);
    grid->addWidget(m_listBox, 0, 0, 1, 3);

    auto* modes = new QGroupBox(page);
    auto* modeLayout = new QVBoxLayout(modes);
    const auto& names = PartsListModeNames();
    // The index of the button is the mode number that ReadControls stores, so the names must come
    // in the order of the modes.
    for (std::size_t i = 0; i < m_mode.size(); ++i) {
        m_mode[i] = new QRadioButton(Q(names[i]), modes);
        modeLayout->addWidget(m_mode[i]);
        connect(m_mode[i], &QRadioButton::clicked, this, [this] { OnOptionClicked(); });
    }
    grid->addWidget(modes, 1, 0, 2, 1);

    auto* checks = new QVBoxLayout;
    m_flexSeparate = new QCheckBox(QStringLiteral("List flex tracks seperate"), page);
    m_visibleOnly = new QCheckBox(QStringLiteral("Only requirement for the visible layers"), page);
    m_highlighted = new QCheckBox(QStringLiteral("Only highlighted symbols"), page);
    m_withPrices = new QCheckBox(QStringLiteral("Output with &pricing"), page);
    m_center = new QCheckBox(QStringLiteral("&Display in center of screen"), page);
    for (QCheckBox* c : {m_flexSeparate, m_visibleOnly, m_highlighted, m_withPrices, m_center})
        checks->addWidget(c);
    // Prices and centring are left out: they do not change which rows are listed and are read when
    // printing, exporting or searching the plan.
    for (QCheckBox* c : {m_flexSeparate, m_visibleOnly, m_highlighted})
        connect(c, &QCheckBox::clicked, this, [this] { OnOptionClicked(); });
    grid->addLayout(checks, 1, 1, 2, 1);

    auto* right = new QVBoxLayout;
    m_category = new QComboBox(page);
    for (const std::string& name : PartsListCategoryNames())
        m_category->addItem(Q(name));
    connect(m_category, &QComboBox::activated, this, [this] { OnOptionClicked(); });
    right->addWidget(m_category);
    auto* filterRow = new QHBoxLayout;
    m_filter = new platform::CHintEdit(page);
    m_filter->SetHint(Q(platform::LoadString(IDS_PARTS_FILTER_HINT)));
    m_clearFilter = new QPushButton(QStringLiteral("X"), page);
    m_clearFilter->setMaximumWidth(ScaleForDpi(24));
    filterRow->addWidget(m_filter);
    filterRow->addWidget(m_clearFilter);
    right->addLayout(filterRow);
    connect(m_clearFilter, &QPushButton::clicked, this, [this] {
        // With an empty filter there is nothing to undo, and building the list again is spared.
        if (m_filter->text().isEmpty())
            return;
        m_filter->clear();
        OnOptionClicked();
    });
    // Enter in the filter reads the controls, as "Refresh" does.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] { Refresh(); });
    auto* actions = new QGridLayout;
    m_stockButton = new QPushButton(QStringLiteral("&Inventory/price"), page);
    m_symbolButton = new QPushButton(QStringLiteral("&Symbol in plan"), page);
    auto* exportButton = new QPushButton(QStringLiteral("&Export"), page);
    auto* printButton = new QPushButton(QStringLiteral("&Print"), page);
    actions->addWidget(m_stockButton, 0, 0);
    actions->addWidget(m_symbolButton, 0, 1);
    actions->addWidget(exportButton, 1, 0);
    actions->addWidget(printButton, 1, 1);
    right->addLayout(actions);
    grid->addLayout(right, 1, 2, 2, 1);
    grid->setRowStretch(0, 1);

    connect(m_stockButton, &QPushButton::clicked, this, [this] { EditStock(); });
    connect(m_symbolButton, &QPushButton::clicked, this, [this] { SymbolInPlan(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Export(); });
    connect(printButton, &QPushButton::clicked, this, [this] { Print(); });
    connect(m_listBox, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    // A double click also arrives while the stock button is disabled, so EditStock tests the row
    // itself.
    connect(m_listBox, &QListWidget::itemDoubleClicked, this, [this] { EditStock(); });
    return page;
}

QWidget* CStuecklisteDlg::MakeInfoPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* money = new QGridLayout;
    m_totalLabel = new QLabel(page);
    m_requiredLabel = new QLabel(page);
    m_inventoryLabel = new QLabel(page);
    money->addWidget(new QLabel(QStringLiteral("Total price:"), page), 0, 0);
    money->addWidget(m_totalLabel, 0, 1);
    money->addWidget(new QLabel(QStringLiteral("Required spending:"), page), 1, 0);
    money->addWidget(m_requiredLabel, 1, 1);
    money->addWidget(new QLabel(QStringLiteral("Price of inventory"), page), 2, 0);
    money->addWidget(m_inventoryLabel, 2, 1);
    layout->addLayout(money);

    auto* files = new QGroupBox(QStringLiteral("Inventory file"), page);
    auto* fileLayout = new QGridLayout(files);
    auto* group = new QButtonGroup(files);
    // The ids run from 0 to 4 and the captions from 1 to 5. The ids serve as the stock file index,
    // while the spin box below holds the caption number.
    for (int i = 0; i < 5; ++i) {
        m_stockFile[static_cast<std::size_t>(i)] = new QRadioButton(QString::number(i + 1), files);
        group->addButton(m_stockFile[static_cast<std::size_t>(i)], i);
        fileLayout->addWidget(m_stockFile[static_cast<std::size_t>(i)], 0, i);
    }
    m_stockFile[static_cast<std::size_t>(m_stockFileIndex)]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { OnStockFile(id); });
    m_copyTarget = new QSpinBox(files);
    m_copyTarget->setRange(1, 5);
    m_copyTarget->setValue(1);
    m_pricesOnly = new QCheckBox(QStringLiteral("Copy &pricing only"), files);
    m_pricesOnly->setChecked(true);
    auto* copy = new QPushButton(QStringLiteral("&Copy data"), files);
    auto* remove = new QPushButton(QStringLiteral("&Delete data"), files);
    fileLayout->addWidget(copy, 1, 0, 1, 2);
    fileLayout->addWidget(m_copyTarget, 1, 2);
    fileLayout->addWidget(m_pricesOnly, 1, 3, 1, 2);
    fileLayout->addWidget(remove, 2, 0, 1, 2);
    connect(copy, &QPushButton::clicked, this, [this] { OnCopyData(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteData(); });
    layout->addWidget(files);

    auto* plan = new QGridLayout;
    // The order must match the constants kTrackLength to kFileFormat, by which ShowPlanValues
    // picks the label of each row.
    const char* captions[kInfoRows] = {"Length of track (m)",       "Number of tracks/symbols",
                                       "Footprint (approx. sq m)",  "Length of catenary (m)",
                                       "File size/last time saved", "File format"};
    for (int i = 0; i < kInfoRows; ++i) {
        plan->addWidget(new QLabel(QString::fromLatin1(captions[i]), page), i, 0);
        m_info[static_cast<std::size_t>(i)] = new QLabel(page);
        plan->addWidget(m_info[static_cast<std::size_t>(i)], i, 1);
    }
    m_footprintNote =
        new QLabel(QStringLiteral("(enclosing rectangle, due to incomplete framework sides)"), page);
    plan->addWidget(m_footprintNote, kFootprint, 2);
    layout->addLayout(plan);
    layout->addStretch();
    return page;
}

// Gives BuildPartsList its access to stock and money texts. The stock function holds this, so the
// result must not outlive the sheet.
PartsListServices CStuecklisteDlg::Services() const {
    PartsListServices s;
    s.stock = [this](uint16_t key, float* price) { return m_app.GetStock(key, price); };
    s.money = LocaleMoney;
    return s;
}

std::string CStuecklisteDlg::MoneyText(double value) const {
    return LocaleMoney(value, 2);
}

void CStuecklisteDlg::ReadControls() {
    // If no button is checked, the mode stays as it was.
    for (std::size_t i = 0; i < m_mode.size(); ++i)
        if (m_mode[i]->isChecked())
            m_options.mode = static_cast<int>(i);
    m_options.flexSeparate = m_flexSeparate->isChecked();
    m_options.visibleLayersOnly = m_visibleOnly->isChecked();
    m_options.withPrices = m_withPrices->isChecked();
    // An empty selection is index -1 and counts as category 0.
    m_options.category = std::max(0, m_category->currentIndex());
    m_centerOnScreen = m_center->isChecked();
    m_options.highlightedOnly = m_highlighted->isChecked();
    m_options.filter = Cp(m_filter->text());
}

// The reverse of ReadControls. Setting the values from code sends none of the signals connected
// here (clicked, activated, returnPressed), so no Rebuild starts while the controls are half
// filled.
void CStuecklisteDlg::WriteControls() {
    m_mode[static_cast<std::size_t>(std::clamp(m_options.mode, 0, 3))]->setChecked(true);
    m_flexSeparate->setChecked(m_options.flexSeparate);
    m_visibleOnly->setChecked(m_options.visibleLayersOnly);
    m_withPrices->setChecked(m_options.withPrices);
    m_category->setCurrentIndex(std::clamp(m_options.category, 0, m_category->count() - 1));
    m_center->setChecked(m_centerOnScreen);
    m_highlighted->setChecked(m_options.highlightedOnly);
    m_filter->setText(Q(m_options.filter));
}

void CStuecklisteDlg::Rebuild() {
    // The box is emptied before m_list is replaced, because SelectedDef uses the current row of
    // the box as an index into m_list.rows. The selection is lost with it, so both buttons go off
    // until a row is chosen again.
    m_listBox->clear();
    m_stockButton->setEnabled(false);
    m_symbolButton->setEnabled(false);
    m_list = BuildPartsList(m_doc, m_options, Services());

    LayoutColumns();
    // One entry per row and in the same order, without skipping any, or the row numbers would no
    // longer match.
    for (const PartsListRow& row : m_list.rows)
        m_listBox->AddStringWithData(Q(row.text), row.red ? kRed : 0);
    UpdateTotals();
}

// The first four positions are fixed apart from the screen scaling, the last two hang on the right
// edge. At 100 % with a box of 640 pixels and a scroll bar of 16, w is 622 and the positions are
// 35, 40, 120, 175, 562 and 622.
void CStuecklisteDlg::LayoutColumns() {
    const int v = ScaleForDpi(100);
    const int w = m_listBox->width() - 2 - m_listBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_listBox->SetColumnPositions(
        {v * 35 / 100, v * 40 / 100, v * 120 / 100, v * 175 / 100, w - v * 60 / 100, w});
    // The fourth column takes the width left over, 622 - 297 = 325 in that example, and never less
    // than zero in a narrow window.
    m_listBox->SetColumnWidths({0, 78, 53, std::max(0, w - 297), 0, 0});
    m_listBox->viewport()->update();
}

void CStuecklisteDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The price columns keep to the right edge of the list.
    LayoutColumns();
}

void CStuecklisteDlg::UpdateTotals() {
    // The sums are kept as a member because PrintTo prints the same figures.
    m_totals = PartsListSums(m_list);
    m_totalLabel->setText(Q(MoneyText(m_totals.total)));
    m_requiredLabel->setText(Q(MoneyText(m_totals.required)));
    m_inventoryLabel->setText(Q(MoneyText(m_totals.inventory)));
}

void CStuecklisteDlg::Refresh() {
    ReadControls();
    Rebuild();
}

// All controls are read, not just the one clicked, so filter text typed but not yet confirmed
// takes effect here too.
void CStuecklisteDlg::OnOptionClicked() {
    ReadControls();
    Rebuild();
}

// Stores the options, gives up the place in the application and schedules the deletion. The filter
// and the "only highlighted" option are not stored.
void CStuecklisteDlg::CloseSheet() {
    ReadControls();
    PartsListOptions& kept = m_app.m_partsListOptions;
    kept.mode = m_options.mode;
    kept.flexSeparate = m_options.flexSeparate;
    kept.visibleLayersOnly = m_options.visibleLayersOnly;
    kept.withPrices = m_options.withPrices;
    kept.category = m_options.category;
    // Cleared at once and not only in the destructor: until the deferred deletion runs, the list
    // command would otherwise raise this hidden window instead of opening a new one.
    if (m_app.m_pPartsListSheet == this)
        m_app.m_pPartsListSheet = nullptr;
    hide();
    // Deferred because this runs inside a signal or event of the sheet itself, which must not be
    // destroyed before that returns.
    deleteLater();
}

void CStuecklisteDlg::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops Qt from closing and deleting the window on its own. CloseSheet does
    // the hiding and deleting instead.
    event->ignore();
    CloseSheet();
}

// Escape ends here. With the inherited reject the options would not be stored.
void CStuecklisteDlg::reject() {
    CloseSheet();
}

// Null without a selection, for a row without a definition and for one no longer in the library,
// so callers test the result. Code that needs the definition should come through here and not read
// it from m_list.
CGleisDef* CStuecklisteDlg::SelectedDef() const {
    const int row = m_listBox->currentRow();
    if (row < 0 || row >= static_cast<int>(m_list.rows.size()))
        return nullptr;
    // The library may have lost the definition since the list was built (an own symbol deleted).
    CGleisDef* def = m_list.rows[static_cast<std::size_t>(row)].def;
    return def != nullptr && m_app.GetGleisList().IndexOf(def) >= 0 ? def : nullptr;
}

void CStuecklisteDlg::SelectRow(int row) {
    m_listBox->setCurrentRow(row);
}

void CStuecklisteDlg::OnSelectionChanged() {
    const CGleisDef* def = SelectedDef();
    m_stockButton->setEnabled(def != nullptr && !IsUnsizedOwn(*def));
    m_symbolButton->setEnabled(def != nullptr);
}

void CStuecklisteDlg::EditStock() {
    CGleisDef* def = SelectedDef();
    if (def == nullptr || IsUnsizedOwn(*def))
        return;
    const int row = m_listBox->currentRow();
    // The stock dialog is placed just below the row, in screen coordinates.
    const QRect rect = m_listBox->visualItemRect(m_listBox->item(row));
    const QPoint position = m_listBox->mapToGlobal(QPoint(35, rect.bottom() + 2));
    StockValues values;
    values.count = m_app.GetStock(def->m_nKey, &values.price);
    // The state before the dialog, to tell a real change from an OK that changed nothing. In that
    // case stock and list are left alone.
    const StockValues before = values;
    if (!editStock || !editStock(values, position))
        return;
    if (values.count == before.count && values.price == before.price)
        return;
    m_app.SetStock(def->m_nKey, values.count, values.price);
    // Rebuild empties the box and loses the scroll position, so the top visible row is noted
    // first. It is -1 if no row lies there.
    const int top = m_listBox->indexAt(QPoint(1, 1)).row();
    // Repainting is off until the list is filled, scrolled and selected again. A return added in
    // between would leave the box frozen.
    m_listBox->setUpdatesEnabled(false);
    Rebuild();
    if (top >= 0 && top < m_listBox->count())
        m_listBox->scrollToItem(m_listBox->item(top), QAbstractItemView::PositionAtTop);
    // Selects by row number, so if the new list dropped or moved the symbol, its successor is
    // selected. The selection also turns the buttons on again that Rebuild had disabled.
    if (row < m_listBox->count())
        m_listBox->setCurrentRow(row);
    m_listBox->setUpdatesEnabled(true);
}

void CStuecklisteDlg::SymbolInPlan() {
    const CGleisDef* def = SelectedDef();
    if (def == nullptr)
        return;
    const uint16_t key = def->m_nKey;
    // Repeated presses for the same symbol count up: 1, 2, 3. Another symbol starts again at 1.
    // The count lives in the application and so survives closing the sheet.
    if (m_app.m_nSymbolInPlanKey == key) {
        ++m_app.m_nSymbolInPlanPresses;
    } else {
        m_app.m_nSymbolInPlanPresses = 1;
        m_app.m_nSymbolInPlanKey = key;
    }
    ReadControls();
    // With centring on, SelectIdentical gets the address of the counter and can change it, so the
    // loop below must read it after the call. Null means no centring.
    int* counter = m_centerOnScreen ? &m_app.m_nSymbolInPlanPresses : nullptr;
    const int hidden = m_doc.SelectIdentical(key, false, counter);
    if (counter != nullptr) {
        // Centre the counter-th marked element.
        int seen = 0;
        for (const auto& e : m_doc.Elements()) {
            // Only marked elements are counted, since the second test is skipped for the others.
            // With the counter at 2, the first marked element is passed over and the second is
            // centred.
            if (!e->m_bMarked || ++seen != *counter)
                continue;
            if (CTrackView* view = m_app.m_pActiveView; view != nullptr && view->GetDocument() == &m_doc)
                view->CenterOn(e->m_x, e->m_y, true);
            break;
        }
    }
    // Nothing is asked when the list itself covers just the visible layers. On Yes the selection
    // is repeated with the hidden layers, without touching the counter.
    if (!m_options.visibleLayersOnly && hidden > 0) {
        const std::string text = platform::ActiveStringTable().Format(IDS_IDENTICAL_ON_HIDDEN_LAYERS, hidden);
        if (platform::ShowMessage(text, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
            m_doc.SelectIdentical(key, true, nullptr);
    }
}

void CStuecklisteDlg::Export() {
    std::string name = m_doc.GetTitle();
    // Cut at the first dot: "yard.v2.trk" suggests "yard". A title that starts with a dot leaves
    // nothing, and the document title is used instead.
    if (const std::size_t dot = name.find('.'); dot != std::string::npos)
        name.resize(dot);
    if (name.empty())
        name = m_app.GetDocumentTitle(&m_doc);
    CTrackApp::FileRequest request;
    request.save = true;
    const std::filesystem::path folder =
        m_doc.GetPathName().empty() ? m_app.OpenStartFolder() : m_doc.GetPathName().parent_path();
    request.start = folder / platform::Cp1252ToUtf8(name);
    request.filter =
        "Parts list (*.txt)|*.txt|Parts list for spread sheet (*.csv)|*.csv|All files (*.*)|*.*||";
    // Without a chooser the choice is empty, which counts as cancelled.
    const CTrackApp::FileChoice choice =
        m_app.chooseFile ? m_app.chooseFile(request) : CTrackApp::FileChoice{};
    if (choice.path.empty())
        return;
    std::filesystem::path file = choice.path;
    if (!file.has_extension())
        file += ".txt";
    // Brings the price option up to date. The list is not built again, so the file holds the rows
    // now on screen.
    ReadControls();
    // The filter index counts from 1, so 2 is the spread sheet entry. It decides the format, not
    // the extension of the name.
    SavePartsListFile(file, m_list, m_options.withPrices, choice.filterIndex == 2);
}

void CStuecklisteDlg::Print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter || !choosePrinter(printer))
        return;
    PrintTo(printer);
}

// Separate from Print so that a printer already set up can be used without the dialog.
bool CStuecklisteDlg::PrintTo(QPrinter& printer) {
    ReadControls();
    // Every override needs its restore below, so no return may come in between.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PartsPrintJob job;
    job.title = m_app.GetDocumentTitle(&m_doc);
    // Category 0 sets no restriction and gets no note in the heading.
    if (m_options.category != 0)
        job.notes.push_back(PartsListCategoryNames()[static_cast<std::size_t>(m_options.category)]);
    if (m_options.visibleLayersOnly)
        job.notes.push_back(Cp(m_visibleOnly->text()));
    if (m_options.highlightedOnly)
        job.notes.push_back(Cp(m_highlighted->text()));
    // The job merely points to the list, which is enough because printing is finished before this
    // method returns.
    job.list = &m_list;
    job.withPrices = m_options.withPrices;
    job.totalPrice = MoneyText(m_totals.total);
    job.requiredSpending = MoneyText(m_totals.required);
    const auto& margins = m_app.m_settings.Layout.margins;
    // The margins come in the order left, right, top, bottom and lose their fractions: 12.7 mm
    // becomes 12.
    job.marginLeft = static_cast<int>(margins[0]);
    job.marginRight = static_cast<int>(margins[1]);
    job.marginTop = static_cast<int>(margins[2]);
    job.marginBottom = static_cast<int>(margins[3]);
    printer.setDocName(Q(job.title));
    const bool printed = PrintPartsList(printer, job);
    QApplication::restoreOverrideCursor();
    return printed;
}

void CStuecklisteDlg::OnStockFile(int index) {
    ReadControls();
    // The stock in memory still belongs to the old file, so it is saved before the setting
    // changes. After that it is freed and the new file loaded.
    m_app.SaveStockList();
    m_stockFileIndex = std::clamp(index, 0, 4);
    m_app.m_settings.BestandDatei = m_stockFileIndex;
    m_app.FreeStockList();
    m_app.LoadStockList(false);
    Rebuild();
    UpdateInfo();
}

void CStuecklisteDlg::OnDeleteData() {
    ReadControls();
    if (platform::ShowMessage(IDS_STOCK_DELETE_FILE, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    // Emptied first and saved afterwards, so that the empty stock is what gets saved.
    m_app.FreeStockList();
    m_app.SaveStockList();
    Rebuild();
    UpdateInfo();
}

void CStuecklisteDlg::OnCopyData() {
    ReadControls();
    const int target = m_copyTarget->value();
    // The spin box counts from 1, the index from 0: with index 2 in use, target 3 is the same
    // file.
    if (target == m_stockFileIndex + 1) {
        platform::ShowMessage(IDS_STOCK_COPY_TO_ITSELF, platform::MB_OK | platform::MB_ICONERROR);
        m_copyTarget->setFocus();
        return;
    }
    const std::string question =
        platform::ActiveStringTable().Format(IDS_STOCK_COPY_FILE, m_stockFileIndex + 1, target, target);
    if (platform::ShowMessage(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // Brings the file up to date with the stock in memory, because the full copy below reads the
    // file.
    m_app.SaveStockList();
    if (!m_pricesOnly->isChecked()) {
        const std::filesystem::path source = m_app.StockFilePath();
        const std::filesystem::path copy =
            std::filesystem::path(m_app.GetDataDir()) / CStockList::FileName(target - 1);
        const std::string error = platform::WriteFileAtomic(copy, ReadAll(source));
        if (!error.empty()) {
            // The current file stays the current one.
            platform::ShowMessage(platform::ActiveStringTable().Format(IDS_STOCK_COPY_FAILED, error.c_str()),
                                  platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
    }
    // From here on the target is the current file. After a full copy the stock in memory already
    // equals it, so only the price copy has to load anything.
    m_stockFileIndex = target - 1;
    m_app.m_settings.BestandDatei = m_stockFileIndex;
    if (m_pricesOnly->isChecked()) {
        // The prices stay; the counts come from the target file.
        const std::vector<StockRecord> records = m_app.m_stock.Records();
        for (const StockRecord& r : records)
            m_app.m_stock.SetStockByKey(r.key, 0, r.price);
        m_app.LoadStockList(true);
    }
    Rebuild();
    // Moves the radio button to the target file, which became current without a click on it.
    UpdateInfo();
}

void CStuecklisteDlg::UpdateInfo() {
    for (std::size_t i = 0; i < m_stockFile.size(); ++i)
        m_stockFile[i]->setChecked(static_cast<int>(i) == m_stockFileIndex);
}

void CStuecklisteDlg::ShowPlanValues() {
    // The values are taken once for each sheet. Later changes to the plan do not show until the
    // sheet is opened again.
    m_planValuesShown = true;
    const PlanCharacteristics c = DescribePlan(m_doc);
    const QLocale locale;
    m_info[kTrackLength]->setText(locale.toString(c.trackLength, 'f', 2));
    m_info[kElementCount]->setText(QString::number(c.elementCount));
    m_info[kFootprint]->setText(locale.toString(c.footprint, 'f', 2));
    m_footprintNote->setVisible(c.footprintIsExtent);
    m_info[kCatenaryLength]->setText(locale.toString(c.catenaryLength, 'f', 2));
    // Stays for a plan that has no path yet or whose file no longer exists.
    QString size = QStringLiteral("- / -");
    if (!m_doc.GetPathName().empty()) {
        const QFileInfo file(QString::fromStdString(m_doc.GetPathName().string()));
        if (file.exists())
            size = QStringLiteral("%1 KB / %2 %3")
                       .arg((file.size() + 512) / 1024)
                       .arg(locale.toString(file.lastModified().date(), QLocale::ShortFormat),
                            locale.toString(file.lastModified().time(), QLocale::ShortFormat));
    }
    m_info[kFileSize]->setText(size);
    m_info[kFileFormat]->setText(Q(c.fileFormat));
}
