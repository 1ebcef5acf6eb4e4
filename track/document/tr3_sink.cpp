/*
 * Writes tagged records for the 3D export straight into an archive, one tag byte first and then
 * the values in a fixed order. Polygons and open lines both end up in PointsRecord, which splits
 * long point lists; an open line differs only by its value of -255.
 */
#include "track/document/tr3_sink.h"

#include "platform/base/archive.h"

#include <algorithm>
#include <vector>

namespace {
constexpr std::uint8_t kTagEnd = 0x0F;
constexpr std::uint8_t kTagWidth = 0x07;
constexpr std::uint8_t kTagPolygon = 0x02;
constexpr std::int32_t kOpenLine = -255;
} // namespace

void Tr3ByteSink::EndRecord(float x, float y, float angle, float height) {
    m_ar.WriteByte(kTagEnd);
    m_ar.WriteFloat(x);
    m_ar.WriteFloat(y);
    m_ar.WriteFloat(angle);
    m_ar.WriteFloat(height);
}

void Tr3ByteSink::WidthRecord(float width, float second) {
    m_ar.WriteByte(kTagWidth);
    m_ar.WriteFloat(width);
    m_ar.WriteFloat(second);
}

void Tr3ByteSink::SegmentRecord(std::uint8_t tag, float x1, float y1, float x2, float y2, float directionDeg,
                                float length, float scaledLength) {
    m_ar.WriteByte(tag);
    for (float v : {x1, y1, x2, y2, directionDeg, length, scaledLength})
        m_ar.WriteFloat(v);
}

void Tr3ByteSink::PolygonRecord(std::int32_t value, std::span<const CFloatPoint> vertices) {
    if (vertices.empty())
        return;
    std::vector<CFloatPoint> closed(vertices.begin(), vertices.end());
    // The closing point lies 0.01 beside the first one in x, so a polygon from (5, 2) ends at
    // (5.01, 2).
    closed.emplace_back(vertices.front().x + 0.01f, vertices.front().y);
    PointsRecord(value, closed);
}

void Tr3ByteSink::OpenLineRecord(std::span<const CFloatPoint> vertices) {
    PointsRecord(kOpenLine, vertices);
}

void Tr3ByteSink::PointsRecord(std::int32_t value, std::span<const CFloatPoint> points) {
    if (points.empty())
        return;
    std::size_t at = 0;
    do {
        // With 300 points the first record takes 0 to 253 and the second 253 to 299, which is 47
        // points. A single point gives one record with a count of 1 and ends the loop, since at
        // stays 0.
        const std::size_t n = std::min(kMaxPoints, points.size() - at);
        m_ar.WriteByte(kTagPolygon);
        m_ar.WriteInt(value);
        m_ar.WriteByte(static_cast<std::uint8_t>(n));
        for (std::size_t i = at; i < at + n; ++i) {
            m_ar.WriteFloat(points[i].x);
            m_ar.WriteFloat(points[i].y);
        }
        // The next record repeats the joint point.
        at += n - 1;
    } while (at + 1 < points.size());
}
