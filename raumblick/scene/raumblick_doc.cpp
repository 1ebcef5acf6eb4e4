/*
 * Builds a document from the bytes of a 3D export. ReadExport drives an ExportReader, which takes
 * the header, creates the terrain grid and then handles records one at a time until the end
 * record, after which the finishing passes run. Records share one ElementState, so a record's
 * meaning depends on those before it: height, width and kind set by one apply to the pieces that
 * follow. Pieces are collected first, then burnt into the grid by ApplySegments, and BuildPass
 * fills the land between them. Plan coordinates become scene coordinates with height as y and the
 * negated plan y as z. A cancelled or failed read leaves the document empty.
 */
#include "raumblick/scene/raumblick_doc.h"

#include "platform/base/archive.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/backdrops.h"
#include "raumblick/scene/ballast_between.h"
#include "raumblick/scene/catenary.h"
#include "raumblick/scene/export_records.h"
#include "raumblick/scene/finishing_passes.h"
#include "raumblick/scene/floor_terrain.h"
#include "raumblick/scene/model_files.h"
#include "raumblick/scene/model_placement.h"
#include "raumblick/scene/placed_objects.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/scene_tidy.h"
#include "raumblick/scene/segment_bodies.h"
#include "raumblick/scene/textured_structures.h"
#include "raumblick/scene/track_lines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

namespace raumblick {

// The limits are tested before the cast because converting an out-of-range double to int is
// undefined; infinities end at the limits too. Ties go to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4.
int RoundInt(float value) {
    if (std::isnan(value))
        return 0;
    // nearbyint rounds in the default mode: to nearest, ties to even.
    const double r = std::nearbyint(static_cast<double>(value));
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

// Moves the point in place; the angle is in radians, counted from the x axis towards y.
void PolarStep(float* x, float* y, float angle, float distance) {
    *x += distance * std::cos(angle);
    *y += distance * std::sin(angle);
}

// Takes off or adds a single turn, so the result lies within -pi to pi only for input within -3 pi
// to 3 pi. Both pi and -pi are returned unchanged.
float NormWinkel(float angle) {
    constexpr float pi = std::numbers::pi_v<float>;
    if (angle > pi)
        return angle - 2 * pi;
    if (angle < -pi)
        return angle + 2 * pi;
    return angle;
}

// Swaps from both ends towards the middle; an odd count leaves the middle point in place, and a
// count of zero or one changes nothing.
void ReversePoints3D(AreaPoint* points, int count) {
    for (int i = 0; i < count / 2; ++i)
        std::swap(points[i], points[count - 1 - i]);
}

// An empty or reversed range gives 0, which also keeps the division from dividing by zero.
// Positions outside the range count as its nearer end. With 20 to 60 and position 30, 10 * 100 /
// 40 gives 25. The arithmetic is in 64 bits because the span of two ints can exceed an int.
int ProgressPercent(int pos, int lower, int upper) {
    if (upper <= lower)
        return 0;
    const long long span = static_cast<long long>(upper) - lower;
    const long long done = std::clamp<long long>(static_cast<long long>(pos) - lower, 0, span);
    return static_cast<int>(done * 100 / span);
}

// Assigning a fresh document resets the members to their defaults in one go, so a newly added
// member needs no line here.
void CRaumblickDoc::DeleteContents() {
    *this = CRaumblickDoc();
}

// Only the current camera is stored, as seven floats without a count or version. The order here
// must match the reading overload below.
void CRaumblickDoc::Serialize(platform::ArchiveWriter& ar) const {
    const CameraPos& c = m_currentCamera;
    for (float v : {c.eyeX, c.eyeY, c.eyeZ, c.targetX, c.targetY, c.targetZ, c.viewAngle})
        ar.WriteFloat(v);
}

void CRaumblickDoc::Serialize(platform::ArchiveReader& ar) {
    // Read all seven first: a short snapshot leaves the camera as it was.
    float v[7];
    for (float& f : v)
        f = ar.ReadFloat();
    CameraPos& c = m_currentCamera;
    c.eyeX = v[0], c.eyeY = v[1], c.eyeZ = v[2];
    c.targetX = v[3], c.targetY = v[4], c.targetZ = v[5];
    c.viewAngle = v[6];
}

// Runs on the 0xFE record and burns the collected pieces into the grid as fixed heights for the
// fill. Pieces shorter than 0.1 are removed from the list for good, so the later body building
// does not see them either.
void CRaumblickDoc::ApplySegments() {
    std::erase_if(m_segments, [](const Segment3D& s) { return s.length < 0.1f; });
    for (const Segment3D& s : m_segments) {
        // Set before the checks below, so a piece that leaves no mark in the grid still counts as
        // something built; ReadExport and FinishScene both ask for this flag.
        m_somethingBuilt = true;
        if (!m_grid || s.gauge < 1)
            continue;
        // The width code is state of the grid and applies to the marking that follows, so it has
        // to be set for each piece before MarkLinie.
        m_grid->SetWidthCode(s.width);
        const int x1 = RoundInt(s.x1), y1 = RoundInt(s.y1), x2 = RoundInt(s.x2), y2 = RoundInt(s.y2);
        if (s.kind == 2) {
            // Roads lie on their surface: frame cut-outs on the third, wide roads on the second.
            float offset = m_surfaceHeightTop[0];
            // The colour flag wins over the width: a flagged piece of width 3 takes the third
            // surface height, not the second.
            if (s.colour & 0x01000000)
                offset = m_surfaceHeightTop[2];
            else if (s.width >= 2)
                offset = m_surfaceHeightTop[1];
            // MarkLinie takes the start height and the rise, not two heights. The offset therefore
            // goes into the start only; adding it to the rise as well would tilt the road.
            m_grid->MarkLinie(x1, y1, x2, y2, s.z1 + offset, s.z2 - s.z1, kCellSurface);
        } else if (s.kind == 1) {
            m_grid->MarkLinie(x1, y1, x2, y2, s.z1, s.z2 - s.z1, kCellFixed);
        }
        // Bridges stand above the ground and leave it alone.
    }
}

// Callers must compare with kUnknownHeight before calculating with the result; without a grid that
// is the answer for every point.
float CRaumblickDoc::GetHoehe(float x, float y, int tag) const {
    return m_grid ? m_grid->GetHoehe(x, y, tag) : kUnknownHeight;
}

// A group handle of 0 is passed over, so this can be called whether or not the ribs and start
// points have been built.
void CRaumblickDoc::ApplyShownGroups() {
    if (m_ribGroup)
        m_scene.ShowNode(m_ribGroup, m_ribsShown);
    if (m_startPointGroup)
        m_scene.ShowNode(m_startPointGroup, m_startPointsShown);
}

// Returns false and changes nothing once the slots are full.
bool CRaumblickDoc::AddStartPoint(const SimStartPoint& point) {
    if (m_startPointCount >= kStartPointSlots)
        return false;
    m_startPoints[m_startPointCount++] = point;
    return true;
}

namespace {

constexpr float kDegree = 0.01745329f;
constexpr int kFaceFrontAndBack = 1032;
constexpr int kDrawFilled = 6914;
constexpr platform::scene::NodeHandle kRootGroupHandle = platform::scene::kRootGroup;

// Hands the grid's fill steps to the read's progress; without one the fill just runs.
class FillProgress final : public GridProgress {
public:
    explicit FillProgress(LoadProgress* progress) : m_progress(progress) {}
    // Restarts the count at 0, since Step reports an absolute position and not an increment.
    void Begin(int range, const std::string& text) override {
        if (!m_progress)
            return;
        m_progress->SetRange(0, range);
        m_progress->SetPos(0);
        m_progress->SetStatusText(text);
        m_pos = 0;
    }
    // False asks the fill to stop; CalcGelaende then reports failure and BuildPass turns that into
    // a cancelled read.
    bool Step() override {
        if (!m_progress)
            return true;
        m_progress->SetPos(++m_pos);
        return !m_progress->CheckCancel();
    }

private:
    LoadProgress* m_progress;
    int m_pos = 0;
};

// Bytes of the export per progress step: a file of 12,000 bytes has a range of 2.
constexpr int kProgressUnit = 5000;

// Writes the low eight bits as two digits, high half first: 60 becomes 0x3C. Higher bits are
// dropped.
std::string HexByte(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

// Shifts eye and target by the same offsets, so the direction of view is kept; heights are not
// shifted. The name is not filled in here, since the caller has it separately.
CameraPos CameraFrom(const Tr3Camera& c, float offsetX, float offsetZ) {
    CameraPos p;
    p.eyeX = c.eye[0] + offsetX;
    p.eyeY = c.eye[1];
    p.eyeZ = c.eye[2] + offsetZ;
    p.targetX = c.target[0] + offsetX;
    p.targetY = c.target[1];
    p.targetZ = c.target[2] + offsetZ;
    p.viewAngle = c.viewAngle;
    p.used = c.used;
    return p;
}

// Serves one read of one export. It keeps references to the document and the options, so both must
// outlive it, and it writes into the document as it goes, leaving the clean-up after a failure to
// ReadExport.
class ExportReader {
public:
    // The total is at least 1, so that a small export still has a usable progress range. An
    // embedded read drops the progress altogether, and with it the chance to cancel.
    ExportReader(CRaumblickDoc& doc, const LoadOptions& options, std::size_t size)
        : m_doc(doc), m_options(options), m_total(static_cast<int>(std::max<std::size_t>(
                                              1, std::min<std::size_t>(size / kProgressUnit, INT32_MAX)))),
          m_progress(options.embedded ? nullptr : options.progress) {}

    // False on a cancel; throws on a damaged file.
    bool Read(platform::ArchiveReader& ar) {
        Tr3Header header;
        ReadTr3Header(ar, !m_options.embedded, header);
        TakeHeader(header);
        // The grid has to exist before the first record, because SegmentLine and BuildPass use it
        // without a check.
        m_doc.m_grid = std::make_unique<TerrainGrid>(GridSetupFromHeader(header, m_options.embedded),
                                                     m_options.gridSeed);
        StartScene();
        if (m_progress) {
            m_progress->SetRange(0, m_total);
            m_progress->SetStatusText(kTextLoadTrackPlan);
        }
        for (;;) {
            if (m_progress) {
                const int pos = static_cast<int>(std::min<std::size_t>(ar.Tell() / kProgressUnit, INT32_MAX));
                // The position is passed on only when it has grown by a whole unit, not for each
                // record.
                if (pos > m_shown) {
                    m_shown = pos;
                    m_progress->SetPos(pos);
                }
                // Asked between records, so a cancel takes effect at the next record; the long
                // landscape fill asks for itself through FillProgress.
                if (m_progress->CheckCancel())
                    return false;
            }
            // Noted before the kind byte is read, so that the error names the byte where the
            // record starts.
            const std::size_t at = ar.Tell();
            const uint8_t kind = ar.ReadByte();
            if (kind == 0xFC)
                break;
            const bool known = Record(ar, kind);
            // A cancel in the fill comes back through this flag, because Record's own result only
            // tells whether the kind was known.
            if (m_cancelled)
                return false;
            if (!known)
                throw Tr3Error("a record of unknown kind " + HexByte(kind) + " at byte " +
                               std::to_string(at));
        }
        FinishScene();
        return true;
    }

private:
    // Both faces drawn, and everything below one scale into hundredths.
    void StartScene() {
        platform::scene::Scene& scene = m_doc.m_scene;
        scene.FaceMode(0, kFaceFrontAndBack);
        m_doc.m_sceneScale = scene.Scale(0, 0.01f, 0.01f, 0.01f);
        // ---- model files ----
        TakeModelFileOptions(m_doc, m_options);
    }

    // The passes after the end record, in their order.
    void FinishScene() {
        CRaumblickDoc& d = m_doc;
        platform::scene::Scene& scene = d.m_scene;
        d.m_fillMarker = scene.DrawMode(0, kDrawFilled);
        d.m_landscapeStart = scene.Scale(0, 1, 1, 1);
        // ---- floor and terrain ----
        if (!(m_options.embedded && d.m_bridgeSeen))
            BuildFloorAndTerrain(m_context);
        // ---- placed objects ----
        AddViereck(d, nullptr); // the wire quads still waiting
        // ---- terrain-line structures ----
        if (!m_options.embedded || d.m_somethingBuilt)
            BuildTerrainLineStructures(d, m_options);
        // Finds the node right after the landscape start marker. This must happen before the end
        // marker is added below: with nothing drawn in between, the end marker would otherwise be
        // taken for the first landscape node.
        const platform::scene::Node* scale = scene.Find(kRootGroupHandle);
        if (scale) {
            const auto& children = scale->children;
            const auto at = std::find(children.begin(), children.end(), d.m_landscapeStart);
            if (at != children.end() && at + 1 != children.end())
                d.m_landscapeFirst = *(at + 1);
        }
        d.m_landscapeEnd = scene.DrawMode(0, kDrawFilled);
        // ---- start point markers ----
        AddStartPointMarkers(d);
        d.OnCameraPositionsChanged();
        // ---- rib panels ----
        AddRibPanels(d, m_options.ribsTranslucent);
        d.ApplyShownGroups();
        // ---- backdrops ----
        GatherBackdropBacks(d, m_options.backdropsTranslucent);
        // The default view aims at the ground in the middle of the plan, or at height 0 where the
        // grid has no height there.
        const float middle =
            d.GetHoehe(static_cast<float>(d.m_planWidth) / 2, static_cast<float>(d.m_planDepth) / 2);
        d.m_homeTargetHeight = middle == kUnknownHeight ? 0.0f : middle;
        // ---- scene tidying ----
        PruneNeutralNodes(scene);
        // Counted after the pruning, so the number covers just the nodes that remain.
        d.m_sceneNodeCount = CountSceneNodes(scene);
    }

    // Copies the header and derives the sizes used while reading. The order matters: the size
    // ratio comes before all that is multiplied by it, the detail before the roughness and far
    // edges, the camera offsets before the cameras, and the texture set before the bed factor.
    void TakeHeader(const Tr3Header& h) {
        CRaumblickDoc& d = m_doc;
        d.m_previewWidth = h.previewWidth;
        d.m_previewHeight = h.previewHeight;
        d.m_previewBits = h.previewBits;
        d.m_planPath = h.planPath;
        d.m_modelFolder = h.modelFolder;
        const float s = d.m_fGroesse = h.gaugeRatio;
        d.m_sizeIsOne = s == 1.0f;
        d.m_fModellMassstab = h.scaleRatio;
        d.m_roughness = h.roughness;
        d.m_landscapeMode = h.landscapeMode;
        d.m_bridgeOption = h.bridgeOption;
        d.m_option2 = h.option2;
        d.m_sizeValue = static_cast<float>(h.routeWidth) * s;
        d.m_halfSizeValue = d.m_sizeValue / 2;
        d.m_ribThickness = static_cast<float>(h.ribThickness);
        for (int i = 0; i < 3; ++i) {
            d.m_surfaceHeight[i] = static_cast<float>(h.surfaceHeight[i]) * s;
            // The top lies one size ratio above the surface height; ApplySegments lays roads at
            // this level.
            d.m_surfaceHeightTop[i] = d.m_surfaceHeight[i] + s;
        }
        d.m_ribsShown = h.ribsShown != 0;
        d.m_option3 = h.option3;
        d.m_openViewDialog = !m_options.embedded && h.openViewDialog != 0;
        d.m_darkWires = h.wireOption == 0;
        // The grid knows fine (2) and coarse (1) terrain; anything else would divide by zero.
        d.m_iDetail = std::clamp(h.detail, 1, 2);
        d.m_fDetail = static_cast<float>(d.m_iDetail);
        d.m_ballastOption = h.ballastOption;
        d.m_closeWithEsc = h.closeWithEsc;
        d.m_floorOption = h.floorOption;
        d.m_terrainOption = h.terrainOption;
        d.m_ballastSpacing = h.ballastSpacing;
        d.m_minX = h.minX, d.m_maxX = h.maxX, d.m_minY = h.minY, d.m_maxY = h.maxY;
        d.m_baseHeight = h.baseHeight;
        // The offsets must be final here, since the cameras below and the current view are shifted
        // by them.
        d.m_cameraOffsetX = h.cameraOffsetX - 50;
        d.m_cameraOffsetZ = h.cameraOffsetZ + 50;
        for (int i = 0; i < kHeaderCameraSlots; ++i) {
            CameraPos& slot = d.m_cameras[i];
            slot = CameraFrom(h.cameras[i], d.m_cameraOffsetX, d.m_cameraOffsetZ);
            slot.name = h.cameraNames[i];
            // Only a used slot gets the substitute name; an unused one keeps its empty name.
            if (slot.used && slot.name.empty())
                slot.name = kTextNameless;
        }
        // The first two values decide for all five: if both are 0 the whole set is replaced, even
        // if the other three are given. One of them being 0 is accepted as it stands.
        if (h.lighting[0] == 0 && h.lighting[1] == 0) {
            const float defaults[5] = {0.7f, 0.3f, 15, 30, 30};
            std::copy(std::begin(defaults), std::end(defaults), d.m_lighting);
        } else {
            std::copy(std::begin(h.lighting), std::end(h.lighting), d.m_lighting);
        }
        d.m_currentCamera = CameraFrom(h.view, d.m_cameraOffsetX, d.m_cameraOffsetZ);

        d.m_textureSet2 = m_options.textureSet == 2;
        d.m_textureSet3 = m_options.textureSet == 3;
        const float ground[3][3] = {{0.66f, 0.77f, 0}, {0.94f, 0.79f, 0.36f}, {1, 1, 1}};
        // Picks the row of ground colours: set 2 takes the second row, set 3 the third, and any
        // other number the first.
        const int set = d.m_textureSet2 ? 1 : d.m_textureSet3 ? 2 : 0;
        std::copy(std::begin(ground[set]), std::end(ground[set]), d.m_groundColour);
        // The factor stays fixed for the read, while the widths below are only starting values: a
        // 0x07 record recalculates the bed width and its half from it. At size ratio 1 the bed is
        // 36 wide, or 28 with texture set 2.
        d.m_bedFactor = d.m_textureSet2 ? 28.0f : 36.0f;
        d.m_bedWidth = s * d.m_bedFactor;
        d.m_halfBedWidth = d.m_bedWidth / 2;
        d.m_wideBedWidth = 1.5f * d.m_bedWidth;
        // Without ballast the height is 0. At size ratio 1 it is otherwise 3, or 0.5 with texture
        // set 2.
        d.m_ballastHeight = d.m_ballastOption == 0 ? 0.0f : d.m_textureSet2 ? s * 0.5f : s * 3;
        d.m_plateLift = s * 3;
        d.m_plateTopLift = s * 0.5f + d.m_plateLift;
        const float catenary[6] = {75, 93, 81, 85, 70.85f, 60};
        for (int i = 0; i < 6; ++i)
            d.m_catenary[i] = s * catenary[i];
        d.m_modelDimension = d.m_fModellMassstab * 35;
        // Starts at the largest float so that the first height met in SegmentLine replaces it. It
        // keeps this value if no track, road or bridge piece is read.
        d.m_fMinHoehe = FLT_MAX;
        d.m_fMaxHoehe = 0;
        // The roughness falls with the square of the detail: at size ratio 1, a roughness of 32767
        // gives 1 on coarse terrain and 0.25 on fine.
        d.m_fRauheit = s / (d.m_fDetail * d.m_fDetail) * static_cast<float>(d.m_roughness) / 32767;
        // One unit below the base height less the roughness: base 100 and roughness 20 give 79.
        d.m_frameHeight = static_cast<float>(-static_cast<long long>(d.m_roughness) - 1 + d.m_baseHeight);
        // In 64 bits: a damaged box must not overflow.
        d.m_planWidth = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(h.maxX) - h.minX, INT32_MIN / 2, INT32_MAX / 2));
        d.m_planDepth = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(h.maxY) - h.minY, INT32_MIN / 2, INT32_MAX / 2));
        // Adds 100 on coarse terrain and 50 on fine. The clamp to half the int range above leaves
        // room for this sum.
        d.m_farWidth = d.m_planWidth + 100 / d.m_iDetail;
        d.m_farDepth = d.m_planDepth + 100 / d.m_iDetail;
    }

    // Handles one record; false for an unknown kind.
    bool Record(platform::ArchiveReader& ar, uint8_t kind) {
        CRaumblickDoc& d = m_doc;
        ElementState& e = m_element;
        switch (kind) {
        // Starts a new element. Resetting the height marker makes the next continued line take its
        // own first piece as reference. The gauge and bed width are not reset; they hold until the
        // next 0x07 record.
        case 0x00:
            e.baseHeight = static_cast<float>(ar.ReadInt());
            e.heightMarker = kUnknownHeight;
            e.secondValue = ar.ReadInt();
            e.colour = ar.ReadInt();
            e.widthCode = ar.ReadWord();
            e.kind = ar.ReadByte();
            e.continuation = ar.ReadByte();
            ++e.counter;
            e.plateTop = 5.0f;
            e.plateFlag = 0;
            e.plateStyle = 0;
            return true;
        case 0x01:
        case 0x0B:
            SegmentLine(ar, kind);
            return true;
        // Changes the kind within the running element. The height reached so far is kept, so the
        // next piece starts where the last one ended.
        case 0x03:
            e.kind = ar.ReadByte();
            e.continuation = 0;
            return true;
        case 0x06: {
            float v[4];
            for (float& f : v)
                f = ar.ReadFloat();
            std::string name = ar.ReadString();
            // With the slots full the rib is dropped, but its values have been read by then and
            // the stream stays in step.
            if (d.m_ribCount < kRibSlots) {
                // The rib's first point is the record's second.
                RibDef& rib = d.m_ribs[d.m_ribCount++];
                rib = RibDef{};
                rib.x1 = RoundInt(m_context.RelX(v[2]));
                rib.y1 = RoundInt(m_context.RelY(v[3]));
                rib.x2 = RoundInt(m_context.RelX(v[0]));
                rib.y2 = RoundInt(m_context.RelY(v[1]));
                rib.name = std::move(name);
            }
            return true;
        }
        // Sets the gauge for the pieces that follow. The width code is taken from the value as
        // read, while gauge number and bed width use it capped at the plan's size ratio. Codes 0
        // and 1 and those above 10000 stay as they are.
        case 0x07: {
            float g = ar.ReadFloat();
            const float n = ar.ReadFloat();
            if (e.widthCode >= 2 && e.widthCode <= 10000) {
                const int code = std::clamp(RoundInt(g * 28), 0, 0xFFFF);
                // Tests against the old code, so it must come before the assignment below. With g
                // = 1 the new code is 28; an element of code 40 and second value 2 is narrowed and
                // its second value becomes 0.
                if (code < e.widthCode && e.secondValue < 3)
                    e.secondValue = 0;
                e.widthCode = static_cast<uint16_t>(code);
            }
            g = std::min(g, d.m_fGroesse);
            // In 64 bits: a damaged record must not overflow.
            e.gauge = static_cast<int>(
                std::clamp<long long>(RoundInt(g * 28) + 1000LL * RoundInt(n), INT32_MIN, INT32_MAX));
            d.m_bedWidth = g * d.m_bedFactor;
            d.m_halfBedWidth = d.m_bedWidth / 2;
            return true;
        }
        // Switches the element to kind 5, whose pieces are drawn but neither collected nor marked
        // in the grid. At size ratio 1 with a ballast height of 3, h = 10 puts the top at 13 for
        // variant 1 and at 3 + 2 + 10 = 15 for the others.
        case 0x0E: {
            const float h = ar.ReadFloat();
            const uint8_t variant = ar.ReadByte();
            const int32_t style = ar.ReadInt();
            e.baseHeight = 0;
            e.secondValue = 0;
            e.plateTop = variant == 1 ? h + d.m_plateLift : d.m_ballastHeight + d.m_fGroesse * 2 + h;
            e.plateFlag = 1;
            e.plateStyle = style;
            e.kind = 5;
            return true;
        }
        case 0x0F: {
            JointPoint p;
            p.x = m_context.RelX(ar.ReadFloat());
            p.y = m_context.RelY(ar.ReadFloat());
            p.angle = ar.ReadFloat();
            const float height = ar.ReadFloat();
            // The largest float stands for no height of its own: the joint then takes the height
            // the element has reached, so its place among the pieces matters.
            p.height = height == FLT_MAX ? e.baseHeight : height;
            p.element = e.counter;
            d.m_joints.push_back(p);
            // Simple lines (landscape mode 4) show a track joint as a black bar across the track.
            if (d.m_landscapeMode == 4 && e.widthCode == 0) {
                platform::scene::Scene& scene = d.m_scene;
                // ---- culling circles ----
                CullGroup bar(d, p.x, -p.y);
                scene.PushMatrix();
                scene.Translate(0, p.x, p.height, -p.y);
                scene.Rotate(0, -90, 1, 0, 0);
                scene.Rotate(0, p.angle * 57.29578f, 0, 0, 1);
                scene.ColorRGB(0, 0, 0, 0);
                scene.Box(0, {-1, d.m_halfBedWidth, 0}, {1, -d.m_halfBedWidth, 0.1f},
                          platform::scene::kFlagTwoSided);
                scene.PopMatrix();
            }
            return true;
        }
        case 0x10:
            PlacedCamera(ar);
            return true;
        case 0xFD:
            // Returns true even on a cancel, because the kind is known; Read looks at the flag
            // before anything else.
            m_cancelled = !BuildPass();
            return true;
        case 0xFE:
            // Marks the lines that the fill in BuildPass works from, so this record has to come
            // before 0xFD.
            d.ApplySegments();
            return true;
        case 0xFF:
            return true;
        // ---- track lines and areas ----
        case 0x02:
            ReadPolyline(m_context, ar);
            return true;
        // ---- placed objects ----
        case 0x0C:
            ReadBackdrop(m_context, ar);
            return true;
        case 0x0D:
            ReadBridge(m_context, ar);
            return true;
        case 0xF9:
            ReadCatenaryWire(m_context, ar);
            return true;
        case 0xFA:
            ReadPlacedSymbol(m_context, ar);
            return true;
        // ---- model files ----
        case 0xFB:
            ReadPlacedModelFile(m_context, ar);
            return true;
        // ---- built-in models ----
        case 0x04:
            ReadPierRecord(m_context, ar);
            return true;
        case 0x05:
            ReadBuildingBlockRecord(m_context, ar);
            return true;
        case 0x08:
            ReadBufferStopRecord(m_context, ar, 10);
            return true;
        case 0x09:
            ReadBufferStopRecord(m_context, ar, 190);
            return true;
        default:
            // The records that build geometry are passed over.
            return SkipTr3Record(ar, kind);
        }
    }

    // The record gives the target point, and the eye is worked out from it by angle, tilt and
    // distance. The fields are all read before the slot check, so a surplus camera is dropped
    // without upsetting the stream.
    void PlacedCamera(platform::ArchiveReader& ar) {
        CRaumblickDoc& d = m_doc;
        const float x = m_context.RelX(ar.ReadFloat());
        const float y = m_context.RelY(ar.ReadFloat());
        const float angle = ar.ReadFloat();
        const float tilt = ar.ReadFloat();
        const float viewAngle = ar.ReadFloat();
        const float distance = ar.ReadFloat();
        std::string name = ar.ReadString();
        const int32_t offset = ar.ReadInt();
        if (d.m_placedCameraCount >= kPlacedCameraSlots)
            return;
        // The host's ground height takes precedence over the grid when the options supply one.
        const float ground = m_options.groundHeight ? m_options.groundHeight(x, y) : d.GetHoehe(x, y, 0x10);
        // An offset above 1000 carries an absolute height raised by 10000: 10050 means height 50
        // whatever the ground. Smaller ones count from the ground: 20 over ground 5 gives 25.
        const float height =
            offset > 1000 ? static_cast<float>(offset - 10000) : ground + static_cast<float>(offset);
        // Placed cameras share the array with those of the header and follow after them, so the
        // header slots are never overwritten.
        CameraPos& c = d.m_cameras[kHeaderCameraSlots + d.m_placedCameraCount++];
        c.targetX = x;
        c.targetY = height;
        c.targetZ = -y;
        float eyeX = x, eyeY = y;
        PolarStep(&eyeX, &eyeY, angle, distance);
        c.eyeX = eyeX;
        c.eyeZ = -eyeY;
        // The tilt is in degrees, unlike the angle given to PolarStep. A tilt of 45 at distance
        // 100 puts the eye 100 above the target.
        c.eyeY = std::tan(tilt * 0.01745329f) * distance + height;
        c.viewAngle = viewAngle;
        c.used = 1;
        c.name = (name.empty() ? std::string(kTextNameless) : name) + kTextPlacedCameraSuffix;
    }

    // One straight piece of a track, road or wall line: kept for the track bodies, or burnt into
    // the grid at once.
    void SegmentLine(platform::ArchiveReader& ar, uint8_t record) {
        CRaumblickDoc& d = m_doc;
        ElementState& e = m_element;
        const float x1 = m_context.RelX(ar.ReadFloat());
        const float y1 = m_context.RelY(ar.ReadFloat());
        const float x2 = m_context.RelX(ar.ReadFloat());
        const float y2 = m_context.RelY(ar.ReadFloat());
        const float direction = ar.ReadFloat();
        const float length = ar.ReadFloat();
        float rise = ar.ReadFloat();
        if (e.continuation) {
            // A continued line takes its heights from its first piece, so that a line running
            // back on itself keeps the heights of the way out.
            if (e.heightMarker == kUnknownHeight) {
                // The first piece fixes the reference line: its start point, direction, starting
                // height and slope. A piece of length 0 gets slope 0 instead of a division by
                // zero.
                e.heightMarker = e.baseHeight;
                e.firstX = x1;
                e.firstY = y1;
                e.firstAngle = direction * kDegree;
                e.firstSlope = length != 0 ? rise / length : 0.0f;
            } else {
                // Projects both ends onto the first piece's direction and reads the height off its
                // slope. Say the first piece starts at x = 0, height 10, and rises 2 over 100. A
                // piece running back from x = 100 to x = 50 has d1 = 100 and d2 = 50, so its rise
                // is negated and it starts at 100 * 0.02 + 10 = 12.
                const float ux = std::cos(e.firstAngle), uy = std::sin(e.firstAngle);
                const float d1 = std::fabs((x1 - e.firstX) * ux + (y1 - e.firstY) * uy);
                const float d2 = std::fabs((x2 - e.firstX) * ux + (y2 - e.firstY) * uy);
                if (d2 < d1)
                    rise = -rise;
                e.baseHeight = d1 * e.firstSlope + e.heightMarker;
            }
        }
        e.lineX1 = x1, e.lineY1 = y1, e.lineX2 = x2, e.lineY2 = y2;
        e.lineSeen = true;
        // A piece without extent in the plan is not stored or drawn, but its rise still counts:
        // the next piece starts that much higher.
        if (std::fabs(x2 - x1) <= 0.01f && std::fabs(y2 - y1) <= 0.01f) {
            e.baseHeight += rise;
            return;
        }
        TerrainGrid& grid = *d.m_grid;
        if (e.kind >= 1 && e.kind <= 3) {
            // Pieces up to code 10000 wait in the list until the 0xFE record. Of the wider codes
            // only kind 1 with a gauge is used, and it is marked in the grid right away without
            // being listed.
            if (e.widthCode <= 10000) {
                Segment3D s;
                s.x1 = x1, s.x2 = x2, s.y1 = y1, s.y2 = y2;
                s.z1 = e.baseHeight;
                s.z2 = e.baseHeight + rise;
                // Measured from the end points and not taken from the record; ApplySegments
                // decides by this value which pieces are too short.
                s.length = std::hypot(x2 - x1, y2 - y1);
                s.angle = direction * kDegree;
                // Only the low 16 bits are kept, so the numbers repeat after 65536 elements.
                s.element = static_cast<uint16_t>(e.counter);
                s.kind = e.kind;
                s.width = e.widthCode;
                s.colour = e.colour;
                s.gauge = e.gauge;
                s.flag = static_cast<uint8_t>(e.secondValue & 0xFF);
                d.m_segments.push_back(s);
            } else if (e.gauge >= 1 && e.kind == 1) {
                grid.SetWidthCode(e.widthCode);
                grid.MarkLinie(RoundInt(x1), RoundInt(y1), RoundInt(x2), RoundInt(y2), e.baseHeight, rise,
                               kCellFixed);
            }
            d.m_fMinHoehe = std::min(d.m_fMinHoehe, e.baseHeight);
            grid.NoteSegmentHeight(e.baseHeight);
        } else if (e.kind == 4) {
            // A wall: a barrier the fill does not cross, kept in grid coordinates for its body.
            const float cell = static_cast<float>(grid.Raster());
            StructureLine line;
            // Grid coordinates begin two cells before the plan's edge, and their y runs against
            // the plan's. With cells of 10 and 23 rows, x = 50 becomes 70 and y = 50 becomes 20 *
            // 10 - 50 = 150.
            line.xa = x1 + 2 * cell;
            line.xb = x2 + 2 * cell;
            line.ya = static_cast<float>(grid.Rows() - 3) * cell - y1;
            line.yb = static_cast<float>(grid.Rows() - 3) * cell - y2;
            line.height = line.textureLength = FLT_MAX;
            // Taken from the converted points, so that sine and cosine fit the flipped y
            // direction.
            const float a = std::atan2(line.yb - line.ya, line.xb - line.xa);
            line.sine = std::sin(a);
            line.cosine = std::cos(a);
            line.cell = -2;
            d.m_structureLines.push_back(line);
            // The grid is marked in plan coordinates, unlike the stored line. The unknown height
            // makes the cells a barrier without giving the land a level there.
            grid.MarkLinie(RoundInt(x1), RoundInt(y1), RoundInt(x2), RoundInt(y2), kUnknownHeight, 0,
                           kCellBarrier);
        }
        // ---- track lines and areas ----
        if (e.kind != 4)
            DrawSegmentLine(m_context, {x1, y1, x2, y2, direction, length, rise, record == 0x01});
        e.baseHeight += rise; // the next piece starts where this one ends
    }

    // The end of the segment section: the track bodies are built, the landscape is filled
    // between the lines burnt in and ballast laid between tracks. False when the user cancelled
    // the fill.
    bool BuildPass() {
        CRaumblickDoc& d = m_doc;
        // ---- track bodies ----
        if (d.m_landscapeMode != 4) {
            BalanceJointHeights(d);
            BuildSegmentBodies(d, m_options);
        }
        // An embedded read stops at the track bodies: no fill and no ballast between tracks.
        if (m_options.embedded)
            return true;
        // Modes 0 and 1 show the landscape. In the other modes the fill runs only when there are
        // ribs.
        if (d.m_landscapeMode < 2 || d.m_ribCount > 0) {
            FillProgress fill(m_progress);
            if (!d.m_grid->CalcGelaende(fill))
                return false;
            // Runs on the finished heights, as does the maximum below; after a cancelled fill
            // neither is reached.
            d.m_grid->OrientDreiecke();
            d.m_fMaxHoehe = d.m_grid->MaxHeight();
        }
        // Ballast between tracks needs the filled landscape, the ballast option and a spacing
        // larger than the bed factor, which is 36, or 28 with texture set 2.
        if (d.m_landscapeMode < 2 && d.m_ballastOption &&
            static_cast<float>(d.m_ballastSpacing) > d.m_bedFactor) {
            if (m_progress)
                m_progress->SetStatusText(kTextBallastBetweenTracks);
            CalcBallastBetweenTracks(d);
        }
        if (!m_progress)
            return true;
        // The fill has set its own range, position and text, so those of the reading are put back.
        // Without this the steps in Read would be counted against the range of the fill.
        m_progress->SetRange(0, m_total);
        m_progress->SetPos(std::max(m_shown, 0));
        m_progress->SetStatusText(kTextLoadTrackPlan);
        return true;
    }

    // Members are initialised in the order declared here. The context is built from the document,
    // the element state and the options, so it has to stay below them.
    CRaumblickDoc& m_doc;
    const LoadOptions& m_options;
    ElementState m_element;
    RecordContext m_context{m_doc, m_element, m_options};
    const int m_total;
    int m_shown = 0;
    LoadProgress* m_progress;
    bool m_cancelled = false;
};

} // namespace

// True means the document is filled; after false it is empty. The old content is cleared before
// the data is looked at, so a refused export does not leave the previous one standing.
bool CRaumblickDoc::ReadExport(std::span<const uint8_t> data, const std::string& displayName,
                               const LoadOptions& options) {
    DeleteContents();
    const std::string file = platform::Utf8ToCp1252(displayName);
    // Empty data passes this test and is left to the header read. A host that supplies a notice
    // callback gets the text in place of a message box.
    if (!data.empty() && data[0] != kTr3Mark) {
        // The planner writes a lone mark-less byte for a symbol without 3D data.
        if (options.hostNotice)
            options.hostNotice(kTextNoThreeDData);
        else
            platform::ShowMessage(kTextNoThreeDData, platform::MB_OK | platform::MB_ICONINFORMATION);
        return false;
    }
    // Declared outside the try block so that the handler can still ask how far the reading got.
    platform::ArchiveReader ar(data);
    std::string problem;
    try {
        ExportReader reader(*this, options, data.size());
        if (!reader.Read(ar)) {
            DeleteContents();
            return false;
        }
    } catch (const platform::ArchiveError& e) {
        problem =
            std::string("it ends too early: ") + e.what() + " (at byte " + std::to_string(ar.Tell()) + ")";
    } catch (const Tr3Error& e) {
        problem = e.what();
    }
    // Both kinds of error end here: the half-built document is cleared before the message is
    // shown.
    if (!problem.empty()) {
        DeleteContents();
        platform::ShowMessage("The 3D export \"" + file + "\" cannot be read: " + problem + ".",
                              platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    // Only a warning: the export was read correctly and the call still succeeds.
    if (!m_somethingBuilt && m_landscapeMode == 3)
        platform::ShowMessage(kTextEmptyFrameView, platform::MB_OK | platform::MB_ICONWARNING);
    return true;
}

bool CRaumblickDoc::OnOpenDocument(const std::string& utf8Path, const LoadOptions& options) {
    DeleteContents();
    // Passing the bytes as char8_t makes the path constructor take them as UTF-8; as plain char
    // they would be read in the system's narrow encoding.
    const std::filesystem::path path(reinterpret_cast<const char8_t*>(utf8Path.c_str()));
    std::error_code ec;
    std::ifstream in;
    // Some systems let a directory be opened as a stream, so it is ruled out first; the stream
    // then stays closed and the check below reports it.
    if (!std::filesystem::is_directory(path, ec))
        in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        platform::ShowMessage(kTextCannotOpen, platform::MB_OK);
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set this state; a read error does, and the bytes would
    // then be incomplete.
    if (in.bad()) {
        platform::ShowMessage(kTextCannotOpen, platform::MB_OK);
        return false;
    }
    return ReadExport(bytes, utf8Path, options);
}

// Returns the grid as text followed by its checksum. The seed is passed in so that the random
// parts of the grid can be repeated from run to run. Any refusal is raised as a Tr3Error.
std::string DumpGridOfExport(const std::string& utf8Path, uint32_t seed) {
    // The walk first: it names what is wrong with a damaged export.
    ReadTr3File(utf8Path);
    platform::MessageRecorder messages; // a refusal becomes the error, not a dialog
    CRaumblickDoc doc;
    LoadOptions options;
    options.gridSeed = seed;
    std::string notice;
    options.hostNotice = [&](const std::string& text) { notice = text; };
    // The reason is looked for in order: the host notice first, then the last recorded message,
    // then a general sentence with the path. The texts are converted from code page 1252 to UTF-8,
    // the encoding of the path.
    if (!doc.OnOpenDocument(utf8Path, options) || !doc.m_grid) {
        if (notice.empty() && messages.Count() > 0)
            notice = messages.Last().text;
        throw Tr3Error(notice.empty() ? "the 3D export \"" + utf8Path + "\" was not read"
                                      : platform::Cp1252ToUtf8(notice));
    }
    // The line needs 9 characters for the word and space, 16 digits, a line break and the closing
    // zero, 27 in all.
    char checksum[40];
    std::snprintf(checksum, sizeof checksum, "checksum %016llx\n",
                  static_cast<unsigned long long>(doc.m_grid->Checksum()));
    return doc.m_grid->Dump() + checksum;
}

} // namespace raumblick
