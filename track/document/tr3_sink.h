#pragma once
// The byte layout of the records that the shape interpreter hands to the 3D export, and of the
// polygon records the export writes itself. Values are little-endian without padding.

#include "track/library/end_sink.h"

#include <cstdint>
#include <span>

namespace platform {
class ArchiveWriter;
}

class Tr3ByteSink : public ITr3Sink {
public:
    // A polygon record's count is one byte; the reader takes 255 and above for other things.
    static constexpr std::size_t kMaxPoints = 254;

    explicit Tr3ByteSink(platform::ArchiveWriter& ar) : m_ar(ar) {}

    void EndRecord(float x, float y, float angle, float height) override;
    void WidthRecord(float width, float second) override;
    void SegmentRecord(std::uint8_t tag, float x1, float y1, float x2, float y2, float directionDeg,
                       float length, float scaledLength) override;
    void PolygonRecord(std::int32_t value, std::span<const CFloatPoint> vertices) override;
    void OpenLineRecord(std::span<const CFloatPoint> vertices) override;

    // Tag 2 with the points as given. More than kMaxPoints become several records, each next one
    // starting at the point the last one ended with, so the line stays unbroken.
    void PointsRecord(std::int32_t value, std::span<const CFloatPoint> points);

private:
    platform::ArchiveWriter& m_ar;
};
