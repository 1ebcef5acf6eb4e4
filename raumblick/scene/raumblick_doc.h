#pragma once
// The 3D view's document: what the scene is built from and what the viewer, the simulation and
// the rib view ask later. It is filled once from the planner's 3D export (OnOpenDocument).
// Positions are plan millimetres relative to the plan origin (the header's min x, min y);
// scene axes are x = plan x, y = height, z = minus plan y.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/built_in_models.h"
// ---- culling circles ----
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/elevation_grid.h"
#include "raumblick/scene/model_file_state.h"
#include "raumblick/scene/placed_state.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/terrain_grid.h"
#include "raumblick/scene/tr3_reader.h"
#include "raumblick/scene/viewer_settings.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
class Dib;
} // namespace platform

namespace raumblick {

struct SceneTextures;
struct SegmentIndex;

// One straight piece of a track or road centre line.
struct Segment3D {
    float x1 = 0, x2 = 0;
    float y1 = 0, y2 = 0;
    float z1 = 0, z2 = 0;
    float length = 0; // horizontal
    float angle = 0;  // radians
    uint16_t element = 0;
    uint8_t kind = 0; // 1 track, 2 road, 3 bridge
    uint16_t width = 0;
    int32_t colour = 0; // 0x00BBGGRR
    int32_t gauge = 0;
    uint8_t flag = 0;
};

struct JointPoint {
    float x = 0, y = 0, height = 0, angle = 0;
    int element = 0;
};

struct StructureLine {
    float xa = 0, xb = 0, ya = 0, yb = 0;
    float height = 0, textureLength = 0, sine = 0, cosine = 0;
    int cell = 0;
};

struct RibDef {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t colourNode = 0; // scene handle of the rib panel's colour
    std::string name;
};

struct CameraPos {
    std::string name;
    float eyeX = 0, eyeY = 0, eyeZ = 0;
    float targetX = 0, targetY = 0, targetZ = 0;
    float viewAngle = 0; // degrees
    uint8_t used = 0;
    bool operator==(const CameraPos&) const = default;
};

struct SimStartPoint {
    float x = 0, y = 0, angle = 0;
    float heightHint = 0; // FLT_MAX: none
    int segment = -1;
};

// ---- track bodies ----
// Where the segment search found a segment: its index, the position along it, the height of
// the track's top there and the slope (radians, positive uphill in the searched direction).
struct SegmentHit {
    int index = -1;
    float position = 0, height = 0, slope = 0;
};

struct AreaPoint {
    float x = 0, y = 0, z = 0;
};

inline constexpr int kRibSlots = 200;
inline constexpr int kCameraSlots = 60;
inline constexpr int kHeaderCameraSlots = 20;
inline constexpr int kPlacedCameraSlots = kCameraSlots - kHeaderCameraSlots;
inline constexpr int kStartPointSlots = 50;

// Rounds to the nearest int, ties to even.
int RoundInt(float value);
void PolarStep(float* x, float* y, float angle, float distance);
// Brings an angle once into -pi..pi (pi and -pi themselves stay).
float NormWinkel(float angle);
void ReversePoints3D(AreaPoint* points, int count);

// The progress of a read, shown by the viewer's progress dialog.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // True when the user asked to stop.
    virtual bool CheckCancel() = 0;
};

// pos within lower..upper as 0..100; 0 for an empty or reversed range.
int ProgressPercent(int pos, int lower, int upper);

struct LoadOptions {
    bool embedded = false; // no preview block, no progress, the view dialog stays shut
    int textureSet = 0;    // the program's mode digit: 2 or 3 choose a texture set
    LoadProgress* progress = nullptr;
    // Ground height at a relative plan point (kUnknownHeight where unknown) for cameras placed
    // in the plan; none: the document's terrain grid as far as it is built.
    std::function<float(float x, float y)> groundHeight;
    // Seeds the grid's random source: one seed, one landscape.
    uint32_t gridSeed = 1;
    // Shows a notice in the host window (an export without 3D data); none: a message box.
    std::function<void(const std::string& cp1252Text)> hostNotice;
    // ---- built-in models ----
    // ---- track bodies ----
    // ---- floor and terrain ----
    // The scene's textures; none: textures are off (everything drawn untextured). They must
    // outlive the document. Textures few structures use are read from the shipped data folder
    // (which holds "models") when first needed; empty: the data folder beside the program.
    const SceneTextures* textures = nullptr;
    std::filesystem::path dataFolder;
    // The view's settings the floor and the terrain follow.
    ViewerSettings settings;

    // ---- placed objects ----
    // The program folder (UTF-8): its "kulissen" subfolder holds the shipped backdrop pictures.
    std::string programFolder;
    // The largest texture side the drawing side takes; used within 256..4096.
    int textureLimit = 4096;
    bool ribsTranslucent = false;      // "SpantenTrans"
    bool backdropsTranslucent = false; // "KulissenTrans"

    // ---- model files ----
    bool modelTexturesOn = true; // the textures switch: model files obey TEXTURE
    // Outlines for the TEXT statement of model files; none: texts are left out.
    const formwerk::language::TextOutlineSource* textOutlines = nullptr;
};

class CRaumblickDoc {
public:
    // Reads the export at utf8Path into the document. False, with the document emptied, when the
    // file does not open, holds no 3D data, is damaged or the user cancels; every case but the
    // cancel tells the user why.
    bool OnOpenDocument(const std::string& utf8Path, const LoadOptions& options = {});
    // The same for an export in memory; displayName names it in messages (UTF-8).
    bool ReadExport(std::span<const uint8_t> data, const std::string& displayName,
                    const LoadOptions& options = {});
    // Back to the state of a new document.
    void DeleteContents();

    // The current camera only: seven little-endian floats (eye, target, view angle).
    void Serialize(platform::ArchiveWriter& ar) const;
    void Serialize(platform::ArchiveReader& ar);

    // The segments apply to the terrain: those shorter than 0.1 go; the rest are burnt into the
    // grid (tracks and roads with a gauge, bridges not) and count as built.
    void ApplySegments();
    // The ground height at a relative plan point; kUnknownHeight without a grid or where unknown.
    float GetHoehe(float x, float y, int tag = 0) const;
    // Appends a start point while fewer than kStartPointSlots exist; false when dropped.
    bool AddStartPoint(const SimStartPoint& point);

    // Track data.
    std::vector<Segment3D> m_segments;
    std::vector<JointPoint> m_joints;
    std::vector<StructureLine> m_structureLines;
    // The areas for height queries: x, height, minus plan y; each polygon headed by its point
    // count in the height field (FindAreaHeight reads it as it is).
    std::vector<Point3> m_areaPolygons;

    // ---- track bodies ----
    SegmentHit m_segmentHit; // what FindSegmentAt found last
    // Where the segments lie, for the searches; made again when the segments change in number.
    mutable std::shared_ptr<const SegmentIndex> m_segmentIndex;
    // Scene textures made for this scene, by texture role (0: none).
    std::unordered_map<int, uint32_t> m_sceneTextures;
    // The scene's nodes after tidying: the range of the drawing progress.
    std::size_t m_sceneNodeCount = 0;

    // Ribs.
    std::array<RibDef, kRibSlots> m_ribs;
    int m_ribCount = 0;
    bool m_ribsShown = false;

    // Cameras: 0-19 from the header, 20-59 placed in the plan.
    std::array<CameraPos, kCameraSlots> m_cameras;
    int m_placedCameraCount = 0;
    CameraPos m_currentCamera;
    bool m_currentCameraValid = false;

    std::array<SimStartPoint, kStartPointSlots> m_startPoints;
    int m_startPointCount = 0;
    bool m_startPointsShown = false;
    // Leaves the rib panels and the start point markers in the scene or out of it, as their shown
    // flags say; to be called after a change of either flag.
    void ApplyShownGroups();

    // Ambient, intensity, light angle (degrees), light direction x and z.
    float m_lighting[5] = {};

    uint32_t m_previewWidth = 0, m_previewHeight = 0;
    std::vector<uint8_t> m_previewBits;

    // Header values.
    std::string m_planPath, m_modelFolder;
    float m_fGroesse = 1;
    bool m_sizeIsOne = true;
    float m_fModellMassstab = 1;
    int m_roughness = 0;
    int m_landscapeMode = 0;
    uint8_t m_bridgeOption = 0, m_option2 = 0, m_option3 = 0;
    float m_sizeValue = 0, m_halfSizeValue = 0;
    float m_ribThickness = 0;
    float m_surfaceHeight[3] = {}, m_surfaceHeightTop[3] = {};
    bool m_openViewDialog = false;
    bool m_darkWires = false; // the wire option byte was 0
    int m_iDetail = 0;
    float m_fDetail = 0;
    uint8_t m_ballastOption = 0, m_closeWithEsc = 0, m_floorOption = 0, m_terrainOption = 0;
    int m_ballastSpacing = 0;
    int m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    int m_baseHeight = 0;
    float m_cameraOffsetX = 0, m_cameraOffsetZ = 0;
    bool m_textureSet2 = false, m_textureSet3 = false;
    float m_groundColour[3] = {};

    // Derived dimensions.
    float m_bedFactor = 0, m_bedWidth = 0, m_halfBedWidth = 0, m_wideBedWidth = 0;
    float m_ballastHeight = 0, m_plateLift = 0, m_plateTopLift = 0;
    float m_catenary[6] = {};
    float m_modelDimension = 0;
    float m_fRauheit = 0;
    float m_frameHeight = 0;
    float m_fMinHoehe = FLT_MAX, m_fMaxHoehe = 0;
    int m_planWidth = 0, m_planDepth = 0;
    int m_farWidth = 0, m_farDepth = 0;

    bool m_somethingBuilt = false;
    bool m_bridgeSeen = false;

    // The landscape, laid out from the header; none before a read.
    std::unique_ptr<TerrainGrid> m_grid;

    // The scene, built while the export is read: in plan millimetres below one scale node of
    // 0.01, so the camera works in hundredths.
    platform::scene::Scene m_scene;
    platform::scene::NodeHandle m_sceneScale = 0;
    // Kept markers after the records: the fill mode, the landscape's start (a neutral scale) and
    // end; the node that follows the start is what hiding the landscape relinks.
    platform::scene::NodeHandle m_fillMarker = 0;
    platform::scene::NodeHandle m_landscapeStart = 0;
    platform::scene::NodeHandle m_landscapeFirst = 0;
    platform::scene::NodeHandle m_landscapeEnd = 0;
    // The ground height under the plan's middle, where the home camera looks.
    float m_homeTargetHeight = 0;

    // ---- built-in models ----
    BuiltInModelScene m_builtInModels;
    // ---- floor and terrain ----
    // The scene texture of a role, made from its picture on first use; 0 without one.
    uint32_t TextureId(TextureRole role);
    // Sets up the terrain node from the grid and the settings and places it (the first time at
    // the insertion point); it is rebuilt only when something changed. Returns its group.
    platform::scene::NodeHandle UpdateTerrainNode();
    // Builds the floor plate of the "Fussboden" setting, or changes the one built before.
    void DrawBoden();
    const SceneTextures* m_textures = nullptr;
    std::array<uint32_t, kTextureRoles> m_textureIds{};
    ViewerSettings m_viewerSettings;
    bool m_terrainTransparent = false; // the landscape drawn see-through ("HuelleTrans")
    bool m_gridShown = false;
    int m_textureSetDigit = 0; // the view's texture set, 0..3
    std::unique_ptr<ElevationGridNode> m_terrainNode;
    platform::scene::NodeHandle m_terrainGroup = 0;
    platform::scene::NodeHandle m_floorColour = 0, m_floorPlate = 0;
    platform::scene::NodeHandle m_terrainFillStart = 0, m_terrainFillEnd = 0;
    // ---- placed objects ----
    PlacedState m_placed;
    // The colour of the backdrops' backs, which the view makes see-through; 0 without backdrops.
    platform::scene::NodeHandle m_backdropColour = 0;
    // The depth below the plan's base down to which the rib view draws its profiles, with the
    // extra depth "SpantePlus" (cm).
    int GetSpantenUnterkante(int spantePlus) const;
    // Called once the camera positions changed (after the build, after storing a position).
    void OnCameraPositionsChanged() {}

    // ---- display toggles ----
    // The groups of the rib panels and of the start point markers (0: none).
    platform::scene::NodeHandle m_ribGroup = 0, m_startPointGroup = 0;

    // ---- model files ----
    ModelFileState m_modelFiles;
    // Builds the model file `name` at the scene's current transform (the caller places it):
    // interpreted on its first placement, a use of that group on every further one, then its
    // attached models. The node (x, y, z kept as its position), or 0 when the file is found
    // nowhere. angle and referenceHeight place attached bogies on the track.
    platform::scene::NodeHandle ReadModelFile(const std::string& name, float x, float y, float z, float angle,
                                              float referenceHeight = FLT_MAX);

    // ---- culling circles ----
    // The extents of the groups placed again by use, measured once for their circles.
    ContentBoxes m_cullBoxes;
};

// Reads the export at utf8Path as the view does (with its preview, not embedded) and gives the
// text of its terrain grid (TerrainGrid::Dump). Throws Tr3Error with the reader's message when
// the export is not read.
std::string DumpGridOfExport(const std::string& utf8Path, uint32_t seed = 1);

} // namespace raumblick
