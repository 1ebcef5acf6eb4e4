#pragma once
// "Options": the 3D view's navigation steps, landscape and background, rib display and ride
// settings on three pages. The sheet only edits values; whoever runs it applies them after OK.

#include "raumblick/scene/viewer_settings.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace raumblick {

inline constexpr const char* kTextOptions = "Options"; // string 61448

class COptionenDlg : public QDialog {
public:
    // Picks a colour starting from the given one (0x00BBGGRR); nullopt when cancelled.
    using ColourChooser = std::function<std::optional<uint32_t>(uint32_t)>;

    explicit COptionenDlg(const ViewerSettings& settings, QWidget* parent = nullptr,
                          ColourChooser chooser = {});

    // The pages' values as they stand.
    ViewerSettings Values() const;

    QTabWidget* Pages() const { return m_pages; }
    QCheckBox* SidePanel() const { return m_sidePanel; }
    QSpinBox* SidePanelHeight() const { return m_panelHeight; }
    QComboBox* Floor() const { return m_floor; }
    QLabel* Swatch() const { return m_swatch; }
    // "&Modify...": the chooser's colour, when it gives one.
    void ModifyColour();
    // A click on the swatch: the default background again.
    void ResetColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowColour();

    ViewerSettings m_start;
    ColourChooser m_chooser;
    uint32_t m_colour = kDefaultBackground;
    QTabWidget* m_pages = nullptr;
    QSpinBox *m_links = nullptr, *m_turn = nullptr, *m_upDown = nullptr, *m_zoom = nullptr,
             *m_angle = nullptr;
    QCheckBox* m_sidePanel = nullptr;
    QSpinBox* m_panelHeight = nullptr;
    QComboBox* m_floor = nullptr;
    QSlider* m_transparency = nullptr;
    QLabel* m_swatch = nullptr;
    QCheckBox* m_printBackground = nullptr;
    QCheckBox *m_ribsTransparent = nullptr, *m_ribMark = nullptr, *m_ribGrid = nullptr,
              *m_ribDimensions = nullptr, *m_ribTrackColour = nullptr;
    QRadioButton* m_labels[3] = {};
    QSpinBox *m_font12 = nullptr, *m_font5 = nullptr, *m_ribExtension = nullptr;
    QListWidget* m_cab = nullptr;
    QSpinBox *m_fps = nullptr, *m_detail = nullptr;
    QCheckBox* m_beep = nullptr;
};

} // namespace raumblick
