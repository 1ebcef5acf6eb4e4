// The window forms of the move and paste dialogs.

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/auto_connect_dlg.h"
#include "track/dialogs/bend_dlg.h"
#include "track/dialogs/catenary_dlg.h"
#include "track/dialogs/complex_slope_dlg.h"
#include "track/dialogs/create_module_dlg.h"
#include "track/dialogs/dialog_help.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/framework_side_dlg.h"
#include "track/dialogs/grade_dlg.h"
#include "track/dialogs/helix_dlg.h"
#include "track/dialogs/image_size_dlg.h"
#include "track/dialogs/insert_cable_dlg.h"
#include "track/dialogs/insert_framework_dlg.h"
#include "track/dialogs/layers_sheet.h"
#include "track/dialogs/library_sheet.h"
#include "track/dialogs/module_transition_dlg.h"
#include "track/dialogs/move_dlg.h"
#include "track/dialogs/my_symbol_dlg.h"
#include "track/dialogs/new_origin_dlg.h"
#include "track/dialogs/new_track_wizard_dlg.h"
#include "track/dialogs/parallel_track_dlg.h"
#include "track/dialogs/paste_dlg.h"
#include "track/dialogs/radius_connection_dlg.h"
#include "track/dialogs/save_view_dlg.h"
#include "track/dialogs/settings_sheets.h"
#include "track/dialogs/transition_curve_dlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using dialog_forms::AddOkCancel;
using dialog_forms::Find;
using dialog_forms::Named;

namespace {

// The direction preview: the X and Y axes of the shift as arrows, the X axis labelled.
class DirectionPreview : public QWidget {
public:
    DirectionPreview(QWidget* parent, const CMoveDlg& dlg) : QWidget(parent), m_dlg(dlg) {
        setFixedSize(58, 58);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().light());
        const QPointF c(width() / 2, height() / 2);
        const double r = width() / 2 - 4;
        const double a = m_dlg.PreviewAngle();
        auto arrow = [&](double angle) {
            // Screen y grows downwards; plan angles turn counter-clockwise.
            const QPointF tip = c + QPointF(std::cos(angle) * r, -std::sin(angle) * r);
            p.drawLine(c, tip);
            for (double side : {135.0, -135.0}) {
                const double h = angle + side * M_PI / 180.0;
                p.drawLine(tip, tip + QPointF(std::cos(h) * 8, -std::sin(h) * 8));
            }
        };
        p.setPen(palette().text().color());
        arrow(a);
        arrow(a + M_PI / 2);
        QFont f("Arial");
        f.setPointSize(7);
        p.setFont(f);
        p.setPen(Qt::red);
        const QPointF label(c.x() + std::trunc(std::cos(a) * r * 0.5),
                            c.y() - std::trunc(std::sin(a) * r * 0.5) + 5);
        p.drawText(QRectF(label.x() - 10, label.y() - 12, 20, 12), Qt::AlignHCenter | Qt::AlignBottom, "X");
    }

private:
    const CMoveDlg& m_dlg;
};

QString Number(float v) {
    return QString::fromStdString(platform::FormatC("%.1f", v));
}

void BuildMoveForm(QDialog& form, CMoveDlg& dlg) {
    form.setWindowTitle("Move symbols/track plan");
    auto* top = new QVBoxLayout(&form);
    auto* shift = new QGridLayout;
    top->addLayout(shift);
    // Relative and absolute edits share their places; the mode shows one set.
    shift->addWidget(new QLabel("&X-direction (mm):", &form), 0, 0);
    shift->addWidget(Named(new QLineEdit(&form), CMoveDlg::kRelX), 0, 1);
    shift->addWidget(Named(new QLineEdit(&form), CMoveDlg::kAbsX), 0, 1);
    shift->addWidget(new QLabel("&Y-direction (mm):", &form), 1, 0);
    shift->addWidget(Named(new QLineEdit(&form), CMoveDlg::kRelY), 1, 1);
    shift->addWidget(Named(new QLineEdit(&form), CMoveDlg::kAbsY), 1, 1);
    auto* preview = Named(new DirectionPreview(&form, dlg), CMoveDlg::kPreview);
    shift->addWidget(preview, 0, 2, 2, 1);
    top->addWidget(
        Named(new QCheckBox("&Dimension data relative to actual position", &form), CMoveDlg::kRelative));
    top->addWidget(Named(new QCheckBox("Scroll along the symbol &alignment", &form), CMoveDlg::kAlongSymbol));
    top->addWidget(
        Named(new QCheckBox("&Immediately adopt changes in the plan", &form), CMoveDlg::kImmediate));

    auto* rotate = Named(new QGroupBox("Rotate", &form), CMoveDlg::kRotateBox);
    auto* rot = new QGridLayout(rotate);
    rot->addWidget(new QLabel("&Angle (degree):", rotate), 0, 0);
    rot->addWidget(Named(new QLineEdit(rotate), CMoveDlg::kRelAngle), 0, 1, 1, 3);
    rot->addWidget(Named(new QLineEdit(rotate), CMoveDlg::kAbsAngle), 0, 1, 1, 3);
    struct AngleButton {
        int id;
        const char* text;
        float degrees;
    };
    static constexpr AngleButton kButtons[] = {
        {256, "0\xC2\xB0", 0},   {255, "15\xC2\xB0", 15}, {253, "30\xC2\xB0", 30},   {258, "45\xC2\xB0", 45},
        {259, "60\xC2\xB0", 60}, {254, "90\xC2\xB0", 90}, {252, "180\xC2\xB0", 180}, {257, "+/-", 0}};
    int column = 0;
    for (const AngleButton& b : kButtons) {
        auto* button = Named(new QPushButton(QString::fromUtf8(b.text), rotate), b.id);
        button->setAutoDefault(false);
        rot->addWidget(button, 1 + column / 4, column % 4);
        ++column;
    }
    top->addWidget(rotate);
    AddOkCancel(form, *top);

    auto edit = [&form](int id) { return Find<QLineEdit>(form, id); };
    auto check = [&form](int id) { return Find<QCheckBox>(form, id); };
    auto write = [edit, &dlg, preview](bool rel, bool abs) {
        struct Pair {
            int id;
            float value;
            bool relative;
        };
        const Pair pairs[] = {
            {CMoveDlg::kRelX, dlg.m_fRelX, true},         {CMoveDlg::kRelY, dlg.m_fRelY, true},
            {CMoveDlg::kRelAngle, dlg.m_fRelAngle, true}, {CMoveDlg::kAbsX, dlg.m_fAbsX, false},
            {CMoveDlg::kAbsY, dlg.m_fAbsY, false},        {CMoveDlg::kAbsAngle, dlg.m_fAbsAngle, false}};
        for (const Pair& p : pairs) {
            if (p.relative ? !rel : !abs)
                continue;
            QLineEdit* e = edit(p.id);
            const QSignalBlocker block(e);
            e->setText(Number(p.value));
        }
        preview->update();
    };
    // Reads a set of three edits; false when one does not hold a number in its range.
    auto read = [edit, &dlg](int x, int y, int angle, float& outX, float& outY, float& outAngle) {
        float v[3];
        const int ids[3] = {x, y, angle};
        for (int i = 0; i < 3; ++i) {
            if (!CMoveDlg::ParseNumber(platform::Utf8ToCp1252(edit(ids[i])->text().toStdString()), v[i]))
                return false;
            const float limit = i < 2 ? static_cast<float>(dlg.m_nLimit) : 180.0f;
            if (std::trunc(v[i]) < -limit || std::trunc(v[i]) > limit)
                return false;
        }
        outX = v[0], outY = v[1], outAngle = v[2];
        return true;
    };
    auto readRelative = [read, &dlg] {
        return read(CMoveDlg::kRelX, CMoveDlg::kRelY, CMoveDlg::kRelAngle, dlg.m_fRelX, dlg.m_fRelY,
                    dlg.m_fRelAngle);
    };
    auto relativeChanged = [&dlg, readRelative, write] {
        if (!dlg.m_bControlsExist || !readRelative())
            return;
        dlg.RelativeChanged();
        write(false, true);
    };
    auto absoluteChanged = [&dlg, read, write] {
        if (!dlg.m_bControlsExist || !read(CMoveDlg::kAbsX, CMoveDlg::kAbsY, CMoveDlg::kAbsAngle, dlg.m_fAbsX,
                                           dlg.m_fAbsY, dlg.m_fAbsAngle))
            return;
        dlg.AbsoluteChanged();
        write(true, false);
    };
    auto showMode = [&form, &dlg, edit, check] {
        const bool rel = dlg.m_bRelative != 0;
        for (int id : {CMoveDlg::kRelX, CMoveDlg::kRelY, CMoveDlg::kRelAngle})
            edit(id)->setVisible(rel);
        for (int id : {CMoveDlg::kAbsX, CMoveDlg::kAbsY, CMoveDlg::kAbsAngle})
            edit(id)->setVisible(!rel);
        for (int id : {256, 255, 253, 258, 259, 254, 252, 257})
            Find<QPushButton>(form, id)->setEnabled(rel && !dlg.m_bWholePlan);
        check(CMoveDlg::kAlongSymbol)->setEnabled(rel);
        const QSignalBlocker block(check(CMoveDlg::kAlongSymbol));
        check(CMoveDlg::kAlongSymbol)->setChecked(dlg.m_bAlongSymbol != 0);
        form.update();
    };
    for (int id : {CMoveDlg::kRelX, CMoveDlg::kRelY, CMoveDlg::kRelAngle})
        QObject::connect(edit(id), &QLineEdit::textEdited, &form, relativeChanged);
    for (int id : {CMoveDlg::kAbsX, CMoveDlg::kAbsY, CMoveDlg::kAbsAngle})
        QObject::connect(edit(id), &QLineEdit::textEdited, &form, absoluteChanged);
    QObject::connect(check(CMoveDlg::kImmediate), &QCheckBox::toggled, &form,
                     [&dlg, relativeChanged](bool on) {
                         dlg.m_bImmediate = on ? 1 : 0;
                         relativeChanged();
                     });
    QObject::connect(check(CMoveDlg::kRelative), &QCheckBox::toggled, &form,
                     [&dlg, showMode, write](bool on) {
                         if (!dlg.m_bControlsExist)
                             return;
                         dlg.m_bRelative = on ? 1 : 0;
                         dlg.ModeChanged();
                         write(true, true);
                         showMode();
                     });
    QObject::connect(check(CMoveDlg::kAlongSymbol), &QCheckBox::toggled, &form, [&dlg, preview](bool on) {
        if (!dlg.m_bControlsExist)
            return;
        dlg.m_bAlongSymbol = on ? 1 : 0;
        dlg.AlongChanged();
        preview->update();
    });
    for (const AngleButton& b : kButtons) {
        const int id = b.id;
        const float degrees = b.degrees;
        QObject::connect(Find<QPushButton>(form, id), &QPushButton::clicked, &form,
                         [&dlg, readRelative, write, id, degrees] {
                             if (!dlg.m_bControlsExist || !readRelative())
                                 return;
                             id == 257 ? dlg.NegateAngle() : dlg.AngleButton(degrees);
                             write(true, true);
                         });
    }
    if (dlg.m_bWholePlan) {
        edit(CMoveDlg::kRelAngle)->setEnabled(false);
        edit(CMoveDlg::kAbsAngle)->setEnabled(false);
        check(CMoveDlg::kAlongSymbol)->hide();
        // The window ends above the "Rotate" box.
        rotate->hide();
    }
    // The controls are filled after the form is built: changes act once the dialog runs.
    QTimer::singleShot(0, &form, [&dlg, showMode] {
        dlg.m_bControlsExist = true;
        showMode();
    });
    showMode();
}

void BuildPasteForm(QDialog& form, CPasteDlg& dlg) {
    form.setWindowTitle("Paste");
    auto* top = new QVBoxLayout(&form);
    auto* buttons = new QHBoxLayout;
    auto* next = Named(new QPushButton("&Continue", &form), CPasteDlg::kContinue);
    next->setDefault(true);
    auto* turn = Named(new QPushButton("&Turn", &form), CPasteDlg::kTurn);
    buttons->addWidget(next);
    buttons->addWidget(turn);
    buttons->addWidget(Named(new QPushButton("Cancel", &form), platform::IDCANCEL));
    top->addLayout(buttons);
    auto* hint = Named(new QLabel(&form), CPasteDlg::kHint);
    hint->setWordWrap(true);
    top->addWidget(hint);
    // Without a hint the window ends above it.
    hint->setVisible(!dlg.m_strHint.empty());
    if (!(dlg.m_rcWindow == platform::Rect{}))
        form.move(dlg.m_rcWindow.left, dlg.m_rcWindow.top);
    QObject::connect(next, &QPushButton::clicked, &form, [&form] { form.done(CPasteDlg::kContinue); });
    QObject::connect(turn, &QPushButton::clicked, &form, [&form, &dlg] {
        const QRect r = form.frameGeometry();
        dlg.m_rcWindow = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        form.done(CPasteDlg::kTurn);
    });
}

} // namespace

void RegisterEditForms(platform::QtModalRunner& runner) {
    runner.RegisterForm(CMoveDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildMoveForm(form, static_cast<CMoveDlg&>(dialog));
    });
    runner.RegisterForm(CPasteDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildPasteForm(form, static_cast<CPasteDlg&>(dialog));
    });
    RegisterAutoConnectForm(runner);
    RegisterBendForm(runner);
    RegisterComplexSlopeForm(runner);
    RegisterCatenaryForm(runner);
    RegisterGradeForms(runner);
    RegisterHelixForm(runner);
    RegisterImageSizeForm(runner);
    RegisterInsertCableForm(runner);
    RegisterNewOriginForm(runner);
    RegisterParallelTrackForm(runner);
    RegisterRadiusConnectionForm(runner);
    RegisterSaveViewForm(runner);
    RegisterTransitionCurveForm(runner);
    // ---- plan file commands ----

    // ---- printing ----
    runner.afterBuild = AddDialogHelp;

    // ---- settings sheets ----
    RegisterSettingsSheetForms(runner);

    // ---- library and layers sheets ----
    RegisterLayersSheetForm(runner);
    RegisterLibrarySheetForm(runner);

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    RegisterMySymbolForm(runner);
    // ---- command availability ----
    // ---- modules ----
    RegisterModuleTransitionForm(runner);
    RegisterCreateModuleForm(runner);
    // ---- new-track wizard ----
    RegisterNewTrackWizardForm(runner);
    // ---- framework ----
    RegisterFrameworkSideForm(runner);
    // ---- framework insert and modules ----
    RegisterInsertFrameworkForm(runner);
}
