#pragma once
// Fixture of the mouse tests: an offscreen view of a small plan, and synthetic mouse and key
// events sent to it.

#include "platform/gdi/qt_test_environment.h"
#include "track/document/plan_test_fixture.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

class MouseTest : public PlanTest {
protected:
    MouseTest() {
        doc.OnNewDocument();
        // A joined pair of straights along the x axis, and a loose straight further up.
        a = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        b = doc.AddElement(kStraight, 100, 0, 0, 0, 9, 0);
        JoinEnds(a, 1, b, 0);
        loose = doc.AddElement(kStraight, 400, 300, 0, 0, 9, 0);
        doc.RecalcAllEnds();
        view = std::make_unique<CTrackView>(&doc);
        view->SetSettings(&settings);
        view->Mapping().SetPixelsPerUnit(96.0 / 254.0);
        view->Mapping().SetClientSize(800, 600);
        view->Mapping().SetScreenZoom(1.0f);
        view->Mapping().SetScrollSizes();
        view->Mapping().CenterOn(200.0f, 100.0f, true);
        view->RenderToImage(); // the cached picture, as the first paint makes it
    }
    ~MouseTest() override {
        view->CancelPendingOperation();
        view.reset();
    }

    QPoint At(float x, float y) const {
        const DevicePoint d = view->Mapping().PlanToDevice(x, y);
        return {d.x, d.y};
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(p), QPointF(p), button, buttons, mods);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void Drag(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(p, mods);
        Release(p, mods);
    }
    void Move(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, mods);
    }
    // The second click of a double click: Qt sends a double-click event in place of its press.
    void DoubleClick(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Click(p, mods);
        Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, mods);
        Release(p, mods);
    }
    void Escape() {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &key);
    }
    void RightClick(QPoint p, Qt::MouseButtons held = Qt::RightButton) {
        Send(QEvent::MouseButtonPress, p, Qt::RightButton, held);
    }

    CTrackDoc doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    CGleis* a = nullptr;
    CGleis* b = nullptr;
    CGleis* loose = nullptr;
};

} // namespace
