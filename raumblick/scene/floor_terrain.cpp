/*
 * Draws the room floor and the terrain or grid lines into the document's scene.
 * BuildFloorAndTerrain first copies textures, settings and texture set into the document, because
 * DrawBoden, UpdateTerrainNode and TextureId read them from there. The handles of the floor and
 * terrain nodes stay in the document, so both drawing methods can be called again later to change
 * those nodes in place. TextureId makes a texture on first use and keeps its id.
 */
#include "raumblick/scene/floor_terrain.h"

#include "platform/image/dib.h"
#include "raumblick/scene/export_records.h"

#include <algorithm>
#include <cfloat>

namespace raumblick {

namespace {

using platform::scene::NodeHandle;
using platform::scene::Vec3;

constexpr int kDrawFilled = 6914;
constexpr float kFloorMargin = 900;
constexpr float kFloorDepth = 800;
constexpr int kGridLineStep = 5;

// Indexed by the floor setting, so the order of the rows decides what a stored setting shows.
const FloorEntry kFloors[kFloorEntries] = {
    {{0.6f, 0.5f, 0.3f}, 0.05f, TextureRole::Wood},    {{0.87f, 0.7f, 0.45f}, 0.1f, TextureRole::Wood},
    {{1, 1, 1}, 0.05f, TextureRole::WoodSlats},        {{0.7f, 0.65f, 0.46f}, 0.03f, TextureRole::Wall},
    {{0.7f, 0.7f, 0.7f}, 0.05f, TextureRole::Wall},    {{0.77f, 0.6f, 0.4f}, 0.1f, TextureRole::Clinker},
    {{0.77f, 0.6f, 0.4f}, 0.1f, TextureRole::Plaster},
};

// The pictures behind the five slope textures: rock faces where it is steep, field on flat and
// gently sloping ground, rock on medium slopes, ballast on the flat cells between tracks.
constexpr std::array<TextureRole, kTerrainTextures> kTerrainRoles = {
    TextureRole::RockFace, TextureRole::Field, TextureRole::Field, TextureRole::Rock, TextureRole::Ballast};

} // namespace

const FloorEntry& FloorEntryOf(int setting) {
    return kFloors[std::clamp(setting, 0, kFloorEntries - 1)];
}

uint32_t CRaumblickDoc::TextureId(TextureRole role) {
    const auto i = static_cast<std::size_t>(role);
    if (i >= kTextureRoles)
        return 0;
    // Id 0 means not made yet. A role without a picture stays at 0 and is looked up again on the
    // next call; an id once made is kept.
    if (m_textureIds[i] == 0 && m_textures) {
        if (const platform::Dib* picture = m_textures->Picture(role)) {
            const TextureSampling sampling = m_textures->sampling[i];
            const bool linear =
                sampling == TextureSampling::Linear || sampling == TextureSampling::MipmapLinear;
            m_textureIds[i] = m_scene.CreateTexture(*picture, true, linear);
        }
    }
    return m_textureIds[i];
}

// Collects heights, cell flags, walls and look from the document, then hands them to the node kept
// in m_terrainNode. Without a grid the current group handle comes back unchanged.
NodeHandle CRaumblickDoc::UpdateTerrainNode() {
    if (!m_grid)
        return m_terrainGroup;
    const TerrainGrid& grid = *m_grid;
    ElevationGridInput in;
    in.columns = grid.Columns();
    in.rows = grid.Rows();
    in.xSpacing = in.zSpacing = static_cast<float>(grid.Raster());
    in.heights.reserve(static_cast<std::size_t>(in.columns) * in.rows);
    // Row by row, so the point (c, r) is at r * columns + c. The cell flags below follow the same
    // order with one less each way: a grid of 4 by 3 points has 12 heights and 6 cells.
    for (int r = 0; r < in.rows; ++r)
        for (int c = 0; c < in.columns; ++c)
            in.heights.push_back(grid.Height(c, r));
    in.creaseAngle = 60;
    TerrainLook& look = in.look;
    // With fewer than two columns or rows there are no cells, and a negative count would turn into
    // a huge size in the reserve.
    if (in.columns >= 2 && in.rows >= 2) {
        look.cellFlags.reserve(static_cast<std::size_t>(in.columns - 1) * (in.rows - 1));
        for (int r = 0; r + 1 < in.rows; ++r)
            for (int c = 0; c + 1 < in.columns; ++c)
                look.cellFlags.push_back(grid.CellFlags(c, r));
    }
    // Terrain lines not yet moved into grid coordinates (cell -1) are no walls of the grid.
    for (const StructureLine& s : m_structureLines)
        if (s.cell != -1)
            look.walls.push_back(
                {s.xa, s.xb, s.ya, s.yb, s.height, s.textureLength, s.sine, s.cosine, s.cell});
    look.slopeUnit = m_surfaceHeight[0] / m_fDetail;
    look.steepAsMedium = m_terrainOption != 0;
    const ViewerSettings& v = m_viewerSettings;
    // The setting counts in tens of height units below the base: base 0 and setting 20 put the
    // lower edge at -200.
    look.panelBottom = static_cast<float>(m_baseHeight - 10 * v.Used(&ViewerSettings::HoeheVerkleidung));
    look.textureScale = 0.005f / m_fGroesse;
    look.sidePanels = v.Used(&ViewerSettings::Seitenverkleidung) != 0;
    look.textureSet = m_textureSetDigit;
    look.colour = {m_groundColour[0], m_groundColour[1], m_groundColour[2]};
    // HuelleTrans matters only while the terrain is transparent: 3 gives (10 - 3) * 0.1 = 0.7.
    look.alpha =
        m_terrainTransparent ? static_cast<float>(10 - v.Used(&ViewerSettings::HuelleTrans)) * 0.1f : 1.0f;
    for (int i = 0; i < kTerrainTextures; ++i)
        in.textures[i] = TextureId(kTerrainRoles[i]);
    if (!m_terrainNode)
        m_terrainNode = std::make_unique<ElevationGridNode>();
    // look refers into in, so neither may be used after this move.
    m_terrainNode->Setup(std::move(in));
    // Passing the earlier group handle refills that group where it stands in the scene.
    m_terrainGroup = m_terrainNode->Place(m_scene, m_terrainGroup);
    return m_terrainGroup;
}

void CRaumblickDoc::DrawBoden() {
    if (!m_grid)
        return;
    const FloorEntry& entry = FloorEntryOf(m_viewerSettings.Fussboden);
    // Dividing by the detail keeps the picture's size when the grid gets finer. At scale 0.05, 56
    // columns at detail 1 give s = (56 + 45 - 1) * 0.05 = 5, and 111 columns at detail 2 give (111
    // + 90 - 1) * 0.025 = 5.
    const float t = entry.textureScale / static_cast<float>(m_iDetail);
    const float e = 45.0f * static_cast<float>(m_iDetail);
    const float columns = static_cast<float>(m_grid->Columns()), rows = static_cast<float>(m_grid->Rows());
    const float raster = static_cast<float>(m_grid->Raster());
    m_floorColour = m_scene.ColorRGB(m_floorColour, entry.colour[0], entry.colour[1], entry.colour[2]);
    // n grid points span n - 1 cells. The floor extends towards negative z, hence 1 - rows.
    const float right = (columns - 1) * raster + kFloorMargin, back = (1 - rows) * raster - kFloorMargin;
    const std::array<Vec3, 4> corners = {Vec3{right, 0, back}, Vec3{-kFloorMargin, 0, back},
                                         Vec3{-kFloorMargin, 0, kFloorMargin}, Vec3{right, 0, kFloorMargin}};
    const float s = (columns + e - 1) * t, u = (rows + e - 1) * t;
    // The texture coordinates are pairs in the order of the corners: back right, back left, front
    // left, front right. Changing one order needs the same change in the other.
    m_floorPlate =
        m_scene.Tetragon(m_floorPlate, corners, TextureId(entry.texture), {s, u, 0, u, 0, 0, s, 0});
}

NodeHandle BuildFloorAndTerrain(RecordContext& context) {
    CRaumblickDoc& d = context.doc;
    platform::scene::Scene& scene = d.m_scene;
    // A document that already has textures keeps them, so they go on matching the ids cached by
    // TextureId.
    if (!d.m_textures)
        d.m_textures = context.options.textures;
    d.m_viewerSettings = context.options.settings;
    d.m_textureSetDigit = std::clamp(context.options.textureSet, 0, 3);
    const float raster = d.m_grid ? static_cast<float>(d.m_grid->Raster()) : 0.0f;
    if (d.m_grid && d.m_landscapeMode != 4 && !context.options.embedded && d.m_floorOption) {
        scene.PushMatrix();
        scene.Translate(0, -2 * raster, static_cast<float>(d.m_baseHeight) - kFloorDepth, 2 * raster);
        d.DrawBoden();
        scene.PopMatrix();
    }
    d.m_terrainFillStart = scene.DrawMode(0, kDrawFilled);
    d.m_gridShown = false;
    if (d.m_grid) {
        const int columns = d.m_grid->Columns(), rows = d.m_grid->Rows();
        scene.PushMatrix();
        // The terrain runs towards positive z and the floor towards negative z, so their shifts
        // differ. With 10 rows and raster 20 the terrain starts at -140 and ends at 40, just where
        // the floor ends without its margin.
        scene.Translate(0, -2 * raster, 0, static_cast<float>(3 - rows) * raster);
        if (d.m_landscapeMode < 2) {
            // The first call has to happen inside this matrix, which places the group; later
            // updates reuse the group and inherit the position. Landscape kinds 2 and 3 draw
            // nothing here.
            d.UpdateTerrainNode();
        } else if (d.m_landscapeMode == 4) {
            scene.ColorRGB(0, 0, 0, 0);
            const float right = static_cast<float>(columns - 1) * raster;
            const float front = static_cast<float>(rows - 1) * raster;
            // Starts at 0 in steps of five: 12 columns give lines at 0, 5 and 10. They still reach
            // the full depth of the grid, even where the last row has no line of its own.
            for (int c = 0; c < columns; c += kGridLineStep) {
                const float x = static_cast<float>(c) * raster;
                scene.Line(0, {x, -1, 0}, {x, -1, front});
            }
            for (int r = 0; r < rows; r += kGridLineStep) {
                const float z = static_cast<float>(r) * raster;
                scene.Line(0, {0, -1, z}, {right, -1, z});
            }
        }
        scene.PopMatrix();
    }
    // Added with or without a grid, so both fill handles are set after every build.
    d.m_terrainFillEnd = scene.DrawMode(0, kDrawFilled);
    return d.m_terrainFillEnd;
}

} // namespace raumblick
