#pragma once
// The editor's help pointer ("Context help" on the symbol bar, Shift+F1): the next click on a
// bar button or a menu entry opens that command's page instead of running it, a click in the
// text or anywhere else in the frame opens the index, one in the 3D preview the preview's page;
// Esc ends it. F1 on a highlighted menu entry opens that entry's page.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace formwerk {

// The preview window's page.
inline constexpr unsigned kPreviewHelpContext = 131201;

// The topic of a click outside the menus and bars: the preview's page inside the preview
// window, else the frame's topic, the index.
unsigned TopicOfEditorWidget(const QWidget& clicked);

class EditorHelp : public QObject {
public:
    // Lives as long as the frame, which owns it.
    explicit EditorHelp(QObject& frame);

    // Shows a topic (the application's WinHelp).
    void SetShow(std::function<void(unsigned)> show) { m_show = std::move(show); }
    void EnterHelpMode();
    void LeaveHelpMode();
    bool InHelpMode() const { return m_pointer != nullptr; }

private:
    void Show(unsigned topic) const;

    std::function<void(unsigned)> m_show;
    QPointer<QObject> m_pointer; // the help pointer while it is on
};

} // namespace formwerk
