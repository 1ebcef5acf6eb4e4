/*
 * Draws a tool button as a style-drawn frame with one of up to four named pictures on top, or as a
 * plain captioned button when the normal picture is missing. AutoLoadThemed takes the pictures
 * from one source shared by the whole process, so the source has to be set before a button loads.
 * Each paint chooses frame and picture by separate rules from the hover, press, focus, enabled and
 * latch states. A style change loads the pictures again from the remembered caption.
 */
#include "platform/ui/hover_button.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace platform {

namespace {
ButtonPictureSource& PictureSource() {
    // Made on first use, so it works whatever the order in which other static objects are
    // initialised.
    static ButtonPictureSource source;
    return source;
}
QPixmap FindPicture(const QString& name) {
    // Calling an empty std::function would throw, so a missing source is answered with a null
    // pixmap.
    return PictureSource() ? PictureSource()(name) : QPixmap();
}
} // namespace

void SetButtonPictureSource(ButtonPictureSource source) {
    // Buttons that have already loaded keep their pictures until ReloadPictures or the next
    // AutoLoadThemed.
    PictureSource() = std::move(source);
}

CHoverBitmapButton::CHoverBitmapButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
}

bool CHoverBitmapButton::AutoLoadThemed(const QString& caption, bool styled) {
    m_caption = caption;
    m_styled = styled;
    QString base = caption;
    // The normal picture decides for the whole set: caption "Zoom" with "XPZoomU" present loads
    // XPZoomU, XPZoomD, XPZoomF and XPZoomX, and one missing among the last three stays null
    // instead of coming from the plain set.
    if (styled && !FindPicture("XP" + caption + "U").isNull())
        base = "XP" + caption;
    // The order must match the Picture enum, whose values index m_pictures when painting.
    static const char* const kSuffixes[] = {"U", "D", "F", "X"};
    for (int i = 0; i < 4; ++i)
        m_pictures[i] = FindPicture(base + kSuffixes[i]);
    if (m_pictures[0].isNull()) {
        m_base.clear();
        setText(caption);
        return false;
    }
    m_base = base;
    setText({});
    // Logical size, not pixels: a picture 48 pixels wide with device pixel ratio 2 makes a button
    // 24 wide.
    setFixedSize(m_pictures[0].deviceIndependentSize().toSize());
    update();
    return true;
}

void CHoverBitmapButton::ReloadPictures() {
    if (m_caption.isEmpty())
        return;
    // Keeps changeEvent from starting another load if a style change arrives during this one.
    m_reloading = true;
    AutoLoadThemed(m_caption, m_styled);
    m_reloading = false;
    update();
}

void CHoverBitmapButton::SetLatched(bool latched) {
    if (m_latched == latched)
        return;
    m_latched = latched;
    update();
}

CHoverBitmapButton::Look CHoverBitmapButton::LookFor(bool hovering, bool pressed, bool enabled,
                                                     bool latched) {
    // Hover is tested first: a latched button under the mouse looks Hot, and one held down after
    // the mouse has left looks as if it were not pressed.
    if (hovering && pressed)
        return Look::Pressed;
    if (hovering)
        return Look::Hot;
    if (!enabled)
        return Look::Disabled;
    return latched ? Look::Pressed : Look::Normal;
}

CHoverBitmapButton::Picture CHoverBitmapButton::PictureFor(bool pressed, bool focused, bool enabled,
                                                           bool hasSelected, bool hasFocused,
                                                           bool hasDisabled) {
    // A state counts only if its picture exists. A pressed, focused button without a "D" picture
    // but with an "F" one shows Focused.
    if (pressed && hasSelected)
        return Picture::Selected;
    if (focused && hasFocused)
        return Picture::Focused;
    if (!enabled && hasDisabled)
        return Picture::Disabled;
    return Picture::Normal;
}

CHoverBitmapButton::Look CHoverBitmapButton::CurrentLook() const {
    return LookFor(m_hovering, isDown(), isEnabled(), m_latched);
}

CHoverBitmapButton::Picture CHoverBitmapButton::CurrentPicture() const {
    return PictureFor(isDown(), hasFocus(), isEnabled(), !m_pictures[1].isNull(), !m_pictures[2].isNull(),
                      !m_pictures[3].isNull());
}

void CHoverBitmapButton::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QToolButton::enterEvent(event);
}

void CHoverBitmapButton::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QToolButton::leaveEvent(event);
}

void CHoverBitmapButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange && !m_reloading)
        ReloadPictures();
    QToolButton::changeEvent(event);
}

void CHoverBitmapButton::paintEvent(QPaintEvent* event) {
    if (m_pictures[0].isNull()) {
        // No pictures: an ordinary tool button with its caption, pressed while latched.
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Drops what initStyleOption derived from the widget, so that the look chosen below alone sets
    // these flags.
    option.state &=
        ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_Raised | QStyle::State_On);
    switch (CurrentLook()) {
    case Look::Pressed:
        option.state |= QStyle::State_Sunken | QStyle::State_On;
        break;
    case Look::Hot:
        option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        break;
    case Look::Disabled:
        option.state &= ~QStyle::State_Enabled;
        break;
    case Look::Normal:
        break;
    }
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    const QPixmap& picture = m_pictures[int(CurrentPicture())];
    // The picture's white is the frame's colour: the two are combined bit by bit.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // The picture moves one pixel right and down while the button is held; latching alone does not
    // move it.
    const int shift = isDown() ? 1 : 0;
    painter.drawPixmap(shift, shift, picture);
}

} // namespace platform
