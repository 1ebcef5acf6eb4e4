#pragma once
// A dialog that paints a picture as its background, fitted to the client height and centred;
// a picture wider than the dialog shows its centre strip over the whole width.

#include <QDialog>
#include <QImage>
#include <QRect>

namespace raumblick {

class PictureDialog : public QDialog {
public:
    explicit PictureDialog(QWidget* parent = nullptr);

    // Reads the picture at `path` when its name ends exactly in ".jpg" (lower case). False, and
    // no picture, for another extension or a picture that cannot be read.
    bool LoadPicture(const QString& path);

    bool HasPicture() const { return !m_picture.isNull(); }
    // Where the picture goes in the client area (x may be negative for a wide picture).
    QRect Destination() const { return {m_destX, 0, m_destWidth, m_destHeight}; }
    // The part of the picture that is drawn.
    QRect SourceRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    QImage m_picture;
    int m_pictureWidth = 100, m_pictureHeight = 100;
    int m_destX = 0, m_destWidth = 0, m_destHeight = 0;
};

} // namespace raumblick
