// A bare Qt main window in a process of its own, for the start-up benchmark: it reads the
// layout description named by its argument (see bare_window.h), shows the window maximized and
// ends right after the window's first paint. Exit code 0 when it painted, 2 without a layout.

#include "bench/bare_window.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process once the window and all its children were painted: the paint of the window
// itself comes first, the ending runs after the pass that painted the rest.
class EndAfterFirstPaint : public QObject {
public:
    explicit EndAfterFirstPaint(QWidget& window) : m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen)
            if (auto* w = qobject_cast<QWidget*>(object); w && (w == &m_window || m_window.isAncestorOf(w))) {
                m_seen = true;
                QTimer::singleShot(0, [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                });
            }
        return false;
    }

private:
    QWidget& m_window;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "startup_bare_window: no layout description\n");
        return 2;
    }
    auto window = BareWindowFromLayout(QString::fromUtf8(file.readAll()));
    EndAfterFirstPaint end(*window);
    window->showMaximized();
    return QApplication::exec();
}
