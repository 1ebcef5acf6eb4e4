#include "platform/base/test_folder.h"
#include "platform/ui/column_list_box.h"
#include "platform/ui/edit_controls.h"
#include "platform/ui/folder_browser.h"
#include "platform/ui/hover_button.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace platform {
namespace {

namespace fs = std::filesystem;

// How many pixels of the image satisfy `test`.
template <class Test> int CountPixels(const QImage& image, Test test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

TEST(ColumnListBox, TakesAtMostTenColumnPositions) {
    CColumnListBox list;
    EXPECT_EQ(list.SetColumnPositions({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}), 10);
    EXPECT_EQ(list.ColumnCount(), 10);
    EXPECT_EQ(list.ColumnPositions().back(), 100);
    EXPECT_EQ(list.SetColumnPositions({5, 15}), 2);
    EXPECT_EQ(list.ColumnCount(), 2);
}

TEST(ColumnListBox, PlacesColumnsAtTheirPositions) {
    CColumnListBox list;
    list.SetColumnPositions({0, 100, 160});
    list.SetColumnWidths({90, 0, 40});
    const QRect row(0, 10, 300, 16);
    struct Case {
        int swatch, column;
        QRect expected;
        Qt::Alignment alignment;
    } cases[] = {
        {0, 0, QRect(1, 10, 90, 16), Qt::AlignLeft},
        // Width 0: right-aligned, from the previous position to this one.
        {0, 1, QRect(QPoint(0, 10), QPoint(100, 25)), Qt::AlignRight},
        {0, 2, QRect(161, 10, 40, 16), Qt::AlignLeft},
        {20, 0, QRect(21, 10, 90, 16), Qt::AlignLeft},
        {20, 2, QRect(181, 10, 40, 16), Qt::AlignLeft},
    };
    for (const Case& c : cases) {
        list.SetSwatchWidth(c.swatch);
        Qt::Alignment alignment;
        EXPECT_EQ(list.ColumnRect(c.column, row, &alignment), c.expected) << c.swatch << " " << c.column;
        EXPECT_EQ(alignment, c.alignment) << c.swatch << " " << c.column;
    }
    list.SetSwatchWidth(20);
    EXPECT_EQ(list.SwatchRect(row, true), QRect(2, 12, 16, 12));
    EXPECT_EQ(list.SwatchRect(row, false), QRect(2, 12, 296, 12));
}

TEST(ColumnListBox, RowColourIsTextAndItsInverseWhenSelected) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    struct Case {
        uint32_t colour;
        int swatch;
        QColor text, selected;
    } cases[] = {
        {0x0000FF, 0, QColor(255, 0, 0), QColor(0, 255, 255)},
        {0x804020, 0, QColor(0x20, 0x40, 0x80), QColor(255 - 0x20, 255 - 0x40, 255 - 0x80)},
        {0, 0, Qt::black, Qt::white},
        {0x0000FF, 20, Qt::black, Qt::white},
    };
    for (const Case& c : cases) {
        const auto colours = CColumnListBox::ColoursFor(c.colour, c.swatch, palette);
        EXPECT_EQ(colours.text, c.text) << std::hex << c.colour;
        EXPECT_EQ(colours.selectedText, c.selected) << std::hex << c.colour;
    }
}

TEST(ColumnListBox, SelectedRedRowIsARedBarWithCyanText) {
    CColumnListBox list;
    list.resize(200, 80);
    EXPECT_EQ(list.AddString("plain"), 0);
    EXPECT_EQ(list.InsertStringWithData(0, "WWWW\tMMMM", 0x0000FF), 0);
    EXPECT_EQ(list.ItemData(0), 0x0000FFu);
    EXPECT_EQ(list.ItemData(1), 0u);
    list.SetColumnPositions({0, 80});
    list.SetColumnWidths({70, 70});
    list.show();
    auto red = [](const QColor& c) { return c.red() > 240 && c.green() < 15 && c.blue() < 15; };
    auto cyan = [](const QColor& c) { return c.red() < 15 && c.green() > 240 && c.blue() > 240; };
    const QRect first = list.visualItemRect(list.item(0));
    QImage unselected = list.viewport()->grab(first).toImage();
    EXPECT_GT(CountPixels(unselected, red), 0);
    EXPECT_LT(CountPixels(unselected, red), unselected.width() * unselected.height() / 2);
    EXPECT_EQ(CountPixels(unselected, cyan), 0);
    list.setCurrentRow(0);
    QImage selected = list.viewport()->grab(first).toImage();
    EXPECT_GT(CountPixels(selected, red), selected.width() * selected.height() / 2);
    EXPECT_GT(CountPixels(selected, cyan), 0);
    // The second column is drawn too: cyan right of the second position.
    EXPECT_GT(CountPixels(selected.copy(82, 0, 70, selected.height()), cyan), 0);
}

TEST(HintEdit, HintColourIsHalfWayToGrey) {
    struct Case {
        QColor text, hint;
    } cases[] = {
        {QColor(0, 0, 0), QColor(128, 128, 128)},
        {QColor(255, 255, 255), QColor(1, 1, 1)},
        {QColor(255, 0, 100), QColor(1, 128, 78)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHintEdit::HintColour(c.text), c.hint) << c.text.name().toStdString();
}

TEST(HintEdit, ShowsTheHintOnlyWhileEmpty) {
    CHintEdit edit;
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Text, QColor(255, 0, 0)); // hint colour (1, 128, 128)
    palette.setColor(QPalette::Base, Qt::white);
    edit.setPalette(palette);
    edit.SetHint("<Filter: No., Description>");
    edit.resize(240, 24);
    edit.show();
    // Only the hint has pixels whose red is low and whose green and blue are alike and mid-way.
    auto hinted = [](const QColor& c) {
        return c.red() < 60 && c.green() > 100 && c.green() < 170 && std::abs(c.green() - c.blue()) < 8;
    };
    EXPECT_GT(CountPixels(edit.grab().toImage(), hinted), 10);
    edit.setFocus();
    QTest::keyClicks(&edit, "ab");
    EXPECT_EQ(CountPixels(edit.grab().toImage(), hinted), 0);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(CountPixels(edit.grab().toImage(), hinted), 0);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_GT(CountPixels(edit.grab().toImage(), hinted), 10);
    edit.SetHint({});
    EXPECT_EQ(CountPixels(edit.grab().toImage(), hinted), 0);
}

TEST(FixedSizeEdit, KeepsItsSizeInAGrowingLayout) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* edit = new CFixedSizeEdit(&page);
    edit->SetFixedSize(50, 18);
    layout->addWidget(edit);
    page.resize(400, 300);
    page.show();
    edit->resize(200, 90);
    EXPECT_EQ(edit->size(), QSize(50, 18));
}

TEST(FitComboDropWidth, WidestEntryPlusFiveAndTheScrollBar) {
    QComboBox combo;
    combo.addItems({"1 - short", "2 - a much longer entry of the list", "3 - mid"});
    const QFontMetrics metrics(combo.font());
    const int widest = metrics.horizontalAdvance("2 - a much longer entry of the list");
    const int bar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    EXPECT_EQ(FitComboDropWidth(combo, false), widest + 5);
    EXPECT_EQ(combo.view()->minimumWidth(), widest + 5);
    EXPECT_EQ(FitComboDropWidth(combo, true), widest + 5 + bar);
    EXPECT_EQ(combo.view()->minimumWidth(), widest + 5 + bar);
}

TEST(HoverBitmapButton, FrameLookFollowsTheState) {
    using Look = CHoverBitmapButton::Look;
    struct Case {
        bool hovering, pressed, enabled, latched;
        Look look;
    } cases[] = {
        {false, false, true, false, Look::Normal}, {true, false, true, false, Look::Hot},
        {true, true, true, false, Look::Pressed},  {false, false, true, true, Look::Pressed},
        {true, false, true, true, Look::Hot},      {false, false, false, true, Look::Disabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHoverBitmapButton::LookFor(c.hovering, c.pressed, c.enabled, c.latched), c.look)
            << c.hovering << c.pressed << c.enabled << c.latched;
    using Picture = CHoverBitmapButton::Picture;
    EXPECT_EQ(CHoverBitmapButton::PictureFor(true, true, true, true, true, true), Picture::Selected);
    EXPECT_EQ(CHoverBitmapButton::PictureFor(true, true, true, false, true, true), Picture::Focused);
    EXPECT_EQ(CHoverBitmapButton::PictureFor(false, false, false, true, true, true), Picture::Disabled);
    EXPECT_EQ(CHoverBitmapButton::PictureFor(false, false, false, true, true, false), Picture::Normal);
}

TEST(HoverBitmapButton, HoversAndLatches) {
    CHoverBitmapButton button;
    button.show();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.Hovering());
    EXPECT_EQ(button.CurrentLook(), CHoverBitmapButton::Look::Hot);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.Hovering());
    EXPECT_EQ(button.CurrentLook(), CHoverBitmapButton::Look::Normal);
    button.SetLatched(true);
    EXPECT_EQ(button.CurrentLook(), CHoverBitmapButton::Look::Pressed);
}

TEST(HoverBitmapButton, LoadsThePicturesNamedAfterItsCaption) {
    std::map<QString, QSize> pictures = {{"BT_HELPU", {20, 18}},  {"BT_HELPD", {20, 18}},
                                         {"XPBT_GOU", {24, 22}},  {"BT_GOU", {16, 16}},
                                         {"XPBT_OFFD", {24, 22}}, {"BT_OFFU", {16, 14}}};
    SetButtonPictureSource([&pictures](const QString& name) {
        auto it = pictures.find(name);
        if (it == pictures.end())
            return QPixmap();
        QPixmap p(it->second);
        p.fill(Qt::white);
        return p;
    });
    struct Case {
        const char* caption;
        bool styled, loaded;
        const char* base;
        QSize size;
    } cases[] = {
        {"BT_HELP", true, true, "BT_HELP", {20, 18}}, // no styled set
        {"BT_GO", true, true, "XPBT_GO", {24, 22}},
        {"BT_GO", false, true, "BT_GO", {16, 16}},
        {"BT_OFF", true, true, "BT_OFF", {16, 14}}, // the styled set lacks its normal picture
        {"BT_NONE", true, false, "", {}},
    };
    for (const Case& c : cases) {
        CHoverBitmapButton button;
        EXPECT_EQ(button.AutoLoadThemed(c.caption, c.styled), c.loaded) << c.caption;
        EXPECT_EQ(button.PictureBase(), QString(c.base)) << c.caption;
        if (c.loaded)
            EXPECT_EQ(button.size(), c.size) << c.caption;
        else
            EXPECT_EQ(button.text(), QString(c.caption));
    }
    SetButtonPictureSource({});
}

TEST(FolderBrowser, ReturnsAnExistingFolderOnly) {
    TestFolder folder;
    const fs::path inside = folder.Path() / "plans";
    fs::create_directory(inside);
    struct Case {
        std::string root, entered;
        int button;
        bool chosen;
    } cases[] = {
        {"", inside.string(), IDOK, true},
        {folder.Path().string(), inside.string(), IDOK, true},
        {"", (folder.Path() / "missing").string(), IDOK, false},
        {"", inside.string(), IDCANCEL, false},
        {inside.string(), folder.Path().string(), IDOK, false}, // above the root
    };
    for (const Case& c : cases) {
        ScriptedRunner runner;
        runner.Push({CFolderBrowser::kDialogId, {{CFolderBrowser::kPathControl, c.entered}}, c.button});
        ScopedModalRunner scope(runner);
        CFolderBrowser browser;
        browser.title = "Please select folder:";
        browser.rootFolder = c.root;
        browser.startFolder = folder.Path().string();
        EXPECT_EQ(browser.Browse(), c.chosen) << c.entered;
        EXPECT_EQ(browser.chosenPath, c.chosen ? c.entered : "") << c.entered;
        ASSERT_EQ(runner.Records().size(), 1u);
        const auto& shown = runner.Records()[0].shown;
        EXPECT_EQ(shown.at(CFolderBrowser::kTitleControl), "Please select folder:");
        EXPECT_EQ(shown.at(CFolderBrowser::kPathControl), folder.Path().string());
    }
    // A root folder that does not exist: no picker at all.
    ScriptedRunner runner;
    ScopedModalRunner scope(runner);
    CFolderBrowser browser;
    browser.rootFolder = (folder.Path() / "gone").string();
    EXPECT_FALSE(browser.Browse());
    EXPECT_TRUE(runner.Records().empty());
}

TEST(FolderBrowser, QtFormShowsTheStartFolderAndReturnsTheChoice) {
    TestFolder folder;
    fs::create_directory(folder.Path() / "a");
    fs::create_directory(folder.Path() / "b");
    QtModalRunner runner;
    RegisterFolderBrowserForm(runner);
    QString shownTitle, shownPath;
    const QString other = QString::fromStdString((folder.Path() / "b").string());
    runner.beforeExec = [&](QDialog& form) {
        shownTitle = form.findChild<QWidget*>(QString::number(CFolderBrowser::kTitleControl))
                         ->property("text")
                         .toString();
        auto* path = form.findChild<QLineEdit*>(QString::number(CFolderBrowser::kPathControl));
        shownPath = path->text();
        QTimer::singleShot(0, &form, [&form, path, other] {
            path->setText(other);
            form.findChild<QPushButton*>(QString::number(IDOK))->click();
        });
    };
    ScopedModalRunner scope(runner);
    CFolderBrowser browser;
    browser.title = "Please select folder:";
    browser.startFolder = (folder.Path() / "a").string();
    EXPECT_TRUE(browser.Browse());
    EXPECT_EQ(shownTitle, "Please select folder:");
    EXPECT_EQ(shownPath.toStdString(), browser.startFolder);
    EXPECT_EQ(browser.chosenPath, other.toStdString());
}

} // namespace
} // namespace platform
