/*
 * Checks the stock dialog without running it modally: what the controls show at the start, and
 * which price texts TakeValues() accepts.
 */
#include "platform/base/message_service.h"
#include "track/dialogs/stock_dlg.h"

#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

TEST(StockDlg, ShowsAndTakesCountAndPrice) {
    // Set before the dialog is built, since the constructor already writes the price text in the
    // user's notation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CStockDlg dlg({7, 12.5f}, QPoint(40, 50));
    EXPECT_EQ(dlg.CountSpin()->value(), 7);
    EXPECT_EQ(dlg.CountSpin()->maximum(), 30000);
    EXPECT_EQ(dlg.CountSpin()->minimum(), 0);
    EXPECT_EQ(dlg.PriceEdit()->text(), "12,50"); // the user's decimal separator
    EXPECT_EQ(dlg.pos(), QPoint(40, 50));

    platform::MessageRecorder messages;
    struct Case {
        const char* price;
        bool taken;
        float value;
    };
    // "abc" is refused and accounts for the single message counted below; "0" is the lowest price
    // allowed and passes.
    for (const Case c : {Case{"3,25", true, 3.25f}, Case{"abc", false, 3.25f}, Case{"0", true, 0.0f}}) {
        dlg.CountSpin()->setValue(30);
        dlg.PriceEdit()->setText(c.price);
        EXPECT_EQ(dlg.TakeValues(), c.taken) << c.price;
        if (c.taken) {
            EXPECT_EQ(dlg.Values().count, 30);
            EXPECT_FLOAT_EQ(dlg.Values().price, c.value);
        }
    }
    EXPECT_EQ(messages.Count(), 1u);
    QLocale::setDefault(QLocale::c());
}

} // namespace
