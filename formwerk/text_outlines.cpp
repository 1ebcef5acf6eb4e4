#include "formwerk/text_outlines.h"

#include "platform/base/cp1252.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

namespace formwerk {

std::vector<language::Contour> QtTextOutlines::Outlines(std::string_view text, float width,
                                                        float height) const {
    std::vector<language::Contour> result;
    QFont font("Arial");
    font.setPixelSize(18);
    font.setWeight(QFont::Normal);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromStdString(platform::Cp1252ToUtf8(text)));
    const QRectF box = path.boundingRect();
    if (box.width() <= 0 || box.height() <= 0)
        return result;
    // Qt's y grows downwards from the base line; the model's upwards from the base.
    const double sx = width / box.width();
    const double sy = height / box.height();
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        language::Contour contour;
        contour.reserve(static_cast<std::size_t>(polygon.size()));
        for (const QPointF& p : polygon)
            contour.push_back({static_cast<float>((p.x() - box.left()) * sx),
                               static_cast<float>((box.bottom() - p.y()) * sy)});
        if (contour.size() >= 3)
            result.push_back(std::move(contour));
    }
    return result;
}

} // namespace formwerk
