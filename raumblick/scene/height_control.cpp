/*
 * Finds places where one way passes over another with too little clearance, marks them in the
 * scene and sums them up as text. CheckClearances compares segments pairwise: SegmentCrossing
 * finds the plan point and the height on the second segment, HeightAlong the height on the first.
 * Its result feeds both AddClearanceMarkers and HeightControlSummary. These need the same options
 * as the check, because they show the limits from there.
 */
#include "raumblick/scene/height_control.h"

#include "formwerk/language/body_geometry.h"
#include "formwerk/language/text_outline.h"
#include "platform/base/c_number.h"
#include "platform/scene/scene_flags.h"

#include <cmath>
#include <numbers>

namespace raumblick {

namespace {

constexpr float kMinLength = 0.1f;
constexpr double kDegree = 57.29577951308232;

// The glyphs of `text` filled in the plane z = 0 of the current frame, from x = 0 to width and
// y = 0 to height, in the current colour.
void TextFaces(platform::scene::Scene& scene, const formwerk::language::TextOutlineSource& outlines,
               const std::string& text, float width, float height) {
    const auto triangles = formwerk::language::TriangulateContours(outlines.Outlines(text, width, height));
    if (triangles.empty())
        return;
    std::vector<platform::scene::Vec3> points;
    std::vector<int32_t> indices;
    for (const auto& t : triangles) {
        indices.push_back(static_cast<int32_t>(points.size()));
        points.push_back({t[0], t[1], 0});
        // After every third point -1 closes the face, so two triangles give 0, 1, 2, -1, 3, 4, 5,
        // -1.
        if (points.size() % 3 == 0)
            indices.push_back(-1);
    }
    scene.IndexedFaceSet(0, std::move(points), std::move(indices), {});
}

// Both directions made non-negative; nearly parallel ways at one height are no crossing.
bool CrossAtAnAngle(float a, float b) {
    // Adding pi to a negative angle makes opposite directions equal. The limits are 4 and 176
    // degrees: ways at 1 and 179 degrees differ by 178, yet are only 2 degrees from parallel.
    const float pi = std::numbers::pi_v<float>;
    const float ua = a < 0 ? a + pi : a, ub = b < 0 ? b + pi : b;
    const float diff = std::fabs(ua - ub);
    return diff >= 0.06981316f && diff <= 3.0717793f;
}

// The segment moved sideways by `offset` across its direction.
Segment3D Shifted(const Segment3D& s, float offset) {
    // A positive offset goes to the left of the direction: at angle 0 an offset of 20 adds 20 to
    // both y values. Heights, angle and element stay as they were.
    Segment3D m = s;
    const float dx = -std::sin(s.angle) * offset, dy = std::cos(s.angle) * offset;
    m.x1 += dx, m.x2 += dx, m.y1 += dy, m.y2 += dy;
    return m;
}

// A's height at P when P lies strictly inside A along its longer plan axis.
std::optional<float> HeightAlong(const Segment3D& a, float px, float py) {
    // The longer axis gives the larger divisor. The strict comparison below also rejects a segment
    // without extent, so end - start is never 0. From x 0 to 100 and height 10 to 20, a point at x
    // 25 gets 12.5.
    const bool alongY = std::fabs(a.x2 - a.x1) <= std::fabs(a.y2 - a.y1);
    const float p = alongY ? py : px, start = alongY ? a.y1 : a.x1, end = alongY ? a.y2 : a.x2;
    if (!(std::min(start, end) < p && p < std::max(start, end)))
        return std::nullopt;
    return a.z1 + (a.z2 - a.z1) * (p - start) / (end - start);
}

} // namespace

// Treats the first way as an endless line and limits only b, ends included; the caller must check
// that the point lies within the first. For a line from (0, 0) along (100, 0) and b from (50, -20)
// to (50, 60), cross is 8000 and t is -2000 / -8000 = 0.25, which gives the point (50, 0).
// Parallel lines and segments without length yield nothing.
std::optional<Crossing> SegmentCrossing(float ax, float ay, float adx, float ady, const Segment3D& b) {
    const float bdx = b.x2 - b.x1, bdy = b.y2 - b.y1;
    const float cross = adx * bdy - ady * bdx;
    if (std::fabs(cross) <= 0.00001f)
        return std::nullopt;
    const float t = ((ax - b.x1) * ady - (ay - b.y1) * adx) / -cross;
    if (t < 0 || t > 1)
        return std::nullopt;
    return Crossing{b.x1 + t * bdx, b.y1 + t * bdy, b.z1 + t * (b.z2 - b.z1)};
}

HeightControlResult CheckClearances(const std::vector<Segment3D>& segments, const HeightControlOptions& o,
                                    const std::function<void(int)>& progress) {
    HeightControlResult result;
    const float half = o.contourWidth * 0.5f;
    const std::size_t count = segments.size();
    // With contours each segment is tested as its two edges, half the width to either side, so one
    // pair of segments can be counted up to four times.
    const int passes = o.contour ? 2 : 1;
    // Written as i + 1 < count because count - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (progress)
            progress(static_cast<int>((i + 1) * 100 / count));
        const Segment3D& a0 = segments[i];
        if (a0.length < kMinLength || (o.tracksOnly && !IsTrackSegment(a0)))
            continue;
        for (int pa = 0; pa < passes; ++pa) {
            const Segment3D a = o.contour ? Shifted(a0, pa == 0 ? half : -half) : a0;
            for (std::size_t j = i + 1; j < count; ++j) {
                const Segment3D& b0 = segments[j];
                // Pieces of the same element are not checked against each other.
                if (b0.element == a0.element || b0.length < kMinLength ||
                    (o.tracksOnly && !IsTrackSegment(b0)))
                    continue;
                for (int pb = 0; pb < passes; ++pb) {
                    const Segment3D b = o.contour ? Shifted(b0, pb == 0 ? half : -half) : b0;
                    const std::optional<Crossing> p =
                        SegmentCrossing(a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1, b);
                    if (!p)
                        continue;
                    const std::optional<float> ha = HeightAlong(a, p->x, p->y);
                    if (!ha)
                        continue;
                    const float d = std::fabs(*ha - p->height);
                    // Ways less than 1.01 apart count as level. With contours they are skipped;
                    // without, they stay only if they cross at an angle, so that ways merging or
                    // running on at one height are not reported.
                    if (d < 1.01f && (o.contour || !CrossAtAnAngle(a.angle, b.angle)))
                        continue;
                    const bool aLower = *ha <= p->height;
                    // Taken from the unshifted segments; a shift changes neither the angle nor the
                    // kind of way.
                    const Segment3D& lower = aLower ? a0 : b0;
                    // At one height either way may be the lower one.
                    const bool trackBelow =
                        *ha == p->height ? IsTrackSegment(a0) || IsTrackSegment(b0) : IsTrackSegment(lower);
                    const bool roadBelow = *ha == p->height ? !IsTrackSegment(a0) || !IsTrackSegment(b0)
                                                            : !IsTrackSegment(lower);
                    // Both tests can hold when a track and a road meet at exactly one height. Then
                    // both counts rise, but there is one marker, of kind 2. A distance equal to
                    // the limit is sufficient.
                    const bool overTrack = d < o.trackClearance && trackBelow;
                    const bool overRoad = d < o.roadClearance && roadBelow;
                    if (overTrack)
                        ++result.tracks;
                    if (overRoad)
                        ++result.roads;
                    if (overTrack || overRoad)
                        result.markers.push_back(
                            {p->x, p->y, std::min(*ha, p->height), lower.angle, d, overRoad ? 2 : 1});
                }
            }
        }
    }
    return result;
}

platform::scene::NodeHandle AddClearanceMarkers(CRaumblickDoc& doc, const HeightControlResult& result,
                                                const HeightControlOptions& o, float halfTrackSpacing) {
    if (result.markers.empty())
        return 0;
    platform::scene::Scene& scene = doc.m_scene;
    // Moves the insertion point behind the landscape; without that handle the markers go to the
    // current insertion point.
    if (doc.m_landscapeEnd)
        scene.InsertAfter(doc.m_landscapeEnd);
    const platform::scene::NodeHandle group = scene.Group(0);
    for (const ClearanceMarker& m : result.markers) {
        scene.PushMatrix();
        if (m.kind == 1)
            scene.ColorRGB(0, 1, 0, 0);
        else
            scene.ColorRGB(0, 1, 0.5f, 0);
        scene.Translate(0, m.x, m.lowerHeight, -m.y);
        // Turns local z upwards, so that x and y match the plan until the text is drawn.
        scene.Rotate(0, -90, 1, 0, 0);
        // A post over unknown ground stands on the lower way.
        float ground = doc.GetHoehe(m.x, m.y);
        if (ground == kUnknownHeight)
            ground = m.lowerHeight;
        // The post starts at the lower way and ends 200 above the ground: ground 0 and a way at 80
        // give a length of 120.
        scene.Cylinder(0, ground - m.lowerHeight + 200, 3, 3, 0, 4, platform::scene::kFlagOutside);
        scene.Rotate(0, static_cast<float>(m.lowerAngle * kDegree), 0, 0, 1);
        const float limit = m.kind == 1 ? o.trackClearance : o.roadClearance;
        // A thin plate across the lower way, as high as the required clearance.
        scene.Box(0, {-0.2f, halfTrackSpacing, 0}, {0.2f, -halfTrackSpacing, limit},
                  platform::scene::kFlagOutside);
        if (o.showDistance && o.textOutlines) {
            // The distance over the post, once from each side, on a white plate between.
            const std::string text = std::to_string(static_cast<int>(m.distance));
            // The distance is cut to whole units: 47.9 is shown as 47, with n = 2.
            const float n = static_cast<float>(text.size());
            scene.Rotate(0, 90, 1, 0, 0);
            scene.Rotate(0, 90, 0, 1, 0);
            // Each character is 28 wide, so -14 * n centres the text. At 203 the plate, which
            // starts 3 below the text, rests on the top of the post.
            scene.Translate(0, -14 * n, ground - m.lowerHeight + 203, 0.5f);
            TextFaces(scene, *o.textOutlines, text, 28 * n, 40);
            scene.Rotate(0, 180, 0, 1, 0);
            // After the half turn x runs the other way, so the second text starts at the far end
            // of the first. The shift by 1 puts it on the other side, leaving room for the plate
            // between the two.
            scene.Translate(0, -28 * n, 0, 1);
            TextFaces(scene, *o.textOutlines, text, 28 * n, 40);
            // Set after both texts, which keep the marker's colour; the next marker sets its own
            // again.
            scene.ColorRGB(0, 1, 1, 1);
            scene.Box(0, {-n, -3, -0.1f}, {29 * n, 43, -0.2f}, platform::scene::kFlagOutside);
        }
        scene.PopMatrix();
    }
    scene.GroupEnd();
    return group;
}

std::string HeightControlSummary(const HeightControlResult& r, const HeightControlOptions& o) {
    // The limits are cast to int because %i expects one, so a clearance of 62.5 is printed as 62.
    return platform::FormatC(
        "Height control:\nWith Tracks: %i critical sections found (Distance < %i mm).\nWith "
        "lanes: %i critical sections found (Distance < %i mm).",
        r.tracks, static_cast<int>(o.trackClearance), r.roads, static_cast<int>(o.roadClearance));
}

} // namespace raumblick
