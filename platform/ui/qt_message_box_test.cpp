#include "platform/ui/qt_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(QtMessageBox, ButtonsIconAndDefaultFollowTheFlags) {
    struct Case {
        unsigned flags;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton def;
    };
    const Case cases[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok},
        {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok},
        {MB_YESNO | MB_ICONSTOP, QMessageBox::Yes | QMessageBox::No, QMessageBox::Critical, QMessageBox::Yes},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question,
         QMessageBox::Cancel},
        {MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Information, QMessageBox::Cancel},
        {MB_RETRYCANCEL, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::NoIcon, QMessageBox::Retry},
    };
    for (const Case& k : cases) {
        auto box = MakeMessageBox({"An error occured while reading the symbol file !", "", k.flags}, nullptr);
        EXPECT_EQ(box->standardButtons(), k.buttons) << k.flags;
        EXPECT_EQ(box->icon(), k.icon) << k.flags;
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(k.def)) << k.flags;
        EXPECT_EQ(box->text(), "An error occured while reading the symbol file !");
    }
}

TEST(QtMessageBox, TextIsConvertedFromCp1252) {
    auto box = MakeMessageBox({"Gr\xF6\xDF"
                               "e",
                               "Fehler", MB_OK},
                              nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8("Gr\xC3\xB6\xC3\x9F"
                                             "e"));
    EXPECT_EQ(box->windowTitle(), "Fehler");
}

TEST(QtMessageBox, InstalledHandlerReturnsThePressedButton) {
    ScopedQtMessageHandler handler;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ShowMessage("Should it be tried?", MB_YESNO | MB_ICONSTOP), IDNO);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

TEST(QtMessageBox, TheBoxIsCentredOnItsWindow) {
    QWidget owner;
    owner.setGeometry(300, 200, 900, 700);
    owner.show();
    ScopedQtMessageHandler handler([&owner] { return &owner; });
    QPoint centre;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        centre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage("The character string you are looking for isn't part of a legend.",
                MB_OK | MB_ICONEXCLAMATION);
    const QPoint want = owner.frameGeometry().center();
    EXPECT_LE((centre - want).manhattanLength(), 4) << centre.x() << "," << centre.y();
}

} // namespace
} // namespace platform
