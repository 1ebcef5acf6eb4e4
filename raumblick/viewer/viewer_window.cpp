#include "raumblick/viewer/viewer_window.h"

#include "raumblick/viewer/viewer_start.h"

#include <QLabel>
#include <QVBoxLayout>

namespace raumblick {

ViewerWindow::ViewerWindow(const ViewerStart& start, QWidget* parent) : QWidget(parent) {
    const QString name = QString::fromStdString(start.planName);
    setWindowTitle("Raumblick - " + name);
    auto* layout = new QVBoxLayout(this);
    auto* plan = new QLabel(name, this);
    plan->setObjectName("planName");
    plan->setTextFormat(Qt::PlainText);
    QFont bold = plan->font();
    bold.setBold(true);
    plan->setFont(bold);
    auto* notice = new QLabel(kNotice, this);
    notice->setObjectName("notice");
    notice->setWordWrap(true);
    layout->addWidget(plan);
    layout->addWidget(notice);
    resize(480, 160);
}

} // namespace raumblick
