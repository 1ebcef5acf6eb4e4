/*
 * Keeps the video settings in the ini file and lets the user edit them in a dialog. One table
 * pairs the integer settings with their keys, so loading and saving walk the same list. The
 * constructor fills the controls from a copy of the settings, signals refresh the dependent
 * controls, and Values reads the controls back over that copy. OK and Preview close the dialog
 * through the same position check and differ in the flag the caller reads afterwards.
 */
#include "raumblick/viewer/video_dlg.h"

#include "platform/base/cp1252.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/viewer_settings.h"
#include "raumblick/viewer/viewer_help.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace raumblick {

namespace {

constexpr const char* kTextMotionJpeg = "Motion JPEG";

struct IntKey {
    const char* key;
    int VideoSettings::*member;
};
// An integer setting is loaded and saved only if it has a row here; VidFile is text and is handled
// separately in Load and Save.
constexpr IntKey kIntKeys[] = {
    {"VidFcc", &VideoSettings::VidFcc},
    {"VidQuality", &VideoSettings::VidQuality},
    {"VidDataRate", &VideoSettings::VidDataRate},
    {"VidFps", &VideoSettings::VidFps},
    {"VidDauer", &VideoSettings::VidDauer},
    {"VidBewegung", &VideoSettings::VidBewegung},
    {"VidRichtung", &VideoSettings::VidRichtung},
    {"VidVon", &VideoSettings::VidVon},
    {"VidNach", &VideoSettings::VidNach},
    {"VidWinkel", &VideoSettings::VidWinkel},
    {"VidSize", &VideoSettings::VidSize},
    {"VidDauerVor", &VideoSettings::VidDauerVor},
    {"VidDauerNach", &VideoSettings::VidDauerNach},
};

// The range has to be set before the value: a new QSpinBox ends at 99 and would cut 360 down to
// that. A value outside low to high ends at the nearer limit.
QSpinBox* Spin(QWidget* parent, int low, int high, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// Unused slots are left out, so a row's index is not its slot number; the slot travels as item
// data. With slots 0 and 4 used, row 1 reads "5: " and the name, and carries 4.
void FillSlots(QComboBox* box, const CRaumblickDoc& doc, int selected) {
    for (int i = 0; i < kCameraSlots; ++i) {
        const CameraPos& slot = doc.m_cameras[i];
        if (!slot.used)
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "%d: ", i + 1);
        box->addItem(QString::fromStdString(number + platform::Cp1252ToUtf8(slot.name)), i);
    }
    // For an unused slot or -1, findData returns -1, which leaves the box without a selection.
    box->setCurrentIndex(box->findData(selected));
}

} // namespace

void VideoSettings::Load(const platform::ProfileFile& profile) {
    // Keys the file lacks take the value of a freshly built object, so the defaults are written
    // down once, in the struct.
    const VideoSettings defaults;
    for (const IntKey& k : kIntKeys)
        this->*k.member = profile.GetInt(kViewerSettingsSection, k.key, defaults.*k.member);
    VidFile = profile.GetString(kViewerSettingsSection, "VidFile", defaults.VidFile);
}

void VideoSettings::Save(platform::ProfileFile& profile) const {
    for (const IntKey& k : kIntKeys)
        profile.WriteInt(kViewerSettingsSection, k.key, this->*k.member);
    profile.WriteString(kViewerSettingsSection, "VidFile", VidFile);
}

CVideoDlg::CVideoDlg(const CRaumblickDoc& doc, const VideoSettings& settings, int viewWidth, int viewHeight,
                     QWidget* parent)
    : QDialog(parent), m_start(settings), m_compressor(settings.VidFcc) {
    setWindowTitle("Create video");
    // Rounds down to multiples of 4, so 801 x 603 counts as 800 x 600 with aspect 0.75. The
    // minimum of 4 keeps the division below away from zero.
    const int width = std::max(4, viewWidth / 4 * 4), height = std::max(4, viewHeight / 4 * 4);
    m_aspect = static_cast<float>(height) / static_cast<float>(width);
    auto* form = new QFormLayout;
    m_length = Spin(this, 1, 10000, settings.VidDauer);
    m_fps = Spin(this, 1, 30, settings.VidFps);
    form->addRow("Length of video (in sec.):", m_length);
    form->addRow("Frames per second:", m_fps);
    const char* movements[3] = {"Pan camera from",
                                "Camera moves around actual focus:", "Camera pans to one side:"};
    for (int i = 0; i < 3; ++i)
        m_movement[i] = new QRadioButton(movements[i], this);
    m_from = new QComboBox(this);
    m_to = new QComboBox(this);
    // The document is read only while the boxes are filled; later changes to its slots do not
    // reach the open dialog.
    FillSlots(m_from, doc, settings.VidVon);
    FillSlots(m_to, doc, settings.VidNach);
    auto* pan = new QHBoxLayout;
    pan->addWidget(m_movement[0]);
    pan->addWidget(m_from);
    pan->addWidget(new QLabel("to", this));
    pan->addWidget(m_to);
    form->addRow(pan);
    form->addRow(m_movement[1]);
    form->addRow(m_movement[2]);
    m_direction[0] = new QRadioButton(this);
    m_direction[1] = new QRadioButton(this);
    m_direction[std::clamp(settings.VidRichtung, 0, 1)]->setChecked(true);
    auto* directions = new QHBoxLayout;
    directions->addWidget(m_direction[0]);
    directions->addWidget(m_direction[1]);
    form->addRow(directions);
    m_angle = Spin(this, 1, 360, settings.VidWinkel);
    form->addRow("Angle (in degree):", m_angle);
    m_size = new QSlider(Qt::Horizontal, this);
    // The slider counts in units of 4 pixels. The inner max keeps the range valid for narrow
    // views: a width of 200 would otherwise end at 50, below the start of 64.
    m_size->setRange(64, std::max(64, width / 4));
    m_size->setTickInterval(32);
    m_size->setPageStep(32);
    // Clamped by the range set above: a stored 160 becomes 120 in a view 480 wide.
    m_size->setValue(settings.VidSize);
    m_sizeText = new QLabel(this);
    form->addRow("Size:", m_size);
    form->addRow(m_sizeText);
    m_before = Spin(this, 0, 20, settings.VidDauerVor);
    m_after = Spin(this, 0, 20, settings.VidDauerNach);
    form->addRow("Still image at the beginning (in sec.):", m_before);
    form->addRow("Still image at the end (in sec.):", m_after);
    m_compressorText = new QLabel(this);
    auto* change = new QPushButton("Change...", this);
    auto* compressorRow = new QHBoxLayout;
    compressorRow->addWidget(m_compressorText, 1);
    compressorRow->addWidget(change);
    form->addRow(compressorRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* preview = buttons->addButton("Preview", QDialogButtonBox::ActionRole);
    AddHelpButton(*buttons, kVideoHelpContext);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(preview, &QPushButton::clicked, this, [this] { StartPreview(); });
    connect(change, &QPushButton::clicked, this, [this] { ChangeCompressor(); });
    connect(m_size, &QSlider::valueChanged, this, [this] { UpdateVideoSize(); });
    for (QRadioButton* r : m_movement)
        connect(r, &QRadioButton::toggled, this, [this] { MovementChanged(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_movement[std::clamp(settings.VidBewegung, 0, 2)]->setChecked(true);
    // The slider got its value before its signal was connected, so the size text is still empty
    // here. The call also needs m_ok, hence its place after the buttons.
    UpdateVideoSize();
    MovementChanged();
}

int CVideoDlg::VideoWidth() const {
    return m_size->value() * 4;
}

int CVideoDlg::VideoHeight() const {
    // Truncates twice, to whole pixels and then to a multiple of 4: size 161 gives width 644,
    // which at aspect 0.75 makes 483 and so 480.
    return static_cast<int>(static_cast<float>(VideoWidth()) * m_aspect) / 4 * 4;
}

// Depends on the slider and m_compressor and has to run after either changes. A code other than
// kFourccMjpeg is shown as uncompressed.
void CVideoDlg::UpdateVideoSize() {
    m_sizeText->setText(QString("%1 x %2\n").arg(VideoWidth()).arg(VideoHeight()));
    // Both formats take every size of 4 x 4 and more.
    const QString name = m_compressor == kFourccMjpeg ? kTextMotionJpeg : kTextUncompressed;
    m_compressorText->setText(QString("--- %1 ---\n").arg(name));
    m_ok->setEnabled(true);
}

// Reads the buttons' present state instead of the signal's argument, because toggled is also
// emitted by a button that goes off.
void CVideoDlg::MovementChanged() {
    const bool pan = m_movement[0]->isChecked();
    const bool side = m_movement[2]->isChecked();
    for (QRadioButton* r : m_direction)
        r->setEnabled(!pan);
    m_angle->setEnabled(!pan);
    m_from->setEnabled(pan);
    m_to->setEnabled(pan);
    m_direction[0]->setText(side ? "Left" : "Clockwise");
    m_direction[1]->setText(side ? "Right" : "Counterclockwise");
}

void CVideoDlg::ChangeCompressor() {
    const QStringList choices = {kTextUncompressed, kTextMotionJpeg};
    bool ok = false;
    // The start index relies on the order of choices, with Motion JPEG at 1. Cancelling leaves ok
    // false and the compressor as it was.
    const QString chosen = QInputDialog::getItem(this, kTextChooseCompressor, kTextChooseCompressor, choices,
                                                 m_compressor == kFourccMjpeg ? 1 : 0, false, &ok);
    if (ok)
        m_compressor = chosen == kTextMotionJpeg ? kFourccMjpeg : kFourccUncompressed;
    UpdateVideoSize();
}

VideoSettings CVideoDlg::Values() const {
    // Starting from the copy carries through what has no control here: VidQuality, VidDataRate and
    // VidFile.
    VideoSettings v = m_start;
    v.VidFcc = m_compressor;
    v.VidFps = m_fps->value();
    v.VidDauer = m_length->value();
    for (int i = 0; i < 3; ++i)
        if (m_movement[i]->isChecked())
            v.VidBewegung = i;
    v.VidRichtung = m_direction[1]->isChecked() ? 1 : 0;
    // Without a selection the item data is an invalid QVariant, whose toInt gives 0 and would pass
    // for the first slot, so -1 is set explicitly.
    v.VidVon = m_from->currentIndex() < 0 ? -1 : m_from->currentData().toInt();
    v.VidNach = m_to->currentIndex() < 0 ? -1 : m_to->currentData().toInt();
    v.VidWinkel = m_angle->value();
    v.VidSize = m_size->value();
    v.VidDauerVor = m_before->value();
    v.VidDauerNach = m_after->value();
    return v;
}

bool CVideoDlg::Check() {
    const VideoSettings v = Values();
    // Positions matter to movement 0 alone. Slot numbers are compared, not the views in them, so
    // two slots holding the same view pass.
    if (v.VidBewegung != 0 || (v.VidVon >= 0 && v.VidNach >= 0 && v.VidVon != v.VidNach))
        return true;
    // The focus then goes to the box to correct: "from" if it is empty, otherwise "to", also when
    // both name the same slot.
    platform::ShowMessage(kTextTwoPositions, platform::MB_OK | platform::MB_ICONSTOP);
    (v.VidVon < 0 ? m_from : m_to)->setFocus();
    return false;
}

void CVideoDlg::accept() {
    // Reset here because a preview refused by Check leaves the flag set, and a later OK would then
    // be taken for a preview.
    m_preview = false;
    if (Check())
        QDialog::accept();
}

void CVideoDlg::StartPreview() {
    m_preview = true;
    // Calls the base class directly, since this class's own accept would clear the flag just set.
    if (Check())
        QDialog::accept();
}

} // namespace raumblick
