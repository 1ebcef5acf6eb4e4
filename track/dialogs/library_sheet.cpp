/*
 * Moves the values of the library sheet's two pages to and from their controls, and builds the Qt
 * form that shows them. Page id and control id together make a widget's object name, so the ids in
 * the build functions must match those in DoDataExchange. RegisterLibrarySheetForm ties the form
 * to the sheet's id, and the form is then built around the sheet's own page objects. Strings stay
 * in code page 1252 within the pages and are converted at the Qt border.
 */
#include "track/dialogs/library_sheet.h"

#include "platform/base/cp1252.h"
#include "platform/base/string_table.h"
#include "platform/ui/folder_browser.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/library/string_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The position in this array is the position in the drop-down, and so the number held in
// CLibDlg::poles. Reordering entries changes what a number already stored means. The array size is
// fixed, so an id left out at the end would become 0 without a compile error.
const std::array<unsigned, 25>& CatenaryPoleStrings() {
    static const std::array<unsigned, 25> ids = {
        IDS_POLES_0,  IDS_POLES_1,  IDS_POLES_2,  IDS_POLES_3,  IDS_POLES_4,  IDS_POLES_5,  IDS_POLES_6,
        IDS_POLES_7,  IDS_POLES_8,  IDS_POLES_9,  IDS_POLES_10, IDS_POLES_11, IDS_POLES_12, IDS_POLES_13,
        IDS_POLES_14, IDS_POLES_15, IDS_POLES_16, IDS_POLES_17, IDS_POLES_18, IDS_POLES_19, IDS_POLES_20,
        IDS_POLES_21, IDS_POLES_22, IDS_POLES_23, IDS_POLES_24};
    return ids;
}

// Same rule as for the poles, with CLibDlg::wire as the index. The two lists are chosen from
// independently; equal length doesn't pair their entries.
const std::array<unsigned, 25>& CatenaryWireStrings() {
    static const std::array<unsigned, 25> ids = {
        IDS_WIRE_0,  IDS_WIRE_1,  IDS_WIRE_2,  IDS_WIRE_3,  IDS_WIRE_4,  IDS_WIRE_5,  IDS_WIRE_6,
        IDS_WIRE_7,  IDS_WIRE_8,  IDS_WIRE_9,  IDS_WIRE_10, IDS_WIRE_11, IDS_WIRE_12, IDS_WIRE_13,
        IDS_WIRE_14, IDS_WIRE_15, IDS_WIRE_16, IDS_WIRE_17, IDS_WIRE_18, IDS_WIRE_19, IDS_WIRE_20,
        IDS_WIRE_21, IDS_WIRE_22, IDS_WIRE_23, IDS_WIRE_24};
    return ids;
}

void CLibDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Int(205, system);
    dx.Int(615, poles);
    dx.Int(616, wire);
    dx.Text(312, symbolFolder);
    dx.Text(266, modelFolder);
}

bool CLibDlg::ChooseFolder(std::string& path) {
    platform::CFolderBrowser browser;
    browser.title = platform::LoadString(IDS_SELECT_FOLDER);
    browser.startFolder = path;
    // On cancel the caller's path stays as it was; it is written only after a folder was chosen.
    if (!browser.Browse())
        return false;
    path = browser.chosenPath;
    return true;
}

void CGleisauswahl::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(479, lastUsed);
    dx.Check(481, allSymbols);
    dx.Check(480, remainder);
    dx.Check(427, textures);
    dx.Check(428, takesFocus);
    dx.Check(429, altColour);
    dx.Int(302, sizeFactor);
    // Checked only on the way from the controls to the page, so filling the form never raises the
    // message. 5 and 20 pass, 4 and 21 fail.
    if (dx.Saving() && (sizeFactor < 5 || sizeFactor > 20))
        dx.Fail(302, "Please enter an integer between 5 and 20.");
    dx.Radio(552, shortlist);
}

// The pages are members, and members are constructed after the base class, so they can be added
// only here in the body. The order gives the page numbers for firstPage: 0 for the files, 1 for
// the selection window. With symbolFilesOnly just page 0 exists, though `selection` is still there
// as a member.
CLibSheet::CLibSheet(std::string caption, int firstPage, bool symbolFilesOnly)
    : PropertySheet(kId, std::move(caption)) {
    AddPage(&files);
    if (!symbolFilesOnly)
        AddPage(&selection);
    SetActivePage(firstPage);
}

namespace {

// For texts from the string table, which are in code page 1252 while QString::fromStdString
// expects UTF-8.
QString Text(unsigned id) {
    return QString::fromStdString(platform::Cp1252ToUtf8(platform::LoadString(id)));
}

QString FromCp1252(const std::string& text) {
    return QString::fromStdString(platform::Cp1252ToUtf8(text));
}

// Returns the widget with its own type, so that creating, naming and adding it fit in one
// expression.
template <class W> W* Named(W* widget, int page, int id) {
    widget->setObjectName(QString::number(platform::PageControlId(page, id)));
    return widget;
}

// Puts the page's values into its controls again (after a folder was chosen).
void Refresh(QWidget& tab, CLibDlg& page) {
    auto* symbols = tab.findChild<QLineEdit*>(QString::number(platform::PageControlId(CLibDlg::kId, 312)));
    auto* models = tab.findChild<QLineEdit*>(QString::number(platform::PageControlId(CLibDlg::kId, 266)));
    // Only the two folder edits are set again; the choices in the lists stay as the user left
    // them.
    symbols->setText(FromCp1252(page.symbolFolder));
    models->setText(FromCp1252(page.modelFolder));
}

// Every widget gets the tab, directly or through its layout, as parent, so Qt deletes them with
// it. The lists are filled in the order of their source, because the page keeps just the index of
// the chosen entry.
void BuildFiles(QWidget& tab, CLibDlg& page) {
    const int P = CLibDlg::kId;
    auto* grid = new QGridLayout(&tab);
    grid->addWidget(new QLabel("&Track system:", &tab), 0, 0, 1, 2);
    auto* systems = Named(new QListWidget(&tab), P, 205);
    for (const std::string& name : page.systemNames)
        systems->addItem(FromCp1252(name));
    grid->addWidget(systems, 1, 0, 1, 2);
    grid->addWidget(new QLabel("Catenary system (Poles, etc.)", &tab), 2, 0, 1, 2);
    auto* poles = Named(new QComboBox(&tab), P, 615);
    for (unsigned id : CatenaryPoleStrings())
        poles->addItem(Text(id));
    grid->addWidget(poles, 3, 0, 1, 2);
    grid->addWidget(new QLabel("Catenary system (Overhead wire)", &tab), 4, 0, 1, 2);
    auto* wire = Named(new QComboBox(&tab), P, 616);
    for (unsigned id : CatenaryWireStrings())
        wire->addItem(Text(id));
    grid->addWidget(wire, 5, 0, 1, 2);
    auto* symbols = Named(new QLineEdit(&tab), P, 312);
    auto* models = Named(new QLineEdit(&tab), P, 266);
    grid->addWidget(new QLabel("Folder for own symbol files:", &tab), 6, 0, 1, 2);
    grid->addWidget(symbols, 7, 0);
    auto* modifySymbols = Named(new QPushButton("&Modify...", &tab), P, 3);
    grid->addWidget(modifySymbols, 7, 1);
    grid->addWidget(new QLabel("&Folder for own &3D models:", &tab), 8, 0, 1, 2);
    grid->addWidget(models, 9, 0);
    auto* modifyModels = Named(new QPushButton("M&odify...", &tab), P, 157);
    grid->addWidget(modifyModels, 9, 1);
    // The controls are read into the page first, so that what was typed is the start folder.
    auto modify = [&tab, &page, symbols, models](bool symbolFolder) {
        // Both edits are read, whichever button was pressed, because Refresh writes both back.
        // Reading only one would lose text typed into the other. After a cancelled picker the
        // typed text simply returns.
        page.symbolFolder = platform::Utf8ToCp1252(symbols->text().toStdString());
        page.modelFolder = platform::Utf8ToCp1252(models->text().toStdString());
        symbolFolder ? page.ModifySymbolFolder() : page.ModifyModelFolder();
        Refresh(tab, page);
    };
    // The lambda holds a reference to the page, and `tab` as context ends the connection when the
    // tab is destroyed.
    QObject::connect(modifySymbols, &QPushButton::clicked, &tab, [modify] { modify(true); });
    QObject::connect(modifyModels, &QPushButton::clicked, &tab, [modify] { modify(false); });
}

void BuildSelection(QWidget& tab, CGleisauswahl& page) {
    const int P = CGleisauswahl::kId;
    auto* layout = new QVBoxLayout(&tab);
    // Listed in display order, which isn't the order of the ids: 481 stands before 480.
    const std::pair<int, const char*> checks[] = {{479, "&Choose last used type of track again"},
                                                  {481, "Always show all &symbols"},
                                                  {480, "Show &remainder"},
                                                  {427, "&Draw textures and ties (3D preview)"},
                                                  {428, "3D-preview receives &focus"},
                                                  {429, "&Use alternative color"}};
    for (auto [id, text] : checks)
        layout->addWidget(Named(new QCheckBox(text, &tab), P, id));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("&Size correction factor:", &tab));
    auto* size = Named(new QSpinBox(&tab), P, 302);
    // The same limits as the check in CGleisauswahl::DoDataExchange; change both together.
    size->setRange(5, 20);
    row->addWidget(size);
    row->addStretch();
    layout->addLayout(row);
    // The radio buttons share this box as parent, which is what makes Qt treat them as mutually
    // exclusive.
    auto* group = new QGroupBox("Smart shortlist", &tab);
    auto* radios = new QVBoxLayout(group);
    const std::pair<int, const char*> options[] = {
        {552, "&No"}, {553, "&Used symbols"}, {554, "Symbol inventory"}};
    for (auto [id, text] : options)
        radios->addWidget(Named(new QRadioButton(text, group), P, id));
    layout->addWidget(group);
    auto* filter = Named(new QPushButton("&Selection filter...", &tab), P, 607);
    // Runs while the sheet is still open, and does nothing when the command has set no callback.
    QObject::connect(filter, &QPushButton::clicked, &tab, [&page] { page.SelectionFilter(); });
    layout->addWidget(filter);
    layout->addStretch();
}

} // namespace

// Has to be called on a runner before it shows the sheet. The cast relies on this id being used by
// CLibSheet alone.
void RegisterLibrarySheetForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CLibSheet::kId, [](QDialog& form, platform::Dialog& dialog) {
        auto& sheet = static_cast<CLibSheet&>(dialog);
        platform::BuildPropertySheetForm(form, sheet, [&sheet](int id) -> platform::PageFormBuilder {
            // `id` is captured by value because the returned builder runs after this call has
            // ended; the sheet is captured by reference and must outlive the form. The page
            // argument is ignored in favour of the typed members.
            return [&sheet, id](QWidget& tab, platform::PropertyPage&) {
                // Any other id gets the selection page, so a further page needs its own branch
                // here.
                if (id == CLibDlg::kId)
                    BuildFiles(tab, sheet.files);
                else
                    BuildSelection(tab, sheet.selection);
            };
        });
    });
}
