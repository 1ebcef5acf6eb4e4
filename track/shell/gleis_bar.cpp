/*
 * Shows the track library as a grid of symbols and lets the user filter, search, insert, drag and
 * rearrange them. Choices of type, category, file, system, filter or search text end in
 * UpdateSymbolList, which builds m_shown, the library positions of the visible cells; grid items
 * are indexes into it and are resolved to definitions only when needed. The last piece of each
 * type is remembered by pointer and used to select it again. A drag is carried by the bar itself,
 * which holds mouse and keyboard until EndDrag and passes the moves on to the plan view. The 3D
 * preview follows the selection while it is switched on.
 */
#include "track/shell/gleis_bar.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/dialogs/preview3d_panel.h"
#include "track/dialogs/symbol_cell.h"
#include "track/dialogs/symbol_dialogs.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"
#include "track/library/symbol_files.h"
#include "track/shell/main_frame.h"
#include "track/shell/symbol_grid.h"
#include "track/shell/track_app.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The string table holds code page 1252 text, while Qt takes Unicode.
QString Text(unsigned id) {
    return QString::fromStdString(platform::Cp1252ToUtf8(platform::LoadString(id)));
}
QString FromCp1252(std::string_view text) {
    return QString::fromStdString(platform::Cp1252ToUtf8(text));
}

// The picture of a type button: its kind icon, doubled.
QIcon TypeIcon(int type) {
    // Indexed by type minus kFirstSymbolType, so the order must follow the type numbers.
    static constexpr int kIcons[kSymbolTypeCount] = {273, 274, 275, 276, 277, 280, 362, 331};
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(2, 2);
    DrawSymbolKindIcon(p, kIcons[type - kFirstSymbolType], 0, 0);
    // The painter has to finish before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

// Same order as the type numbers: entry i belongs to the button with id kFirstSymbolType + i.
constexpr unsigned kTypeTips[kSymbolTypeCount] = {
    IDS_TIP_STRAIGHT,    IDS_TIP_CURVES,          IDS_TIP_TURNOUTS,       IDS_TIP_SPECIAL,
    IDS_TIP_ACCESSORIES, IDS_TIP_GENERAL_SYMBOLS, IDS_ELECTRICAL_DIGITAL, IDS_TIP_OWN_SYMBOLS};

// The control number becomes the object name, by which the button can be found; a tip of 0 means
// no tool tip.
QToolButton* Button(QWidget* parent, int id, const QString& text, unsigned tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::number(id));
    b->setText(text);
    if (tip)
        b->setToolTip(Text(tip));
    b->setAutoRaise(true);
    return b;
}

QSlider* Slider(QWidget* parent, int id, int low, int high, unsigned tip) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::number(id));
    s->setRange(low, high);
    s->setToolTip(Text(tip));
    return s;
}

} // namespace

CGleisBar::CGleisBar(CTrackApp& app, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName(QString::number(kDialogId));
    // Must come before BuildControls, which takes the slider positions, the size mode and the
    // state of the 3D button from these settings.
    m_barSettings.Load(app.Profile(), kDefaultWidth, kDefaultHeight);
    setMinimumSize(kMinWidth, kMinHeight);
    BuildControls();
}

CGleisBar::~CGleisBar() {
    SaveBarSettings();
    // The application's pointer is cleared only if it still means this bar, so a bar registered in
    // the meantime stays known.
    if (m_app.m_pSymbolBar == this)
        m_app.m_pSymbolBar = nullptr;
}

void CGleisBar::SaveBarSettings() const {
    m_barSettings.Save(m_app.Profile());
}

void CGleisBar::BuildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(3);

    m_systemCombo = new QComboBox(this);
    m_systemCombo->setObjectName("373");
    m_systemCombo->setToolTip(Text(IDS_TIP_TRACK_SYSTEM));
    column->addWidget(m_systemCombo);
    // `activated` reports choices of the user and not changes made by code, so filling the list
    // does not switch the system.
    connect(m_systemCombo, &QComboBox::activated, this, [this](int index) { OnSystemChosen(index); });

    auto* types = new QWidget(this);
    types->setObjectName("types");
    auto* typeGrid = new QGridLayout(types);
    typeGrid->setContentsMargins(0, 0, 0, 0);
    typeGrid->setSpacing(1);
    for (int i = 0; i < kSymbolTypeCount; ++i) {
        QToolButton* b = Button(types, kFirstSymbolType + i, QString(), kTypeTips[i]);
        b->setIcon(TypeIcon(kFirstSymbolType + i));
        b->setIconSize(QSize(24, 24));
        // A click toggles a checkable button by itself, even the one already chosen.
        // UpdateTypeButtons therefore sets all of them again after each choice.
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, i] { OnBarCommand(kFirstSymbolType + i); });
        m_typeButtons[std::size_t(i)] = b;
        typeGrid->addWidget(b, 0, i);
    }
    column->addWidget(types);

    auto* categoryRow = new QHBoxLayout;
    m_categoryCombo = new QComboBox(this);
    m_categoryCombo->setObjectName("374");
    connect(m_categoryCombo, &QComboBox::activated, this, [this](int index) { OnCategoryChosen(index); });
    categoryRow->addWidget(m_categoryCombo, 1);
    m_filterButton = Button(this, 121, "M", IDS_TIP_MANUFACTURERS);
    connect(m_filterButton, &QToolButton::clicked, this, [this] { OnBarCommand(121); });
    categoryRow->addWidget(m_filterButton);
    m_filesButton = Button(this, 122, "F", IDS_TIP_SYMBOL_FILES);
    connect(m_filesButton, &QToolButton::clicked, this, [this] { OnBarCommand(122); });
    categoryRow->addWidget(m_filesButton);
    column->addLayout(categoryRow);

    m_grid = new CSymbolGrid(this);
    column->addWidget(m_grid, 1);
    // The grid knows only item numbers. The definition is looked up at every paint, so no pointer
    // can go stale between paints, and an item without one stays blank.
    m_grid->drawCell = [this](QPainter& painter, int item, const QRect& cell, bool selected, bool focus) {
        const CGleisDef* def = DefinitionOfItem(item);
        if (!def)
            return;
        const CTrackSettings& s = m_app.m_settings;
        SymbolCellOptions o;
        o.selected = selected;
        o.focus = focus;
        // With no columns the grid is a plain list of titles, in which only the selected cell gets
        // a picture.
        o.imageHeight = selected || m_barSettings.Spalten > 0 ? m_imageHeight : 0;
        o.sizeMode = m_barSettings.ModusSize;
        o.stockMode = s.SmartListe;
        // With the title height at 0 the font size passed is 0 as well, whatever the font slider
        // says.
        o.titleFontSize = m_barSettings.GroesseText == 0 ? 0 : m_barSettings.GroesseSchrift;
        o.restStock = s.RestBestand != 0;
        o.altColour = s.AltFarbe != 0;
        o.symbolSize = s.GroesseSymbole;
        o.stock = m_app.GetStock(def->m_nKey, nullptr);
        DrawSymbolCell(painter, *def, cell, o, palette());
    };
    m_grid->toolTip = [this](int item) {
        const CGleisDef* def = DefinitionOfItem(item);
        return def ? FromCp1252(def->GetTitle()) : QString();
    };
    m_grid->onClick = [this](int item, QPoint) { OnGridClick(item); };
    m_grid->onRightClick = [this](int item, QPoint point) { OnGridRightClick(item, point); };
    // The two ways of inserting differ in the flag: Enter also leaves a running search for the
    // piece's own place in the library, a double click keeps the search.
    m_grid->onDoubleClick = [this](int, QPoint) { InsertSelected(false); };
    m_grid->onEnter = [this] { InsertSelected(true); };
    m_grid->onTypeStep = [this](int step) { StepType(step); };
    m_grid->onBeginDrag = [this](int item, QPoint) { BeginDrag(item); };
    // The bar is laid out before its grid has a width: the cells follow the grid's own size.
    m_grid->onResized = [this] { LayoutGrid(); };

    m_sizeRow = new QWidget(this);
    auto* sizeColumn = new QVBoxLayout(m_sizeRow);
    sizeColumn->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    QToolButton* less = Button(m_sizeRow, 737, "-", IDS_TIP_COLUMN_LESS);
    QToolButton* more = Button(m_sizeRow, 738, "+", IDS_TIP_COLUMN_MORE);
    connect(less, &QToolButton::clicked, this, [this] { OnBarCommand(737); });
    connect(more, &QToolButton::clicked, this, [this] { OnBarCommand(738); });
    buttons->addWidget(less);
    buttons->addWidget(more);
    const unsigned modeTips[3] = {IDS_TIP_SIZE_FIT, IDS_TIP_SIZE_SCALE, IDS_TIP_SIZE_MIXED};
    for (int i = 0; i < 3; ++i) {
        QToolButton* b = Button(m_sizeRow, 742 + i, QString::number(i + 1), modeTips[i]);
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, i] { OnBarCommand(742 + i); });
        m_sizeModeButtons[std::size_t(i)] = b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    sizeColumn->addLayout(buttons);
    m_sliderSize = Slider(m_sizeRow, 302, 0, 100, IDS_TIP_SYMBOL_HEIGHT);
    m_sliderText = Slider(m_sizeRow, 303, 0, 100, IDS_TIP_TITLE_HEIGHT);
    m_sliderFont = Slider(m_sizeRow, 763, 50, 150, IDS_TIP_TITLE_FONT);
    // The values are set before the sliders are connected, so the start neither writes settings
    // back nor lays out the grid once per slider.
    m_sliderSize->setValue(m_barSettings.Groesse);
    m_sliderText->setValue(m_barSettings.GroesseText);
    m_sliderFont->setValue(m_barSettings.GroesseSchrift);
    sizeColumn->addWidget(m_sliderSize);
    sizeColumn->addWidget(m_sliderText);
    sizeColumn->addWidget(m_sliderFont);
    connect(m_sliderSize, &QSlider::valueChanged, this, [this](int v) {
        m_barSettings.Groesse = v;
        LayoutGrid();
    });
    connect(m_sliderText, &QSlider::valueChanged, this, [this](int v) {
        m_barSettings.GroesseText = v;
        LayoutGrid();
    });
    // The cell height does not depend on this font size, so a repaint is enough.
    connect(m_sliderFont, &QSlider::valueChanged, this, [this](int v) {
        m_barSettings.GroesseSchrift = v;
        m_grid->update();
    });
    m_sizeRow->hide();
    column->addWidget(m_sizeRow);

    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName("604");
    m_search->setToolTip(Text(IDS_TIP_SEARCH));
    // Lets the bar take Enter and the Up and Down keys while the focus stays in the search field.
    m_search->installEventFilter(this);
    // `textEdited` comes from typing only. SelectType and ShowDefinition can therefore clear the
    // field without starting another search.
    connect(m_search, &QLineEdit::textEdited, this, [this] { OnSearchChanged(); });
    searchRow->addWidget(m_search, 1);
    m_sizeToggle = Button(this, 153, "...", IDS_TIP_ADJUST_LIST);
    m_sizeToggle->setCheckable(true);
    connect(m_sizeToggle, &QToolButton::clicked, this, [this] { OnBarCommand(153); });
    searchRow->addWidget(m_sizeToggle);
    // ---- embedded 3D previews ----
    m_preview3dButton = Button(this, 152, "3D", 0);
    m_preview3dButton->setCheckable(true);
    m_preview3dButton->setChecked(m_barSettings.Offen3D != 0);
    connect(m_preview3dButton, &QToolButton::clicked, this, [this] { OnBarCommand(152); });
    searchRow->addWidget(m_preview3dButton);
    column->addLayout(searchRow);
    m_preview3d = new CPreview3dPanel(this);
    m_preview3d->setObjectName("preview3d");
    m_preview3d->setVisible(m_barSettings.Offen3D != 0);
    column->addWidget(m_preview3d);

    // ModusSize is used as an index here and must be 0, 1 or 2.
    m_sizeModeButtons[std::size_t(m_barSettings.ModusSize)]->setChecked(true);
    UpdateTypeButtons();
}

// Goes from the grid item to the library position and from there to the definition. Both steps are
// checked, since the library may have become shorter after m_shown was built; a negative item,
// meaning no selection, gives null.
CGleisDef* CGleisBar::DefinitionOfItem(int item) const {
    if (item < 0 || item >= static_cast<int>(m_shown.size()))
        return nullptr;
    const CGleisList& list = m_app.GetGleisList();
    const int index = m_shown[std::size_t(item)];
    return index < list.GetSize() ? list.GetAt(index) : nullptr;
}

CGleisDef* CGleisBar::GetSelectedGleisDef() const {
    return DefinitionOfItem(m_grid->GetSelection());
}

// The document asks for the bar's choice through the application (Parallel track on a plate).
const CGleisDef* CTrackApp::SymbolBarSelection() const {
    // The bar's destructor resets the pointer, so after the bar is gone the answer is null.
    return m_pSymbolBar != nullptr ? m_pSymbolBar->GetSelectedGleisDef() : nullptr;
}

// Offers the systems of the current gauge class only, so a row is not a system number; the number
// is kept as the item's data. The last entry carries m_nLastSystem + 1, for example 5 when the
// last system is 4, and OnSystemChosen recognizes it by being too large.
void CGleisBar::FillSystemCombo() {
    m_filling = true;
    m_systemCombo->clear();
    const int gauge = m_app.GetGaugeClass();
    for (int i = 0; i <= m_app.m_nLastSystem; ++i) {
        if (m_app.m_nSystemGauge[std::size_t(i)] != gauge)
            continue;
        m_systemCombo->addItem(FromCp1252(m_app.m_strSystemName[std::size_t(i)]), i);
        if (i == m_app.m_nSystem)
            m_systemCombo->setCurrentIndex(m_systemCombo->count() - 1);
    }
    m_systemCombo->addItem(Text(IDS_ALL_OTHER_GAUGES), m_app.m_nLastSystem + 1);
    m_filling = false;
}

// Rebuilds the list from the current type, filters and search text, then restores a selection.
// Pass true for `relayout` when the categories offered may change too; false leaves the category
// list alone, as after a choice made in that very list.
void CGleisBar::UpdateSymbolList(bool relayout) {
    FillSystemCombo();
    const CTrackSettings& s = m_app.m_settings;
    SymbolListRequest request;
    request.currentType = m_currentType;
    request.generalCategory = m_barSettings.ShowRubrik;
    request.electricalCategory = m_barSettings.ShowElektrik;
    // Converted to the code page of the library's texts, with which it is compared.
    request.search = platform::Utf8ToCp1252(m_search->text().toStdString());
    request.selectionFilter = s.AuswahlFilter;
    request.only3D = s.Nur3D != 0;
    request.onlyScale = s.NurGroesse != 0;
    request.manufacturer = s.NurHersteller;
    request.wholeList = s.Gesamtliste != 0;
    request.gaugeClass = m_app.GetGaugeClass();
    request.remembered = m_remembered[std::size_t(m_currentType - kFirstSymbolType)];
    SymbolListResult result = BuildSymbolList(m_app.GetGleisList(), request);
    m_shown = std::move(result.shown);
    m_libraryCount = result.libraryCount;
    m_categoryUsed = std::move(result.categoryUsed);

    m_grid->SetItemCount(static_cast<int>(m_shown.size()));
    // The request above already holds the remembered piece, so forgetting it here takes effect
    // from the next refill on.
    if (!s.LetztesGleis)
        m_remembered[std::size_t(m_currentType - kFirstSymbolType)] = nullptr;
    // Has to run before UpdateTypeButtons, because during a search it sets the current type.
    if (relayout)
        FillCategoryCombo();
    LayoutGrid();
    UpdateTypeButtons();
    // During a search nothing is selected here; OnSearchChanged picks the first match itself.
    if (request.search.empty()) {
        if (request.wholeList && result.scrollTarget >= 0)
            m_grid->ScrollToTop(result.scrollTarget);
        // If the whole list is shown and no piece is to be selected, the cell scrolled to is taken
        // instead.
        int select = result.selection;
        if (select < 0 && request.wholeList)
            select = result.scrollTarget;
        if (select >= 0)
            m_grid->SetSelection(select);
    }
}

// Fills the second list to suit the type, or with a single disabled entry while a search runs.
// Types without categories leave it empty, and it is then hidden. m_filling marks the changes made
// here as not being the user's.
void CGleisBar::FillCategoryCombo() {
    m_filling = true;
    m_categoryCombo->clear();
    m_categoryCombo->setEnabled(true);
    m_filterButton->setVisible(false);
    m_filesButton->setVisible(false);
    if (!m_search->text().isEmpty()) {
        m_categoryCombo->addItem(Text(IDS_SEARCH_RESULTS));
        m_categoryCombo->setEnabled(false);
        // When the user empties the search field again, the list therefore comes back with this
        // type and not with the one before the search.
        m_currentType = kTypeStraight;
    } else if (m_currentType == kTypeGeneral) {
        const auto& names = m_app.GetGleisList().m_arrGtLines;
        // Unused categories are skipped, so the category number is stored with the row: if only 0
        // and 2 are used, rows 0 and 1 carry 0 and 2. The bench work entry added afterwards takes
        // the number behind the last name.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (i < m_categoryUsed.size() && m_categoryUsed[i])
                m_categoryCombo->addItem(FromCp1252(names[i]), int(i));
        m_categoryCombo->addItem(Text(IDS_LAYOUT_BENCH_WORK), int(names.size()));
        const int at = m_categoryCombo->findData(m_barSettings.ShowRubrik);
        m_categoryCombo->setCurrentIndex(at >= 0 ? at : 0);
        m_filterButton->setVisible(true);
    } else if (m_currentType == kTypeElectrical) {
        // Nothing is skipped here, so row and category number are the same; the line selecting the
        // row and OnCategoryChosen rely on that.
        for (std::size_t i = 0; i < kElectricalCategoryNames.size(); ++i)
            m_categoryCombo->addItem(Text(kElectricalCategoryNames[i]), int(i));
        m_categoryCombo->setCurrentIndex(m_barSettings.ShowElektrik);
    } else if (m_currentType == kTypeOwn) {
        // Files put into the symbol folder since the last fill are offered too.
        ScanSymbolFiles(m_app);
        // Each row is also the file's index in m_arrSymbolFiles, which OnCategoryChosen passes on.
        // Leaving a file out would shift the choice.
        for (std::size_t i = 0; i < m_app.m_arrSymbolFiles.size(); ++i) {
            m_categoryCombo->addItem(FromCp1252(GetSymbolFileTitle(m_app, int(i))), int(i));
            if (platform::EqualsNoCase(m_app.m_arrSymbolFiles[i], m_app.m_strSymbolFile))
                m_categoryCombo->setCurrentIndex(int(i));
        }
        m_filesButton->setVisible(true);
    }
    m_categoryCombo->setVisible(m_categoryCombo->count() > 0);
    m_filling = false;
}

void CGleisBar::LayoutGrid() {
    const int fontHeight = fontMetrics().height();
    const int columns = m_barSettings.Spalten;
    // A whole-number division by the columns comes first, then the percentage: 205 pixels, 2
    // columns and a size of 80 give 102 * 80 / 100 = 81. No columns count as one.
    m_imageHeight =
        std::max(m_grid->GetUsableWidth(), 0) / std::max(columns, 1) * m_barSettings.Groesse / 100;
    // Picture, one text line, the title height and one pixel: 81 + 16 + 20 + 1 = 118 for a 16
    // pixel font and a title height of 20.
    m_cellHeight = m_imageHeight + fontHeight + m_barSettings.GroesseText + 1;
    if (columns > 0)
        m_grid->SetLayout(columns, m_cellHeight, m_cellHeight, true);
    else
        m_grid->SetLayout(1, fontHeight + 1, m_cellHeight, true);
    m_grid->update();
}

void CGleisBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The size the user gives the bar is kept for the next start, docked and floating apart.
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()); dock && dock->isVisible()) {
        // Sizes are recorded only while the dock is visible, so layout passes before it is shown
        // do not overwrite the stored ones.
        if (dock->isFloating()) {
            m_barSettings.BarFloatX = std::max(width(), int(kMinWidth));
            m_barSettings.BarFloatY = std::max(height(), int(kMinHeight));
        } else {
            m_barSettings.BarDockX = std::max(width(), int(kMinWidth));
        }
    }
    // The type buttons stand in one row of eight, or in two rows of four when the bar is narrow.
    auto* grid = static_cast<QGridLayout*>(m_typeButtons[0]->parentWidget()->layout());
    const int b = m_typeButtons[0]->sizeHint().width();
    // The 6 are the column's left and right margins of 3. With buttons 28 wide a row of eight
    // needs 224: a bar of 220 leaves 214, so there are four per row and button 5 goes to row 1,
    // column 1.
    const int perRow = width() - 6 < kSymbolTypeCount * b ? 4 : kSymbolTypeCount;
    for (int i = 0; i < kSymbolTypeCount; ++i) {
        // Each button leaves its old cell before it is placed in the new one.
        grid->removeWidget(m_typeButtons[std::size_t(i)]);
        grid->addWidget(m_typeButtons[std::size_t(i)], i / perRow, i % perRow);
    }
    LayoutPreview3d();
    LayoutGrid();
}

void CGleisBar::UpdateTypeButtons() {
    const bool searching = !m_search->text().isEmpty();
    for (int i = 0; i < kSymbolTypeCount; ++i)
        m_typeButtons[std::size_t(i)]->setChecked(!searching && kFirstSymbolType + i == m_currentType);
    m_sizeToggle->setChecked(m_sizeControlsShown);
    for (int i = 0; i < 3; ++i)
        m_sizeModeButtons[std::size_t(i)]->setChecked(i == m_barSettings.ModusSize);
}

void CGleisBar::SelectType(int type) {
    // The field must be empty before the refill, or FillCategoryCombo would treat it as a search
    // and replace the type set below.
    m_search->clear();
    m_currentType = std::clamp(type, int(kFirstSymbolType), int(kTypeOwn));
    UpdateSymbolList(true);
    m_grid->setFocus();
    Show3DPreview();
}

// Stops at the first and the last type instead of wrapping round.
void CGleisBar::StepType(int step) {
    const int next = m_currentType + step;
    if (next >= kFirstSymbolType && next <= kTypeOwn)
        SelectType(next);
}

// Receives the control numbers of the buttons, the same ones that serve as their object names, so
// a new button needs its number here as well.
void CGleisBar::OnBarCommand(int id) {
    if (id >= kFirstSymbolType && id <= kTypeOwn) {
        SelectType(id);
    } else if (id == 121) {
        ShowManufacturerMenu();
    } else if (id == 122) {
        COwnSymbolFilesDlg dialog(m_app, [this] { UpdateSymbolList(true); });
        dialog.Begin();
        m_app.ToggleGleisBarForDialog();
        dialog.DoModal();
        m_app.ToggleGleisBarForDialog();
        UpdateSymbolList(true);
    } else if (id == 153) {
        m_sizeControlsShown = !m_sizeControlsShown;
        m_sizeRow->setVisible(m_sizeControlsShown);
        UpdateTypeButtons();
    } else if (id == 152) {
        // ---- embedded 3D previews ----
        m_barSettings.Offen3D = m_barSettings.Offen3D ? 0 : 1;
        m_preview3dButton->setChecked(m_barSettings.Offen3D != 0);
        Show3DPreview();
    } else if (id == 737 || id == 738) {
        // The columns run from 0, the plain list of titles, to 5; further clicks change nothing.
        if (id == 737 && m_barSettings.Spalten > 0)
            --m_barSettings.Spalten;
        if (id == 738 && m_barSettings.Spalten < 5)
            ++m_barSettings.Spalten;
        LayoutGrid();
    } else if (id >= 742 && id <= 744) {
        // The numbers 742 to 744 stand for the modes 0 to 2.
        m_barSettings.ModusSize = id - 742;
        UpdateTypeButtons();
        m_grid->update();
    }
}

// Sets the type and, where there is one, the category so that the next refill covers the
// definition. It does not refill by itself. With `remember` the definition is also noted as the
// last one of its type, which makes the refill select it.
void CGleisBar::SwitchToDefinition(const CGleisDef* def, bool remember) {
    const SymbolClass cls =
        ClassifyDefinition(*def, static_cast<int>(m_app.GetGleisList().m_arrGtLines.size()));
    m_currentType = cls.type;
    if (cls.type == kTypeGeneral)
        m_barSettings.ShowRubrik = cls.category;
    else if (cls.type == kTypeElectrical)
        m_barSettings.ShowElektrik = cls.category;
    if (remember)
        m_remembered[std::size_t(cls.type - kFirstSymbolType)] = def;
}

void CGleisBar::ShowDefinition(const CGleisDef* def) {
    if (!def)
        return;
    // A search would keep UpdateSymbolList from selecting anything.
    m_search->clear();
    SwitchToDefinition(def, true);
    const bool keep = m_app.m_settings.LetztesGleis != 0;
    // With the setting off, the refill would forget the definition right after using it; switched
    // on for this call it stays remembered until a later refill. The user's setting is put back
    // afterwards.
    m_app.m_settings.LetztesGleis = 1; // shown selected this once
    UpdateSymbolList(true);
    m_app.m_settings.LetztesGleis = keep ? 1 : 0;
}

void CGleisBar::OnGridClick(int item) {
    const CGleisDef* def = DefinitionOfItem(item);
    // Among search results a click changes neither type nor memory; the preview alone follows it.
    if (!def || !m_search->text().isEmpty()) {
        Show3DPreview();
        return;
    }
    const CTrackSettings& s = m_app.m_settings;
    if (s.Gesamtliste) {
        // The whole list stays; only the type button and the category follow the click.
        SwitchToDefinition(def, false);
        FillCategoryCombo();
        UpdateTypeButtons();
    }
    if (s.LetztesGleis)
        m_remembered[std::size_t(ClassifyDefinition(*def, 0).type - kFirstSymbolType)] = def;
    Show3DPreview();
}

void CGleisBar::OnGridRightClick(int item, QPoint point) {
    CGleisDef* def = DefinitionOfItem(item);
    if (!def)
        return;
    // A right click on a search result leads to the piece's own place in the library. That refills
    // the grid, so `item` no longer fits and no menu follows.
    if (!m_search->text().isEmpty()) {
        ShowDefinition(def);
        return;
    }
    OnGridClick(item);
    // Only own symbols can be deleted or changed, so other definitions are treated as merely
    // clicked.
    if (!CGleisDef::IsOwnNumber(def->m_nKey))
        return;
    QMenu menu(this);
    // a piece of the new-track wizard can start it again from its values
    FillOwnSymbolMenu(menu, def->HasNeuparaRecord());
    // exec waits for the choice and returns null if the menu is dismissed; the command is read
    // from the entry's data.
    if (QAction* chosen = menu.exec(m_grid->mapToGlobal(point)))
        OnOwnSymbolCommand(chosen->data().toUInt(), item);
}

void CGleisBar::FillOwnSymbolMenu(QMenu& menu, bool similar) {
    const auto entry = [&menu](const char* text, unsigned id) {
        QAction* action = menu.addAction(text);
        action->setData(id);
        action->setObjectName(QString::number(id));
    };
    entry("&Delete symbol", kCmdDeleteSymbol);
    entry("Change symbol properties...", kCmdSymbolProperties);
    entry("New memorize for &3D model...", kCmdRenewFromModel);
    if (similar)
        entry("Create similar &track", kCmdCreateSimilar);
}

// Asks first, then removes the definition from the library and refreshes what depends on it: the
// symbol maps, the piece counts of the active plan and the grid.
void CGleisBar::DeleteOwnSymbol(int item) {
    CGleisDef* def = DefinitionOfItem(item);
    if (!def || platform::ShowMessage(IDS_DELETE_SYMBOL, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
                    platform::IDYES)
        return;
    // The memory holds plain pointers. They must go before the definition does, or the next refill
    // would ask for a piece that no longer exists.
    for (auto& r : m_remembered)
        if (r == def)
            r = nullptr;
    CGleisList& list = m_app.GetGleisList();
    list.DeleteAt(list.IndexOf(def));
    m_app.RebuildSymbolMaps();
    m_app.m_bOwnSymbolsModified = true;
    if (CTrackDoc* doc = m_app.m_pActiveDoc)
        doc->CountItems(false, false, nullptr, nullptr);
    UpdateSymbolList(false);
    const int count = m_grid->GetItemCount();
    // The cell that moved up is selected, or the last one if the end was deleted: deleting item 4
    // of 5 leaves 4 cells and selects item 3.
    if (count > 0)
        m_grid->SetSelection(std::min(item, count - 1));
}

void CGleisBar::OnCategoryChosen(int index) {
    if (m_filling || index < 0)
        return;
    if (m_currentType == kTypeGeneral) {
        // The row's data is needed here because unused categories are missing from the list.
        m_barSettings.ShowRubrik = m_categoryCombo->itemData(index).toInt();
        // Otherwise the refill would still ask for a piece of the category just left.
        m_remembered[std::size_t(kTypeGeneral - kFirstSymbolType)] = nullptr;
        UpdateSymbolList(false);
    } else if (m_currentType == kTypeElectrical) {
        m_barSettings.ShowElektrik = index;
        m_remembered[std::size_t(kTypeElectrical - kFirstSymbolType)] = nullptr;
        UpdateSymbolList(false);
    } else if (m_currentType == kTypeOwn) {
        m_remembered[std::size_t(kTypeOwn - kFirstSymbolType)] = nullptr;
        // The row is the file's index. The list is then refilled with its categories, since the
        // library contents have changed.
        SelectSymbolFile(m_app, index);
        UpdateSymbolList(true);
    }
    m_grid->setFocus();
    Show3DPreview();
}

void CGleisBar::OnSystemChosen(int index) {
    if (m_filling || index < 0)
        return;
    // Not the row: systems of other gauge classes are missing from the list.
    const int system = m_systemCombo->itemData(index).toInt();
    if (system > m_app.m_nLastSystem) {
        // "all/other gauges...": the library settings choose among all systems.
        FillSystemCombo();
        // The list was set back to the current system beforehand, because the entry chosen is not
        // a system and must not stay shown as one.
        m_app.GetMainFrame()->Route().Dispatch(ID_OPTIONS_SYMBOL_FILES);
    } else if (system != m_app.m_nSystem) {
        m_search->clear();
        ChangeLibrary(m_app, system, std::string(), m_app.LibraryChangeHooksFor(false));
        UpdateSymbolList(true);
    }
    m_grid->setFocus();
}

// Selecting the first match lets Enter insert it at once and gives the arrow keys a starting
// point.
void CGleisBar::OnSearchChanged() {
    UpdateSymbolList(true);
    if (m_grid->GetItemCount() > 0)
        m_grid->SetSelection(0);
}

void CGleisBar::ShowManufacturerMenu() {
    CTrackSettings& s = m_app.m_settings;
    QMenu menu(this);
    QAction* header = menu.addAction("Manufacturer filter");
    header->setCheckable(true);
    // The header cannot be chosen; its check mark tells whether any of the filters below is in
    // force.
    header->setChecked(s.NurHersteller > 0 || s.Nur3D || s.NurGroesse);
    header->setEnabled(false);
    menu.addSeparator();
    std::vector<QAction*> makers;
    for (int i = 0; i < 20; ++i) {
        QString name = i == 0    ? QString("All manufacturers")
                       : i == 19 ? QString("MBB")
                                 : QString("Manufacturer %1").arg(i);
        QAction* a = menu.addAction(name);
        a->setCheckable(true);
        // The position in the menu is the manufacturer number, with 0 for no filter. The choice is
        // turned back into a number by its place in `makers`, so the order must stay.
        a->setChecked(s.NurHersteller == i);
        makers.push_back(a);
    }
    menu.addSeparator();
    QAction* only3D = menu.addAction("Only symbols with 3D-file");
    only3D->setCheckable(true);
    only3D->setChecked(s.Nur3D != 0);
    QAction* onlyScale = menu.addAction("Only symbols of actual scale");
    onlyScale->setCheckable(true);
    onlyScale->setChecked(s.NurGroesse != 0);
    QAction* chosen = menu.exec(m_filterButton->mapToGlobal(QPoint(0, m_filterButton->height())));
    if (!chosen)
        return;
    if (chosen == only3D)
        s.Nur3D = !s.Nur3D;
    else if (chosen == onlyScale)
        s.NurGroesse = !s.NurGroesse;
    else if (auto at = std::find(makers.begin(), makers.end(), chosen); at != makers.end())
        s.NurHersteller = int(at - makers.begin());
    UpdateSymbolList(true);
}

void CGleisBar::keyPressEvent(QKeyEvent* event) {
    // BeginDrag grabs the keyboard, so Escape arrives here even while the mouse is over the plan.
    if (IsDragging() && event->key() == Qt::Key_Escape) {
        EndDrag(QCursor::pos(), true);
        return;
    }
    if (event->key() == Qt::Key_F11 || event->key() == Qt::Key_F12) {
        StepType(event->key() == Qt::Key_F11 ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Returning true keeps the key from the search field; all other keys reach it as usual.
bool CGleisBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            InsertSelected(true);
            return true;
        }
        // Browsing the matches from the search field.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && m_grid->GetItemCount() > 0) {
            const int sel = m_grid->GetSelection();
            // Limited to the grid's ends: of 5 matches, Down on item 4 stays on 4, and the preview
            // is then not started again.
            const int next = key->key() == Qt::Key_Up ? std::max(sel - 1, 0)
                                                      : std::min(sel + 1, m_grid->GetItemCount() - 1);
            m_grid->SetSelection(next);
            if (next != sel)
                Show3DPreview(); // as a click on the piece would
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CGleisBar::InsertSelected(bool fromSearch) {
    // Fetched before ShowDefinition, which refills the grid and changes what the selection means.
    CGleisDef* def = GetSelectedGleisDef();
    CTrackDoc* doc = m_app.m_pActiveDoc;
    if (!def || !doc) {
        QApplication::beep();
        return;
    }
    if (fromSearch && !m_search->text().isEmpty())
        ShowDefinition(def);
    if (doc->InsertDefinition(*def) == CTrackDoc::InsertOutcome::Inserted) {
        // A turnout put in from the bar offers its accessories as one dropped by the mouse does.
        if (def->GetStateCount() > 0 && m_app.m_pActiveView != nullptr &&
            m_app.m_pActiveView->GetDocument() == doc)
            m_app.m_pActiveView->OfferTurnoutAccessories();
        RefreshUsage();
    }
    // The focus goes to the plan whether or not the piece went in, so the next keys act there.
    if (m_app.m_pActiveView)
        m_app.m_pActiveView->setFocus();
}

void CGleisBar::RefreshUsage() {
    // The stock colours compare the stock with the pieces the active plan uses.
    if (CTrackDoc* doc = m_app.m_pActiveDoc)
        doc->CountItems(false, false, nullptr, nullptr);
    m_grid->update();
}

// ---- Dragging ----

namespace {

// The key state that the view's mouse handlers take while the bar carries the drag.
unsigned DragFlags() {
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    // The left button is always reported, since the bar's drag stands for a held button in the
    // view.
    unsigned flags = CTrackView::kMouseLeft;
    if (mods & Qt::ShiftModifier)
        flags |= CTrackView::kMouseShift;
    if (mods & Qt::ControlModifier)
        flags |= CTrackView::kMouseCtrl;
    return flags;
}

} // namespace

// Only the item number is kept, and each move looks the definition up again. The grabs bring
// moves, release and Escape to the bar wherever the mouse is; EndDrag must release both.
void CGleisBar::BeginDrag(int item) {
    if (!DefinitionOfItem(item) || IsDragging())
        return;
    m_dragSource = item;
    m_dropTarget = -1;
    m_dragElement = nullptr;
    grabMouse();
    grabKeyboard();
}

// True only if the active view shows the active document and the point lies in its visible area.
// `client` is written only in that case.
bool CGleisBar::OverActiveView(QPoint global, QPoint* client) const {
    CTrackView* view = m_app.m_pActiveView;
    if (!view || !m_app.m_pActiveDoc || view->GetDocument() != m_app.m_pActiveDoc)
        return false;
    QWidget* area = view->viewport();
    const QPoint local = area->mapFromGlobal(global);
    if (!area->rect().contains(local))
        return false;
    *client = local;
    return true;
}

// Has two modes. Over the active view the piece is placed in the plan and follows the mouse there;
// elsewhere an own symbol may look for a new place in the grid. A piece already placed stays in
// the plan when the mouse leaves the view and goes on moving when it returns.
void CGleisBar::DragMove(QPoint global) {
    if (!IsDragging())
        return;
    CGleisDef* def = DefinitionOfItem(m_dragSource);
    CTrackDoc* doc = m_app.m_pActiveDoc;
    QPoint client;
    if (def && doc && OverActiveView(global, &client)) {
        CTrackView* view = m_app.m_pActiveView;
        if (!m_dragElement) {
            // The first move over the view puts the piece into the plan at the snapped mouse
            // point and hangs it on the view's mouse: from here the view drags it as any piece.
            const PlanPointF mouse = view->ClientToPlan(client.x(), client.y());
            const PlanPointF at = view->SnapPoint(mouse.x, mouse.y, false);
            m_dragElement = doc->PlaceDraggedDefinition(*def, at.x, at.y);
            if (!m_dragElement) {
                // No piece was placed, so this just releases the grabs and resets the state.
                EndDrag(global, true);
                return;
            }
            view->BeginMoveElement(m_dragElement, 0.0f, 0.0f);
            setCursor(Qt::SizeAllCursor);
        }
        // Once the view has given up the capture, its own move is over and it gets no further
        // moves; EndDrag then takes the piece out again.
        if (view->HoldsCapture())
            view->OnMouseMove(DragFlags(), {client.x(), client.y()});
        m_dropTarget = -1;
        return;
    }
    // Own symbols are reordered inside the grid while no search is shown.
    m_dropTarget = -1;
    if (!def || !CGleisDef::IsOwnNumber(def->m_nKey) || !m_search->text().isEmpty()) {
        unsetCursor();
        return;
    }
    const QPoint local = m_grid->mapFromGlobal(global);
    if (local.y() < 0 || local.y() >= m_grid->height()) {
        // Above or below the grid it scrolls by a row at most every 200 ms.
        const long long now = QDateTime::currentMSecsSinceEpoch();
        if (now - m_lastDragScroll >= 200) {
            m_lastDragScroll = now;
            const int row = m_grid->Layout().GetRowHeight();
            m_grid->SetScrollPos(m_grid->GetScrollPos() + (local.y() < 0 ? -row : row));
        }
    } else {
        // The target may be one behind the last cell, meaning the end. The last cell is then the
        // one tested, so that a symbol can only land among own symbols.
        const int target = m_grid->Layout().DropTarget(local.x(), local.y(), m_dragSource);
        const CGleisDef* under = DefinitionOfItem(std::min(target, m_grid->GetItemCount() - 1));
        if (target >= 0 && under && CGleisDef::IsOwnNumber(under->m_nKey))
            m_dropTarget = target;
    }
    setCursor(m_dropTarget >= 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

// Finishes a drag in one of three ways: the view drops the piece, the piece is taken out of the
// plan again, or an own symbol changes its place.
void CGleisBar::EndDrag(QPoint global, bool cancelled) {
    if (!IsDragging())
        return;
    releaseMouse();
    releaseKeyboard();
    unsetCursor();
    const int source = m_dragSource;
    const int target = m_dropTarget;
    CGleis* element = m_dragElement;
    // The state is reset before the view is called, so a nested call during the drop, for instance
    // from a dialog, finds no drag and returns.
    m_dragSource = m_dropTarget = -1;
    m_dragElement = nullptr;
    CTrackDoc* doc = m_app.m_pActiveDoc;
    if (element && doc) {
        CTrackView* view = m_app.m_pActiveView;
        QPoint client;
        // True only if the view is still moving this very piece. If it already ended the move,
        // there is nothing to drop or cancel in it.
        const bool dragging = view != nullptr && view->HoldsCapture() && doc->GetCurrentPos() == element;
        if (!cancelled && dragging && OverActiveView(global, &client)) {
            // The view drops the piece as it drops any: the "New origin" dialog, the join with
            // a free end it lands on, and one undo step.
            view->OnLButtonUp(DragFlags() & ~CTrackView::kMouseLeft, {client.x(), client.y()});
            RefreshUsage();
        } else {
            if (dragging)
                view->CancelPendingOperation();
            // The plan goes back to its last undo step: the piece is gone, no step recorded.
            doc->DropDraggedDefinition();
        }
        // A piece that has been in the plan never leads to a reorder, even when it is released
        // over the grid.
        return;
    }
    if (!cancelled && target >= 0)
        MoveOwnSymbol(source, target);
}

void CGleisBar::MoveOwnSymbol(int source, int target) {
    CGleisList& list = m_app.GetGleisList();
    CGleisDef* moved = DefinitionOfItem(source);
    if (!moved)
        return;
    // The library position of the target cell, or just behind the last shown definition.
    int to = target < static_cast<int>(m_shown.size()) ? m_shown[std::size_t(target)] : m_shown.back() + 1;
    const int from = list.IndexOf(moved);
    // Taking the symbol out moves everything behind it down by one. From 10 to before 14 it must
    // go in at 13; from 10 to before 7 it stays 7.
    if (to > from)
        --to;
    // The refill may scroll the grid, so the position is kept and put back, and the view does not
    // jump after the drop.
    const int scroll = m_grid->GetScrollPos();
    list.InsertAt(to, list.RemoveAt(from));
    m_app.m_bOwnSymbolsModified = true;
    UpdateSymbolList(false);
    m_grid->SetScrollPos(scroll);
    // The refill made a new m_shown, so the symbol's cell is found again by its library position.
    const auto at = std::find(m_shown.begin(), m_shown.end(), static_cast<uint16_t>(list.IndexOf(moved)));
    if (at != m_shown.end())
        m_grid->SetSelection(static_cast<int>(at - m_shown.begin()));
}

void CGleisBar::mouseMoveEvent(QMouseEvent* event) {
    if (IsDragging()) {
        DragMove(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void CGleisBar::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button does not end the drag.
    if (IsDragging() && event->button() == Qt::LeftButton) {
        EndDrag(event->globalPosition().toPoint(), false);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Puts the bar into a dock of the main window, which must exist by then. The dock is the bar's
// parent and so owns it, and resizeEvent looks for it there. The symbol list is not filled here.
CGleisBar* CreateGleisBar(CTrackApp& app) {
    CMainFrame* frame = app.GetMainFrame();
    auto* dock = new QDockWidget("Track selection window", frame);
    // Qt uses the object name to recognize the dock when a window layout is saved and restored.
    dock->setObjectName("GleisBar");
    auto* bar = new CGleisBar(app, dock);
    dock->setWidget(bar);
    frame->addDockWidget(Qt::LeftDockWidgetArea, dock);
    frame->resizeDocks({dock}, {bar->Settings().BarDockX}, Qt::Horizontal);
    app.m_pGleisBar = dock;
    app.m_pSymbolBar = bar;
    return bar;
}

// ---- embedded 3D previews ----

void CGleisBar::LayoutPreview3d() {
    // 6/5 of the bar's width, at most half its height.
    m_preview3d->setFixedHeight(std::min(width() * 6 / 5, height() / 2));
}

// Brings the preview in line with its switch and the current selection; call it after either
// changes. Switched off, the panel is stopped as well as hidden.
void CGleisBar::Show3DPreview() {
    if (!m_barSettings.Offen3D) {
        m_preview3d->Stop();
        m_preview3d->hide();
        return;
    }
    // The height is fixed before the panel appears.
    LayoutPreview3d();
    m_preview3d->show();
    const CTrackSettings& s = m_app.m_settings;
    CPreview3dPanel::Switches switches;
    switches.textures = s.TexturenGAWF != 0;
    switches.focusBack = s.FocusGAWF != 0;
    switches.catenaryVariant = true;
    m_preview3d->ShowDefinition(GetSelectedGleisDef(), switches);
}

void CGleisBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding the bar stopped the preview, so it is started again here with whatever is selected
    // now.
    if (m_barSettings.Offen3D)
        Show3DPreview();
}

// The switch in the settings stays as it is, which lets showEvent bring the preview back.
void CGleisBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The view lives in the bar: a closed bar takes it along.
    m_preview3d->Stop();
}
