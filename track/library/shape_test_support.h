#pragma once

// Recording sinks and a small definition factory for the interpreter's tests.

#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct RecordedEnd {
    float x = 0, y = 0, angle = 0;
    bool extend = false;
};

class EndRecorder : public IEndSink {
public:
    void SetEndPosition(int end, float x, float y, float angle, bool extendExtents) override {
        ends[end] = RecordedEnd{x, y, angle, extendExtents};
        order.push_back(end);
    }
    void ExtendPlanExtents(float x, float y) override { extents.emplace_back(x, y); }

    std::map<int, RecordedEnd> ends;
    std::vector<int> order;
    std::vector<CFloatPoint> extents;
};

// Each record as a line of text: "end x y angle height", "seg tag ...", "poly value n", "line n".
class Tr3Recorder : public ITr3Sink {
public:
    void EndRecord(float x, float y, float angle, float height) override {
        records.push_back(Format("end %.2f %.2f %.4f %g", x, y, angle, height));
    }
    void WidthRecord(float width, float second) override {
        records.push_back(Format("width %.3f %g", width, second));
    }
    void SegmentRecord(std::uint8_t tag, float x1, float y1, float x2, float y2, float directionDeg,
                       float length, float scaledLength) override {
        ++segments[tag];
        lastSegment = Format("seg %d %.2f %.2f %.2f %.2f %.2f %.3f %.3f", tag, x1, y1, x2, y2, directionDeg,
                             length, scaledLength);
    }
    void PolygonRecord(std::int32_t value, std::span<const CFloatPoint> vertices) override {
        records.push_back(Format("poly %d %d", value, static_cast<int>(vertices.size())));
    }
    void OpenLineRecord(std::span<const CFloatPoint> vertices) override {
        records.push_back(Format("line %d", static_cast<int>(vertices.size())));
    }

    std::vector<std::string> records;
    std::map<int, int> segments;
    std::string lastSegment;

private:
    template <class... A> static std::string Format(const char* f, A... a) {
        char buf[200];
        std::snprintf(buf, sizeof buf, f, a...);
        return buf;
    }
};

class WireRecorder : public IWireSink {
public:
    void AddSegment(float x1, float y1, float x2, float y2, float bend) override {
        segments.push_back({x1, y1, x2, y2, bend});
    }
    void AddCandidate(float x1, float y1, float x2, float y2, std::uint8_t kind, std::uint16_t key) override {
        candidates.push_back({x1, y1, x2, y2, static_cast<float>(kind), static_cast<float>(key)});
    }
    std::vector<std::vector<float>> segments, candidates;
};

class TerminalRecorder : public ITerminalSink {
public:
    void AddTerminal(float x, float y, float angle, int listPosition, std::uint8_t number, int type,
                     int circuit, int acceptedKind, std::uint8_t colourLetter,
                     std::string_view name) override {
        char buf[200];
        std::snprintf(buf, sizeof buf, "%.1f %.1f %.4f %d %d %d %d %d %d %s", x, y, angle, listPosition,
                      number, type, circuit, acceptedKind, colourLetter, std::string(name).c_str());
        added.push_back(buf);
    }
    void DrawTerminal(platform::Device&, float, int, int number, int type, float x, float y) override {
        char buf[100];
        std::snprintf(buf, sizeof buf, "%d %d %.1f %.1f", number, type, x, y);
        drawn.push_back(buf);
    }
    std::vector<std::string> added, drawn;
};

inline std::unique_ptr<CGleisDef> MakeDef(std::string description, int endCount, int variantCount = 0,
                                          std::string model = "", float length = 0) {
    auto def = std::make_unique<CGleisDef>();
    def->m_nKey = 5100;
    def->m_strDescription = std::move(description);
    def->m_nEndCount = endCount;
    def->m_nVariantCount = variantCount;
    def->m_strModelFile = std::move(model);
    def->m_fLength = length;
    def->m_strKind = "G";
    return def;
}
