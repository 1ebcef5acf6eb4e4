#include "track/dialogs/property_forms.h"

#include "platform/base/cp1252.h"
#include "platform/base/string_table.h"
#include "platform/ui/colour_field.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/file_link.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/profile_view.h"
#include "track/dialogs/property_pages.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using dialog_forms::Qt8;

namespace {

// Names a control of a page by the sheet's id for it.
template <class W> W* Named(W* w, int page, int id) {
    w->setObjectName(QString::number(platform::PageControlId(page, id)));
    return w;
}

template <class W> W* Find(QWidget& tab, int page, int id) {
    return tab.findChild<W*>(QString::number(platform::PageControlId(page, id)));
}

std::string TextOf(QLineEdit* e) {
    return platform::Utf8ToCp1252(e->text().toStdString());
}

// Labels with a mnemonic lead to the control beside them in their grid row.
void AttachBuddies(QWidget& tab) {
    for (QGridLayout* grid : tab.findChildren<QGridLayout*>()) {
        for (int i = 0; i < grid->count(); ++i) {
            auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
            if (!label || !label->text().contains('&') || label->buddy())
                continue;
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (QLayoutItem* next = grid->itemAtPosition(row, column + columns); next && next->widget())
                label->setBuddy(next->widget());
        }
    }
}

void BuildGeneral(QWidget& tab, CDarstellDlg& page) {
    const int P = kPageGeneral;
    const uint32_t m = page.mask;
    auto* grid = new QGridLayout(&tab);
    int row = 0;
    auto* name = Named(new QLineEdit(&tab), P, 286);
    name->setReadOnly(true);
    grid->addWidget(name, row++, 0, 1, 4);

    grid->addWidget(new QLabel("&Level:", &tab), row, 0);
    auto* layer = Named(new QComboBox(&tab), P, 165);
    for (const std::string& n : page.LayerNames())
        layer->addItem(Qt8(n));
    grid->addWidget(layer, row++, 1, 1, 3);

    // The check boxes of the mask, three rows filled column by column.
    struct Box {
        int id;
        const char* text;
    };
    static constexpr Box kBoxes[] = {{164, "Item number &visible"},
                                     {269, "Item number &below / above"},
                                     {412, "&Device / connection ID instead of cables"},
                                     {166, "& Frame cutout 'special'"},
                                     {163, "&Tunnel / dashed"},
                                     {272, "Only backdrop"},
                                     {411, "&Bridge"},
                                     {271, "&Fixed"}};
    auto* boxes = new QGridLayout;
    const std::vector<int> order = CDarstellDlg::CheckBoxOrder(m);
    for (const Box& b : kBoxes) {
        auto* box = Named(new QCheckBox(QString::fromUtf8(b.text), &tab), P, b.id);
        const auto at = std::find(order.begin(), order.end(), b.id);
        if (at == order.end()) {
            box->hide();
            continue;
        }
        const int n = int(at - order.begin());
        boxes->addWidget(box, n % 3, n / 3);
    }
    grid->addLayout(boxes, row++, 0, 1, 4);
    auto* tunnel = Find<QCheckBox>(tab, P, 163);
    auto* bridge = Find<QCheckBox>(tab, P, 411);
    QObject::connect(tunnel, &QCheckBox::clicked, bridge, [tunnel, bridge] {
        if (tunnel->checkState() == Qt::Checked && bridge->checkState() == Qt::Checked)
            bridge->setCheckState(Qt::Unchecked);
    });
    QObject::connect(bridge, &QCheckBox::clicked, tunnel, [tunnel, bridge] {
        if (bridge->checkState() == Qt::Checked && tunnel->checkState() == Qt::Checked)
            tunnel->setCheckState(Qt::Unchecked);
    });

    grid->addWidget(new QLabel("Colour:", &tab), row, 0);
    auto* field = Named(new platform::ColourField(&tab), P, 239);
    auto* change = Named(new QPushButton("C&hange...", &tab), P, 287);
    auto* second = Named(new QPushButton("...", &tab), P, 148);
    change->setEnabled(m & PmBit(kPmColour));
    second->setVisible(m & PmBit(kPmStyle));
    grid->addWidget(field, row, 1);
    grid->addWidget(change, row, 2);
    grid->addWidget(second, row++, 3);
    auto refresh = [&page, field] {
        auto [c1, c2] = page.ShownColours();
        field->SetColours(c1 == kColourMixed ? platform::kPatternColour : c1, c2);
        const int tip = page.TooltipString();
        field->setToolTip(tip ? Qt8(platform::LoadString(unsigned(tip))) : QString());
        field->setToolTipDuration(30000);
    };
    refresh();
    QObject::connect(change, &QPushButton::clicked, field, [&page, refresh] {
        page.ChangeColour();
        refresh();
    });
    QObject::connect(second, &QPushButton::clicked, field, [&page, refresh] {
        page.ChangeSecondColour();
        refresh();
    });
    field->onClicked = [&page, refresh] {
        page.ClickColourField();
        refresh();
    };

    grid->addWidget(new QLabel("Relative & line thickness:", &tab), row, 0);
    auto* thickness = Named(new platform::NumericEdit(&tab), P, 500);
    thickness->setEnabled(m & PmBit(kPmKindValue));
    grid->addWidget(thickness, row, 1);
    // The spin steps the edit's value; it shows the edit's value, and an empty or mixed edit
    // stays empty until the spin is used.
    auto* thicknessSpin = Named(new QSpinBox(&tab), P, 276);
    thicknessSpin->setRange(0, 19);
    thicknessSpin->setEnabled(m & PmBit(kPmKindValue));
    grid->addWidget(thicknessSpin, row++, 2);
    QObject::connect(thickness, &QLineEdit::textChanged, thicknessSpin, [thicknessSpin](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok && value >= 0 && value <= 19) {
            const QSignalBlocker quiet(thicknessSpin);
            thicknessSpin->setValue(value);
        }
    });
    QObject::connect(thicknessSpin, &QSpinBox::valueChanged, thickness,
                     [thickness](int value) { thickness->setText(QString::number(value)); });

    grid->addWidget(new QLabel("&Additional info/ID:", &tab), row, 0);
    auto* info = Named(new QLineEdit(&tab), P, 558);
    info->setEnabled(m & PmBit(kPmText));
    grid->addWidget(info, row++, 1, 1, 3);

    auto* link = Named(new QLineEdit(&tab), P, 559);
    auto* linkButton = Named(new QPushButton("&File/ Link", &tab), P, 836);
    link->setEnabled(m & PmBit(kPmFileLink));
    linkButton->setEnabled(m & PmBit(kPmFileLink));
    grid->addWidget(link, row, 0, 1, 3);
    grid->addWidget(linkButton, row++, 3);
    auto* menu = new QMenu(linkButton);
    QAction* select = menu->addAction("Select file...");
    QAction* open = menu->addAction("Open file/link");
    QObject::connect(menu, &QMenu::aboutToShow, open,
                     [open, link] { open->setEnabled(!link->text().isEmpty()); });
    QObject::connect(linkButton, &QPushButton::clicked, menu, [menu, linkButton] {
        menu->exec(linkButton->mapToGlobal(QPoint(0, linkButton->height())));
    });
    QObject::connect(select, &QAction::triggered, link, [link] {
        const QString file = QFileDialog::getOpenFileName(link, Qt8(platform::LoadString(IDS_SELECT_FILE)));
        if (!file.isEmpty())
            link->setText(file);
    });
    QObject::connect(open, &QAction::triggered, link, [link] { OpenFileLink(TextOf(link)); });
    grid->setRowStretch(row, 1);
}

void BuildElectrical(QWidget& tab, CPolungDlg& page) {
    const int P = kPageElectrical;
    auto* layout = new QVBoxLayout(&tab);
    auto* show = Named(new QCheckBox("&Show connections", &tab), P, 683);
    auto* rails = Named(new QCheckBox("Connect both &rail profiles electrically", &tab), P, 684);
    auto* centre = Named(new QCheckBox("Track has &center conductor/ 3rd rail", &tab), P, 685);
    show->setEnabled(page.showConnectionsEnabled);
    centre->setEnabled(page.centreConductorEnabled);
    for (QCheckBox* b : {show, rails, centre})
        layout->addWidget(b);
    layout->addStretch();
}

void BuildPiece3d(QWidget& tab, C3dWeicheDlg& page, CTrackDoc* doc) {
    const int P = kPagePiece3d;
    auto* grid = new QGridLayout(&tab);
    grid->addWidget(new QLabel("&Heigth (in mm):", &tab), 0, 0);
    auto* height = Named(new platform::NumericEdit(&tab), P, 187);
    grid->addWidget(height, 0, 1);
    auto* gradeLabel = Named(new QLabel("&Grade (in%):", &tab), P, 536);
    auto* grade = Named(new platform::NumericEdit(&tab), P, 294);
    grid->addWidget(gradeLabel, 1, 0);
    grid->addWidget(grade, 1, 1);
    auto* picture = Named(new QLabel(&tab), P, 535);
    grid->addWidget(picture, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    if (!page.element) {
        gradeLabel->hide();
        grade->hide();
        return;
    }
    auto show = [&page, doc, height, grade, picture] {
        page.height = platform::ReadIntClamped(TextOf(height), -1000, 5000);
        page.grade = platform::ReadFloatClamped(TextOf(grade), -100, 100);
        QString text;
        if (doc) {
            const std::vector<int> ends = page.EndHeights(*doc);
            for (size_t i = 0; i < ends.size(); ++i)
                text += QString("%1End %2: %3").arg(i ? "\n" : "").arg(i + 1).arg(ends[i]);
        }
        picture->setText(text);
    };
    QObject::connect(height, &QLineEdit::textEdited, picture, show);
    QObject::connect(grade, &QLineEdit::textEdited, picture, show);
    // The edits show the page's values once the exchange has run.
    QMetaObject::invokeMethod(picture, show, Qt::QueuedConnection);
}

void BuildSymbol3d(QWidget& tab, C3dZubehoerDlg& page) {
    const int P = kPageSymbol3d;
    auto* grid = new QGridLayout(&tab);
    const char* texts[] = {"&Use automatically calculated height\n(with correction by +/- in mm):",
                           "Use exactly this &height (in mm):", "&Change current height by (+/- in mm):"};
    const int edits[] = {628, 630, 632};
    std::vector<std::pair<QRadioButton*, QLineEdit*>> rows;
    for (int i = 0; i < 3; ++i) {
        auto* radio = Named(new QRadioButton(texts[i], &tab), P, C3dZubehoerDlg::kFirstRadio + i);
        auto* edit = Named(new platform::NumericEdit(&tab), P, edits[i]);
        grid->addWidget(radio, i, 0);
        grid->addWidget(edit, i, 1);
        rows.emplace_back(radio, edit);
        if (i == 2 && !page.changeOffered) {
            radio->hide();
            edit->hide();
        }
    }
    auto enable = [rows] {
        for (auto [radio, edit] : rows)
            edit->setEnabled(radio->isChecked());
    };
    for (auto [radio, edit] : rows)
        QObject::connect(radio, &QRadioButton::toggled, edit, enable);
    grid->setRowStretch(3, 1);
    // The radios show the mode only once the exchange has run: enable after it.
    QMetaObject::invokeMethod(&tab, enable, Qt::QueuedConnection);
}

void BuildProfile(QWidget& tab, C3dDlg& page) {
    const int P = kPageProfile;
    auto* grid = new QGridLayout(&tab);
    auto* view = new ProfileView(page, &tab);
    // 30 pixels per piece, within the screen.
    const QRect screen = tab.screen() ? tab.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    view->setMinimumWidth(
        std::clamp(30 * page.profile.PointCount(), 300, std::max(300, screen.width() - 40)));
    grid->addWidget(view, 0, 0, 1, 6);
    auto* count = Named(new QLabel(QString::number(page.profile.PointCount()), &tab), P, 619);
    grid->addWidget(count, 1, 0);
    grid->addWidget(new QLabel("&Heigth (in mm):", &tab), 1, 1);
    auto* height = Named(new platform::NumericEdit(&tab), P, 416);
    grid->addWidget(height, 1, 2);
    auto* set = Named(new QPushButton("&Set", &tab), P, 418);
    grid->addWidget(set, 1, 3);
    grid->addWidget(new QLabel("&Grade (in%):", &tab), 2, 1);
    auto* grade = Named(new platform::NumericEdit(&tab), P, 294);
    grid->addWidget(grade, 2, 2);
    auto* compute = Named(new QPushButton("&Compute", &tab), P, 417);
    grid->addWidget(compute, 2, 3);
    auto* up = new QPushButton("+", &tab);
    auto* down = new QPushButton("-", &tab);
    grid->addWidget(up, 2, 4);
    grid->addWidget(down, 2, 5);
    auto* backwards = Named(new QCheckBox(page.backwards ? "<--" : "-->", &tab), P, 508);
    auto* steps = Named(new QCheckBox(page.decimalSteps ? "+0.1" : "+1", &tab), P, 855);
    auto* bridge = Named(new QCheckBox("Bri&dge", &tab), P, 411);
    auto* pillar = Named(new QCheckBox("&Pillar", &tab), P, 412);
    auto* parallel = Named(new QPushButton("P&arallel track", &tab), P, 419);
    grid->addWidget(backwards, 3, 0);
    grid->addWidget(steps, 3, 1);
    grid->addWidget(bridge, 3, 2);
    grid->addWidget(pillar, 3, 3);
    grid->addWidget(parallel, 3, 4, 1, 2);
    parallel->setEnabled(page.profile.CanCopyLastProfile());

    // Reads the edits into the page, and shows the page's values again after an operation.
    auto take = [&page, height, grade] {
        page.height = platform::ReadIntClamped(TextOf(height), -500, 5000);
        page.grade = platform::ReadFloatClamped(TextOf(grade), -100, 100);
    };
    auto show = [&page, height, grade, view, compute, bridge, pillar, backwards] {
        height->setText(QLocale().toString(page.height));
        page.grade = platform::SnapToStep(page.grade, 0.01f);
        grade->setText(QString::fromStdString(platform::FormatFloatG(page.grade)));
        const HeightProfile& h = page.profile;
        const bool stretch = h.lastJoint - h.firstJoint >= 1;
        for (QWidget* w : {static_cast<QWidget*>(compute), static_cast<QWidget*>(grade),
                           static_cast<QWidget*>(backwards), static_cast<QWidget*>(bridge)})
            w->setEnabled(stretch);
        const uint16_t flags =
            h.firstJoint >= 0 && h.firstJoint < h.PointCount() ? h.points[size_t(h.firstJoint)].flags : 0;
        QSignalBlocker b1(bridge), b2(pillar);
        bridge->setChecked(flags & HeightProfile::kBridge);
        pillar->setChecked(flags & HeightProfile::kPillar);
        pillar->setEnabled(bridge->isChecked());
        view->update();
    };
    view->changed = show;
    QObject::connect(set, &QPushButton::clicked, view, [&page, take, show] {
        take();
        page.Set();
        show();
    });
    QObject::connect(height, &QLineEdit::returnPressed, set, &QPushButton::click);
    QObject::connect(compute, &QPushButton::clicked, view, [&page, take, show] {
        take();
        page.Compute();
        show();
    });
    QObject::connect(grade, &QLineEdit::returnPressed, compute, &QPushButton::click);
    QObject::connect(up, &QPushButton::clicked, view, [&page, take, show] {
        take();
        page.StepGrade(1);
        show();
    });
    QObject::connect(down, &QPushButton::clicked, view, [&page, take, show] {
        take();
        page.StepGrade(-1);
        show();
    });
    QObject::connect(backwards, &QCheckBox::toggled, view, [&page, backwards, show](bool on) {
        page.backwards = on ? 1 : 0;
        backwards->setText(on ? "<--" : "-->");
        page.UpdateGradeFromRange(true);
        show();
    });
    QObject::connect(steps, &QCheckBox::toggled, view, [&page, steps](bool on) {
        page.decimalSteps = on ? 1 : 0;
        steps->setText(on ? "+0.1" : "+1");
    });
    QObject::connect(bridge, &QCheckBox::toggled, view, [&page, show](bool on) {
        page.SetBridge(on);
        show();
    });
    QObject::connect(pillar, &QCheckBox::toggled, view, [&page, show](bool on) {
        page.SetPillar(on);
        show();
    });
    QObject::connect(parallel, &QPushButton::clicked, view, [&page, show] {
        page.ParallelTrack();
        show();
    });
    QMetaObject::invokeMethod(&tab, show, Qt::QueuedConnection);
}

void BuildImage(QWidget& tab, CGrafikDlg& page) {
    const int P = kPageImage;
    auto* grid = new QGridLayout(&tab);
    auto* width = Named(new platform::NumericEdit(&tab), P, 196);
    auto* height = Named(new platform::NumericEdit(&tab), P, 197);
    grid->addWidget(new QLabel("&Width", &tab), 0, 0);
    grid->addWidget(width, 0, 1);
    grid->addWidget(new QLabel("&Elevation:", &tab), 1, 0);
    grid->addWidget(height, 1, 1);
    grid->setRowStretch(2, 1);
    QObject::connect(width, &QLineEdit::textEdited, height, [&page, width, height] {
        page.WidthChanged(platform::ReadIntClamped(TextOf(width), -30000, 30000));
        height->setText(QString::number(page.height));
    });
    QObject::connect(height, &QLineEdit::textEdited, width, [&page, width, height] {
        page.HeightChanged(platform::ReadIntClamped(TextOf(height), -30000, 30000));
        width->setText(QString::number(page.width));
    });
}

QIcon Swatch(uint32_t colour, int width) {
    QPixmap pixmap(width, 14);
    pixmap.fill(platform::ToQColor(colour));
    return QIcon(pixmap);
}

void BuildConnection(QWidget& tab, CAnschlussDlg& page) {
    const int P = kPageConnection;
    auto* grid = new QGridLayout(&tab);
    auto* input = Named(new QRadioButton("Input", &tab), P, 773);
    auto* output = Named(new QRadioButton("Output", &tab), P, 774);
    grid->addWidget(input, 0, 0);
    grid->addWidget(output, 0, 1);
    auto* potential = Named(new QComboBox(&tab), P, 775);
    grid->addWidget(potential, 1, 0, 1, 2);
    auto fill = [&page, potential, input] {
        const int keep = potential->currentIndex();
        potential->clear();
        const auto& list =
            input->isChecked() ? ConnectionValues::InputPotentials() : ConnectionValues::OutputPotentials();
        for (int code : list)
            potential->addItem(QString::number(code));
        potential->setCurrentIndex(std::min(keep, potential->count() - 1));
        (void)page;
    };
    // The potential list is that of the side shown: the output list when none is chosen yet.
    if (page.output == 0)
        input->setChecked(true);
    fill();
    QObject::connect(input, &QRadioButton::toggled, potential, fill);
    auto* colour = Named(new QComboBox(&tab), P, 239);
    for (const auto& c : ConnectionValues::Colours())
        colour->addItem(Swatch(c.colour, 50), QString());
    grid->addWidget(colour, 2, 0, 1, 2);
    grid->addWidget(new QLabel("Description:", &tab), 3, 0);
    auto* name = Named(new QLineEdit(&tab), P, 190);
    name->setMaxLength(50);
    grid->addWidget(name, 3, 1);
    auto* directions = new QGroupBox("Direction", &tab);
    auto* dirGrid = new QGridLayout(directions);
    auto* group = new QButtonGroup(directions);
    group->setExclusive(true);
    for (int i = 0; i < 8; ++i) {
        auto* box = Named(new QCheckBox(QString("%1\xC2\xB0").arg(i * 45), directions), P,
                          CAnschlussDlg::kDirectionIds[size_t(i)]);
        group->addButton(box, i);
        dirGrid->addWidget(box, i / 4, i % 4);
    }
    grid->addWidget(directions, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
}

void BuildAccessories(QWidget& tab, CWeichenzubehoerDlg& page) {
    const int P = kPageAccessories;
    auto* layout = new QVBoxLayout(&tab);
    std::vector<QCheckBox*> boxes;
    int group = page.rows.empty() ? 0 : page.rows.front().record.nSlot;
    for (size_t i = 0; i < page.rows.size(); ++i) {
        if (page.rows[i].record.nSlot != group) {
            // A grey line between the groups.
            auto* line = new QFrame(&tab);
            line->setFrameShape(QFrame::HLine);
            line->setForegroundRole(QPalette::Mid);
            layout->addWidget(line);
            group = page.rows[i].record.nSlot;
        }
        auto* box =
            Named(new QCheckBox(Qt8(page.rows[i].label), &tab), P, CWeichenzubehoerDlg::kFirstRow + int(i));
        layout->addWidget(box);
        boxes.push_back(box);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        QObject::connect(boxes[i], &QCheckBox::clicked, &tab, [&page, boxes, i](bool on) {
            page.SetRow(i, on);
            for (size_t j = 0; j < boxes.size(); ++j) {
                QSignalBlocker block(boxes[j]);
                boxes[j]->setChecked(page.rows[j].ticked);
            }
        });
    }
    layout->addStretch();
    layout->addWidget(
        Named(new QCheckBox("&Show dialogue automaticly while insert turnouts or accessory", &tab), P, 647));
}

void BuildCamera(QWidget& tab, CKameraposDlg&) {
    const int P = kPageCamera;
    auto* grid = new QGridLayout(&tab);
    const std::pair<int, const char*> rows[] = {
        {170, "&Viewing angle (Deg.):"}, {185, "&Zoom (1 ... 60):"}, {177, "&Camera distance (cm):"}};
    int row = 0;
    for (auto [id, text] : rows) {
        grid->addWidget(new QLabel(text, &tab), row, 0);
        grid->addWidget(Named(new platform::NumericEdit(&tab), P, id), row++, 1);
    }
    grid->setRowStretch(row, 1);
}

} // namespace

void RegisterPropertyForms(platform::QtModalRunner& runner) {
    runner.RegisterForm(kPropertiesSheetId, [](QDialog& form, platform::Dialog& dialog) {
        auto& sheet = static_cast<CEigenschaftenDlg&>(dialog);
        platform::BuildPropertySheetForm(form, sheet, [&sheet](int id) -> platform::PageFormBuilder {
            return [&sheet, id](QWidget& tab, platform::PropertyPage&) {
                switch (id) {
                case kPageGeneral:
                    BuildGeneral(tab, sheet.general);
                    break;
                case kPageElectrical:
                    BuildElectrical(tab, sheet.electrical);
                    break;
                case kPagePiece3d:
                    BuildPiece3d(tab, sheet.piece3d, sheet.document);
                    break;
                case kPageSymbol3d:
                    BuildSymbol3d(tab, sheet.symbol3d);
                    break;
                case kPageProfile:
                    BuildProfile(tab, sheet.profile);
                    break;
                case kPageImage:
                    BuildImage(tab, sheet.image);
                    break;
                case kPageConnection:
                    BuildConnection(tab, sheet.connection);
                    break;
                case kPageCamera:
                    BuildCamera(tab, sheet.camera);
                    break;
                case kPageAccessories:
                    BuildAccessories(tab, sheet.accessories);
                    break;
                case kPageFlex:
                    BuildFlexPageForm(tab, sheet.flex);
                    break;
                case kPageElevation:
                    BuildElevationPageForm(tab, sheet.elevation);
                    break;
                case kPageLegend:
                    BuildLegendPageForm(tab, sheet.legend);
                    break;
                case kPageDimension:
                    BuildDimensionPageForm(tab, sheet.dimension);
                    break;
                case kPageBackdrop:
                    BuildBackdropPageForm(tab, sheet.backdrop);
                    break;
                case kPageRoofPitch:
                    BuildRoofPitchPageForm(tab, sheet.roofPitch);
                    break;
                case kPageStructure:
                    BuildStructurePageForm(tab, sheet.structure);
                    break;
                case kPagePlatform:
                    BuildPlatformPageForm(tab, sheet.platform);
                    break;
                case kPageFreehand:
                    BuildFreehandPageForm(tab, sheet.freehand);
                    break;
                case kPageConnections:
                    BuildConnectionsPageForm(tab, sheet.connections);
                    break;
                default:
                    break;
                }
                AttachBuddies(tab);
            };
        });
    });
}
