#pragma once
// The states of Caps Lock and Num Lock, as the X server's keyboard lights show them, and the two
// status bar panes that show them in the programs' main windows.

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QStatusBar;

namespace platform {

struct LockKeys {
    bool caps = false, num = false;
    bool operator==(const LockKeys&) const = default;
};

// Nullopt where the program does not run on an X11 display.
std::optional<LockKeys> ReadLockKeys();

// The states in the light mask of the core keyboard control (light 1 Caps Lock, light 2 Num Lock).
LockKeys LockKeysFromLights(unsigned lightMask);

// "CAP" and "NUM" as the last two permanent panes of a status bar (empty while the key is off).
class LockKeyPanes : public QObject {
public:
    using Reader = std::function<std::optional<LockKeys>()>;

    explicit LockKeyPanes(QStatusBar& bar);
    QLabel* CapsPane() const { return m_caps; }
    QLabel* NumPane() const { return m_num; }
    void Show(LockKeys keys);
    // Where the states come from; asked at once and then a few times a second, since the lights
    // change with keys pressed in any window. A reader that answers nullopt leaves the panes.
    void SetReader(Reader reader);
    void Refresh();

private:
    QLabel* m_caps;
    QLabel* m_num;
    Reader m_reader;
    QTimer m_timer;
};

} // namespace platform
