#include "track/dialogs/page_setup_dlg.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/dialogs/help_link.h"
#include "track/library/string_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned kDialogHelpBase = 0x20000;

QSlider* MakeSlider(QWidget* parent, const char* name, int low, int high, int value) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(low, high);
    slider->setPageStep(1);
    slider->setValue(std::clamp(value, low, high));
    return slider;
}

// A slider between its two end labels.
QWidget* SliderRow(QWidget* parent, const char* left, QSlider* slider, const char* right) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromLatin1(left), row));
    layout->addWidget(slider, 1);
    layout->addWidget(new QLabel(QString::fromLatin1(right), row));
    return row;
}

} // namespace

CPageSetupDlg::CPageSetupDlg(const PageSetupValues& values, std::function<void()> printerSetup,
                             std::function<void(PageSetupValues&)> chooseFont, QWidget* parent)
    : QDialog(parent), m_values(values), m_printerSetup(std::move(printerSetup)),
      m_chooseFont(std::move(chooseFont)) {
    setWindowTitle(
        QString::fromStdString(platform::Cp1252ToUtf8(platform::LoadString(IDS_PAGE_SETUP_CAPTION))));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    // "Layout": the scale, the printer and the margins around the page.
    auto* page1 = new QWidget(m_tabs);
    auto* grid1 = new QGridLayout(page1);
    auto* scaleBox = new QGroupBox(QStringLiteral("Scale"), page1);
    auto* scaleLayout = new QVBoxLayout(scaleBox);
    m_scale = new QButtonGroup(this);
    const char* captions[] = {"1:50", "1:25", "1:15", "1:10", "1:5", "1:1", "Auto", "1:"};
    for (int i = 0; i < 8; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(captions[i]), scaleBox);
        radio->setObjectName(QStringLiteral("scale%1").arg(i));
        m_scale->addButton(radio, i);
        // The two largest scales are no longer offered.
        if (i < 2)
            radio->setVisible(false);
        if (i < 7)
            scaleLayout->addWidget(radio);
        else {
            auto* row = new QHBoxLayout;
            row->addWidget(radio);
            m_freeScale = new QLineEdit(scaleBox);
            m_freeScale->setObjectName(QStringLiteral("freeScale"));
            m_shownScale = QLocale().toString(static_cast<double>(m_values.scale), 'f', 1);
            m_freeScale->setText(m_shownScale);
            row->addWidget(m_freeScale);
            scaleLayout->addLayout(row);
        }
    }
    m_scale->button(std::clamp(m_values.scaleChoice, 2, 7))->setChecked(true);
    grid1->addWidget(scaleBox, 0, 0, 3, 1);
    auto* printer = new QPushButton(QStringLiteral("&Printer..."), page1);
    printer->setObjectName(QStringLiteral("printer"));
    connect(printer, &QPushButton::clicked, this, [this] {
        if (m_printerSetup)
            m_printerSetup();
        m_printerSetupRun = true;
    });
    grid1->addWidget(printer, 3, 0);
    auto* pageBox = new QGroupBox(QStringLiteral("Page"), page1);
    auto* pageLayout = new QGridLayout(pageBox);
    const char* names[] = {"marginTop", "marginBottom", "marginLeft", "marginRight"};
    for (std::size_t i = 0; i < 4; ++i) {
        m_margins[i] = new QSpinBox(pageBox);
        m_margins[i]->setObjectName(QString::fromLatin1(names[i]));
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setValue(static_cast<int>(std::min(100u, m_values.margins[i])));
    }
    pageLayout->addWidget(m_margins[0], 0, 1);
    pageLayout->addWidget(m_margins[2], 1, 0);
    pageLayout->addWidget(new QLabel(QStringLiteral("mm"), pageBox), 1, 1, Qt::AlignCenter);
    pageLayout->addWidget(m_margins[3], 1, 2);
    pageLayout->addWidget(m_margins[1], 2, 1);
    grid1->addWidget(pageBox, 0, 1, 4, 1);
    m_tabs->addTab(page1, QStringLiteral("Layout"));

    // "Miscellaneous": the font and what is printed beside the plan.
    auto* page2 = new QWidget(m_tabs);
    auto* layout2 = new QVBoxLayout(page2);
    auto* font = new QPushButton(QStringLiteral("Font type No...."), page2);
    font->setObjectName(QStringLiteral("font"));
    connect(font, &QPushButton::clicked, this, [this] {
        if (m_chooseFont)
            m_chooseFont(m_values);
    });
    layout2->addWidget(font, 0, Qt::AlignLeft);
    m_cutMarks = new QCheckBox(QStringLiteral("Print marking points for stitching together"), page2);
    m_cutMarks->setObjectName(QStringLiteral("cutMarks"));
    m_header = new QCheckBox(QStringLiteral("Print &extended info (name of file, page, etc.)..."), page2);
    m_header->setObjectName(QStringLiteral("header"));
    m_headerTop = new QCheckBox(QStringLiteral("&Above the mark for gluing together"), page2);
    m_headerTop->setObjectName(QStringLiteral("headerTop"));
    m_coordinates = new QCheckBox(QStringLiteral("&Print coordinates of the rail joiners"), page2);
    m_coordinates->setObjectName(QStringLiteral("coordinates"));
    m_cutMarks->setChecked(m_values.cutMarks);
    m_header->setChecked(m_values.header);
    m_headerTop->setChecked(m_values.headerTop);
    m_coordinates->setChecked(m_values.coordinates);
    m_coordinateSize = MakeSlider(page2, "coordinateSize", 3, 12, m_values.coordinateSize);
    m_coordinateEvery = MakeSlider(page2, "coordinateEvery", 1, 10, m_values.coordinateEvery);
    layout2->addWidget(m_cutMarks);
    layout2->addWidget(m_header);
    layout2->addWidget(m_headerTop);
    layout2->addWidget(m_coordinates);
    layout2->addWidget(SliderRow(page2, "small", m_coordinateSize, "huge"));
    layout2->addWidget(SliderRow(page2, "always", m_coordinateEvery, "seldom"));
    layout2->addStretch(1);
    connect(m_header, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(m_coordinates, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
    m_tabs->addTab(page2, QStringLiteral("Miscellaneous"));

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPageSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPageSetupDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        ShowHelpContext(kDialogHelpBase + (m_tabs->currentIndex() == 0 ? kLayoutPage : kMiscPage));
    });
    layout->addWidget(buttons);
}

void CPageSetupDlg::UpdateEnabled() {
    // Disabled controls keep their values.
    m_headerTop->setEnabled(m_header->isChecked());
    m_coordinateSize->setEnabled(m_coordinates->isChecked());
    m_coordinateEvery->setEnabled(m_coordinates->isChecked());
}

void CPageSetupDlg::accept() {
    bool ok = false;
    const float scale = QLocale().toFloat(m_freeScale->text().trimmed(), &ok);
    if (!ok) {
        m_tabs->setCurrentIndex(0);
        platform::ShowMessage("Please enter a number.", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_freeScale->setFocus();
        return;
    }
    if (scale < 1.0f || scale > 100.0f) {
        m_tabs->setCurrentIndex(0);
        platform::ShowMessage("Please enter a number between 1 and 100.",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_freeScale->setFocus();
        return;
    }
    // A scale shown rounded and left as shown keeps its exact value.
    if (m_freeScale->text().trimmed() != m_shownScale)
        m_values.scale = scale;
    m_values.scaleChoice = m_scale->checkedId();
    for (std::size_t i = 0; i < 4; ++i)
        m_values.margins[i] = static_cast<unsigned>(m_margins[i]->value());
    m_values.cutMarks = m_cutMarks->isChecked();
    m_values.header = m_header->isChecked();
    m_values.headerTop = m_headerTop->isChecked();
    m_values.coordinates = m_coordinates->isChecked();
    m_values.coordinateSize = m_coordinateSize->value();
    m_values.coordinateEvery = m_coordinateEvery->value();
    QDialog::accept();
}
