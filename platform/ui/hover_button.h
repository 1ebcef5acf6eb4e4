#pragma once
// A flat picture button of the dialogs and bars: it lights up while the mouse is over it and can
// stay pressed ("latched") to show a mode that is on. Its four pictures (normal, pressed, focused,
// disabled) are looked up by name in the program's picture store: base + "U", "D", "F", "X", the
// base being the button's caption, with the styled set ("XP" + caption) preferred when the style
// draws tool-bar buttons and that set has a normal picture.

#include <QPixmap>
#include <QString>
#include <QToolButton>
#include <functional>

namespace platform {

// Where named button pictures come from; a null pixmap means there is no such picture. The
// window program points this at its pictures; without a source no picture exists.
using ButtonPictureSource = std::function<QPixmap(const QString& name)>;
void SetButtonPictureSource(ButtonPictureSource source);

class CHoverBitmapButton : public QToolButton {
public:
    explicit CHoverBitmapButton(QWidget* parent = nullptr);

    // The frame drawn behind the picture.
    enum class Look { Normal, Hot, Pressed, Disabled };
    // Which of the four pictures is drawn.
    enum class Picture { Normal, Selected, Focused, Disabled };

    // Loads the pictures named after `caption` (the set "XP" + caption when `styled` and that set
    // has a normal picture, else the plain set) and sizes the button to the normal one. False when
    // neither set has a normal picture: the button then keeps showing its caption as text.
    bool AutoLoadThemed(const QString& caption, bool styled = true);
    // Loads the pictures again, as after a change of style.
    void ReloadPictures();
    const QString& PictureBase() const { return m_base; }

    void SetLatched(bool latched);
    bool Latched() const { return m_latched; }
    bool Hovering() const { return m_hovering; }

    // The frame and picture for the button's present state.
    Look CurrentLook() const;
    Picture CurrentPicture() const;

    // The rules behind the two, for any state.
    static Look LookFor(bool hovering, bool pressed, bool enabled, bool latched);
    static Picture PictureFor(bool pressed, bool focused, bool enabled, bool hasSelected, bool hasFocused,
                              bool hasDisabled);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    bool m_styled = true;
    QString m_base;
    QPixmap m_pictures[4];
    bool m_hovering = false;
    bool m_latched = false;
    bool m_reloading = false;
};

} // namespace platform
