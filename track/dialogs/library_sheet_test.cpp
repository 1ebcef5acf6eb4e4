/*
 * Checks the library sheet first as a plain object, for its pages, and then as a Qt form. The form
 * test presets page values, reads the controls before the modal loop starts, and changes one and
 * presses OK from inside the loop. What the pages hold afterwards shows that values travel both
 * ways.
 */
#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/library_sheet.h"
#include "track/library/string_ids.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Gives null when no widget has both this name and the type W.
template <class W> W* Control(QDialog& form, int page, int id) {
    return form.findChild<W*>(QString::number(platform::PageControlId(page, id)));
}

TEST(LibrarySheet, SymbolFilesOnlyHasOnePage) {
    CLibSheet whole("Choose symbol files", 0, false);
    CLibSheet files("Choose symbol files", 0, true);
    EXPECT_EQ(whole.PageCount(), 2);
    EXPECT_EQ(files.PageCount(), 1);
    EXPECT_EQ(files.Pages()[0]->Title(), "Symbol files");
}

TEST(LibrarySheet, FormListsTheSystemsAndBothCatenaryLists) {
    // The catenary lists take their texts from the string table, so it must be in place before the
    // form is built.
    platform::ScopedStringTable strings(TrackStringTable());
    platform::QtModalRunner runner;
    RegisterLibrarySheetForm(runner);
    CLibSheet sheet("Choose symbol files", 0, false);
    sheet.files.systemNames = {"Maerklin", "Roco"};
    sheet.files.system = 1;
    sheet.files.poles = 2;
    sheet.files.wire = 30; // outside the list: nothing chosen
    sheet.selection.sizeFactor = 10;
    QStringList poles, wires;
    // -2 can't come from a list, so a -1 later really means that nothing is chosen.
    int system = -2, pole = -2, wire = -2, tabs = 0;
    runner.beforeExec = [&](QDialog& form) {
        auto* p = Control<QComboBox>(form, CLibDlg::kId, 615);
        auto* w = Control<QComboBox>(form, CLibDlg::kId, 616);
        for (int i = 0; i < p->count(); ++i)
            poles << p->itemText(i);
        for (int i = 0; i < w->count(); ++i)
            wires << w->itemText(i);
        system = Control<QListWidget>(form, CLibDlg::kId, 205)->currentRow();
        pole = p->currentIndex();
        wire = w->currentIndex();
        tabs = form.findChild<QTabWidget*>()->count();
        // Deferred into the modal loop, where OK can close the form. Row 0 replaces the preset 1.
        QTimer::singleShot(0, &form, [&form] {
            Control<QListWidget>(form, CLibDlg::kId, 205)->setCurrentRow(0);
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
    };
    platform::ScopedModalRunner scope(runner);
    ASSERT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_EQ(tabs, 2);
    ASSERT_EQ(poles.size(), 25);
    ASSERT_EQ(wires.size(), 25);
    EXPECT_EQ(poles[0], "Sommerfeldt H0 DB/DRG");
    EXPECT_EQ(poles[2], QString::fromUtf8("Sommerfeldt H0 \xC3\x96"
                                          "BB (Austria)"));
    EXPECT_EQ(poles[24], "Telegraph poles H0");
    EXPECT_EQ(wires[13], "ViessmannTT (Standard with equalizing piece)");
    EXPECT_EQ(wires[24], "Wire");
    EXPECT_EQ(system, 1);
    EXPECT_EQ(pole, 2);
    EXPECT_EQ(wire, -1);
    EXPECT_EQ(sheet.files.system, 0);
    // The preset 30 isn't kept: the drop-down had no choice, and OK stores that as -1.
    EXPECT_EQ(sheet.files.wire, -1);
}

} // namespace
