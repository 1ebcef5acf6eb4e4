#pragma once
// Catenary wires between two masts (record 0xF9) and the thin-wire drawing they share: ribbons
// batched into one scene node per hundred quads, or plain lines.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/export_records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class ArchiveReader;
}

namespace raumblick {

// Adds a wire quad (start-minus, end-minus, start-plus, end-plus) to the batch and draws the
// batch once it holds kWireQuadBatch; null draws what is waiting. Each quad is drawn as the two
// triangles of the ribbon it spans.
void AddViereck(CRaumblickDoc& doc, const std::array<platform::scene::Vec3, 4>* quad);
// A dropper: two ribbons 0.6 sizes wide, one across x and one across z (scene coordinates).
void DrawWireCross(CRaumblickDoc& doc, platform::scene::Vec3 a, platform::scene::Vec3 b);
// A wire: a plain line with the dark-wire option, else an upright and a flat ribbon.
void DrawWire(CRaumblickDoc& doc, platform::scene::Vec3 a, platform::scene::Vec3 b);
// A catenary mast at a relative plan point on its base height; the kinds 2, 5 and 6 are built
// from model files, every other kind places an empty transform.
void DrawMast(CRaumblickDoc& doc, float x, float y, float height, float angle, uint8_t kind);

// One end of a catenary span as the record gives it (plan coordinates relative).
struct WireEnd {
    float mastX = 0, mastY = 0;
    uint8_t kind = 0;
    float wireX = 0, wireY = 0, angle = 0;
    float groundX = 0, groundY = 0, heightHint = 0;
    int32_t heightOffset = 0;
};

// The pieces of one span in scene coordinates.
struct WirePiece {
    platform::scene::Vec3 a, b;
};
struct CatenarySpan {
    std::vector<WirePiece> droppers, carrier, contact;
    int steps = 0; // the span is cut into this many steps; droppers stand at the odd ones
};

// Lays out the span between two ends standing on the given base heights.
CatenarySpan LayOutCatenary(const CRaumblickDoc& doc, const WireEnd (&ends)[2], const float (&base)[2]);

// Record 0xF9, from after its kind byte.
void ReadCatenaryWire(RecordContext& context, platform::ArchiveReader& ar);

} // namespace raumblick
