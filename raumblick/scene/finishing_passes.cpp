/*
 * Adds the start point markers and rib panels to the finished scene, recolours the panels and
 * works out how deep the ribs reach. The two adding passes each open a tagged group and tag their
 * bodies with the complement of the array index. AddRibPanels leaves the colour nodes in the ribs,
 * and UpdateRibColors later edits those nodes, so it has an effect only after the panels exist.
 */
#include "raumblick/scene/finishing_passes.h"

#include "platform/scene/scene_flags.h"
#include "raumblick/scene/placed_objects.h"
#include "raumblick/scene/raumblick_doc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace raumblick {

namespace {

constexpr float kRadToDeg = 57.2958f;

} // namespace

void AddStartPointMarkers(CRaumblickDoc& doc) {
    if (doc.m_startPointCount == 0)
        return;
    platform::scene::Scene& scene = doc.m_scene;
    using platform::scene::kFlagOutside;
    const float S = doc.m_fGroesse;
    // One group, so the view can hide the markers at once and tell a picked one from a rib.
    doc.m_startPointGroup = scene.Group(0, kStartPointGroupTag);
    scene.ColorRGB(0, 1, 0, 0.6f);
    for (int i = 0; i < doc.m_startPointCount; ++i) {
        SimStartPoint& p = doc.m_startPoints[i];
        // Cleared before the height test, so a point skipped below holds -1 and no index from an
        // earlier pass.
        p.segment = -1;
        int segment = -1;
        float height = doc.GetHoehe(p.x, p.y);
        // A track found here wins over the ground height. The search leaves its segment in
        // doc.m_segmentHit, which has to be read before another search replaces it.
        if (const std::optional<float> track = TrackHeightUnder(doc, p.x, p.y, p.angle, p.heightHint)) {
            height = *track;
            segment = doc.m_segmentHit.index;
        }
        if (height <= kUnknownHeight)
            continue;
        p.segment = segment;
        // Point 0 gets tag -1 and point 3 gets -4: a tag is never 0, and ~tag gives the index
        // back.
        const int32_t tag = ~i;
        scene.PushMatrix();
        scene.Translate(0, p.x, height + doc.m_ballastHeight, -p.y);
        scene.Rotate(0, (p.angle + std::numbers::pi_v<float> / 2) * kRadToDeg, 0, 1, 0);
        scene.Scale(0, S, S, S);
        // Comes after the scaling, so the 25 units grow with S, as do the bodies' sizes.
        scene.Translate(0, 0, 0, -25);
        scene.SelectableNode(scene.Cylinder(0, 50, 15, 0, 1, 16, kFlagOutside, 0, tag));
        scene.Translate(0, 0, 0, 5);
        scene.Rotate(0, -90, 1, 0, 0);
        scene.SelectableNode(scene.Cylinder(0, 200, 2, 2, 1, 4, kFlagOutside, 0, tag));
        scene.PopMatrix();
    }
    scene.GroupEnd();
}

void AddRibPanels(CRaumblickDoc& doc, bool translucent) {
    if (doc.m_ribCount == 0) {
        doc.m_ribsShown = false;
        return;
    }
    platform::scene::Scene& scene = doc.m_scene;
    // In 64 bits: without segments the lowest height is still FLT_MAX.
    const long long low =
        std::min<long long>(static_cast<long long>(RoundInt(doc.m_fMinHoehe)) - 10, doc.m_baseHeight);
    const float bottom = static_cast<float>(low - doc.m_roughness);
    // Measured from bottom, not from zero: low and the roughness cancel, so the upper edge lies at
    // m_fMaxHoehe + 10. With low 0, roughness 5 and highest ground 120, bottom is -5 and top 135,
    // which ends at 130.
    const float top = doc.m_fMaxHoehe - static_cast<float>(low) + static_cast<float>(doc.m_roughness) + 10;
    doc.m_ribGroup = scene.Group(0, kRibGroupTag);
    for (int i = 0; i < doc.m_ribCount; ++i) {
        RibDef& rib = doc.m_ribs[i];
        rib.colourNode = scene.ColorAlphaRGB(0, 0.8f, 0.68f, 0.3f, translucent ? 0.5f : 1.0f);
        // Points from end 2 to end 1, because the box starts at end 2 and extends along its local
        // x axis. Ends (300, 400) and (0, 0) give a length of 500.
        const float dx = static_cast<float>(rib.x1) - static_cast<float>(rib.x2);
        const float dy = static_cast<float>(rib.y1) - static_cast<float>(rib.y2);
        scene.PushMatrix();
        scene.Translate(0, static_cast<float>(rib.x2), bottom, -static_cast<float>(rib.y2));
        scene.Rotate(0, std::atan2(dy, dx) * kRadToDeg, 0, 1, 0);
        scene.SelectableNode(scene.Box(0, {0, 0, -doc.m_ribThickness / 2},
                                       {std::hypot(dx, dy), top, doc.m_ribThickness / 2},
                                       platform::scene::kFlagOutside, ~i));
        scene.PopMatrix();
    }
    scene.GroupEnd();
}

void UpdateRibColors(CRaumblickDoc& doc, int selectedRib, bool markSelected, bool translucent) {
    const float alpha = translucent ? 0.5f : 1.0f;
    for (int i = 0; i < doc.m_ribCount; ++i) {
        // Handle 0 would add a new colour node instead of changing one, so ribs without a panel
        // are passed over.
        const uint32_t node = doc.m_ribs[i].colourNode;
        if (node == 0)
            continue;
        if (markSelected && i == selectedRib)
            doc.m_scene.ColorAlphaRGB(node, 1, 0, 0, alpha);
        else
            doc.m_scene.ColorAlphaRGB(node, 0.8f, 0.68f, 0.3f, alpha);
    }
}

// The result is a depth, positive downwards, in tenths of the height unit. With spantePlus 8, base
// height -20 and lowest height -150, plus is 100 and lowest 160, so 1600 is returned. The sums run
// in 64 bits and are clamped before the cast to int.
int CRaumblickDoc::GetSpantenUnterkante(int spantePlus) const {
    const long long plus = 10LL * spantePlus - m_baseHeight;
    // Without segments the lowest height is unknown and only the extra depth counts.
    const long long lowest = m_fMinHoehe < 1e7f && m_fMinHoehe > -1e7f ? 10LL - RoundInt(m_fMinHoehe) : plus;
    return static_cast<int>(std::clamp(std::max(plus, lowest) * 10, -2000000000LL, 2000000000LL));
}

} // namespace raumblick
