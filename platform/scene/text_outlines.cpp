/*
 * Turns a text into closed polygons that fill a given box. Qt lays the glyphs out as a path, whose
 * bounding box is then stretched to width and height separately, so the letters' proportions
 * follow the box.
 */
#include "platform/scene/text_outlines.h"

#include "platform/base/cp1252.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>

namespace platform::scene {

std::vector<TextContour> ArialTextOutlines(std::string_view text, float width, float height, bool bold) {
    std::vector<TextContour> result;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    QFont font("Arial");
    // The size does not reach the result's extent, which the scaling below sets.
    font.setPixelSize(18);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromStdString(platform::Cp1252ToUtf8(text)));
    const QRectF box = path.boundingRect();
    // A text of blanks has no outline; dividing by its zero extent is avoided here.
    if (!(box.width() > 0 && box.height() > 0))
        return result;
    // Qt's y grows downwards from the base line, the scene's upwards.
    const double sx = width / box.width(), sy = height / box.height();
    // The lowest point, a descender's included, lands at y = 0.
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        TextContour contour;
        contour.reserve(static_cast<std::size_t>(polygon.size()));
        for (const QPointF& p : polygon)
            contour.push_back({static_cast<float>((p.x() - box.left()) * sx),
                               static_cast<float>((box.bottom() - p.y()) * sy)});
        if (contour.size() >= 3)
            result.push_back(std::move(contour));
    }
    return result;
}

} // namespace platform::scene
