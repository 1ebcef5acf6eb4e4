/*
 * Turns F1 on a menu entry and clicks of the help pointer into topic numbers, and sends both
 * through Show.
 */
#include "formwerk/editor_help.h"

#include "formwerk/formwerk_app.h"
#include "platform/ui/help_pointer.h"

#include <QWidget>

namespace formwerk {

unsigned TopicOfEditorWidget(const QWidget& clicked) {
    // Starts at the clicked widget itself, then climbs, so a click on a child of the preview
    // window counts too.
    for (const QWidget* w = &clicked; w != nullptr; w = w->parentWidget())
        if (w->objectName() == QLatin1String("previewWindow"))
            return kPreviewHelpContext;
    return kHelpTopicsContext;
}

EditorHelp::EditorHelp(QObject& frame) : QObject(&frame) {
    new platform::MenuHelpKey([this](unsigned topic) { Show(topic); }, this);
}

void EditorHelp::Show(unsigned topic) const {
    // Without a function from SetShow a request is dropped.
    if (m_show)
        m_show(topic);
}

void EditorHelp::EnterHelpMode() {
    platform::StartHelpPointer(
        m_pointer, [](const QWidget& w) { return TopicOfEditorWidget(w); },
        [this](unsigned topic) { Show(topic); }, this);
}

void EditorHelp::LeaveHelpMode() {
    platform::StopHelpPointer(m_pointer);
}

} // namespace formwerk
