/*
 * Loads a picture, works out where it goes and paints it behind the dialog's controls. Loading and
 * resizing both run Fit(), whose cached rectangle the painting then uses.
 */
#include "raumblick/viewer/picture_dialog.h"

#include <QPainter>

namespace raumblick {

PictureDialog::PictureDialog(QWidget* parent) : QDialog(parent) {}

bool PictureDialog::LoadPicture(const QString& path) {
    // Dropped first, so a failed load leaves no earlier picture behind.
    m_picture = QImage();
    if (path.endsWith(".jpg", Qt::CaseSensitive))
        m_picture.load(path, "JPEG");
    if (m_picture.isNull()) {
        m_pictureWidth = m_pictureHeight = 100;
    } else {
        m_pictureWidth = m_picture.width();
        m_pictureHeight = m_picture.height();
    }
    Fit();
    return HasPicture();
}

void PictureDialog::Fit() {
    const int w = width(), h = height();
    m_destHeight = h;
    if (HasPicture()) {
        // Widened to 64 bits, as height times picture width could overflow an int.
        m_destWidth = static_cast<int>(static_cast<long long>(h) * m_pictureWidth / m_pictureHeight);
        m_destX = (w - m_destWidth) / 2;
    } else {
        m_destWidth = 4 * h;
        m_destX = 0;
    }
}

QRect PictureDialog::SourceRect() const {
    if (!HasPicture())
        return {};
    if (m_destX >= 0 || height() <= 0)
        return {0, 0, m_pictureWidth, m_pictureHeight};
    // The picture columns that fill the dialog at this scale. A 400 x 100 picture in a 200 x 100
    // dialog has m_destX -100; the strip is 200 wide and starts at column 100.
    const int strip = std::min(
        m_pictureWidth, static_cast<int>(static_cast<long long>(width()) * m_pictureHeight / height()));
    return {(m_pictureWidth - strip) / 2, 0, strip, m_pictureHeight};
}

void PictureDialog::resizeEvent(QResizeEvent* event) {
    Fit();
    QDialog::resizeEvent(event);
}

void PictureDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!HasPicture())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A negative offset means the sides are cut off, so only the visible strip is scaled.
    if (m_destX < 0)
        painter.drawImage(rect(), m_picture, SourceRect());
    else
        painter.drawImage(Destination(), m_picture);
}

} // namespace raumblick
