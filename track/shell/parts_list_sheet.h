#pragma once
// The modeless "Items list" sheet: the page "List" with the parts list of the active plan, its
// options, the stock dialog, "&Symbol in plan", export and print; the page "Info" with the
// totals, the five stock files and what the plan measures. One sheet at a time; the application
// keeps the options until the program ends.

#include "track/dialogs/stock_dlg.h"
#include "track/document/parts_list.h"

#include <QDialog>
#include <array>
#include <functional>

class CTrackApp;
class CTrackDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
namespace platform {
class CColumnListBox;
class CHintEdit;
} // namespace platform

class CStuecklisteDlg : public QDialog {
public:
    CStuecklisteDlg(CTrackApp& app, CTrackDoc& doc, QWidget* parent);
    ~CStuecklisteDlg() override;

    // The list page's controls into the options, and back.
    void ReadControls();
    void WriteControls();
    // Builds the list anew from the plan and the stock and shows it; then the totals.
    void Rebuild();
    void UpdateTotals();
    // "Refresh": read, build, totals.
    void Refresh();
    // "Close" and the close box: the options go to the application, the sheet goes.
    void CloseSheet();

    // The selected row's definition (none for summary rows).
    CGleisDef* SelectedDef() const;
    void SelectRow(int row);
    // The stock dialog for the selected row; applies changed values and rebuilds.
    void EditStock();
    // Marks the plan's elements of the selected row's definition; repeated presses on the same
    // row with centring on go through them one by one.
    void SymbolInPlan();
    // "&Export": asks for the file and writes the list as text or for a spread sheet.
    void Export();
    // "&Print": asks for the printer (choosePrinter) and prints.
    void Print();
    bool PrintTo(QPrinter& printer);

    // The Info page's stock files.
    void OnStockFile(int index);
    void OnCopyData();
    void OnDeleteData();
    void UpdateInfo();
    // The plan's length, count, footprint, catenary, file and format on the Info page.
    void ShowPlanValues();

    const PartsList& List() const { return m_list; }
    const PartsListOptions& Options() const { return m_options; }
    const PartsListTotals& Totals() const { return m_totals; }
    CTrackDoc& Document() const { return m_doc; }

    // Controls, for the window and its tests.
    platform::CColumnListBox* ListBox() const { return m_listBox; }
    QRadioButton* ModeRadio(int mode) const { return m_mode[static_cast<std::size_t>(mode)]; }
    QCheckBox* FlexSeparateCheck() const { return m_flexSeparate; }
    QCheckBox* VisibleLayersCheck() const { return m_visibleOnly; }
    QCheckBox* WithPricesCheck() const { return m_withPrices; }
    QCheckBox* CenterCheck() const { return m_center; }
    QCheckBox* HighlightedCheck() const { return m_highlighted; }
    QComboBox* CategoryCombo() const { return m_category; }
    platform::CHintEdit* FilterEdit() const { return m_filter; }
    QPushButton* ClearFilterButton() const { return m_clearFilter; }
    QPushButton* StockButton() const { return m_stockButton; }
    QPushButton* SymbolButton() const { return m_symbolButton; }
    QPushButton* RefreshButton() const { return m_refresh; }
    QPushButton* CloseButton() const { return m_close; }
    QTabWidget* Tabs() const { return m_tabs; }
    QLabel* TotalLabel() const { return m_totalLabel; }
    QLabel* RequiredLabel() const { return m_requiredLabel; }
    QLabel* InventoryLabel() const { return m_inventoryLabel; }
    QLabel* InfoValue(int index) const { return m_info[static_cast<std::size_t>(index)]; }
    QRadioButton* StockFileRadio(int index) const { return m_stockFile[static_cast<std::size_t>(index)]; }
    QSpinBox* CopyTargetSpin() const { return m_copyTarget; }
    QCheckBox* PricesOnlyCheck() const { return m_pricesOnly; }

    // Replaceable for tests: the stock dialog (false = not changed) and the print dialog.
    std::function<bool(StockValues& values, QPoint position)> editStock;
    std::function<bool(QPrinter& printer)> choosePrinter;

    // Info page value rows.
    enum InfoRow {
        kTrackLength,
        kElementCount,
        kFootprint,
        kCatenaryLength,
        kFileSize,
        kFileFormat,
        kInfoRows
    };

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    QWidget* MakeListPage();
    QWidget* MakeInfoPage();
    void OnOptionClicked();
    // Column positions from the list's width: quantity, number, stock, title; prices at the right.
    void LayoutColumns();
    void OnSelectionChanged();
    std::string MoneyText(double value) const;
    PartsListServices Services() const;

    CTrackApp& m_app;
    CTrackDoc& m_doc;
    PartsListOptions m_options;
    PartsList m_list;
    PartsListTotals m_totals;
    bool m_centerOnScreen = false;
    int m_stockFileIndex = 0;
    bool m_planValuesShown = false;

    QTabWidget* m_tabs = nullptr;
    platform::CColumnListBox* m_listBox = nullptr;
    std::array<QRadioButton*, 4> m_mode{};
    QCheckBox* m_flexSeparate = nullptr;
    QCheckBox* m_visibleOnly = nullptr;
    QCheckBox* m_withPrices = nullptr;
    QCheckBox* m_center = nullptr;
    QCheckBox* m_highlighted = nullptr;
    QComboBox* m_category = nullptr;
    platform::CHintEdit* m_filter = nullptr;
    QPushButton* m_clearFilter = nullptr;
    QPushButton* m_stockButton = nullptr;
    QPushButton* m_symbolButton = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLabel* m_requiredLabel = nullptr;
    QLabel* m_inventoryLabel = nullptr;
    QLabel* m_footprintNote = nullptr;
    std::array<QLabel*, kInfoRows> m_info{};
    std::array<QRadioButton*, 5> m_stockFile{};
    QSpinBox* m_copyTarget = nullptr;
    QCheckBox* m_pricesOnly = nullptr;
};

// The money text of a value in the user's locale: the value rounded to `decimals` places, then
// as the locale writes an amount of its currency (at most 20 characters, cp1252).
std::string LocaleMoney(double value, int decimals);
