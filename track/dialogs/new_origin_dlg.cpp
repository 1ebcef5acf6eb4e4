/*
 * Exchanges and checks the four whole numbers that place a piece, and builds the window in which
 * they are typed. The angle is read and tested first; X, Y and height are then read together,
 * tested, and stored only when all three have passed. The first failure ends the exchange, so one
 * message names one control. The spin boxes offer fixed ranges, while a narrower position limit
 * set by the caller takes effect in the exchange.
 */
#include "track/dialogs/new_origin_dlg.h"

#include "platform/base/c_number.h"
#include "platform/ui/qt_modal_runner.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Reads one integer and tests it against its range; false (the dialog stays open) when outside.
bool Exchange(platform::DataExchange& dx, int id, int& value, int low, int high) {
    // The number goes directly into the caller's variable, before the range is tested. Loading
    // skips that test, so a preset outside the range is still shown.
    dx.Int(id, value);
    if (dx.Failed())
        return false;
    if (dx.Saving() && (value < low || value > high)) {
        dx.Fail(id, platform::FormatC("Please enter an integer between %d and %d.", low, high));
        return false;
    }
    return true;
}

} // namespace

void CNewOriginDlg::DoDataExchange(platform::DataExchange& dx) {
    if (!Exchange(dx, kAngle, m_nAngle, -kAngleLimit, kAngleLimit))
        return;
    // X, Y and the height are read before the two ranges are tested.
    int x = m_nX, y = m_nY, height = m_nHeight;
    dx.Int(kX, x);
    dx.Int(kY, y);
    dx.Int(kHeight, height);
    if (dx.Failed())
        return;
    if (dx.Saving()) {
        // The height is tested before X and Y: with a height of 5001 and an X of 40000 the message
        // is about the height.
        if (height < kHeightLow || height > kHeightHigh) {
            dx.Fail(kHeight,
                    platform::FormatC("Please enter an integer between %d and %d.", kHeightLow, kHeightHigh));
            return;
        }
        // X comes before Y. With the limit narrowed to 2000, a value of 2000 passes and 2001 is
        // refused with the range -2000 to 2000.
        for (const auto& [id, v] : {std::pair{kX, x}, std::pair{kY, y}}) {
            if (v < -m_nPositionLimit || v > m_nPositionLimit) {
                dx.Fail(id, platform::FormatC("Please enter an integer between %d and %d.", -m_nPositionLimit,
                                              m_nPositionLimit));
                return;
            }
        }
    }
    m_nX = x;
    m_nY = y;
    m_nHeight = height;
}

void RegisterNewOriginForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CNewOriginDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        form.setWindowTitle("New origin");
        auto* top = new QVBoxLayout(&form);
        auto* grid = new QGridLayout;
        top->addLayout(grid);
        struct Field {
            int id;
            int spin;
            const char* label;
            int low, high;
        };
        const Field fields[] = {
            {CNewOriginDlg::kX, CNewOriginDlg::kSpinX, "&X (mm):", -CNewOriginDlg::kPositionLimit,
             CNewOriginDlg::kPositionLimit},
            {CNewOriginDlg::kY, CNewOriginDlg::kSpinY, "&Y (mm):", -CNewOriginDlg::kPositionLimit,
             CNewOriginDlg::kPositionLimit},
            {CNewOriginDlg::kHeight, CNewOriginDlg::kSpinHeight, "&Height (mm):", CNewOriginDlg::kHeightLow,
             CNewOriginDlg::kHeightHigh},
            {CNewOriginDlg::kAngle, CNewOriginDlg::kSpinAngle,
             "&Angle (degree):", -CNewOriginDlg::kAngleLimit, CNewOriginDlg::kAngleLimit},
        };
        int row = 0;
        for (const Field& f : fields) {
            auto* label = new QLabel(f.label, &form);
            // The edit and its spin buttons are one control here: the spin box carries the
            // edit's id and the spin's range.
            auto* spin = new QSpinBox(&form);
            // The object name is the control id in decimal, such as "196" for X.
            spin->setObjectName(QString::number(f.id));
            // This is the full position range, even when m_nPositionLimit is smaller.
            spin->setRange(f.low, f.high);
            label->setBuddy(spin);
            grid->addWidget(label, row, 0);
            grid->addWidget(spin, row, 1);
            ++row;
        }
        auto* buttons = new QHBoxLayout;
        auto* ok = new QPushButton("OK", &form);
        ok->setObjectName(QString::number(platform::IDOK));
        ok->setDefault(true);
        auto* cancel = new QPushButton("Cancel", &form);
        cancel->setObjectName(QString::number(platform::IDCANCEL));
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        top->addLayout(buttons);
        // Placing comes last, when the layout already holds all controls and the window's size can
        // be worked out. An empty function leaves the position alone.
        if (const auto& place = static_cast<CNewOriginDlg&>(dialog).m_placeBeside)
            place(form);
    });
}
