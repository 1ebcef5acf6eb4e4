/*
 * Builds a three-page sheet from a ViewerSettings and turns its controls back into one on request.
 * The constructor fills each control from the settings, and Values() reads them all again over a
 * copy of the starting settings. The background colour has no input control of its own: it lives
 * in m_colour, which the chooser, the reset and the swatch share. Whenever m_colour may have
 * changed, ShowColour() has to run so that the swatch agrees with it.
 */
#include "raumblick/viewer/options_dlg.h"

#include "raumblick/scene/cab_types.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace raumblick {

namespace {

// The position in this list is the stored number: Fussboden 6 is "Cork". Reordering the entries
// would change the floor that existing settings select.
constexpr const char* kFloors[] = {"Wood: Dark", "Wood: Light",         "Boards", "Tile: Light brown",
                                   "Tile: Gray", "Tile: Reddish brown", "Cork"};

// A spin box carries the range of its field, so a stored value out of range arrives clamped.
QSpinBox* Spin(QWidget* parent, int low, int high, int value) {
    auto* spin = new QSpinBox(parent);
    // The range has to come first: a new spin box ends at 99, so a stored turn of 150 would be cut
    // to 99 before the range of 1 to 180 applied.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

QCheckBox* Check(QWidget* parent, const char* text, int value) {
    auto* box = new QCheckBox(text, parent);
    // Any value but 0 ticks the box, and Values() gives back 0 or 1, so a stored 2 returns as 1.
    box->setChecked(value != 0);
    return box;
}

// Red sits in the lowest byte: 0x00102030 gives red 0x30, green 0x20 and blue 0x10.
QColor ToQColor(uint32_t c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

std::optional<uint32_t> SystemColourDialog(uint32_t start) {
    const QColor chosen = QColorDialog::getColor(ToQColor(start));
    // A cancelled colour dialog returns an invalid colour; passing that on as nullopt keeps it
    // apart from black, which is 0 and a valid choice.
    if (!chosen.isValid())
        return std::nullopt;
    // Packs the bytes in the order ToQColor() unpacks them, so a colour survives the round trip;
    // the top byte stays 0.
    return static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
           static_cast<uint32_t>(chosen.blue()) << 16;
}

} // namespace

// An empty chooser falls back to the system colour dialog; a test can pass its own function and so
// run without a modal window. m_start keeps the whole settings object for Values().
COptionenDlg::COptionenDlg(const ViewerSettings& settings, QWidget* parent, ColourChooser chooser)
    : QDialog(parent), m_start(settings), m_chooser(chooser ? std::move(chooser) : SystemColourDialog),
      m_colour(settings.UsedBackground()) {
    setWindowTitle(kTextOptions);
    const ViewerSettings& v = settings;
    const ViewerSettings& s = settings;
    m_pages = new QTabWidget(this);

    auto* navigation = new QWidget(m_pages);
    auto* nav = new QFormLayout(navigation);
    m_links = Spin(navigation, 1, 10, v.SWLinks);
    m_turn = Spin(navigation, 1, 180, v.SWDreh);
    m_upDown = Spin(navigation, 1, 10, v.SWOben);
    m_zoom = Spin(navigation, 1, 10, v.SWZoom);
    m_angle = Spin(navigation, -89, 89, v.Blickwinkel);
    nav->addRow("&To left/right (1-10):", m_links);
    nav->addRow("&Angle of rotation (in degree):", m_turn);
    nav->addRow("&Up/Down (1-10):", m_upDown);
    nav->addRow("&Zoom on/of (1-10):", m_zoom);
    nav->addRow("&Angle of view at the opening of the 3D view (in degree):", m_angle);
    m_sidePanel =
        Check(navigation, "&Show side panel for framework side; height in cm:", s.Seitenverkleidung);
    m_panelHeight = Spin(navigation, 1, 80, s.HoeheVerkleidung);
    // Set by hand once, because the box got its state before the connection below exists and no
    // toggled signal will report it.
    m_panelHeight->setEnabled(m_sidePanel->isChecked());
    connect(m_sidePanel, &QCheckBox::toggled, m_panelHeight, &QWidget::setEnabled);
    nav->addRow(m_sidePanel, m_panelHeight);
    m_floor = new QComboBox(navigation);
    for (const char* floor : kFloors)
        m_floor->addItem(floor);
    m_floor->setCurrentIndex(s.Used(&ViewerSettings::Fussboden));
    nav->addRow("&Floor:", m_floor);
    m_transparency = new QSlider(Qt::Horizontal, navigation);
    m_transparency->setRange(1, 9);
    m_transparency->setValue(s.HuelleTrans);
    nav->addRow("&Transperancy Mode:", m_transparency);
    m_swatch = new QLabel(navigation);
    m_swatch->setObjectName("backgroundSwatch");
    m_swatch->setMinimumSize(40, 20);
    // Without this the label would not paint its palette's Window colour, the one ShowColour()
    // sets.
    m_swatch->setAutoFillBackground(true);
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release instead.
    m_swatch->installEventFilter(this);
    auto* modify = new QPushButton("&Modify...", navigation);
    connect(modify, &QPushButton::clicked, this, [this] { ModifyColour(); });
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(m_swatch);
    colourRow->addWidget(modify);
    nav->addRow("&Background color", colourRow);
    m_printBackground = Check(navigation, "Background color &also use when printing", v.Hintergrund);
    nav->addRow(m_printBackground);
    m_pages->addTab(navigation, "Navigation/ Misc.");

    auto* frames = new QWidget(m_pages);
    auto* rib = new QFormLayout(frames);
    m_ribsTransparent = Check(frames, "&Show transparent", s.SpantenTrans);
    m_ribMark = Check(frames, "&Highlight selected rib", s.SpanteMark);
    m_ribGrid = Check(frames, "Show grid", s.SpanteRaster);
    m_ribDimensions = Check(frames, "Show dimensioning", s.SpanteMass);
    for (QCheckBox* box : {m_ribsTransparent, m_ribMark, m_ribGrid, m_ribDimensions})
        rib->addRow(box);
    auto* labelRow = new QHBoxLayout;
    const char* labelTexts[3] = {"&Above", "&Below", "Above/Belo&w"};
    // The three buttons share one parent, which makes them exclusive: checking one clears the
    // others. Their index, 0 to 2, is the stored SpanteMassUnten.
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QRadioButton(labelTexts[i], frames);
        labelRow->addWidget(m_labels[i]);
    }
    // The value indexes the array directly, so it has to be 0, 1 or 2.
    m_labels[s.Used(&ViewerSettings::SpanteMassUnten)]->setChecked(true);
    rib->addRow(labelRow);
    m_ribTrackColour = Check(frames, "Rib &cutouts same color as layer/track", s.GleisFarbe);
    rib->addRow(m_ribTrackColour);
    m_font12 = Spin(frames, 1, 100, s.Schrift12);
    m_font5 = Spin(frames, 1, 100, s.Schrift5);
    m_ribExtension = Spin(frames, 1, 20, s.SpantePlus);
    rib->addRow("Font size with scale 1:&1 and 1:2:", m_font12);
    rib->addRow("Font size with scale 1:&5, 1:10 and auto:", m_font5);
    rib->addRow("&Extension of rib (in cm)", m_ribExtension);
    m_pages->addTab(frames, "Frames");

    auto* simulation = new QWidget(m_pages);
    auto* sim = new QFormLayout(simulation);
    m_cab = new QListWidget(simulation);
    // Rows follow kCabTypes from its start, so a row number is also the index of the cab type
    // stored in LokStand.
    for (int i = 0; i < kListedCabTypes; ++i)
        m_cab->addItem(kCabTypes[i].name);
    m_cab->setCurrentRow(s.Used(&ViewerSettings::LokStand));
    sim->addRow("&Cab/Type of loco:", m_cab);
    m_fps = Spin(simulation, 1, 50, s.SimFps);
    m_detail = Spin(simulation, 1, 10, s.SimDetail);
    sim->addRow("&Frames per sec.:", m_fps);
    sim->addRow("&Level of Details (1-10):", m_detail);
    m_beep = Check(simulation, "&Acoustic signal for change in altitude (Drone)", s.Beep);
    sim->addRow(m_beep);
    m_pages->addTab(simulation, "Simulation");
    m_pages->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    // The swatch has no colour of its own until this first call.
    ShowColour();
}

ViewerSettings COptionenDlg::Values() const {
    // Starting from the copy lets settings without a control on the pages pass through unchanged.
    ViewerSettings s = m_start;
    s.SWLinks = m_links->value();
    s.SWDreh = m_turn->value();
    s.SWOben = m_upDown->value();
    s.SWZoom = m_zoom->value();
    s.Blickwinkel = m_angle->value();
    s.Hintergrund = m_printBackground->isChecked() ? 1 : 0;
    s.Seitenverkleidung = m_sidePanel->isChecked() ? 1 : 0;
    // Read even while the field is disabled, so unticking the side panel does not lose its height.
    s.HoeheVerkleidung = m_panelHeight->value();
    s.Fussboden = m_floor->currentIndex();
    s.HuelleTrans = m_transparency->value();
    // This is the colour the sheet began with, from UsedBackground(), unless it was modified or
    // reset since.
    s.ColHintergrund = m_colour;
    s.SpantenTrans = m_ribsTransparent->isChecked() ? 1 : 0;
    s.SpanteMark = m_ribMark->isChecked() ? 1 : 0;
    s.SpanteRaster = m_ribGrid->isChecked() ? 1 : 0;
    s.SpanteMass = m_ribDimensions->isChecked() ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (m_labels[i]->isChecked())
            s.SpanteMassUnten = i;
    s.GleisFarbe = m_ribTrackColour->isChecked() ? 1 : 0;
    s.Schrift12 = m_font12->value();
    s.Schrift5 = m_font5->value();
    s.SpantePlus = m_ribExtension->value();
    // currentRow() is -1 when no row is selected; that becomes the first cab type, 0.
    s.LokStand = std::max(0, m_cab->currentRow());
    s.SimFps = m_fps->value();
    s.SimDetail = m_detail->value();
    s.Beep = m_beep->isChecked() ? 1 : 0;
    return s;
}

// Hands the chooser the current colour as its start and waits for the answer; nullopt leaves
// m_colour as it was.
void COptionenDlg::ModifyColour() {
    if (const std::optional<uint32_t> chosen = m_chooser(m_colour))
        m_colour = *chosen;
    ShowColour();
}

void COptionenDlg::ResetColour() {
    m_colour = kDefaultBackground;
    ShowColour();
}

// Changes only the Window role on a copy of the label's palette, so its other colours stay.
void COptionenDlg::ShowColour() {
    QPalette p = m_swatch->palette();
    p.setColor(QPalette::Window, ToQColor(m_colour));
    m_swatch->setPalette(p);
    m_swatch->update();
}

// The release of any mouse button over the swatch resets the colour, and returning true keeps the
// label from seeing that event. Everything else goes on to QDialog.
bool COptionenDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease) {
        ResetColour();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace raumblick
