/*
 * Edits the backdrop pictures of one framework side and the roof pitch, and builds the two Qt
 * pages for them. CKulisseDlg holds the records in list and the fields of the selected one as
 * plain members. Its methods write these members back to the old record before they change the
 * selection or the list. The form therefore copies its spin boxes into the members first, calls
 * the page method, and then shows the result. Both pages also exchange their controls through
 * DoDataExchange, which checks the ranges.
 */
#include "track/dialogs/backdrop_pages.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "track/dialogs/form_helpers.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <string>

using B = BackdropValues;

namespace {

// Both limits are allowed values. After a first failure later checks are skipped, so the user gets
// one message, for the first wrong field.
void CheckRange(platform::DataExchange& dx, int id, int value, int min, int max) {
    if (dx.Saving() && !dx.Failed() && (value < min || value > max))
        dx.Fail(id, "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) +
                        ".");
}

// The file name without its folders.
std::string FileName(const std::string& path) {
    // Both separators count, so "a\b/c.jpg" gives "c.jpg"; a path without one is returned whole.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name combines page and control id, unlike the dialog_forms helper of the same name, which
// takes the id alone.
template <class W> W* Named(W* w, int page, int id) {
    w->setObjectName(QString::number(platform::PageControlId(page, id)));
    return w;
}

} // namespace

// Writes the edited members to the selected record; without a selection it does nothing. The
// record has no field for the right cut: it keeps the visible width, which is the length less both
// cuts.
void CKulisseDlg::StoreSelected() {
    if (selected < 0 || selected >= int(list.size()))
        return;
    // Keeps the visible width from going negative, with the left cut taking precedence. For length
    // 1000, left 300 and right 900, the right cut becomes 700 and the visible width 0. The members
    // change too, so the form can show the corrected cuts.
    cutLeft = std::min(cutLeft, length);
    if (cutLeft + cutRight > length)
        cutRight = length - cutLeft;
    auto& v = list[size_t(selected)].m_nValues;
    v[B::kHeight] = height;
    v[B::kBase] = baseHeight;
    v[B::kPosition] = position;
    v[B::kCutLeft] = cutLeft;
    v[B::kLength] = length;
    v[B::kVisible] = length - cutLeft - cutRight;
}

// Saves the old record before loading the new one. An index outside the list clears the selection,
// and the members then keep their last values, which belong to no record.
void CKulisseDlg::Select(int index) {
    StoreSelected();
    selected = index >= 0 && index < int(list.size()) ? index : -1;
    if (selected < 0)
        return;
    const auto& v = list[size_t(selected)].m_nValues;
    height = v[B::kHeight];
    baseHeight = v[B::kBase];
    position = v[B::kPosition];
    length = v[B::kLength];
    cutLeft = v[B::kCutLeft];
    // The reverse of the sum in StoreSelected: length 1000, visible 600 and left cut 100 give a
    // right cut of 300.
    cutRight = length - v[B::kVisible] - cutLeft;
}

void CKulisseDlg::RemoveSelected() {
    StoreSelected();
    if (selected < 0 || selected >= int(list.size()))
        return;
    list.erase(list.begin() + selected);
    // After the erase the old index would name the following record, and the next StoreSelected
    // would overwrite it with the values of the removed one.
    selected = -1;
}

// Appends a picture and selects it. The result tells whether the path gave the real length after
// "(H0="; otherwise 2000 is assumed and the caller should ask the user for the size.
bool CKulisseDlg::AddPicture(const std::string& path, int pixelWidth, int pixelHeight) {
    StoreSelected();
    int h0 = 0;
    const size_t mark = path.find("(H0=");
    const bool named = mark != std::string::npos && platform::ScanC(path.substr(mark), "(H0=%ix", &h0) == 1;
    if (!named)
        h0 = 2000;
    BackdropRecord r;
    r.m_strPicture = path;
    auto& v = r.m_nValues;
    // The length is scaled and the height follows from the picture's proportions. With 2000 and a
    // ratio of 0.5 the length is 1000, and a picture of 800 x 600 pixels gets the height 750. A
    // pixel width of 0 gives height 0 instead of a division by zero.
    v[B::kLength] = int(std::lround(float(h0) * scaleRatio));
    v[B::kHeight] = pixelWidth > 0 ? int(std::lround(double(v[B::kLength]) * pixelHeight / pixelWidth)) : 0;
    // The new picture starts where the visible part of the last one ends: position 500 and visible
    // width 600 give 1100. This relies on the StoreSelected call above, as the last record may be
    // the one being edited.
    if (!list.empty())
        v[B::kPosition] = list.back().m_nValues[B::kPosition] + list.back().m_nValues[B::kVisible];
    v[B::kVisible] = v[B::kLength];
    v[B::kPixelWidth] = pixelWidth;
    v[B::kPixelHeight] = pixelHeight;
    list.push_back(std::move(r));
    selected = -1;
    Select(int(list.size()) - 1);
    return named;
}

// Replaces the picture of the selected record but keeps its place, its height and its visible
// width.
void CKulisseDlg::ExchangePicture(const std::string& path, int pixelWidth, int pixelHeight) {
    StoreSelected();
    if (selected < 0 || selected >= int(list.size()))
        return;
    BackdropRecord& r = list[size_t(selected)];
    auto& v = r.m_nValues;
    r.m_strPicture = path;
    // The new picture fills the visible part without cuts. A length of 1000 cut by 100 and 300 was
    // visible for 600, so the length becomes 600, and Select then derives a right cut of 0.
    v[B::kLength] = v[B::kVisible];
    v[B::kCutLeft] = 0;
    v[B::kPixelWidth] = pixelWidth;
    v[B::kPixelHeight] = pixelHeight;
    const int keep = selected;
    // Select begins with StoreSelected, which would write the old length and cuts over the record
    // just changed. With no selection it only loads.
    selected = -1;
    Select(keep);
}

std::string CKulisseDlg::Title() const {
    return platform::FormatC("Backdrop for framework side (Length of edge=%imm):",
                             int(std::lround(edgeLength)));
}

std::string CKulisseDlg::PixelSize() const {
    if (selected < 0 || selected >= int(list.size()))
        return "-";
    const auto& v = list[size_t(selected)].m_nValues;
    return platform::FormatC("%i x %i", v[B::kPixelWidth], v[B::kPixelHeight]);
}

void CKulisseDlg::DoDataExchange(platform::DataExchange& dx) {
    // The title and the pixel size are derived texts, so they are shown but never read back.
    if (!dx.Saving()) {
        std::string title = Title(), pixels = PixelSize();
        dx.Text(kTitle, title);
        dx.Text(kPixelSize, pixels);
    }
    // The row goes through a local so that selected still names the old record when Select stores
    // it.
    int row = selected;
    dx.Int(kList, row);
    if (dx.Saving() && row != selected)
        Select(row);
    // Without a selection the fields belong to no record, so they are neither exchanged nor
    // checked.
    if (selected < 0)
        return;
    dx.Int(kHeight, height);
    CheckRange(dx, kHeight, height, 0, 10000);
    dx.Int(kBase, baseHeight);
    CheckRange(dx, kBase, baseHeight, -10000, 10000);
    dx.Int(kPosition, position);
    CheckRange(dx, kPosition, position, -1000, 30000);
    dx.Int(kLength, length);
    CheckRange(dx, kLength, length, 0, 30000);
    dx.Int(kCutLeft, cutLeft);
    CheckRange(dx, kCutLeft, cutLeft, 0, 30000);
    dx.Int(kCutRight, cutRight);
    CheckRange(dx, kCutRight, cutRight, 0, 30000);
}

// Elevation and angle are exchanged and checked even when the roof pitch is switched off.
void CDachschraegeDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(kShow, show);
    dx.Int(kElevation, elevation);
    CheckRange(dx, kElevation, elevation, 0, 10000);
    dx.Int(kAngle, angle);
    CheckRange(dx, kAngle, angle, 0, 90);
}

void BuildBackdropPageForm(QWidget& tab, CKulisseDlg& page) {
    const int P = kPageBackdrop;
    auto* grid = new QGridLayout(&tab);
    grid->addWidget(Named(new QLabel(QString::fromStdString(page.Title()), &tab), P, CKulisseDlg::kTitle), 0,
                    0, 1, 3);
    auto* pictures = Named(new QListWidget(&tab), P, CKulisseDlg::kList);
    for (const BackdropRecord& r : page.list)
        pictures->addItem(dialog_forms::Qt8(FileName(r.m_strPicture)));
    grid->addWidget(pictures, 1, 0, 1, 3);
    auto* pixels =
        Named(new QLabel(QString::fromStdString(page.PixelSize()), &tab), P, CKulisseDlg::kPixelSize);
    auto* add = Named(new QPushButton("&Add", &tab), P, CKulisseDlg::kAdd);
    auto* remove = Named(new QPushButton("&Remove", &tab), P, CKulisseDlg::kRemove);
    auto* exchange = Named(new QPushButton("Exchange", &tab), P, CKulisseDlg::kExchange);
    grid->addWidget(pixels, 2, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(exchange);
    grid->addLayout(buttons, 2, 1, 1, 2);
    // Ties a control to its label, its range and the page member it edits, so that one loop can
    // build the rows and the lambdas can copy values both ways.
    struct Row {
        int id;
        const char* label;
        int min, max;
        int CKulisseDlg::*value;
    };
    // The ranges repeat those in CKulisseDlg::DoDataExchange and must be changed together with
    // them. The length has to stay first, because the add handler puts the focus on the first spin
    // box.
    const Row rows[] = {
        {CKulisseDlg::kLength, "&Length of backdrop (mm):", 0, 30000, &CKulisseDlg::length},
        {CKulisseDlg::kHeight, "Height of backdrop (mm):", 0, 10000, &CKulisseDlg::height},
        {CKulisseDlg::kBase, "&Base height of the backdrop (mm):", -10000, 10000, &CKulisseDlg::baseHeight},
        {CKulisseDlg::kPosition, "&Original position on framework side (mm)", -1000, 30000,
         &CKulisseDlg::position},
        {CKulisseDlg::kCutLeft, "&Cut backdrop left (mm)", 0, 30000, &CKulisseDlg::cutLeft},
        {CKulisseDlg::kCutRight, "Cut of backdrop &right (mm)", 0, 30000, &CKulisseDlg::cutRight},
    };
    std::vector<std::pair<QSpinBox*, int CKulisseDlg::*>> spins;
    int line = 3;
    for (const Row& row : rows) {
        auto* label = new QLabel(row.label, &tab);
        auto* spin = Named(new QSpinBox(&tab), P, row.id);
        spin->setRange(row.min, row.max);
        label->setBuddy(spin);
        grid->addWidget(label, line, 0, 1, 2);
        grid->addWidget(spin, line++, 2);
        spins.emplace_back(spin, row.value);
    }
    grid->setRowStretch(line, 1);
    // Selecting keeps what was typed for the previous backdrop and loads the new one.
    auto show = [&page, spins, pixels, remove, exchange] {
        // Without a selection the spin boxes are disabled but keep their last numbers.
        const bool on = page.selected >= 0;
        for (auto [spin, value] : spins) {
            spin->setEnabled(on);
            if (on)
                spin->setValue(page.*value);
        }
        remove->setEnabled(on);
        exchange->setEnabled(on);
        pixels->setText(QString::fromStdString(page.PixelSize()));
    };
    // Must run before a page method that stores, or the numbers just typed are lost. With nothing
    // selected the copy has no effect on the records, as StoreSelected returns early.
    auto take = [&page, spins] {
        for (auto [spin, value] : spins)
            page.*value = spin->value();
    };
    QObject::connect(pictures, &QListWidget::currentRowChanged, &tab, [&page, show, take](int row) {
        if (row == page.selected)
            return;
        take();
        page.Select(row);
        show();
    });
    QObject::connect(remove, &QPushButton::clicked, &tab, [&page, show, take, pictures] {
        take();
        // The row is remembered because RemoveSelected resets selected to -1.
        const int row = page.selected;
        page.RemoveSelected();
        // Taking the current item makes the list move to a neighbour and signal it, and the
        // handler above would then select that record. takeItem also gives up ownership, hence the
        // delete.
        const QSignalBlocker block(pictures);
        delete pictures->takeItem(row);
        pictures->setCurrentRow(-1);
        show();
    });
    // The list shows the pictures again with the selected one current.
    auto refill = [&page, pictures] {
        // clear() would otherwise signal row -1, and the selection handler would drop
        // page.selected before it is restored below.
        const QSignalBlocker block(pictures);
        pictures->clear();
        for (const BackdropRecord& r : page.list)
            pictures->addItem(dialog_forms::Qt8(FileName(r.m_strPicture)));
        pictures->setCurrentRow(page.selected);
    };
    // Asks for a picture and returns its path, with its pixel size in the two arguments. An empty
    // path means cancelled or unreadable; the arguments are then left alone.
    auto pick = [&tab](int& width, int& height) -> std::string {
        // Static, so adding and exchanging share the last place and filter, also when the page is
        // built again later in the same run.
        static QString folder;
        static QString filter;
        const QString file = QFileDialog::getOpenFileName(
            &tab, "Backdrop file", folder,
            "All backdrop files (*.jpg *.bmp *.gif);;JPG files (*.jpg);;BMP files (*.bmp);;GIF files (*.gif)",
            &filter);
        if (file.isEmpty())
            return {};
        // Remembered before the size is checked, so the next dialog opens at this place even if
        // the picture is refused.
        folder = file;
        // Only the pixel size is wanted; a picture that cannot be read is not taken.
        const QSize size = QImageReader(file).size();
        if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
            return {};
        width = size.width();
        height = size.height();
        return platform::Utf8ToCp1252(file.toStdString());
    };
    QObject::connect(add, &QPushButton::clicked, &tab, [&page, show, take, refill, pick, spins] {
        int width = 0, height = 0;
        const std::string file = pick(width, height);
        if (file.empty())
            return;
        // Comes after the file dialog, so cancelling changes nothing, and before AddPicture, which
        // stores the members into the record selected so far.
        take();
        const bool named = page.AddPicture(file, width, height);
        refill();
        show();
        // The picture is already in the list at this point. The message only asks for the real
        // size, and the length box gets the focus with its number selected, ready to be typed
        // over.
        if (!named) {
            platform::ShowMessage(
                "The file name of the backdrop doesn't contain information of dimension in the "
                "format '(H0=...)' !\n\nPlease note the actual size of the backdrop in the "
                "according input box.",
                platform::MB_ICONWARNING);
            spins.front().first->setFocus();
            spins.front().first->selectAll();
        }
    });
    QObject::connect(exchange, &QPushButton::clicked, &tab, [&page, show, take, refill, pick] {
        int width = 0, height = 0;
        const std::string file = pick(width, height);
        if (file.empty())
            return;
        take();
        page.ExchangePicture(file, width, height);
        // The list shows file names, so the row needs the new one; refill also makes the same
        // record current again.
        refill();
        show();
    });
    // Brings the boxes and buttons in line with the selection the page starts with.
    show();
}

// Builds the roof pitch controls. Their values are not set here but come through the exchange; the
// ranges match those in CDachschraegeDlg::DoDataExchange.
void BuildRoofPitchPageForm(QWidget& tab, CDachschraegeDlg& page) {
    const int P = kPageRoofPitch;
    auto* grid = new QGridLayout(&tab);
    auto* show = Named(new QCheckBox("&Show roof pitch with backdrop", &tab), P, CDachschraegeDlg::kShow);
    grid->addWidget(show, 0, 0, 1, 2);
    auto* elevationLabel = new QLabel("&Elevation at the starting point in the backdrop (mm):", &tab);
    auto* elevation = Named(new QSpinBox(&tab), P, CDachschraegeDlg::kElevation);
    elevation->setRange(0, 10000);
    elevationLabel->setBuddy(elevation);
    auto* angleLabel = new QLabel("&Angle (degrees):", &tab);
    auto* angle = Named(new QSpinBox(&tab), P, CDachschraegeDlg::kAngle);
    angle->setRange(0, 90);
    angleLabel->setBuddy(angle);
    grid->addWidget(elevationLabel, 1, 0);
    grid->addWidget(elevation, 1, 1);
    grid->addWidget(angleLabel, 2, 0);
    grid->addWidget(angle, 2, 1);
    grid->setRowStretch(3, 1);
    // The roof's values are edited only while it is shown.
    auto enable = [elevation, angle](bool on) {
        elevation->setEnabled(on);
        angle->setEnabled(on);
    };
    QObject::connect(show, &QCheckBox::toggled, &tab, enable);
    // toggled is sent only when the check box changes. If the page starts with show at 0, loading
    // it sends no signal, and the two boxes would stay enabled without this call.
    enable(page.show != 0);
}
