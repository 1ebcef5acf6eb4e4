// A bare Qt main window built from a plain description of a layout: a menu bar with menus and
// entries, tool bars with buttons in their areas, a status bar with five panes and an empty
// central widget.
// The start-up benchmark describes the planner's frame this way, so that the bare window made in
// its own process has the same menus and bars without any of the planner's code.
//
// The description has one line per item:
//   "M <depth> <title>"  a menu (depth 0 lies in the menu bar, depth n in the last menu of n-1)
//   "S <depth>"          a separator in the last menu of depth-1
//   "A <depth> <text>"   an entry in the last menu of depth-1
//   "B <area> <id> ..."  a tool bar in the area T (top), L (left) or B (bottom); an id of 0 is a
//                        separator

#pragma once

#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <memory>
#include <vector>

inline std::unique_ptr<QMainWindow> BareWindowFromLayout(const QString& layout) {
    auto window = std::make_unique<QMainWindow>();
    window->resize(1024, 768);
    QPixmap picture(16, 15);
    picture.fill(Qt::darkGreen);
    const QIcon icon(picture);
    std::vector<QMenu*> open;
    for (const QString& line : layout.split('\n', Qt::SkipEmptyParts)) {
        const QChar kind = line.front();
        if (kind == 'B') {
            QStringList ids = line.mid(1).split(' ', Qt::SkipEmptyParts);
            const QString area = ids.isEmpty() ? QString() : ids.takeFirst();
            auto* bar = new QToolBar("bar", window.get());
            window->addToolBar(area == "L"   ? Qt::LeftToolBarArea
                               : area == "B" ? Qt::BottomToolBarArea
                                             : Qt::TopToolBarArea,
                               bar);
            bar->setIconSize(QSize(16, 15));
            for (const QString& id : ids) {
                if (id == "0")
                    bar->addSeparator();
                else
                    bar->addAction(icon, id);
            }
            continue;
        }
        const qsizetype space = line.indexOf(' ', 2);
        const int depth = line.mid(2, space < 0 ? -1 : space - 2).toInt();
        const QString text = space < 0 ? QString() : line.mid(space + 1);
        if (depth < 0 || std::size_t(depth) > open.size() || (depth == 0 && kind != 'M'))
            continue; // not a line of this description
        open.resize(std::size_t(depth));
        QMenu* parent = open.empty() ? nullptr : open.back();
        if (kind == 'M')
            open.push_back(parent ? parent->addMenu(text) : window->menuBar()->addMenu(text));
        else if (kind == 'S')
            parent->addSeparator();
        else if (kind == 'A')
            parent->addAction(text);
    }
    for (int i = 0; i < 5; ++i) {
        auto* pane = new QLabel(QString::number(i), window->statusBar());
        if (i == 0)
            window->statusBar()->addWidget(pane, 1);
        else
            window->statusBar()->addPermanentWidget(pane);
    }
    window->setCentralWidget(new QWidget);
    return window;
}
