// The window forms of the screen and settings sheets. Controls that the exchange reads carry
// the sheet's id for them; a radio group's buttons carry the ids from its first one on, in tab
// order. Colour swatches and the buttons that only act carry names of their own ("button143").

#include "platform/ui/colour_field.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/settings_sheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using dialog_forms::Qt8;

namespace {

// Turns Qt's text into the CP1252 bytes that the page members and the label functions work with;
// Qt8 goes the opposite way for text that is shown.
std::string TextOf(const QString& text) {
    return platform::Utf8ToCp1252(text.toStdString());
}

// An edit with a spin: any number can be typed (the page checks its range on OK), the arrows
// move within the spin's own range, and a value from outside it is shown as it is.
class RangeSpin : public QSpinBox {
public:
    // The base range is wide so that Qt cuts neither a typed number nor a stored value; the spin's
    // own limits are kept aside for the arrows. Were they given to setRange, a stored 2000 in a
    // spin of 30 to 1000 would silently turn into 1000, and the page's check on OK would have
    // nothing to report.
    RangeSpin(int min, int max, QWidget* parent) : QSpinBox(parent), m_min(min), m_max(max) {
        setRange(-1000000000, 1000000000);
    }
    // The clamp also brings an outside value back in one step: with limits 30 and 1000, one step
    // down from 2000 gives 1999, which is cut to 1000.
    void stepBy(int steps) override { setValue(std::clamp(value() + steps, m_min, m_max)); }

protected:
    // QSpinBox itself would judge by the wide base range, so the arrows are switched by the spin's
    // own limits: above the maximum just the down arrow works, below the minimum just the up
    // arrow.
    StepEnabled stepEnabled() const override {
        StepEnabled on = StepNone;
        if (value() > m_min)
            on |= StepDownEnabled;
        if (value() < m_max)
            on |= StepUpEnabled;
        return on;
    }

private:
    int m_min, m_max;
};

// One page in a grid of rows: caption at the left, control at the right.
class PageForm {
public:
    // The grid and the controls belong to the tab by Qt parentage, so they outlive this helper,
    // which exists just while a page is built.
    PageForm(QWidget& tab, int page) : m_tab(tab), m_page(page), m_grid(new QGridLayout(&tab)) {}
    // Gives the spare height to the row after the last one, which packs the rows at the top. This
    // relies on the helper being destroyed after the last row was added.
    ~PageForm() { m_grid->setRowStretch(m_row, 1); }

    // The object name joins page and id because ids repeat between pages: 447 is a check box on
    // both the buttons page and the framework page. A control that the exchange should find has to
    // be named here.
    template <class W> W* Named(W* w, int id) {
        w->setObjectName(QString::number(platform::PageControlId(m_page, id)));
        return w;
    }
    QCheckBox* Check(int id, const char* caption) {
        auto* box = Named(new QCheckBox(Qt8(caption), &m_tab), id);
        m_grid->addWidget(box, m_row++, 0, 1, 3);
        return box;
    }
    // A caption whose '&' mark leads to the control beside it.
    void Caption(const char* caption, QWidget* control) {
        // Leaves m_row where it is, so that the control can go into the same row; whoever places
        // the control advances the row.
        auto* label = new QLabel(Qt8(caption), &m_tab);
        label->setBuddy(control);
        m_grid->addWidget(label, m_row, 0);
    }
    // min and max are the spin's range.
    QSpinBox* Spin(int id, const char* caption, int min, int max) {
        auto* spin = Named(new RangeSpin(min, max, &m_tab), id);
        Caption(caption, spin);
        m_grid->addWidget(spin, m_row++, 1);
        return spin;
    }
    // The range grows to hold a stored value beyond it, which the page then reports on OK.
    QSlider* Slider(int id, const char* caption, int min, int max, int value) {
        // For limits 0 to 10 and a stored 14 the range becomes 0 to 14; a QSlider would otherwise
        // cut the value to 10 when it is set.
        min = std::min(min, value);
        max = std::max(max, value);
        auto* slider = Named(new QSlider(Qt::Horizontal, &m_tab), id);
        Caption(caption, slider);
        slider->setRange(min, max);
        // Qt's default page step of 10 would cross these short ranges with one click beside the
        // handle.
        slider->setPageStep(1);
        m_grid->addWidget(slider, m_row++, 1, 1, 2);
        return slider;
    }
    // The buttons get the ids firstId, firstId + 1, ... in the order given.
    std::vector<QRadioButton*> Radios(int firstId, const char* title,
                                      std::initializer_list<const char*> captions) {
        // Radio buttons exclude one another among the children of one parent, so the group box as
        // parent keeps this choice apart from the page's other groups.
        auto* group = new QGroupBox(Qt8(title), &m_tab);
        auto* layout = new QVBoxLayout(group);
        std::vector<QRadioButton*> out;
        int i = 0;
        for (const char* c : captions) {
            auto* r = Named(new QRadioButton(Qt8(c), group), firstId + i++);
            layout->addWidget(r);
            out.push_back(r);
        }
        m_grid->addWidget(group, m_row++, 0, 1, 3);
        return out;
    }
    // A swatch with its button; the button runs the colour chooser on the member.
    void Colour(int swatchId, int buttonId, const char* caption, const char* button, uint32_t& colour) {
        m_grid->addWidget(new QLabel(Qt8(caption), &m_tab), m_row, 0);
        auto* field = new platform::ColourField(&m_tab);
        // The prefix keeps these names clear of the numeric ones: on the symbols page 146 is both
        // a swatch and the second radio button. The names carry no page part, so "swatch239"
        // occurs on several pages and a search for it has to start at the tab.
        field->setObjectName(QString("swatch%1").arg(swatchId));
        field->SetColours(colour);
        auto* b = new QPushButton(Qt8(button), &m_tab);
        b->setObjectName(QString("button%1").arg(buttonId));
        // The colour is held by reference and changed when the chooser succeeds, long after this
        // call has returned, so it has to be a member of something that outlives the form.
        QObject::connect(b, &QPushButton::clicked, field, [field, &colour] {
            if (ChooseSheetColour(colour))
                field->SetColours(colour);
        });
        m_grid->addWidget(field, m_row, 1);
        m_grid->addWidget(b, m_row++, 2);
    }
    QPushButton* Button(int id, const char* caption, std::function<void()> act) {
        auto* b = new QPushButton(Qt8(caption), &m_tab);
        b->setObjectName(QString("button%1").arg(id));
        QObject::connect(b, &QPushButton::clicked, b, std::move(act));
        m_grid->addWidget(b, m_row++, 0);
        return b;
    }
    QLabel* Label(int id, const std::string& text) {
        auto* l = Named(new QLabel(Qt8(text), &m_tab), id);
        m_grid->addWidget(l, m_row++, 1, 1, 2);
        return l;
    }
    QGridLayout& Grid() { return *m_grid; }
    // For controls laid out by hand: the caller places them in the current row and advances the
    // counter itself, or the next control would land on top.
    int& Row() { return m_row; }
    QWidget& Tab() { return m_tab; }

private:
    QWidget& m_tab;
    int m_page;
    QGridLayout* m_grid;
    int m_row = 0;
};

// Mouse presses on the electrical page's list, on a row or beside the rows.
class RowClicks : public QObject {
public:
    // As a child of the list, the filter is deleted together with it.
    RowClicks(QTreeWidget* list, CDiversStromlaufDlg& page) : QObject(list), m_list(list), m_page(page) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            // Presses in a Qt item view arrive at its viewport, which is why the filter is
            // installed there and not on the list. indexAt expects viewport coordinates too, so
            // the position needs no mapping.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex index = m_list->indexAt(at);
            m_page.ClickRow(index.isValid() ? index.row() : -1);
        }
        // Not consuming the press lets the list still select the row.
        return false;
    }

private:
    QTreeWidget* m_list;
    CDiversStromlaufDlg& m_page;
};

void BuildSymbols(QWidget& tab, CBildschirm& page) {
    PageForm f(tab, page.TemplateId());
    auto detail = f.Radios(145, "",
                           {"only with &1 dash/line", "with &2 dashes/lines",
                            "Tracks and symbols &filled (fast)", "&filled in", "&Ties/tracks"});
    // Hidden rather than left out, so that the buttons after it keep their places: "&filled in"
    // stays at index 3 with the id 148, and that index is what SetDetail gets below.
    detail[2]->hide(); // that mode is not offered here
    QCheckBox* dashed = f.Check(163, "&Tunnel tracks dashed");
    f.Check(411, "Show bridges as \"&XXXX\"");
    f.Colour(146, 143, "Line color", "&Modify...", page.lineColour);
    f.Check(529, "Show outline of tunnel track in the actual layers color");
    f.Slider(606, "Filling width for non-standard track color:", 0, 10, page.fillWidth);
    QSlider* tunnel = f.Slider(605, "Color intensity for tunnel tracks:", 0, 10, page.tunnelIntensity);
    // Asks the page and not the widgets, so after a change it has to run behind SetDetail. The
    // call right after it sets the state the form opens with.
    const auto enableTunnel = [&page, dashed, tunnel] {
        dashed->setEnabled(page.TunnelControlsEnabled());
        tunnel->setEnabled(page.TunnelControlsEnabled());
    };
    enableTunnel();
    for (int i = 0; i < int(detail.size()); ++i)
        QObject::connect(detail[std::size_t(i)], &QRadioButton::toggled, dashed,
                         [&page, dashed, enableTunnel, i](bool on) {
                             // A new choice emits toggled twice, once for the button going off and
                             // once for the one going on; just the latter may act.
                             if (!on)
                                 return;
                             page.SetDetail(i);
                             // If the page has dashed set after the new mode, the box has to show
                             // it, or the exchange would write the box's old state back. The box
                             // is not cleared here, so a tick the user made stays.
                             if (page.dashed)
                                 dashed->setChecked(true);
                             enableTunnel();
                         });
    f.Radios(501, "Route", {"Hide", "As a &line", "Fi&lled in"});
    f.Colour(151, 152, "Color:", "Modi&fy", page.routeColour);
    QSpinBox* width = f.Spin(480, "&Width in H0 (mm):", 30, 1000);
    QLabel* converted = f.Label(484, ConvertedGaugesLabel(std::to_string(page.routeWidth)));
    // Follows the text while it is typed, before OK writes it to the member; the label opens with
    // the stored width.
    QObject::connect(width, &QSpinBox::textChanged, converted, [converted](const QString& text) {
        converted->setText(Qt8(ConvertedGaugesLabel(TextOf(text))));
    });
    f.Check(291, "Show textures in 2D");
    f.Radios(838, "Texture water bodies:", {"1", "2"});
    f.Colour(150, 149, "Selection color:", "Modif&y ...", page.selectionColour);
    f.Spin(260, "&Line width/ L.w. potential (mm):", 1, 10);
    f.Spin(263, "", 1, 10);
    f.Check(292, "Show symbol connector");
    f.Check(290, "Accessories symbols always &filled in");
}

void BuildItemNumbers(QWidget& tab, CArtNumDlg& page) {
    PageForm f(tab, page.TemplateId());
    auto alignment = f.Radios(133, "Alignment", {"&Horizontal", "&At track", "&In track"});
    QCheckBox* autoSize = f.Check(261, "Automatic font &size");
    autoSize->setEnabled(page.AutoSizeEnabled());
    for (int i = 0; i < 3; ++i)
        QObject::connect(alignment[std::size_t(i)], &QRadioButton::toggled, autoSize,
                         [&page, autoSize, i](bool on) {
                             if (!on)
                                 return;
                             // Stored before the next line, so that the page answers for the new
                             // alignment and not for the one just left.
                             page.alignment = i;
                             autoSize->setEnabled(page.AutoSizeEnabled());
                         });
    f.Button(265, "&Font...", [&page] { page.ChooseFont(); });
    f.Colour(239, 123, "Color:", "M&odify", page.colour);
    f.Check(124, "&Cancel backdrop");
    f.Check(531, "Length instead of item number with &flex track");
    f.Check(532, "Show length instead of item number with catenary wires");
}

void BuildHeights(QWidget& tab, CHoehenDlg& page) {
    PageForm f(tab, page.TemplateId());
    f.Radios(431, "Mode", {"&Show numerical value", "&Vary track fill colors", "Numbers &and colors"});
    f.Button(265, "&Font...", [&page] { page.ChooseFont(); });
    f.Colour(239, 435, "Color:", "M&odify", page.colour);
}

void BuildView3d(QWidget& tab, C3DAnsicht& page) {
    PageForm f(tab, page.TemplateId());
    // The check boxes stay hidden; the list shows them and is what the user ticks.
    auto* list = f.Named(new QListWidget(&tab), 723);
    f.Caption("Settings:", list);
    // The list goes beneath its caption across the three columns, so the caption's row has to be
    // finished by hand first.
    ++f.Row();
    f.Grid().addWidget(list, f.Row()++, 0, 1, 3);
    for (const C3DAnsicht::Entry& e : C3DAnsicht::kEntries) {
        auto* box = f.Named(new QCheckBox(Qt8(e.caption), &tab), e.id);
        box->hide();
        auto* item = new QListWidgetItem(Qt8(e.caption), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, e.id);
        // Carries the values the exchange puts into the hidden box over to the list. Ticking the
        // item fires itemChanged, which sets the box to the state it already has; Qt emits no
        // toggled for that, so the round ends there.
        QObject::connect(box, &QCheckBox::toggled, list,
                         [item](bool on) { item->setCheckState(on ? Qt::Checked : Qt::Unchecked); });
    }
    // Connected after the loop, so filling the list touches no box. The id stored in the item
    // leads to its hidden box, which is what the exchange reads.
    QObject::connect(list, &QListWidget::itemChanged, &tab, [&tab, &page](QListWidgetItem* item) {
        const int id = item->data(Qt::UserRole).toInt();
        if (auto* box =
                tab.findChild<QCheckBox*>(QString::number(platform::PageControlId(page.TemplateId(), id))))
            box->setChecked(item->checkState() == Qt::Checked);
    });

    auto* plan = new QGroupBox("Specific settings for current layout:", &tab);
    f.Grid().addWidget(plan, f.Row()++, 0, 1, 3);
    // A second helper on the group box starts a grid and a row count of its own but keeps the
    // page's id, so the names of its controls are formed like those outside the box.
    PageForm p(*plan, page.TemplateId());
    p.Slider(426, "&Type of terrain", 0, 9, page.terrain);
    p.Radios(541, "&Type of landscape",
             {"&Low mountains (grey ballast)", "Low &mountains (brown ballast)", "&Desert", "S&now"});
    p.Spin(187, "&Rib cut-out (Tunnel height) of tracks (mm):", 10, 500);
    p.Spin(188, "roads (mm):", 10, 500);
    p.Spin(416, "Special (mm):", 10, 500);
    p.Spin(694, "Thickness of frame (mm):", 0, 100);
    p.Spin(833, "&Balast between the tracks; max. distance (mm):", 0, 1000);
    p.Spin(696, "Reference height to top of framework (mm):", -500, 10000);
    p.Check(437, "Create bridges &autromatically");
    // Disabling the box disables the controls in it, so without an active plan the values can be
    // seen but not changed.
    plan->setEnabled(page.planActive);
}

void BuildAdditionalInfo(QWidget& tab, CZusatzInfoDlg& page) {
    PageForm f(tab, page.TemplateId());
    f.Button(265, "&Font...", [&page] { page.ChooseFont(); });
    f.Colour(239, 435, "Color:", "M&odify", page.colour);
    f.Check(559, "&Draw connection line");
    f.Check(560, "&Draw frame");
    f.Radios(727, "",
             {"Use extended informations as Device-ID", "Use standard additional information as Device-ID"});
}

void BuildMisc(QWidget& tab, CBildRasterDlg& page) {
    PageForm f(tab, page.TemplateId());
    f.Check(242, "Show grid; Draw in front:");
    auto* layers = f.Named(new QComboBox(&tab), 165);
    // An entry keeps its layer as item data beside the text, so the choice can be read as a layer
    // and not just as a position.
    for (const auto& [text, layer] : page.layerEntries)
        layers->addItem(Qt8(text), layer);
    f.Grid().addWidget(layers, f.Row()++, 1, 1, 2);
    f.Colour(152, 144, "Color:", "Mo&dify...", page.gridColour);
    // The five buttons take the ids 765 to 769. Further spacings have to stay below 772, where the
    // ids of the mouse group start.
    f.Radios(765, "&Grid space", {"5", "10", "20", "50", "100"});
    f.Spin(241, "&Main grid every (grid units)", 1, 500);
    auto* mode = f.Named(new QComboBox(&tab), 786);
    f.Caption("&Show mode:", mode);
    for (const char* m : {"Points + main grid (dashed)", "Points + main grid (lined)",
                          "Only main grid (dashed)", "Only main grid (lined)"})
        mode->addItem(m);
    f.Grid().addWidget(mode, f.Row()++, 1, 1, 2);
    f.Radios(772, "&Catch with mouse", {"&1mm", "Like grid space"});
    f.Button(265, "&Font", [&page] { page.ChooseFont(); });
    f.Colour(153, 145, "Open track end color:", "Modify...", page.openEndColour);
    f.Check(399, "Sh&ow symbol anchors (small rectangles)");
    f.Check(302, "&Input dimensioning/framework side with visible coordinates");
    f.Check(271, "Show \"&Fixed\" identification");
    f.Check(450, "S&how isolations inside track");
    f.Check(451, "Show cross &hairs");
    f.Check(452, "Connections on the track adapted to track gauge");
}

void BuildButtons(QWidget& tab, CRButtonDlg& page) {
    PageForm f(tab, page.TemplateId());
    auto* folder = f.Named(new QLineEdit(&tab), 265);
    f.Caption("&Layout &folder:", folder);
    f.Grid().addWidget(folder, f.Row(), 1);
    auto* browse = new QPushButton("...", &tab);
    browse->setObjectName("button156");
    QObject::connect(browse, &QPushButton::clicked, folder, [&page, folder] {
        // The typed text goes into the page first, so the chooser is called with what the edit
        // shows; when it returns false, the edit stays as typed.
        page.planFolder = TextOf(folder->text());
        if (page.ChooseFolder())
            folder->setText(Qt8(page.planFolder));
    });
    f.Grid().addWidget(browse, f.Row()++, 2);
    f.Spin(264, "Automatically &save every (Minutes)", 0, 120);
    f.Check(499, "Automatically relaod last used layout after closing BRAMBEL");
    f.Spin(655, "Number of &undo steps:", 1, 100);
    f.Colour(155, 154, "Full color track:", "Mod&ify", page.fullColourTrack);
    f.Check(446, "&Center mouse button available");
    auto* right = f.Named(new QListWidget(&tab), 674);
    f.Caption("Command/ Function:", right);
    for (const std::string& c : CRButtonDlg::RightButtonCommands())
        right->addItem(Qt8(c));
    // Room for eight rows and the frame above and below them: rows of 17 pixels and a frame of 1
    // give 138. It has to follow the filling, because an empty list has no first row to measure.
    right->setMaximumHeight(right->sizeHintForRow(0) * 8 + 2 * right->frameWidth());
    f.Grid().addWidget(right, f.Row()++, 1, 1, 2);
    f.Check(544, "\"&Tracks/symbols move on mouse click\": don't abort automatically");
    f.Check(447, "&Dock inserted symbols automatically");
    f.Check(448, "Give a &warning if symbols are moved in blanked or inactive layers");
    f.Check(449, "Automatically use same &direction of curve");
    f.Check(272, "&Always use saved position in \"Views\" ");
}

void BuildFramework(QWidget& tab, CRasterDlg& page) {
    PageForm f(tab, page.TemplateId());
    f.Radios(256, "&Input", {"with dialog", "with mouse"});
    f.Check(447, "Layer is \"Fixed\" for framework sides on a new track plan");
    f.Spin(500, "Relative line thickness: (plus compared to default value)", 0, 19);
    f.Colour(239, 287, "Individual colors:", "M&odify", page.individualColour);
}

void BuildTolerances(QWidget& tab, CToleranzDlg& page) {
    PageForm f(tab, page.TemplateId());
    // Three pairs of X/Y and gradient tolerance, whose ids do not follow the order on the page:
    // the Z and N pair comes last with the lowest ids, 140 and 141. Gauge 1 allows X/Y up to 20,
    // the other two 10.
    f.Spin(142, "&H0, TT scale: X/Y tolerance", 1, 10);
    f.Spin(143, "Gradiant tolerance", 1, 10);
    f.Spin(144, " No. &1 Gauge: X/Y tolerance", 1, 20);
    f.Spin(145, "Gradiant tolerance", 1, 10);
    f.Spin(140, "&Z,N scale: X/Y tolerance", 1, 10);
    f.Spin(141, "Gradiant tolerance", 1, 10);
    f.Check(583, "&Connect end of tracks automatically");
    f.Check(273, "Show impresice track connection");
    f.Check(717, "&Round open end to whole numbers of degrees");
    QSpinBox* radius =
        f.Spin(148, "Minimum radius H0 (indicate when falls below; 0 = do not indicate):", 0, 9999);
    QLabel* converted = f.Label(498, ConvertedGaugesLabel(std::to_string(page.minRadius)));
    QObject::connect(radius, &QSpinBox::textChanged, converted, [converted](const QString& text) {
        converted->setText(Qt8(ConvertedGaugesLabel(TextOf(text))));
    });
    f.Spin(146, "&Maximum distance to cursor:", 10, 9999);
    f.Spin(149, "Max clearence for &context menu bar:", 10, 9999);
    f.Spin(147, "&Move on key stroke:", 0, 999);
    f.Spin(136, "&Rotate on each key stroke (Shift+ Left/ Right):", 0, 180);
}

void BuildCatenary(QWidget& tab, COberleitungDlg& page) {
    PageForm f(tab, page.TemplateId());
    f.Spin(500, "Relative &line width:", 0, 19);
    f.Colour(239, 287, "Individual colors:", "M&odify", page.colour);
    // A numeric edit rather than a spin, because the value has a decimal and QSpinBox holds whole
    // numbers. The label opens with the stored value at one decimal and then follows the typing.
    auto* deviation = f.Named(new platform::NumericEdit(&tab), 501);
    f.Caption("Max. deviation from H0 edge (mm):", deviation);
    f.Grid().addWidget(deviation, f.Row()++, 1);
    QLabel* converted =
        f.Label(484, ConvertedDeviationLabel(platform::FormatFloatFixed(page.maxDeviation, 1)));
    QObject::connect(deviation, &QLineEdit::textChanged, converted, [converted](const QString& text) {
        converted->setText(Qt8(ConvertedDeviationLabel(TextOf(text))));
    });
    f.Colour(240, 288, "Color of mounting points:", "Mo&dify", page.mountColour);
}

void BuildElectrical(QWidget& tab, CDiversStromlaufDlg& page) {
    PageForm f(tab, page.TemplateId());
    f.Check(684, "M\xE4rklin C- && M-tracks: Connect profiles when inserting");
    f.Check(685, "Recalculate entire cable run after a change");
    f.Check(686, "&Show ground-connections with dashed lightning bolt");
    // The swatches take the numbers 709 to 718 and the buttons 699 to 708. The same n picks the
    // name and the colour, so both arrays have to keep the same order.
    for (int n = 0; n < 10; ++n)
        f.Colour(709 + n, 699 + n, CDiversStromlaufDlg::kCableNames[std::size_t(n)], "Mod&ify",
                 page.cableColours[std::size_t(n)]);
    f.Grid().addWidget(new QLabel("Different colors in the current plan:", &tab), f.Row()++, 0, 1, 3);
    auto* list = f.Named(new QTreeWidget(&tab), 726);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without rows there are neither a header nor columns, which leaves an empty box.
    if (page.rows.empty()) {
        list->setHeaderHidden(true);
        list->setColumnCount(0);
    } else {
        const auto headers = CDiversStromlaufDlg::Headers();
        list->setHeaderLabels({Qt8(headers[0]), Qt8(headers[1]), Qt8(headers[2])});
        // Added in the order of page.rows and not sorted, so the row number that the click filter
        // hands to ClickRow is also the index into page.rows.
        for (const WiringRow& row : page.rows)
            list->addTopLevelItem(new QTreeWidgetItem({Qt8(row.id), Qt8(row.kind), Qt8(row.connection)}));
    }
    // A press on a row shows its connection, one beside the rows takes it away.
    list->viewport()->installEventFilter(new RowClicks(list, page));
    f.Grid().addWidget(list, f.Row()++, 0, 1, 3);
}

void BuildReset(QWidget& tab, CResetDlg& page) {
    PageForm f(tab, page.TemplateId());
    // After a successful reset the form ends as cancelled, which skips the exchange that OK would
    // run. The dialog is found through the tab's window; if that is no QDialog, the cast gives
    // null and the form stays open.
    f.Button(689, "Reset program settings", [&page, &tab] {
        // Nothing of the pages may be written over the values just reset.
        if (page.Reset())
            if (auto* form = qobject_cast<QDialog*>(tab.window()))
                form->done(platform::IDCANCEL);
    });
}

} // namespace

void RegisterSettingsSheetForms(platform::QtModalRunner& runner) {
    runner.RegisterForm(kScreenSheetId, [](QDialog& form, platform::Dialog& dialog) {
        // The cast is unchecked, so a dialog run under this id has to be a CEinstellungenDlg.
        auto& sheet = static_cast<CEinstellungenDlg&>(dialog);
        platform::BuildPropertySheetForm(form, sheet, [&sheet](int id) -> platform::PageFormBuilder {
            return [&sheet, id](QWidget& tab, platform::PropertyPage&) {
                // The outer function receives a page's id and returns the builder to be called for
                // its tab. The id is copied, since it is gone when that function returns, while
                // the sheet is held by reference. An id that matches no page leaves the tab empty.
                if (id == sheet.symbols.TemplateId())
                    BuildSymbols(tab, sheet.symbols);
                else if (id == sheet.itemNumbers.TemplateId())
                    BuildItemNumbers(tab, sheet.itemNumbers);
                else if (id == sheet.heights.TemplateId())
                    BuildHeights(tab, sheet.heights);
                else if (id == sheet.view3d.TemplateId())
                    BuildView3d(tab, sheet.view3d);
                else if (id == sheet.additionalInfo.TemplateId())
                    BuildAdditionalInfo(tab, sheet.additionalInfo);
                else if (id == sheet.misc.TemplateId())
                    BuildMisc(tab, sheet.misc);
            };
        });
    });
    runner.RegisterForm(kSettingsSheetId, [](QDialog& form, platform::Dialog& dialog) {
        auto& sheet = static_cast<CEinstellungen2Dlg&>(dialog);
        platform::BuildPropertySheetForm(form, sheet, [&sheet](int id) -> platform::PageFormBuilder {
            return [&sheet, id](QWidget& tab, platform::PropertyPage&) {
                // This sheet's misc is another type than the screen sheet's member of that name:
                // here BuildButtons makes the page, there BuildMisc does.
                if (id == sheet.misc.TemplateId())
                    BuildButtons(tab, sheet.misc);
                else if (id == sheet.framework.TemplateId())
                    BuildFramework(tab, sheet.framework);
                else if (id == sheet.tolerances.TemplateId())
                    BuildTolerances(tab, sheet.tolerances);
                else if (id == sheet.catenary.TemplateId())
                    BuildCatenary(tab, sheet.catenary);
                else if (id == sheet.electrical.TemplateId())
                    BuildElectrical(tab, sheet.electrical);
                else if (id == sheet.reset.TemplateId())
                    BuildReset(tab, sheet.reset);
            };
        });
    });
}
