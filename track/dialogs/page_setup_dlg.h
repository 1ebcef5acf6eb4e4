#pragma once
// The sheet "Setup page and printing options": the print scale, the page margins and what is
// printed beside the plan. It hands back plain values; the application stores them. The
// "&Printer..." and font buttons call back into the application at once.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTabWidget;

struct PageSetupValues {
    // The scale choice: 2 "1:15", 3 "1:10", 4 "1:5", 5 "1:1", 6 "Auto", 7 "1:" with `scale`;
    // a stored choice below 2 is shown as 2.
    int scaleChoice = 6;
    float scale = 20.0f;               // 1 to 100
    std::array<unsigned, 4> margins{}; // top, bottom, left, right, 0 to 100 mm
    bool cutMarks = false;             // "Kleben"
    bool header = false;               // "Zusatzinfos"
    bool headerTop = true;             // "ZusatzinfosOben"
    bool coordinates = false;          // "Koordinaten"
    int coordinateSize = 5;            // "KoordSize", 3 to 12
    int coordinateEvery = 1;           // "KoordOft", 1 to 10
    // The item numbers' font: height, weight, italic and the face the font chooser starts from.
    int fontHeight = 0;
    int fontWeight = 400;
    int fontItalic = 0;
    std::string fontFace = "Arial";
};

class CPageSetupDlg : public QDialog {
public:
    static constexpr int kLayoutPage = 230;
    static constexpr int kMiscPage = 231;

    // printerSetup runs the printer set-up; chooseFont edits the font of the values (both given by
    // the application).
    CPageSetupDlg(const PageSetupValues& values, std::function<void()> printerSetup,
                  std::function<void(PageSetupValues&)> chooseFont, QWidget* parent = nullptr);

    // The values as the controls hold them; valid after OK.
    const PageSetupValues& Values() const { return m_values; }
    // Whether "&Printer..." was run (its change holds even when the sheet is cancelled).
    bool PrinterSetupRun() const { return m_printerSetupRun; }
    // OK: the free scale must be a number from 1 to 100, else a message and the sheet stays.
    void accept() override;

private:
    void UpdateEnabled();
    PageSetupValues m_values;
    std::function<void()> m_printerSetup;
    std::function<void(PageSetupValues&)> m_chooseFont;
    bool m_printerSetupRun = false;
    QTabWidget* m_tabs = nullptr;
    QButtonGroup* m_scale = nullptr;
    QLineEdit* m_freeScale = nullptr;
    QString m_shownScale;
    std::array<QSpinBox*, 4> m_margins{};
    QCheckBox* m_cutMarks = nullptr;
    QCheckBox* m_header = nullptr;
    QCheckBox* m_headerTop = nullptr;
    QCheckBox* m_coordinates = nullptr;
    QSlider* m_coordinateSize = nullptr;
    QSlider* m_coordinateEvery = nullptr;
};
