#include "formwerk/editor_help.h"

#include "formwerk/formwerk_app.h"
#include "platform/ui/help_pointer.h"

#include <QWidget>

namespace formwerk {

unsigned TopicOfEditorWidget(const QWidget& clicked) {
    for (const QWidget* w = &clicked; w != nullptr; w = w->parentWidget())
        if (w->objectName() == QLatin1String("previewWindow"))
            return kPreviewHelpContext;
    return kHelpTopicsContext;
}

EditorHelp::EditorHelp(QObject& frame) : QObject(&frame) {
    new platform::MenuHelpKey([this](unsigned topic) { Show(topic); }, this);
}

void EditorHelp::Show(unsigned topic) const {
    if (m_show)
        m_show(topic);
}

void EditorHelp::EnterHelpMode() {
    if (m_pointer != nullptr)
        return;
    platform::HelpPointer::Hooks hooks;
    hooks.otherTopic = [](const QWidget& w) { return TopicOfEditorWidget(w); };
    hooks.show = [this](unsigned topic) { Show(topic); };
    hooks.ended = [this] { LeaveHelpMode(); };
    m_pointer = new platform::HelpPointer(std::move(hooks), this);
}

void EditorHelp::LeaveHelpMode() {
    if (m_pointer == nullptr)
        return;
    auto* pointer = static_cast<platform::HelpPointer*>(m_pointer.data());
    m_pointer = nullptr;
    pointer->Stop();
    pointer->deleteLater();
}

} // namespace formwerk
