/*
 * Checks the number helpers, the numeric edit, the colour swatch and chooser, and property sheets.
 * The widget tests send key clicks and clipboard text to live widgets, so a QApplication must
 * already exist. The sheet tests go through DoModal, first with a scripted runner and then with a
 * Qt form driven by timers. Tests that replace the default locale, the colour store or the modal
 * runner undo that by scope or in their last line.
 */
#include "platform/ui/colour_field.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace platform {
namespace {

// The limits apply to the fallback too: "abc" reads as 0 and comes back as 5 within 5..10, while
// the empty text stays 0 within -5..5. The long run of nines must end at the upper limit.
TEST(DialogHelpers, ReadsNumbersWithinLimits) {
    struct Case {
        const char* text;
        int min, max, expected;
    } cases[] = {
        {"abc", 5, 10, 5},
        {"12", 5, 10, 10},
        {"7", 5, 10, 7},
        {"  8mm", 5, 10, 8},
        {"-3", -5, 5, -3},
        {"", -5, 5, 0},
        {"99999999999999999", 0, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIntClamped(c.text, c.min, c.max), c.expected) << c.text;
    EXPECT_FLOAT_EQ(ReadFloatClamped("2.5x", 0, 10), 2.5f);
    EXPECT_FLOAT_EQ(ReadFloatClamped("x", 1, 10), 1.0f);
    EXPECT_FLOAT_EQ(ReadFloatClamped("-20.25", -10, 10), -10.0f);
    // Only the first 100 characters are read.
    EXPECT_FLOAT_EQ(ReadFloatClamped(std::string(100, ' ') + "5", -10, 10), 0.0f);
}

TEST(DialogHelpers, SnapsToAStepAndNeverDividesByZero) {
    // 0.26 / 0.1 + 0.5 = 3.1 floors to 3 steps; the float product need not be exactly 0.3, hence
    // the tolerance.
    EXPECT_NEAR(SnapToStep(0.26f, 0.1f), 0.3f, 1e-6f);
    // "%g" rounds to six significant digits, which hides the float error of the step.
    EXPECT_EQ(FormatFloatG(SnapToStep(0.26f, 0.1f)), "0.3");
    EXPECT_FLOAT_EQ(SnapToStep(-1.24f, 0.5f), -1.0f);
    EXPECT_FLOAT_EQ(SnapToStep(0.26f, 0.0f), 0.26f);
}

TEST(DialogHelpers, WholeNumbersInTheUsersNotation) {
    // Keeps the default locale, which the loop replaces for the whole process; the last line sets
    // it back.
    const QLocale before;
    for (const QLocale::Language language : {QLocale::English, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        const bool comma = language == QLocale::German;
        SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
        struct Case {
            const char* text;
            bool ok;
            float value;
        } cases[] = {{" 2.5 ", true, 2.5f}, {"-3", true, -3.0f}, {"2,5", comma, 2.5f},
                     {"2.5x", false, 0.0f}, {"", false, 0.0f},   {"inf", false, 0.0f}};
        for (const Case& c : cases) {
            // -1 marks an untouched output: a refused text must leave it.
            float out = -1.0f;
            EXPECT_EQ(ParseWholeFloat(c.text, out), c.ok) << c.text;
            EXPECT_FLOAT_EQ(out, c.ok ? c.value : -1.0f) << c.text;
        }
        // 3.25 is exact in binary, so one decimal is a tie, which goes to the even digit: 3.2, not
        // 3.3.
        EXPECT_EQ(FormatFloatFixed(3.25f, 1), comma ? "3,2" : "3.2");
    }
    QLocale::setDefault(before);
}

// Each row gives the text, the selection or caret before the key, and the expected verdict. A
// selection counts as already gone: with the separator of "1.2" selected a new one may be typed,
// and with all of "12" selected the key acts as in an empty edit.
TEST(NumericEdit, FiltersTypedCharacters) {
    struct Case {
        const char* text;
        int selStart, selLength;
        char typed;
        NumericKeyAction::Kind kind;
        const char* replaced;
    } cases[] = {
        {"", 0, 0, '.', NumericKeyAction::Replace, "0."},
        {"12", 0, 2, '.', NumericKeyAction::Replace, "0."}, // all selected
        {"12", 1, 0, '.', NumericKeyAction::Pass, ""},
        {"1.2", 3, 0, '.', NumericKeyAction::Consume, ""}, // a second separator
        {"1.2", 1, 1, '.', NumericKeyAction::Pass, ""},    // replaces the selected one
        {"12", 0, 0, '-', NumericKeyAction::Pass, ""},
        {"12", 1, 0, '-', NumericKeyAction::Consume, ""},
        {"12", 2, 0, 'a', NumericKeyAction::Consume, ""},
        {"12", 2, 0, '7', NumericKeyAction::Pass, ""},
    };
    for (const Case& c : cases) {
        NumericKeyAction a = FilterNumericKey(c.text, c.selStart, c.selLength, QChar(c.typed), QChar('.'));
        EXPECT_EQ(a.kind, c.kind) << c.text << " + " << c.typed;
        if (c.kind == NumericKeyAction::Replace) {
            EXPECT_EQ(a.text, c.replaced);
            EXPECT_EQ(a.caret, 2);
        }
    }
}

TEST(NumericEdit, TypedPastedAndInsertedTextStaysANumber) {
    NumericEdit edit;
    const QChar sep = edit.Separator();
    QTest::keyClick(&edit, sep.toLatin1());
    EXPECT_EQ(edit.text(), QString("0") + sep);
    EXPECT_EQ(edit.cursorPosition(), 2);
    // The second separator and the x are dropped one by one, so the 5 and the 7 still arrive.
    QTest::keyClicks(&edit, QString("5") + sep + "x7");
    EXPECT_EQ(edit.text(), QString("0") + sep + "57");

    edit.clear();
    // The minus is refused with the caret behind the 4; at position 0, below, it is accepted.
    QTest::keyClicks(&edit, "4-2");
    EXPECT_EQ(edit.text(), "42");
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, '-');
    EXPECT_EQ(edit.text(), "-42");

    // Pasted and dropped text goes through insert(), which the validator guards.
    edit.setText("1");
    edit.end(false);
    QApplication::clipboard()->setText("2abc");
    // Refused as a whole: the result would be "12abc", and the leading 2 is not kept either.
    edit.paste();
    EXPECT_EQ(edit.text(), "1");
    QApplication::clipboard()->setText("25");
    edit.paste();
    EXPECT_EQ(edit.text(), "125");
    // Two separators in one insertion can't form a number, so the text stays as it was.
    edit.insert(QString(sep) + "5" + sep + "5");
    EXPECT_EQ(edit.text(), "125");
}

QImage Swatch(uint32_t colour, uint32_t second) {
    QImage image(40, 20, QImage::Format_RGB32);
    // A grey ground lets the tests tell painted pixels from untouched ones.
    image.fill(Qt::gray);
    QPainter painter(&image);
    PaintColourSwatch(painter, QRect(0, 0, 40, 20), colour, second);
    return image;
}

TEST(ColourField, PaintsNoColourOneColourAndTwoColours) {
    const QRgb grey = QColor(Qt::gray).rgb();
    QImage none = Swatch(kNoColour, kNoColour);
    EXPECT_EQ(none.pixel(0, 0), grey);  // top left keeps the background
    EXPECT_NE(none.pixel(0, 19), grey); // the line starts bottom left
    EXPECT_NE(none.pixel(39, 0), grey); // and ends top right
    EXPECT_EQ(none.pixel(39, 19), grey);

    QImage one = Swatch(0x0000FF, kNoColour); // red as a colour reference
    // x 35 lies in the right half: without a second colour the first one fills that half too.
    EXPECT_EQ(one.pixel(35, 10), qRgb(255, 0, 0));
    QImage two = Swatch(0x0000FF, 0xFF0000); // right half blue
    EXPECT_EQ(two.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(two.pixel(35, 10), qRgb(0, 0, 255));
}

// A slot holding 0 counts as empty and is shown as white. Black therefore can't be kept as a
// custom colour: OK stores it as 0, and the next chooser offers white in its place.
TEST(ColourChooser, KeepsCustomColoursOnOkOnly) {
    CustomColourTable store{};
    store[0] = 0x123456;
    store[1] = 0; // empty, as a black custom colour is too
    // The store is a local whose address is handed over, so the last line takes it back before the
    // table goes away.
    SetCustomColourStore(&store);

    uint32_t colour = 0x00FF00;
    CustomColourTable seen{};
    {
        // Returning false stands for Cancel: the changed colour and the changed slot 2 must both
        // be dropped.
        ScopedColourChooser cancel([&](uint32_t& c, CustomColourTable& custom) {
            seen = custom;
            c = 0x0000FF;
            custom[2] = 0x111111;
            return false;
        });
        EXPECT_EQ(PickColor(&colour), 0);
    }
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(store[2], 0u);
    EXPECT_EQ(seen[0], 0x123456u);
    EXPECT_EQ(seen[1], 0xFFFFFFu); // an empty slot shows white

    uint32_t started = 0;
    {
        ScopedColourChooser ok([&](uint32_t& c, CustomColourTable& custom) {
            started = c;
            custom[3] = 0; // the user defines black
            return true;   // and presses OK without choosing another colour
        });
        EXPECT_EQ(PickColor(&colour), 1);
    }
    EXPECT_EQ(started, 0x00FF00u);
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(store[0], 0x123456u);
    EXPECT_EQ(store[1], 0xFFFFFFu); // empty slots hold white from now on
    EXPECT_EQ(store[3], 0u);
    {
        ScopedColourChooser again([&](uint32_t&, CustomColourTable& custom) {
            seen = custom;
            return false;
        });
        PickColor(&colour);
    }
    EXPECT_EQ(seen[3], 0xFFFFFFu); // black is not offered again
    SetCustomColourStore(nullptr);
}

// Two pages that use the same control id, and one that can refuse to be left.
class CountPage : public PropertyPage {
public:
    CountPage(int id, int max) : PropertyPage(id, "Page " + std::to_string(id)), m_max(max) {}
    int count = 1;
    bool accept = true;
    int okCalls = 0;
    void DoDataExchange(DataExchange& dx) override {
        // Both pages use 170 here; outside the page, PageControlId joins it with the page id to
        // keep the two controls apart.
        dx.Int(170, count);
        // Checked only when reading back; by then Int has already put the control's value into
        // count.
        if (dx.Saving() && (count < 0 || count > m_max))
            dx.Fail(170, "Please enter an integer between 0 and " + std::to_string(m_max) + ".");
    }
    bool OnKillActive() override { return accept; }
    void OnOK() override { ++okCalls; }

private:
    int m_max;
};

// A sheet of two such pages.
class PropertySheetTest : public ::testing::Test {
protected:
    PropertySheetTest() {
        sheet.AddPage(&a);
        sheet.AddPage(&b);
    }
    // Declared before the sheet and so destroyed after it, because the sheet is given their
    // addresses.
    CountPage a{132, 10}, b{258, 10};
    PropertySheet sheet{103, "Properties"};
};

TEST_F(PropertySheetTest, PagesExchangeTheirOwnControls) {
    ScriptedRunner script;
    script.Push({0, {{PageControlId(258, 170), "7"}}, IDOK});
    ScopedModalRunner scope(script);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 7);
    EXPECT_EQ(a.okCalls, 1);
    EXPECT_EQ(script.Records()[0].shown.at(PageControlId(132, 170)), "1");

    // A range error or a page that will not be left refuses OK; nothing is confirmed.
    script.Push({0, {{PageControlId(132, 170), "11"}}, IDOK});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Records()[1].refused);
    // Reading back wrote 11 into the member before the range check refused it; left there, it
    // would fail again and hide the page refusal tested next.
    a.count = 1;
    b.accept = false;
    script.Push({0, {}, IDOK});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The sheet ends on the page that refused, index 1; okCalls below is still 1 from the first
    // run.
    EXPECT_EQ(sheet.ActivePage(), 1);
    EXPECT_EQ(a.okCalls, 1);
}

TEST_F(PropertySheetTest, ARangeErrorShowsThePageOfTheControl) {
    QtModalRunner runner;
    runner.RegisterForm(103, [&](QDialog& form, Dialog&) {
        BuildPropertySheetForm(form, sheet, [](int) -> PageFormBuilder {
            return [](QWidget& tab, PropertyPage& page) {
                auto* layout = new QVBoxLayout(&tab);
                auto* edit = new QLineEdit(&tab);
                edit->setObjectName(QString::number(PageControlId(page.TemplateId(), 170)));
                layout->addWidget(edit);
            };
        });
    });
    // Stays -1 if the timers do not run, so the last check can't pass by accident.
    int shownTab = -1;
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&form, &shownTab] {
            form.findChild<QLineEdit*>(QString::number(PageControlId(258, 170)))->setText("50");
            // Queued before OK is clicked, because the range error opens a message box whose own
            // event loop holds up the click. This timer fires inside that loop, closes the box and
            // reads the tab; Cancel is queued in turn so that the box can close first.
            QTimer::singleShot(0, &form, [&form, &shownTab] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->accept();
                shownTab = form.findChild<QTabWidget*>("sheetTabs")->currentIndex();
                QTimer::singleShot(
                    0, &form, [&form] { form.findChild<QPushButton*>(QString::number(IDCANCEL))->click(); });
            });
            form.findChild<QPushButton*>(QString::number(IDOK))->click();
        });
    };
    ScopedModalRunner scope(runner);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(shownTab, 1);
}

} // namespace
} // namespace platform
