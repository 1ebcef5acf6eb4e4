#include "track/dialogs/flex_pages.h"

#include "platform/base/cp1252.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/numeric_edit.h"
#include "track/dialogs/form_helpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using dialog_forms::Qt8;

namespace {

constexpr const char* kNoHash = "The character '#' cannot be part of this text.";

void FailTooLong(platform::DataExchange& dx, int id, size_t max) {
    dx.Fail(id, "Please enter no more than " + std::to_string(max) + " characters.");
}

// A number typed in the user's notation within min..max, or the range prompt.
bool ReadNumber(platform::DataExchange& dx, int id, const std::string& text, float min, float max,
                float& out) {
    float value = 0.0f;
    if (!platform::ParseWholeFloat(text, value) || value < min || value > max) {
        dx.Fail(id, "Please enter a number between " + platform::FormatFloatG(min) + " and " +
                        platform::FormatFloatG(max) + ".");
        return false;
    }
    out = value;
    return true;
}

} // namespace

// ---- Flexsymbol ----

void CFlexgleisDlg::OnInitDialog() {
    if (kind < 0) {
        m_kindFixed = true;
        ResolveFlexKind(*this);
    }
    width = std::clamp(width, kFlexMinWidth, kFlexMaxWidth);
}

std::string CFlexgleisDlg::ShownNumber(float value) {
    std::string text = platform::FormatFloatFixed(value, 2);
    if (!text.empty() && text.back() == '0')
        text.pop_back();
    return text;
}

std::string CFlexgleisDlg::TrackRadioText() const {
    return "Tr&ack " + (kind == 0 ? params.designation : std::string("-"));
}

void CFlexgleisDlg::DoDataExchange(platform::DataExchange& dx) {
    if (!dx.Saving())
        OnInitDialog();
    if (shape >= 0) {
        dx.Radio(kShapeFirst, shape);
        if (dx.Saving() && (shape < 0 || shape > 2))
            return dx.Fail(kShapeFirst, "Please choose a shape.");
        std::string text = ShownNumber(radius);
        dx.Text(kRadius, text);
        if (dx.Saving() && !ReadNumber(dx, kRadius, text, kMinRadius, kMaxRadius, radius))
            return;
        text = ShownNumber(angle);
        dx.Text(kAngle, text);
        // A curve needs an angle of at least one degree; a straight ignores it.
        if (dx.Saving() && !ReadNumber(dx, kAngle, text, shape == 0 ? 0.0f : 1.0f, 360.0f, angle))
            return;
    }
    dx.Radio(kKindFirst, kind);
    if (dx.Saving() && (kind < 0 || kind > 3))
        return dx.Fail(kKindFirst, "Please choose a kind.");
    dx.Int(kWidth, width);
    width = std::clamp(width, kFlexMinWidth, kFlexMaxWidth);
    dx.Int(kPictures, picture);
    if (dx.Saving())
        picture = std::clamp(picture, 0, 8);
}

// ---- Elevation ----

void CHoeheDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Int(kHeight, height);
    if (dx.Saving() && (height < kMin || height > kMax))
        dx.Fail(kHeight, "Please enter an integer between " + std::to_string(kMin) + " and " +
                             std::to_string(kMax) + ".");
}

// ---- Legend ----

std::string CBeschriftDlg::FontLabel(int pixelsPerInch) const {
    const int points =
        pixelsPerInch > 0 ? -static_cast<int>(std::lround(font.height * 72.0 / pixelsPerInch)) : 0;
    return font.face + ", " + std::to_string(points);
}

void CBeschriftDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(kText, text);
    if (dx.Saving()) {
        if (!IsStorableLegendText(text))
            return dx.Fail(kText, kNoHash);
        if (text.size() > kMaxText)
            return FailTooLong(dx, kText, kMaxText);
    }
    dx.Radio(kAlignFirst, alignment);
    if (dx.Saving())
        alignment = std::clamp(alignment, 0, 2);
}

// ---- Dimensioning ----

void CBemassungDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(kText, text);
    if (!dx.Saving())
        return;
    if (text.find('#') != std::string::npos)
        return dx.Fail(kText, kNoHash);
    if (text.size() > kMaxText)
        FailTooLong(dx, kText, kMaxText);
}

// ---- window forms ----

namespace {

template <class W> W* Named(W* w, int page, int id) {
    w->setObjectName(QString::number(platform::PageControlId(page, id)));
    return w;
}

QRadioButton* Radio(QWidget& tab, QButtonGroup& group, int page, int id, const char* text) {
    auto* radio = Named(new QRadioButton(QString::fromUtf8(text), &tab), page, id);
    group.addButton(radio);
    return radio;
}

} // namespace

void BuildFlexPageForm(QWidget& tab, CFlexgleisDlg& page) {
    const int P = kPageFlex;
    page.OnInitDialog();
    auto* grid = new QGridLayout(&tab);
    auto* shapes = new QGroupBox("Shape", &tab);
    auto* shapeLayout = new QVBoxLayout(shapes);
    auto* shapeGroup = new QButtonGroup(shapes);
    QRadioButton* straight = Radio(*shapes, *shapeGroup, P, CFlexgleisDlg::kShapeFirst, "Str&aight");
    QRadioButton* left = Radio(*shapes, *shapeGroup, P, CFlexgleisDlg::kShapeFirst + 1, "Curve to the &left");
    QRadioButton* right =
        Radio(*shapes, *shapeGroup, P, CFlexgleisDlg::kShapeFirst + 2, "Curve to the &right");
    for (QRadioButton* r : {straight, left, right})
        shapeLayout->addWidget(r);
    grid->addWidget(shapes, 0, 0, 1, 2);

    auto* radiusLabel = Named(new QLabel("&Radius (mm):", &tab), P, 830);
    auto* lengthLabel = Named(new QLabel("&Length (mm):", &tab), P, 831);
    auto* radius = Named(new platform::NumericEdit(&tab), P, CFlexgleisDlg::kRadius);
    auto* angleLabel = Named(new QLabel("&Angle (degrees):", &tab), P, 832);
    auto* angle = Named(new platform::NumericEdit(&tab), P, CFlexgleisDlg::kAngle);
    grid->addWidget(radiusLabel, 1, 0);
    grid->addWidget(lengthLabel, 1, 0);
    grid->addWidget(radius, 1, 1);
    grid->addWidget(angleLabel, 2, 0);
    grid->addWidget(angle, 2, 1);
    radiusLabel->setBuddy(radius);
    lengthLabel->setBuddy(radius);
    angleLabel->setBuddy(angle);

    auto* kinds = new QGroupBox("Kind", &tab);
    auto* kindLayout = new QVBoxLayout(kinds);
    auto* kindGroup = new QButtonGroup(kinds);
    const std::string trackText = page.TrackRadioText();
    QRadioButton* track = Radio(*kinds, *kindGroup, P, CFlexgleisDlg::kKindFirst, trackText.c_str());
    track->setText(Qt8(trackText));
    QRadioButton* street = Radio(*kinds, *kindGroup, P, CFlexgleisDlg::kKindFirst + 1, "&Street");
    QRadioButton* path = Radio(*kinds, *kindGroup, P, CFlexgleisDlg::kKindFirst + 2, "&Path");
    QRadioButton* water = Radio(*kinds, *kindGroup, P, CFlexgleisDlg::kKindFirst + 3, "&Body of water");
    for (QRadioButton* r : {track, street, path, water}) {
        kindLayout->addWidget(r);
        r->setEnabled(!page.KindFixed());
    }
    track->setEnabled(!page.KindFixed() && page.kind == 0);
    grid->addWidget(kinds, 3, 0, 1, 2);

    grid->addWidget(new QLabel("&Width (mm):", &tab), 4, 0);
    auto* width = Named(new QSpinBox(&tab), P, CFlexgleisDlg::kWidth);
    width->setRange(kFlexMinWidth, kFlexMaxWidth);
    grid->addWidget(width, 4, 1);
    auto* pictures = Named(new QComboBox(&tab), P, CFlexgleisDlg::kPictures);
    for (int i = 1; i <= 9; ++i)
        pictures->addItem(QString("   %1   ").arg(i));
    grid->addWidget(pictures, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);

    if (page.shape < 0) {
        for (QWidget* w : {static_cast<QWidget*>(shapes), static_cast<QWidget*>(radius),
                           static_cast<QWidget*>(angle), static_cast<QWidget*>(radiusLabel),
                           static_cast<QWidget*>(lengthLabel), static_cast<QWidget*>(angleLabel)})
            w->hide();
    }
    // The controls follow the chosen shape and kind.
    auto update = [&page, straight, left, right, radiusLabel, lengthLabel, angleLabel, angle, track, street,
                   width, pictures] {
        if (page.shape >= 0) {
            const bool curve = left->isChecked() || right->isChecked();
            angle->setVisible(curve);
            angleLabel->setVisible(curve);
            radiusLabel->setVisible(curve);
            lengthLabel->setVisible(straight->isChecked());
        }
        width->setEnabled(!track->isChecked());
        pictures->setVisible(street->isChecked());
    };
    for (QRadioButton* r : {straight, left, right, track, street, path, water})
        QObject::connect(r, &QRadioButton::toggled, &tab, update);
    // The radios show the page's choice once the exchange has run.
    QMetaObject::invokeMethod(&tab, update, Qt::QueuedConnection);
}

void BuildElevationPageForm(QWidget& tab, CHoeheDlg&) {
    auto* grid = new QGridLayout(&tab);
    auto* label = new QLabel("&Height (mm):", &tab);
    auto* height = Named(new QSpinBox(&tab), kPageElevation, CHoeheDlg::kHeight);
    height->setRange(CHoeheDlg::kMin, CHoeheDlg::kMax);
    label->setBuddy(height);
    grid->addWidget(label, 0, 0);
    grid->addWidget(height, 0, 1);
    grid->setRowStretch(1, 1);
}

void BuildLegendPageForm(QWidget& tab, CBeschriftDlg& page) {
    const int P = kPageLegend;
    auto* grid = new QGridLayout(&tab);
    auto* label = new QLabel("&Text:", &tab);
    auto* text = Named(new QPlainTextEdit(&tab), P, CBeschriftDlg::kText);
    label->setBuddy(text);
    grid->addWidget(label, 0, 0);
    grid->addWidget(text, 1, 0, 1, 3);
    auto* fontLabel = Named(new QLabel(&tab), P, CBeschriftDlg::kFontLabel);
    auto* fontButton = Named(new QPushButton("&Font...", &tab), P, CBeschriftDlg::kFont);
    grid->addWidget(fontLabel, 2, 0, 1, 2);
    grid->addWidget(fontButton, 2, 2);
    auto* group = new QButtonGroup(&tab);
    const char* aligns[] = {"&Left-aligned", "&Centred", "&Right-aligned"};
    std::vector<QRadioButton*> radios;
    for (int i = 0; i < 3; ++i) {
        radios.push_back(Radio(tab, *group, P, CBeschriftDlg::kAlignFirst + i, aligns[i]));
        grid->addWidget(radios.back(), 3, i);
    }
    auto* preview = Named(new QLabel(&tab), P, CBeschriftDlg::kPreview);
    preview->setMinimumHeight(60);
    preview->setFrameShape(QFrame::Box);
    grid->addWidget(preview, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);

    auto redraw = [&page, text, preview, fontLabel, radios] {
        QFont font(Qt8(page.font.face));
        font.setPixelSize(std::max(1, std::abs(page.font.height)));
        font.setWeight(static_cast<QFont::Weight>(std::clamp(page.font.weight, 100, 900)));
        font.setItalic(page.font.italic != 0);
        preview->setFont(font);
        preview->setText(text->toPlainText());
        int align = 0;
        for (int i = 0; i < 3; ++i)
            if (radios[size_t(i)]->isChecked())
                align = i;
        preview->setAlignment(align == 0 ? Qt::AlignLeft : align == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        fontLabel->setText(Qt8(page.FontLabel(preview->logicalDpiY())));
    };
    QObject::connect(text, &QPlainTextEdit::textChanged, &tab, redraw);
    for (QRadioButton* r : radios)
        QObject::connect(r, &QRadioButton::toggled, &tab, redraw);
    QObject::connect(fontButton, &QPushButton::clicked, &tab, [&page, &tab, redraw] {
        QFont start(Qt8(page.font.face));
        start.setPixelSize(std::max(1, std::abs(page.font.height)));
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start, &tab);
        if (!ok)
            return;
        page.font.face = platform::Utf8ToCp1252(chosen.family().toStdString());
        const int pixels = chosen.pixelSize() > 0
                               ? chosen.pixelSize()
                               : int(std::lround(chosen.pointSizeF() * tab.logicalDpiY() / 72.0));
        page.font.height = -std::max(1, pixels);
        page.font.weight = chosen.weight();
        page.font.italic = chosen.italic() ? 1 : 0;
        redraw();
    });
    QMetaObject::invokeMethod(&tab, redraw, Qt::QueuedConnection);
}

void BuildDimensionPageForm(QWidget& tab, CBemassungDlg&) {
    auto* grid = new QGridLayout(&tab);
    auto* label = new QLabel("Text (length, radius, etc.):", &tab);
    auto* text = Named(new QLineEdit(&tab), kPageDimension, CBemassungDlg::kText);
    text->setMaxLength(int(CBemassungDlg::kMaxText));
    label->setBuddy(text);
    grid->addWidget(label, 0, 0);
    grid->addWidget(text, 1, 0);
    grid->setRowStretch(2, 1);
}
