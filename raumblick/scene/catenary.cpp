#include "raumblick/scene/catenary.h"

#include "platform/base/archive.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/model_files.h"
#include "raumblick/scene/placed_objects.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

namespace raumblick {

using platform::scene::Vec3;

namespace {

constexpr float kRadToDeg = 57.2957763671875f;

// A span is cut into at most this many steps (a span of 12,000 sizes).
constexpr int kMaxWireSteps = 400;

// Half the width of a wire ribbon, in sizes.
constexpr float kWireHalfWidth = 0.3f;

bool WithoutCarrier(uint8_t kind) {
    return kind >= 19 && kind <= 22;
}

} // namespace

void AddViereck(CRaumblickDoc& doc, const std::array<Vec3, 4>* quad) {
    PlacedState& p = doc.m_placed;
    if (quad)
        p.quads.push_back(*quad);
    if (p.quads.empty() || (quad && p.quads.size() < kWireQuadBatch))
        return;
    // Drawn in the given order the four corners would cross over; as two triangles each quad
    // is the ribbon from its start edge to its end edge.
    std::vector<Vec3> points;
    points.reserve(p.quads.size() * 6);
    for (const auto& q : p.quads)
        points.insert(points.end(), {q[0], q[1], q[3], q[0], q[3], q[2]});
    doc.m_scene.ColorRGB(0, 0.2f, 0.2f, 0.2f);
    // ---- culling circles ----
    CullGroup wires(doc);
    doc.m_scene.Primitive(0, platform::scene::PrimitiveMode::Triangles, std::move(points));
    wires.Close();
    p.quads.clear();
    ++p.quadBatches;
}

void DrawWireCross(CRaumblickDoc& doc, Vec3 a, Vec3 b) {
    const float e = kWireHalfWidth * doc.m_fGroesse;
    const std::array<Vec3, 4> alongX = {Vec3{a.x - e, a.y, a.z}, Vec3{b.x - e, b.y, b.z},
                                        Vec3{a.x + e, a.y, a.z}, Vec3{b.x + e, b.y, b.z}};
    const std::array<Vec3, 4> alongZ = {Vec3{a.x, a.y, a.z - e}, Vec3{b.x, b.y, b.z - e},
                                        Vec3{a.x, a.y, a.z + e}, Vec3{b.x, b.y, b.z + e}};
    AddViereck(doc, &alongX);
    AddViereck(doc, &alongZ);
}

void DrawWire(CRaumblickDoc& doc, Vec3 a, Vec3 b) {
    if (doc.m_darkWires) {
        doc.m_scene.Line(0, a, b);
        return;
    }
    const float e = kWireHalfWidth * doc.m_fGroesse;
    const std::array<Vec3, 4> upright = {Vec3{a.x, a.y - e, a.z}, Vec3{b.x, b.y - e, b.z},
                                         Vec3{a.x, a.y + e, a.z}, Vec3{b.x, b.y + e, b.z}};
    AddViereck(doc, &upright);
    // The flat ribbon is widened across the wire's main direction.
    std::array<Vec3, 4> flat;
    if (std::fabs(a.x - b.x) > std::fabs(a.z - b.z))
        flat = {Vec3{a.x, a.y, a.z - e}, Vec3{b.x, b.y, b.z - e}, Vec3{a.x, a.y, a.z + e},
                Vec3{b.x, b.y, b.z + e}};
    else
        flat = {Vec3{a.x - e, a.y, a.z}, Vec3{b.x - e, b.y, b.z}, Vec3{a.x + e, a.y, a.z},
                Vec3{b.x + e, b.y, b.z}};
    AddViereck(doc, &flat);
}

void DrawMast(CRaumblickDoc& doc, float x, float y, float height, float angle, uint8_t kind) {
    platform::scene::Scene& scene = doc.m_scene;
    scene.PushMatrix();
    scene.Translate(0, x, height, -y);
    scene.Rotate(0, angle * kRadToDeg + 90, 0, 1, 0);
    if (!doc.m_sizeIsOne)
        scene.Scale(0, doc.m_fGroesse, doc.m_fGroesse, doc.m_fGroesse);
    // ---- model files ----
    // Kinds 2, 5 and 6 are model files; the other kinds add nothing.
    if (const char* file = MastModelFile(kind))
        doc.ReadModelFile(file, 0, 0, 0, 0, FLT_MAX);
    scene.PopMatrix();
}

CatenarySpan LayOutCatenary(const CRaumblickDoc& doc, const WireEnd (&ends)[2], const float (&base)[2]) {
    const float* H = doc.m_catenary;
    const float S = doc.m_fGroesse;
    float contact[2], carrier[2];
    for (int i = 0; i < 2; ++i) {
        const float b = base[i];
        contact[i] = b + H[0];
        switch (ends[i].kind) {
        case 1:
        case 2:
        case 5:
        case 6:
            carrier[i] = b + H[1];
            break;
        case 4:
            carrier[i] = b + H[0] + (i == 1 ? 2 * S : 0.0f);
            break;
        case 19:
            contact[i] = b;
            carrier[i] = b;
            break;
        case 20:
        case 21:
            contact[i] = b + H[4];
            carrier[i] = b;
            break;
        case 22:
            contact[i] = b + H[5];
            carrier[i] = b;
            break;
        default:
            // Kind 0, and the kinds that name no carrier height of their own: an end without
            // a value would hang the carrier at random, so they hang it as kind 0 does.
            carrier[i] = b + H[3];
            break;
        }
    }
    const bool withCarrier = !(ends[0].kind == 4 && ends[1].kind == 4) && !WithoutCarrier(ends[0].kind) &&
                             !WithoutCarrier(ends[1].kind);

    CatenarySpan span;
    const float mx = ends[1].mastX - ends[0].mastX, my = ends[1].mastY - ends[0].mastY;
    const float wx = ends[1].wireX - ends[0].wireX, wy = ends[1].wireY - ends[0].wireY;
    const float D = std::hypot(mx, my);
    const float mid = (contact[0] + contact[1]) / 2 - H[0] + (D <= S * 140 ? H[3] : H[2]);
    const float spacing = D <= S * 300 ? S * 20 : S * 30;
    // No real span needs more steps than kMaxWireSteps; a damaged record must not make millions.
    const float groups = spacing > 0 ? D / spacing / 4 + 0.5f : 0.0f;
    int n =
        std::isfinite(groups) ? 4 * static_cast<int>(std::floor(std::min(groups, kMaxWireSteps / 4.0f))) : 0;
    if (n <= 0)
        n = 2;
    span.steps = n;
    auto scene = [](float x, float h, float y) { return Vec3{x, h, -y}; };
    Vec3 previous = scene(ends[0].wireX, carrier[0], ends[0].wireY);
    for (int k = 1; k < n; k += 2) {
        const float f = static_cast<float>(k) / static_cast<float>(n);
        const float carrierHeight =
            2 * k < n ? carrier[0] + (mid - carrier[0]) * 2 * f : mid + (carrier[1] - mid) * 2 * (f - 0.5f);
        if (!withCarrier)
            continue;
        const Vec3 p =
            scene(ends[0].mastX + mx * f, contact[0] + (contact[1] - contact[0]) * f, ends[0].mastY + my * f);
        const Vec3 q = scene(ends[0].wireX + wx * f, carrierHeight, ends[0].wireY + wy * f);
        span.droppers.push_back({p, q});
        span.carrier.push_back({previous, q});
        previous = q;
    }
    if (withCarrier)
        span.carrier.push_back({previous, scene(ends[1].wireX, carrier[1], ends[1].wireY)});
    const Vec3 c1 = scene(ends[0].mastX, contact[0], ends[0].mastY);
    const Vec3 c2 = scene(ends[1].mastX, contact[1], ends[1].mastY);
    span.contact.push_back({c1, c2});
    if (ends[0].kind == 21 && ends[1].kind == 21)
        span.contact.push_back({Vec3{c1.x, c1.y - 7, c1.z}, Vec3{c2.x, c2.y - 7, c2.z}});
    return span;
}

void ReadCatenaryWire(RecordContext& context, platform::ArchiveReader& ar) {
    CRaumblickDoc& doc = context.doc;
    WireEnd ends[2];
    for (WireEnd& e : ends) {
        e.mastX = context.RelX(ar.ReadFloat());
        e.mastY = context.RelY(ar.ReadFloat());
        e.kind = ar.ReadByte();
        e.wireX = context.RelX(ar.ReadFloat());
        e.wireY = context.RelY(ar.ReadFloat());
        e.angle = ar.ReadFloat();
        e.groundX = context.RelX(ar.ReadFloat());
        e.groundY = context.RelY(ar.ReadFloat());
        e.heightHint = ar.ReadFloat();
        e.heightOffset = ar.ReadInt();
        // Only a kind-1 mast hangs its wire off an arm; the others hang it at the mast.
        if (e.kind != 1) {
            e.wireX = e.mastX;
            e.wireY = e.mastY;
        }
    }
    float base[2];
    for (int i = 0; i < 2; ++i) {
        const WireEnd& e = ends[i];
        float ground = doc.GetHoehe(e.groundX, e.groundY);
        if (const std::optional<float> track = TrackHeightUnder(
                doc, e.groundX, e.groundY, e.angle + std::numbers::pi_v<float> / 2, e.heightHint))
            ground = *track;
        base[i] = e.heightOffset > 1000 ? static_cast<float>(e.heightOffset - 10000)
                                        : ground + static_cast<float>(e.heightOffset);
        if (e.kind == 2 || e.kind == 5 || e.kind == 6)
            DrawMast(doc, e.mastX, e.mastY, base[i], e.angle, e.kind);
    }
    const CatenarySpan span = LayOutCatenary(doc, ends, base);
    if (doc.m_darkWires)
        doc.m_scene.ColorRGB(0, 0.2f, 0.2f, 0.2f);
    // ---- culling circles ----
    // Plain wires are lines of their own; ribbons gather in batches that are culled as such.
    std::optional<CullGroup> lines;
    if (doc.m_darkWires)
        lines.emplace(doc);
    for (std::size_t i = 0; i < span.carrier.size(); ++i) {
        if (i < span.droppers.size())
            DrawWireCross(doc, span.droppers[i].a, span.droppers[i].b);
        DrawWire(doc, span.carrier[i].a, span.carrier[i].b);
    }
    for (const WirePiece& wire : span.contact)
        DrawWire(doc, wire.a, wire.b);
}

} // namespace raumblick
