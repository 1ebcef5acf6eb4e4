/*
 * Leads the user through a row of pages that collect the measures of a track or road piece, builds
 * the piece and ends on the page with its symbol properties. CNeuGleisDlg holds the values and the
 * rules for moving between pages, and reaches controls only through a data exchange. Next stores
 * the page, checks it in LeavePage and activates the next enabled page; Back stores without
 * checking. The general page decides which pages are enabled, the pages after it build the piece,
 * and only the last one lets OnOK succeed. WizardForm shows the active page in Qt and is refreshed
 * after each move.
 */
#include "track/dialogs/new_track_wizard_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_form_exchange.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/library/string_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

using D = CNeuGleisDlg;

bool Finite(float f) {
    return std::isfinite(f);
}
// The radius must exceed half the width, or the inner edge of the curve would reach its centre: a
// width of 40 needs more than 20, and 20 itself is refused. The Finite tests matter because an
// infinite value would pass the comparisons.
bool CurveOk(const WizardCurve& c, int width) {
    return Finite(c.angle) && Finite(c.radius) && Finite(c.before) && Finite(c.after) && c.angle > 0 &&
           c.radius > 0.5f * float(width) && c.before >= 0 && c.after >= 0 &&
           (c.direction == 0 || c.direction == 1);
}

// A page's controls carry the ids of the sheet's page template page + 1 (see Control).
struct MappedExchange : platform::PageExchange {
    MappedExchange(platform::DataExchange& inner, int page) : PageExchange(inner, page + 1) {}
};

} // namespace

CNeuGleisDlg::CNeuGleisDlg(const NewTrackWizardValues& values) : Dialog(kId), m_values(values) {
    // The road type also selects an entry of the combo box, so it is kept within the entries that
    // exist.
    m_values.roadType = std::clamp(m_values.roadType, 0, kRoadTypes - 1);
    m_enabled = WizardEnabledPages(values.piece.kind, values.piece.road);
    MySymbolValues symbol;
    symbol.fields = values.fields;
    // From here on the symbol page holds the current fields, and m_values.fields keeps only what
    // was passed in.
    m_symbol.SetValues(symbol);
}

// Puts the symbol page's current fields over the ones kept since construction. The result is a
// copy, so changing it does not affect the wizard.
NewTrackWizardValues CNeuGleisDlg::Values() const {
    NewTrackWizardValues v = m_values;
    v.fields = m_symbol.Values().fields;
    return v;
}

// The order of the titles must match the page numbers. A number outside the pages gives an empty
// string.
const char* CNeuGleisDlg::PageTitle(int page) {
    static const char* const titles[kWizPageCount] = {
        "Create track - in general",      "Create track - straight",
        "Create track - curved",          "Create track - turnout curve",
        "Create track - turnout curve 2", "Create track - Diamond crossing/Crossing turnout",
        "Gleis erzeugen - Abzweigung",    "Create track - done !"};
    return page >= 0 && page < kWizPageCount ? titles[page] : "";
}

// The same calls load and store, depending on the direction of dx. Input goes straight into
// m_values without a range check, so LeavePage has to test it before it is used.
void CNeuGleisDlg::ExchangePage(int page, platform::DataExchange& dx) {
    WizardValues& p = m_values.piece;
    switch (page) {
    case kWizPageGeneral:
        dx.Radio(kKind, p.kind);
        dx.Int(kWidth, p.width);
        dx.Radio(kRoad, p.road);
        dx.Radio(kSleeper, m_values.sleeper);
        dx.Int(kRoadType, m_values.roadType);
        break;
    case kWizPageStraight:
        dx.Float(kLength, p.length);
        break;
    case kWizPageCurve:
        dx.Float(kAngle, p.curveAngle);
        dx.Float(kRadius, p.curveRadius);
        break;
    case kWizPageTurnout1:
    case kWizPageTurnout2: {
        // Both turnout pages use the same control ids; the page number in the mapped exchange
        // keeps their controls apart, and this reference picks the matching curve.
        WizardCurve& c = page == kWizPageTurnout1 ? p.first : p.second;
        dx.Float(kAngle, c.angle);
        dx.Float(kRadius, c.radius);
        dx.Float(kBefore, c.before);
        dx.Float(kAfter, c.after);
        dx.Radio(kDirection, c.direction);
        break;
    }
    case kWizPageCrossing:
        dx.Radio(kCrossingKind, p.crossingKind);
        dx.Float(kCrossStraight, p.crossStraight);
        dx.Float(kCrossTrack, p.crossTrack);
        dx.Float(kDistStraight, p.crossDistStraight);
        dx.Float(kDistTrack, p.crossDistTrack);
        dx.Float(kCrossAngle, p.crossAngle);
        break;
    case kWizPageJunction:
        dx.Check(kCrossRoad, p.crossRoad);
        dx.Int(kSideWidth, p.sideWidth);
        break;
    case kWizPageProperties:
        m_symbol.DoDataExchange(dx);
        break;
    default:
        break;
    }
}

// Only the active page is exchanged. The other pages were stored when the user left them.
void CNeuGleisDlg::DoDataExchange(platform::DataExchange& dx) {
    MappedExchange mapped(dx, m_active);
    ExchangePage(m_active, mapped);
}

// Always returns false, so a check can show its message and refuse in one statement.
bool CNeuGleisDlg::Refuse(unsigned stringId, unsigned icon) {
    platform::ShowMessage(stringId, platform::MB_OK | icon);
    return false;
}

bool CNeuGleisDlg::RefuseRange(int low, int high) {
    platform::ShowMessage(platform::FormatC("Please enter an integer between %i and %i.", {low, high}),
                          platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

// Brings kind and road into a pair the wizard can build. A road allows only the kinds up to the
// turnout, so choosing a street while a wye turnout is selected falls back to the straight.
void CNeuGleisDlg::KindOrRoadChanged() {
    WizardValues& p = m_values.piece;
    p.road = p.road != 0 ? 1 : 0;
    if (p.kind < kWizStraight || p.kind > kWizCrossing || (p.road != 0 && p.kind > kWizTurnout))
        p.kind = kWizStraight;
}

std::string CNeuGleisDlg::TurnoutLabel() const {
    return m_values.piece.road != 0 ? "Junction" : "Turnout";
}

// A plain turnout may branch to either side. For a curved turnout only the first page decides, as
// Activate copies its side to the second; for the other kinds the sides are fixed.
bool CNeuGleisDlg::DirectionFree(int page) const {
    const int kind = m_values.piece.kind;
    if (kind == kWizTurnout)
        return true;
    return kind == kWizCurvedTurnout && page == kWizPageTurnout1;
}

// Proposes a symmetrical crossing: a straight of 200 gives a crossing track of 200 and both
// distances as 100. Values already in those three fields are replaced.
void CNeuGleisDlg::CrossStraightLeft() {
    WizardValues& p = m_values.piece;
    p.crossTrack = p.crossStraight;
    p.crossDistStraight = p.crossDistTrack = p.crossStraight * 0.5f;
}

// Checks the active page and takes over its results; false keeps the user on the page, after a
// message if a value was refused. The properties page falls to the default and cannot be left
// forwards.
bool CNeuGleisDlg::LeavePage() {
    const unsigned invalid = IDS_WIZ_VALUE_INVALID;
    WizardValues& p = m_values.piece;
    switch (m_active) {
    case kWizPageGeneral:
        if (p.width < 4 || p.width > 1000)
            return RefuseRange(4, 1000);
        // This must come first, since it may change kind and road, from which the appearance code
        // and the enabled pages are worked out below.
        KindOrRoadChanged();
        m_values.sleeper = std::clamp(m_values.sleeper, 0, 2);
        m_values.roadType = std::clamp(m_values.roadType, 0, kRoadTypes - 1);
        // Each time the general page is left forwards, the code replaces whatever the model file
        // field held.
        m_symbol.Edited().fields.modelFile =
            WizardAppearanceCode(p.road, m_values.sleeper, m_values.roadType);
        m_enabled = WizardEnabledPages(p.kind, p.road);
        return true;
    case kWizPageStraight:
        // A length of 0 is accepted here; OnOK tests the length of the whole piece.
        if (!Finite(p.length) || p.length < 0)
            return Refuse(invalid, platform::MB_ICONEXCLAMATION);
        break;
    case kWizPageCurve:
        if (!Finite(p.curveAngle) || !Finite(p.curveRadius) || !(p.curveAngle > 0) ||
            !(p.curveRadius > 0.5f * float(p.width)))
            return Refuse(invalid, platform::MB_ICONEXCLAMATION);
        break;
    case kWizPageTurnout1:
    case kWizPageTurnout2:
        if (!CurveOk(m_active == kWizPageTurnout1 ? p.first : p.second, p.width))
            return Refuse(invalid, platform::MB_ICONEXCLAMATION);
        break;
    case kWizPageCrossing:
        for (float f : {p.crossStraight, p.crossTrack, p.crossDistStraight, p.crossDistTrack, p.crossAngle})
            if (!Finite(f) || f < 0)
                return Refuse(invalid, platform::MB_ICONEXCLAMATION);
        // The angle must lie strictly between 0 and 180 degrees. The kinds 0 to 3 are the four
        // radio buttons of the page.
        if (!(p.crossAngle > 0 && p.crossAngle < 180) || p.crossingKind < 0 || p.crossingKind > 3)
            return Refuse(invalid, platform::MB_ICONEXCLAMATION);
        break;
    case kWizPageJunction:
        if (p.sideWidth < 5 || p.sideWidth > 1000)
            return RefuseRange(5, 1000);
        // A side road may be as wide as the main road but no wider: with a main road of 60, 60
        // passes and 61 is refused.
        if (p.sideWidth > p.width)
            return Refuse(IDS_WIZ_SIDE_ROAD_TOO_WIDE, platform::MB_ICONEXCLAMATION);
        break;
    default:
        return false;
    }
    // The piece is built afresh by every page of kind; a page before the last one of the kind
    // may still see values of later pages that are not yet checked, and builds nothing then.
    if (WizardValuesValid(p)) {
        m_piece = BuildWizardPiece(p);
        ModelSymbolFields& f = m_symbol.Edited().fields;
        // Description and brief description are set from the new piece, so leaving a page of kind
        // again replaces texts typed on the properties page.
        f.text = m_piece.text;
        f.designation = m_piece.brief;
    }
    return true;
}

// Steps over disabled pages. From page 1 with pages 2 and 3 disabled, going forward activates page
// 4; if no enabled page lies in that direction, the active one stays.
void CNeuGleisDlg::GotoEnabledPage(bool forward) {
    for (int i = m_active + (forward ? 1 : -1); i >= 0 && i < kWizPageCount; i += forward ? 1 : -1) {
        if (m_enabled[std::size_t(i)]) {
            Activate(i);
            return;
        }
    }
}

// Prepares the values a page depends on. It must run before the page is loaded into its controls,
// or they would show the old state.
void CNeuGleisDlg::Activate(int page) {
    m_active = page;
    WizardValues& p = m_values.piece;
    if (page == kWizPageTurnout1 || page == kWizPageTurnout2) {
        if (p.kind == kWizCurvedTurnout) {
            // Both curves of a curved turnout bend to the same side, so the second takes the side
            // chosen for the first.
            p.second.direction = p.first.direction;
        } else if (p.kind == kWizWye || p.kind == kWizThreeWay) {
            // Here the sides are fixed: the first curve goes left (0) and the second right (1).
            p.first.direction = 0;
            p.second.direction = 1;
        }
    }
    if (page == kWizPageTurnout1) {
        // Arriving at the first turnout page, from either direction, arms the take-over for the
        // next visit to the second.
        m_takeOver = true;
    } else if (page == kWizPageTurnout2 && m_takeOver) {
        // A new piece starts its second curve with the first one's angle and radius; a piece being
        // edited keeps its own.
        if (!m_values.editing) {
            p.second.angle = p.first.angle;
            p.second.radius = p.first.radius;
        }
        // The take-over works once. Coming back from a later page to the second turnout page
        // therefore keeps what was typed there.
        m_takeOver = false;
    } else if (page == kWizPageProperties) {
        // The shape and number of ends come from the piece just built, while the other symbol
        // values stay. The number of ends decides whether the page offers grade and frame.
        MySymbolValues s = m_symbol.Values();
        s.shape = m_piece.shape;
        s.endCount = m_piece.ends;
        m_symbol.SetValues(s);
    }
}

// Without an exchange the values are taken as they stand and only checked. The result tells the
// caller whether to show another page.
bool CNeuGleisDlg::Next(platform::DataExchange* dx) {
    if (m_active == kWizPageProperties)
        return false;
    if (dx != nullptr) {
        MappedExchange mapped(*dx, m_active);
        ExchangePage(m_active, mapped);
        // An entry that could not be read stops here, before LeavePage could show a second message
        // about the same page.
        if (mapped.AnyFailed())
            return false;
    }
    if (!LeavePage())
        return false;
    GotoEnabledPage(true);
    return true;
}

// Stores what can be read and ignores failures, so an unfinished entry does not hold the user
// back. The page is checked when it is next left forwards.
void CNeuGleisDlg::Back(platform::DataExchange* dx) {
    if (dx != nullptr) {
        MappedExchange mapped(*dx, m_active);
        ExchangePage(m_active, mapped);
    }
    GotoEnabledPage(false);
}

// On every page but the last this refuses without a message, so the wizard cannot be finished
// early.
bool CNeuGleisDlg::OnOK() {
    if (m_active != kWizPageProperties)
        return false;
    // Single measures may be 0 on their pages, so a piece without any length is caught here.
    if (!(m_piece.length != 0))
        return Refuse(IDS_WIZ_LENGTH_ZERO, platform::MB_ICONEXCLAMATION);
    // Tests all measures together, whereas each page tested mainly its own.
    if (!WizardValuesValid(m_values.piece))
        return Refuse(IDS_WIZ_VALUE_INVALID, platform::MB_ICONEXCLAMATION);
    return true;
}

// ---- the window form ----

namespace {

using dialog_forms::Named;

using FormExchange = platform::QtFormExchange;

// The road pictures: a grey road with the markings of its type.
QIcon RoadPicture(int type) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    // The remainders combine into different pictures. Type 5 gives the grey 122, 122, 115, dashed
    // lines because it is odd, one centre line because 5 / 2 % 2 is 0, and edge lines because it
    // is at least 4.
    p.fillRect(2, 2, 28, 28, QColor(110 + 12 * (type % 4), 110 + 12 * (type % 4), 115));
    p.setPen(QPen(Qt::white, 2, type % 2 == 0 ? Qt::SolidLine : Qt::DashLine));
    if (type / 2 % 2 == 0)
        p.drawLine(16, 2, 16, 30);
    else
        p.drawLine(12, 2, 12, 30), p.drawLine(20, 2, 20, 30);
    if (type >= 4) {
        p.setPen(QPen(QColor(230, 230, 230), 1));
        p.drawLine(4, 2, 4, 30);
        p.drawLine(28, 2, 28, 30);
    }
    return QIcon(pixmap);
}

// The page's picture: the piece the page describes, as a sketch.
QPixmap PagePicture(int page, const WizardValues& v) {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    const auto straight = [&g] { g.drawLine(32, 60, 32, 4); };
    // a curve away from the straight: side -1 to the left, +1 to the right
    const auto branch = [&g](int side, int reach = 24) {
        QPainterPath path;
        path.moveTo(32, 60);
        // The curve leaves the foot of the straight and ends at height 6: side -1 with a reach of
        // 24 ends at x = 8, to the left.
        path.quadTo(32, 28, 32 + side * reach, 6);
        g.drawPath(path);
    };
    const int side1 = v.first.direction == 0 ? -1 : 1;
    const auto road = [&g](QRect band) { g.fillRect(band, QColor(120, 120, 125)); };
    switch (page) {
    case kWizPageGeneral:
        if (v.road != 0) {
            road({20, 2, 24, 60});
            g.setPen(QPen(Qt::white, 2, Qt::DashLine));
            g.drawLine(32, 4, 32, 60);
        } else {
            g.setPen(QPen(QColor(120, 80, 40), 3));
            for (int y = 6; y < 60; y += 8)
                g.drawLine(20, y, 44, y);
            g.setPen(QPen(QColor(40, 40, 40), 2));
            g.drawLine(26, 2, 26, 62);
            g.drawLine(38, 2, 38, 62);
        }
        break;
    case kWizPageStraight:
        straight();
        // For these kinds the straight page describes the main track of a turnout, so the branches
        // are drawn with it.
        if (v.kind == kWizTurnout)
            branch(side1);
        if (v.kind == kWizThreeWay)
            branch(-1), branch(1);
        break;
    case kWizPageCurve:
        branch(1, 28);
        break;
    case kWizPageTurnout1:
    case kWizPageTurnout2:
        if (v.kind == kWizTurnout || v.kind == kWizThreeWay)
            straight();
        // Two reaches on the same side show the inner and the outer curve.
        if (v.kind == kWizCurvedTurnout)
            branch(side1, 12), branch(side1, 28);
        else if (v.kind == kWizWye || (v.kind == kWizThreeWay && page == kWizPageTurnout2))
            branch(-1), branch(1);
        else
            branch(v.kind == kWizThreeWay ? -1 : side1);
        break;
    case kWizPageCrossing:
        straight();
        g.drawLine(14, 58, 50, 6);
        break;
    case kWizPageJunction:
        road({20, 2, 24, 60});
        road({44, 20, 20, 20});
        break;
    default:
        // The properties page has its own preview, so an empty pixmap clears the picture.
        return {};
    }
    return pixmap;
}

// Joins the window's widgets to the wizard's logic. The Qt form owns the widgets and the pointers
// here only refer to them; form and dlg must outlive the use of this object.
struct WizardForm {
    QDialog& form;
    CNeuGleisDlg& dlg;
    QStackedWidget* stack = nullptr;
    QLabel* title = nullptr;
    QLabel* picture = nullptr;
    QPushButton* back = nullptr;
    QPushButton* next = nullptr;
    QPushButton* finish = nullptr;
    // True while Load fills a page, so signals caused by the filling are not taken for input.
    bool filling = false;

    // Looks a control up by its object name, which is the mapped id. The result is null if the
    // page has no such control.
    QWidget* Find(int page, int id) const {
        return form.findChild<QWidget*>(QString::number(D::Control(page, id)));
    }
    void Load(int page) {
        FormExchange fx(form, false);
        MappedExchange mapped(fx, page);
        // Setting a radio button fires toggled. Without the flag, GeneralChanged would store the
        // general page while it is only half filled.
        filling = true;
        dlg.ExchangePage(page, mapped);
        filling = false;
    }
    // Returns whether all entries could be read. It shows no message and checks no ranges.
    bool Store(int page) {
        FormExchange fx(form, true);
        MappedExchange mapped(fx, page);
        dlg.ExchangePage(page, mapped);
        return !fx.Failed();
    }
    // The general page's kind or road choice changed by the user.
    void GeneralChanged() {
        // Nothing happens during filling or before the window is shown, when a change does not
        // come from the user.
        if (filling || !form.isVisible())
            return;
        // Storing first keeps a width typed just before. The pair of kind and road is then
        // corrected and loaded back, so a kind that is not possible for a road visibly jumps to
        // the straight.
        Store(kWizPageGeneral);
        dlg.KindOrRoadChanged();
        Load(kWizPageGeneral);
        RefreshGeneral();
        picture->setPixmap(PagePicture(kWizPageGeneral, dlg.Values().piece));
    }
    void Refresh() {
        const int page = dlg.ActivePage();
        // Loading comes before the switch, so the page appears with its current values.
        Load(page);
        stack->setCurrentIndex(page);
        title->setText(CNeuGleisDlg::PageTitle(page));
        picture->setPixmap(PagePicture(page, dlg.Values().piece));
        back->setEnabled(page > 0);
        next->setEnabled(page < kWizPageCount - 1);
        finish->setEnabled(page == kWizPageCount - 1);
        (page == kWizPageCount - 1 ? finish : next)->setDefault(true);
        RefreshGeneral();
        // Each turnout page has two direction buttons with consecutive ids. They stay visible when
        // the side is fixed and are only disabled.
        for (int turnout : {int(kWizPageTurnout1), int(kWizPageTurnout2)})
            for (int i = 0; i < 2; ++i)
                if (QWidget* r = Find(turnout, D::kDirection + i))
                    r->setEnabled(dlg.DirectionFree(turnout));
        if (page == kWizPageProperties) {
            const auto idOf = [](int id) { return D::Control(kWizPageProperties, id); };
            // Shape and number of ends were set by Activate, so the preview and the two choices
            // are brought up to date on each arrival.
            RefreshMySymbolControls(*stack->widget(kWizPageProperties), dlg.SymbolPage(), idOf);
        }
    }
    // What the general page shows for a track and for a road.
    void RefreshGeneral() {
        const bool road = dlg.Values().piece.road != 0;
        if (auto* turnout = qobject_cast<QRadioButton*>(Find(kWizPageGeneral, D::kKind + kWizTurnout)))
            turnout->setText(road ? "&Junction" : "&Turnout");
        // Hides the kinds that KindOrRoadChanged rejects for a road. The loop relies on
        // consecutive kind numbers, with each button's id being kKind plus the kind.
        for (int kind = kWizCurvedTurnout; kind <= kWizCrossing; ++kind)
            if (QWidget* w = Find(kWizPageGeneral, D::kKind + kind))
                w->setVisible(!road);
        for (int i = 0; i < 3; ++i)
            if (QWidget* w = Find(kWizPageGeneral, D::kSleeper + i))
                w->setVisible(!road);
        if (QWidget* w = Find(kWizPageGeneral, D::kRoadType))
            w->setVisible(road);
    }
    // Reports an entry that could not be read and puts the focus on its control. Refusals by
    // LeavePage show their own message.
    void Warn(const FormExchange& fx) {
        platform::ShowMessage(fx.message, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        if (QWidget* w = fx.FailedWidget())
            w->setFocus();
    }
};

// The id must already be mapped to the page, since it becomes the object name that Find looks for.
// The buddy lets the label's shortcut reach the edit.
QLineEdit* NumberRow(QGridLayout* grid, int row, QWidget* page, int id, const char* label) {
    auto* edit = Named(new platform::NumericEdit(page), id);
    auto* text = new QLabel(label, page);
    text->setBuddy(edit);
    grid->addWidget(text, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QSpinBox* SpinRow(QGridLayout* grid, int row, QWidget* page, int id, const char* label, int low, int high) {
    auto* spin = Named(new QSpinBox(page), id);
    spin->setRange(low, high);
    auto* text = new QLabel(label, page);
    text->setBuddy(spin);
    grid->addWidget(text, row, 0);
    grid->addWidget(spin, row, 1);
    return spin;
}

// Adds one widget per page in page order, so the page number is also the index in the stack. The
// stack must exist before this is called.
void BuildPages(WizardForm& w) {
    const auto id = [](int page, int control) { return D::Control(page, control); };
    for (int page = 0; page < kWizPageCount; ++page) {
        auto* widget = new QWidget(w.stack);
        w.stack->addWidget(widget);
        if (page == kWizPageProperties) {
            BuildMySymbolControls(*widget, w.dlg.SymbolPage(),
                                  [](int control) { return D::Control(kWizPageProperties, control); });
            // The symbol controls install their own grid, so the page must not get a second layout
            // below.
            continue;
        }
        auto* grid = new QGridLayout(widget);
        int row = 0;
        switch (page) {
        case kWizPageGeneral: {
            const char* kinds[] = {"&Straight track",   "&Curve",       "&Turnout",
                                   "C&urved turnout",   "&Wye turnout", "&Three-way turnout",
                                   "&Crossing(-switch)"};
            // Radio buttons with the same parent exclude each other in Qt. Kinds, road and
            // sleepers therefore each get a box, or choosing one would clear the others.
            auto* kindBox = new QWidget(widget);
            auto* kindLayout = new QVBoxLayout(kindBox);
            for (int k = 0; k < 7; ++k)
                kindLayout->addWidget(Named(new QRadioButton(kinds[k], kindBox), id(page, D::kKind + k)));
            // The box spans rows 0 to 4 of the first column, while the other choices count their
            // rows from 0 beside it.
            grid->addWidget(kindBox, 0, 0, 5, 1);
            // the other choices in the columns beside the kinds
            auto* width = Named(new QSpinBox(widget), id(page, D::kWidth));
            width->setRange(4, 1000);
            auto* widthLabel = new QLabel("&Width (mm):", widget);
            widthLabel->setBuddy(width);
            grid->addWidget(widthLabel, row, 1);
            grid->addWidget(width, row++, 2);
            auto* roadBox = new QWidget(widget);
            auto* roadLayout = new QHBoxLayout(roadBox);
            roadLayout->addWidget(Named(new QRadioButton("&Track", roadBox), id(page, D::kRoad)));
            roadLayout->addWidget(Named(new QRadioButton("&Street", roadBox), id(page, D::kRoad + 1)));
            grid->addWidget(roadBox, row++, 1, 1, 2);
            auto* sleeperBox = new QWidget(widget);
            auto* sleeperLayout = new QHBoxLayout(sleeperBox);
            const char* sleepers[] = {"&Wood", "C&oncrete", "S&teel"};
            for (int i = 0; i < 3; ++i)
                sleeperLayout->addWidget(
                    Named(new QRadioButton(sleepers[i], sleeperBox), id(page, D::kSleeper + i)));
            grid->addWidget(sleeperBox, row++, 1, 1, 2);
            auto* roadTypes = Named(new QComboBox(widget), id(page, D::kRoadType));
            roadTypes->setIconSize(QSize(32, 32));
            // The entries follow the road types, so the index in the list is the type; the visible
            // number is one higher.
            for (int t = 0; t < D::kRoadTypes; ++t)
                roadTypes->addItem(RoadPicture(t), QString("   %1   ").arg(t + 1));
            grid->addWidget(roadTypes, row++, 1, 1, 2);
            // Continues below the five rows of the kind box, so the stretch added at the end lies
            // under it.
            row = 5;
            for (int k = 0; k < 7; ++k)
                QObject::connect(qobject_cast<QRadioButton*>(w.Find(page, D::kKind + k)),
                                 &QRadioButton::toggled, &w.form, [&w](bool on) {
                                     // Changing the choice fires toggled for the button going off
                                     // and for the one going on; only the latter is handled, so
                                     // the page is stored once.
                                     if (on)
                                         w.GeneralChanged();
                                 });
            for (int r = 0; r < 2; ++r)
                QObject::connect(qobject_cast<QRadioButton*>(w.Find(page, D::kRoad + r)),
                                 &QRadioButton::toggled, &w.form, [&w](bool on) {
                                     if (on)
                                         w.GeneralChanged();
                                 });
            break;
        }
        case kWizPageStraight:
            NumberRow(grid, row++, widget, id(page, D::kLength), "&Length (mm):");
            break;
        case kWizPageCurve:
            NumberRow(grid, row++, widget, id(page, D::kAngle), "&Angle (degree)");
            NumberRow(grid, row++, widget, id(page, D::kRadius), "&Radius (mm):");
            break;
        case kWizPageTurnout1:
        case kWizPageTurnout2: {
            NumberRow(grid, row++, widget, id(page, D::kAngle), "&Angle (degree):");
            NumberRow(grid, row++, widget, id(page, D::kRadius), "&Radius (mm):");
            NumberRow(grid, row++, widget, id(page, D::kBefore), "&Straight track before curve (mm):");
            NumberRow(grid, row++, widget, id(page, D::kAfter), "Straight track after &curve (mm):");
            auto* box = new QWidget(widget);
            auto* layout = new QHBoxLayout(box);
            layout->addWidget(Named(new QRadioButton("To the &left", box), id(page, D::kDirection)));
            layout->addWidget(Named(new QRadioButton("To the &right", box), id(page, D::kDirection + 1)));
            grid->addWidget(box, row++, 0, 1, 2);
            break;
        }
        case kWizPageCrossing: {
            auto* box = new QWidget(widget);
            auto* layout = new QVBoxLayout(box);
            const char* kinds[] = {"&Crossing", "Single slip switch (Curve only above)",
                                   "Single slip switch (Curve only below)",
                                   "&Double-slip switch (curve above/below)"};
            for (int k = 0; k < 4; ++k)
                layout->addWidget(Named(new QRadioButton(kinds[k], box), id(page, D::kCrossingKind + k)));
            grid->addWidget(box, row++, 0, 1, 2);
            QLineEdit* straight =
                NumberRow(grid, row++, widget, id(page, D::kCrossStraight), "&Length straight track (mm):");
            NumberRow(grid, row++, widget, id(page, D::kCrossTrack), "Length of &crossing track (mm):");
            NumberRow(grid, row++, widget, id(page, D::kDistStraight), "L&ength to crossing (mm):");
            NumberRow(grid, row++, widget, id(page, D::kDistTrack), "Length to crossing (mm):");
            NumberRow(grid, row++, widget, id(page, D::kCrossAngle), "&Shearing angle (degree)");
            QObject::connect(straight, &QLineEdit::editingFinished, &w.form, [&w] {
                // If an entry on the page cannot be read, no proposal is made and the controls
                // keep what was typed.
                if (!w.Store(kWizPageCrossing))
                    return;
                w.dlg.CrossStraightLeft();
                // Loading sets texts by program, which does not fire editingFinished, so this
                // handler does not start itself again.
                w.Load(kWizPageCrossing);
            });
            break;
        }
        case kWizPageJunction:
            grid->addWidget(Named(new QCheckBox("&Crossing", widget), id(page, D::kCrossRoad)), row++, 0, 1,
                            2);
            // The range is the one LeavePage tests; the comparison with the main road's width is
            // made only there.
            SpinRow(grid, row++, widget, id(page, D::kSideWidth), "&Width side road (mm):", 5, 1000);
            break;
        default:
            break;
        }
        // The empty row after the last control takes the spare height and keeps the rows together
        // at the top.
        grid->setRowStretch(row, 1);
    }
}

} // namespace

void RegisterNewTrackWizardForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CNeuGleisDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        auto& dlg = static_cast<CNeuGleisDlg&>(dialog);
        form.setWindowTitle("Brambel");
        // The handlers below use this object after the function has returned, so it lives on the
        // heap and is deleted when the form is destroyed.
        auto* w = new WizardForm{form, dlg};
        QObject::connect(&form, &QObject::destroyed, [w] { delete w; });
        auto* top = new QVBoxLayout(&form);
        w->title = new QLabel(&form);
        QFont bold = w->title->font();
        bold.setBold(true);
        w->title->setFont(bold);
        auto* head = new QHBoxLayout;
        head->addWidget(w->title, 1);
        w->picture = new QLabel(&form);
        w->picture->setFixedSize(64, 64);
        head->addWidget(w->picture);
        top->addLayout(head);
        w->stack = new QStackedWidget(&form);
        top->addWidget(w->stack);
        BuildPages(*w);
        auto* buttons = new QHBoxLayout;
        w->back = Named(new QPushButton("< &Back", &form), D::kBack);
        w->next = Named(new QPushButton("&Next >", &form), D::kNext);
        // Finish carries the id of OK, while Back and Next have ids of their own and are marked to
        // keep the window open.
        w->finish = Named(new QPushButton("Finish", &form), platform::IDOK);
        for (QPushButton* b : {w->back, w->next})
            b->setProperty(platform::kKeepsDialogOpen, true);
        buttons->addStretch();
        buttons->addWidget(w->back);
        buttons->addWidget(w->next);
        buttons->addWidget(w->finish);
        buttons->addWidget(Named(new QPushButton("Cancel", &form), platform::IDCANCEL));
        top->addLayout(buttons);
        QObject::connect(w->next, &QPushButton::clicked, &form, [w] {
            FormExchange fx(w->form, true);
            const bool moved = w->dlg.Next(&fx);
            // There are three outcomes: an unreadable entry is reported here, a value refused by
            // the checks has already been reported, and a successful move shows the new page. In
            // the first two the typed text stays in the controls.
            if (fx.Failed())
                w->Warn(fx);
            if (moved)
                w->Refresh();
        });
        QObject::connect(w->back, &QPushButton::clicked, &form, [w] {
            FormExchange fx(w->form, true);
            // Failures in fx are not reported, in keeping with Back not checking the page.
            w->dlg.Back(&fx);
            w->Refresh();
        });
        // The first filling runs before the window is visible, once all buttons and labels it sets
        // exist.
        w->Refresh();
    });
}
