#pragma once
// The symbol bar: the track system, eight type buttons, the category of the general and the
// electrical symbols and of the own-symbol files, the grid of the definitions that pass the
// filters and the search text, the size controls, and inserting the chosen definition into the
// active plan. It lives in a dock of the main frame; its settings are section "Gleisbar".

#include "track/library/symbol_list.h"
#include "track/shell/track_settings.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGleis;
class CGleisDef;
class CPreview3dPanel;
class CSymbolGrid;
class CTrackApp;
class QComboBox;
class QDockWidget;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QToolButton;

class CGleisBar : public QWidget {
public:
    static constexpr int kDialogId = 103;
    static constexpr int kDefaultWidth = 190;
    static constexpr int kDefaultHeight = 500;
    static constexpr int kMinWidth = 120;
    static constexpr int kMinHeight = 300;

    explicit CGleisBar(CTrackApp& app, QWidget* parent = nullptr);
    ~CGleisBar() override;

    // Rebuilds the list of shown definitions (after every change of the library, a filter, the
    // type or the search text); with relayout the category combo is refilled too.
    void UpdateSymbolList(bool relayout);
    CGleisDef* GetSelectedGleisDef() const;
    // Switches the bar to the definition's type and category and shows it selected.
    void ShowDefinition(const CGleisDef* def);
    int GetLibraryCount() const { return m_libraryCount; }
    void ClearRememberedSelections() { m_remembered.fill(nullptr); }
    // Inserts the selected definition into the active plan (double click, Enter). fromSearch:
    // Enter in the search field or the grid, which first leaves the search results.
    void InsertSelected(bool fromSearch);
    // The bar's buttons by id: 113-120 types, 121 manufacturer menu, 122 symbol files, 153 size
    // controls, 737 / 738 columns, 742-744 size mode.
    void OnBarCommand(int id);

    // State, for the frame and for tests.
    int CurrentType() const { return m_currentType; }
    const std::vector<uint16_t>& ShownList() const { return m_shown; }
    CSymbolGrid& Grid() const { return *m_grid; }
    QLineEdit& SearchEdit() const { return *m_search; }
    QComboBox& SystemCombo() const { return *m_systemCombo; }
    QComboBox& CategoryCombo() const { return *m_categoryCombo; }
    const CGleisBarSettings& Settings() const { return m_barSettings; }
    int ImageHeight() const { return m_imageHeight; }
    // Dragging a cell: into the active plan view the piece follows the mouse and stays where the
    // button is released; an own symbol dragged inside the grid moves in the library. Released
    // elsewhere or ended with Esc, it leaves neither an element nor an undo step behind.
    // Points are global screen positions.
    void BeginDrag(int item);
    void DragMove(QPoint global);
    void EndDrag(QPoint global, bool cancelled);
    bool IsDragging() const { return m_dragSource >= 0; }
    int DropTarget() const { return m_dropTarget; }
    CGleis* DraggedElement() const { return m_dragElement; }
    // The own-symbol popup's commands on the grid cell `item` (own_symbol_commands.cpp).
    static constexpr unsigned kCmdDeleteSymbol = 32904, kCmdSymbolProperties = 32880,
                              kCmdRenewFromModel = 32962, kCmdCreateSimilar = 33010;
    void OnOwnSymbolCommand(unsigned id, int item);
    // The popup's entries, each named by its command id so that F1 and the help pointer find
    // its page; Create similar track only for a piece of the new-track wizard.
    static void FillOwnSymbolMenu(QMenu& menu, bool similar);
    // Change symbol properties: the properties page for the selected own symbol, with
    // `description` as its new description when given; true when written back.
    bool EditSymbolProperties(const std::string* description = nullptr);
    // New 2D data from the selected own symbol's model file: message 192 when they are the
    // symbol's already, else the properties page with them as the new description.
    bool RenewFromModel();
    // The setting "Gleisbar" is written when the bar goes; this writes it now.
    void SaveBarSettings() const;

    // ---- embedded 3D previews ----
    // The 3D panel at the bottom: closes the running preview and, with "Offen3D" set, starts one
    // on the selected definition.
    void Show3DPreview();
    CPreview3dPanel* Preview3dPanel() const { return m_preview3d; }
    QToolButton* Preview3dButton() const { return m_preview3dButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // ---- embedded 3D previews ----
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void FillSystemCombo();
    void FillCategoryCombo();
    void LayoutGrid();
    void SelectType(int type);
    void StepType(int step);
    void UpdateTypeButtons();
    void OnGridClick(int item);
    void OnGridRightClick(int item, QPoint point);
    void OnCategoryChosen(int index);
    void OnSystemChosen(int index);
    void OnSearchChanged();
    void ShowManufacturerMenu();
    // The bar takes the definition's type and category (and remembers it as that type's choice).
    void SwitchToDefinition(const CGleisDef* def, bool remember);
    CGleisDef* DefinitionOfItem(int item) const;
    void DeleteOwnSymbol(int item);
    void RefreshUsage();
    bool OverActiveView(QPoint global, QPoint* client) const;
    void MoveOwnSymbol(int source, int target);

    CTrackApp& m_app;
    CGleisBarSettings m_barSettings;
    std::vector<uint16_t> m_shown;
    int m_libraryCount = 0;
    int m_currentType = kTypeStraight;
    int m_imageHeight = 0;
    int m_cellHeight = 0;
    bool m_sizeControlsShown = false;
    bool m_filling = false;
    std::vector<char> m_categoryUsed;
    std::array<const CGleisDef*, kSymbolTypeCount> m_remembered{};
    int m_dragSource = -1;
    int m_dropTarget = -1;
    CGleis* m_dragElement = nullptr;
    long long m_lastDragScroll = 0; // ms tick of the last scroll while dragging

    QComboBox* m_systemCombo = nullptr;
    std::array<QToolButton*, kSymbolTypeCount> m_typeButtons{};
    QComboBox* m_categoryCombo = nullptr;
    QToolButton* m_filterButton = nullptr;
    QToolButton* m_filesButton = nullptr;
    CSymbolGrid* m_grid = nullptr;
    QWidget* m_sizeRow = nullptr;
    std::array<QToolButton*, 3> m_sizeModeButtons{};
    QSlider* m_sliderSize = nullptr;
    QSlider* m_sliderText = nullptr;
    QSlider* m_sliderFont = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_sizeToggle = nullptr;
    // ---- embedded 3D previews ----
    CPreview3dPanel* m_preview3d = nullptr;
    QToolButton* m_preview3dButton = nullptr;
    void LayoutPreview3d();
};

// Makes the bar in a dock at the left of the main frame and registers both with the
// application; the dock's title is "Track selection window".
CGleisBar* CreateGleisBar(CTrackApp& app);
