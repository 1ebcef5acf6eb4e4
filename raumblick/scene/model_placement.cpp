/*
 * Turns export records and symbol codes into placed built-in models. A placer works out a point
 * and a height, taken from the track, the ground or the record, then pushes a matrix, moves, turns
 * and scales, draws, and pops the matrix so that nothing carries over to the next placement. The
 * Read functions consume their whole record before they decide to place nothing, which leaves the
 * archive at the start of the next one. Plan y becomes scene -z throughout.
 */
#include "raumblick/scene/model_placement.h"

#include "platform/base/archive.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/built_in_models.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/segment_search.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace raumblick {

namespace {

constexpr float kToDegrees = 57.29578f;

// The two 1055 entries must stay side by side and in this order, since ModelForSymbol steps from
// the first to the second. The array size is fixed by kSymbolModelCount: a row removed without
// lowering it would leave a zero entry at the end.
constexpr std::array<SymbolModel, kSymbolModelCount> kSymbolModels{{
    {911, 49},    {912, 50},    {913, 51},    {914, 52},    {915, -39},   {916, -40},   {917, -40},
    {918, -38},   {919, -42},   {920, -43},   {921, -46},   {922, -44},   {923, -47},   {924, -44},
    {925, -47},   {926, -45},   {930, 12},    {931, 13},    {932, 14},    {933, 15},    {934, 16},
    {935, 17},    {936, 19},    {937, 18},    {950, 6},     {951, 7},     {939, 142},   {952, 8},
    {953, 9},     {954, 34},    {955, 33},    {949, -32},   {956, 37},    {957, 56},    {958, 57},
    {959, 62},    {961, 63},    {960, 36},    {962, 58},    {963, 60},    {964, 69},    {965, 70},
    {966, 59},    {967, 61},    {968, 64},    {969, 65},    {970, 66},    {971, 67},    {972, 68},
    {973, 31},    {974, 35},    {975, 90},    {7286, 21},   {17286, 21},  {7186, 22},   {2615, 23},
    {1180, 25},   {7288, 31},   {7289, 32},   {7051, 35},   {7651, 24},   {7236, 38},   {7237, 38},
    {7238, 38},   {7239, 39},   {7240, 40},   {7241, 40},   {7242, 42},   {7046, 48},   {7047, 49},
    {7048, 50},   {7280, 51},   {7281, 52},   {7282, 53},   {7283, 54},   {7284, 55},   {7192, 28},
    {7193, 29},   {7390, 30},   {7187, 38},   {7188, 41},   {7339, 41},   {7039, 43},   {7040, 44},
    {7041, 44},   {7042, 45},   {7036, 46},   {7038, 47},   {8994, 71},   {8998, 72},   {8992, 73},
    {8939, 74},   {8940, 75},   {8983, 76},   {8981, 77},   {8980, 78},   {8970, 79},   {8961, 80},
    {8971, 81},   {8982, 82},   {8996, 83},   {8957, 84},   {8958, 84},   {8959, 85},   {6050, 86},
    {6150, 87},   {6154, 88},   {6052, 89},   {6651, 89},   {6152, 89},   {6552, 89},   {6476, 90},
    {6013, 91},   {6099, 92},   {6499, 92},   {6197, 92},   {6098, 93},   {6199, 94},   {6200, 46},
    {6201, 47},   {6205, 43},   {6206, 44},   {6221, 38},   {6226, 39},   {6242, 95},   {6113, 91},
    {9150, 96},   {9152, 97},   {9198, 98},   {9199, 99},   {9499, 99},   {9475, 90},   {9200, 100},
    {9201, 101},  {9205, 102},  {9206, 103},  {9220, 104},  {9225, 105},  {6748, 104},  {6749, 106},
    {6758, 104},  {6759, 107},  {6760, 100},  {6763, 102},  {6766, 108},  {6513, 110},  {6514, 109},
    {6381, 111},  {7602, 105},  {7603, 106},  {7604, 106},  {7610, 104},  {7622, 113},  {7623, 112},
    {6336, 115},  {6331, 116},  {6384, 117},  {20010, 105}, {6705, 47},   {6704, 43},   {6706, 44},
    {6728, 38},   {6729, 41},   {10022, 41},  {10023, 38},  {10028, 43},  {10029, 41},  {10030, 46},
    {1055, 118},  {1055, 119},  {1455, 140},  {1555, 118},  {1020, 41},   {1021, 120},  {1110, 121},
    {6680, 122},  {5220, 123},  {3028, 124},  {5010, 125},  {14000, 126}, {20910, 127}, {20920, 128},
    {20940, 129}, {20300, 130}, {20960, 131}, {20950, 132}, {10560, 133}, {20650, 134}, {1710, 135},
    {1711, 136},  {1718, 137},  {1712, 138},  {1715, 139},  {4298, 140},  {1951, 141},  {1952, 142},
    {1953, 143},  {5186, 144},  {5995, 145},  {5613, 146},  {5614, 147},  {6135, 148},  {6131, 149},
    {6610, 150},  {5615, 151},  {5616, 153},  {5606, 193},  {5617, 152},  {5607, 192},  {5618, 154},
    {5608, 194},  {5621, 155},  {5610, 195},  {30042, 158}, {30044, 159}, {30062, 160}, {30064, 161},
    {30066, 162}, {30082, 163}, {30084, 164}, {30086, 165}, {30088, 166}, {30102, 167}, {30104, 168},
    {30106, 169}, {30108, 170}, {30100, 171}, {30122, 172}, {30124, 173}, {30126, 174}, {30128, 175},
    {30120, 176}, {30121, 175}, {30075, 177}, {30076, 178}, {30001, 180}, {30002, 181}, {30003, 182},
    {30004, 183}, {30005, 184}, {30006, 185}, {30007, 186}, {30008, 187}, {30009, 188}, {30010, 189},
}};

// The ground under a record's point; a damaged record's point far off every plan has none.
float GroundAt(const CRaumblickDoc& doc, float x, float y) {
    constexpr float kFarOff = 1e9f;
    // Written as a negated range test so that NaN, which fails every comparison, also gets the
    // unknown height and does not reach GetHoehe.
    if (!(std::fabs(x) < kFarOff && std::fabs(y) < kFarOff))
        return kUnknownHeight;
    return doc.GetHoehe(x, y);
}

// Since plan y runs along -z, a positive plan angle keeps its sense: pi / 2 takes the model's x
// axis to -z, which is plan +y.
void Turn(platform::scene::Scene& scene, float radians) {
    scene.Rotate(0, radians * kToDegrees, 0, 1, 0);
}

} // namespace

std::span<const SymbolModel> SymbolModelMap() {
    return kSymbolModels;
}

std::optional<SymbolChoice> ModelForSymbol(uint16_t code, float size) {
    const auto found = std::find_if(kSymbolModels.begin(), kSymbolModels.end(),
                                    [code](const SymbolModel& s) { return s.code == code; });
    if (found == kSymbolModels.end())
        return std::nullopt;
    if ((code == 6135 || code == 6610) && size < 2.0f)
        return std::nullopt;
    auto entry = found;
    // The small layouts take the second entry of 1055.
    if (code == 1055 && size < 0.9f && entry + 1 != kSymbolModels.end())
        ++entry;
    // The sign in the table is just the mark for the half turn and is stripped here: 915 with -39
    // gives model 39, turned.
    return SymbolChoice{std::abs(entry->model), entry->model < 0};
}

std::optional<float> TrackHeightAt(CRaumblickDoc& doc, float x, float y, float angle, float heightHint) {
    if (!FindSegmentAt(doc, x, y, angle, heightHint, false))
        return std::nullopt;
    return doc.m_segmentHit.height;
}

void PlaceSymbolModel(RecordContext& context, uint16_t code, float x, float y, float angle,
                      float heightHint) {
    CRaumblickDoc& d = context.doc;
    const std::optional<SymbolChoice> choice = ModelForSymbol(code, d.m_fGroesse);
    if (!choice)
        return;
    platform::scene::Scene& scene = d.m_scene;
    d.m_somethingBuilt = true;
    scene.PushMatrix();
    // Integer division, so 30000 to 30999 count as frame codes. They stand at m_frameHeight, and
    // neither ground nor track is looked up.
    if (code / 1000 == 30) {
        scene.Translate(0, x, d.m_frameHeight, -y);
        // The two tall piers reach from the frame to the roughness height; kept above 0.
        const float reach = static_cast<float>(std::max(799 - d.m_roughness, 1));
        // With roughness 49 the reach is 750, so 30075 keeps its own height and 30076 shrinks to
        // 750 / 812, about 0.92. A roughness of 799 or more gives a reach of 1, not a zero or
        // negative scale.
        if (code == 30075)
            scene.Scale(0, 1, reach / 750, 1);
        else if (code == 30076)
            scene.Scale(0, 1, reach / 812, 1);
    } else {
        // The ground is the fallback; the height of a track found at the point replaces it.
        float height = GroundAt(d, x, y);
        if (const std::optional<float> track = TrackHeightAt(d, x, y, angle, heightHint))
            height = *track;
        scene.Translate(0, x, height, -y);
    }
    Turn(scene, choice->turned ? angle + std::numbers::pi_v<float> : angle);
    // These codes follow the model scale: 950 is scaled by m_fModellMassstab unless m_sizeIsOne is
    // set, while 7239, for one, is drawn at the model's own size.
    if (code < 1000 || (code >= 40000 && code <= 44999) || (code >= 1951 && code <= 1953)) {
        if (!d.m_sizeIsOne)
            scene.Scale(0, d.m_fModellMassstab, d.m_fModellMassstab, d.m_fModellMassstab);
    } else if (code == 9475) {
        // Moved before scaling, so the shift stays 15 units, along the model's turned x axis.
        scene.Translate(0, -15, 0, 0);
        scene.Scale(0, 0.5963f, 0.55f, 0.6067f);
    } else if (code == 1455) {
        scene.Scale(0, 0.875f, 0.875f, 0.875f);
    }
    LoadModell(d, context.options, choice->model);
    if (code == 30121) {
        // The matrix still holds the turn, so the second copy stands 400 units along the model's
        // own z axis, not the plan's.
        scene.Translate(0, 0, 0, 400);
        LoadModell(d, context.options, choice->model);
    }
    scene.PopMatrix();
}

// The pier hangs from the track: its origin is at the track height and the y scale stretches it
// down to 20 sizes below the ground. With size 1, track 40 and ground 10 the reach is 50, so the
// model's point at y -1 lands at height -10.
void ReadPierRecord(RecordContext& context, platform::ArchiveReader& ar) {
    CRaumblickDoc& d = context.doc;
    const float x = context.RelX(ar.ReadFloat());
    const float y = context.RelY(ar.ReadFloat());
    const float angle = ar.ReadFloat();
    const std::optional<float> track = TrackHeightAt(d, x, y, angle, FLT_MAX);
    if (!track)
        return;
    const float s = d.m_fGroesse;
    float reach;
    const float ground = GroundAt(d, x, y);
    if (ground == kUnknownHeight)
        reach = *track - static_cast<float>(d.m_baseHeight); // over unknown ground: down to the base
    else
        reach = s * 20 + *track - ground;
    // Drops a zero or negative reach and also NaN, which a plain reach <= 0 would let through.
    if (!(reach > 0))
        return;
    platform::scene::Scene& scene = d.m_scene;
    scene.PushMatrix();
    scene.Translate(0, x, *track, -y);
    Turn(scene, angle);
    scene.Scale(0, s, reach, s);
    LoadModell(d, context.options, 11);
    scene.PopMatrix();
}

// The height is the element's base height plus ballast plus one size, with no track search, so a
// stop is placed even where no segment lies. Base 40, ballast 3 and size 1 give 44.
void ReadBufferStopRecord(RecordContext& context, platform::ArchiveReader& ar, int model) {
    CRaumblickDoc& d = context.doc;
    const float x = context.RelX(ar.ReadFloat());
    const float y = context.RelY(ar.ReadFloat());
    const float angle = ar.ReadFloat();
    d.m_somethingBuilt = true;
    platform::scene::Scene& scene = d.m_scene;
    scene.PushMatrix();
    scene.Translate(0, x, context.element.baseHeight + d.m_ballastHeight + d.m_fGroesse, -y);
    Turn(scene, angle);
    if (!d.m_sizeIsOne)
        scene.Scale(0, d.m_fGroesse, d.m_fGroesse, d.m_fGroesse);
    LoadModell(d, context.options, model);
    scene.PopMatrix();
}

void ReadBuildingBlockRecord(RecordContext& context, platform::ArchiveReader& ar) {
    CRaumblickDoc& d = context.doc;
    const uint8_t variant = ar.ReadByte();
    const float x = context.RelX(ar.ReadFloat());
    const float y = context.RelY(ar.ReadFloat());
    const float angle = ar.ReadFloat();
    const int32_t colour = ar.ReadInt();
    const auto w = static_cast<float>(ar.ReadInt());
    const auto depth = static_cast<float>(ar.ReadInt());
    const int32_t h = ar.ReadInt();
    const int32_t offset = ar.ReadInt();
    if (variant == 4)
        return;
    const float s = d.m_fGroesse;
    // An offset above 1000 is an absolute height plus 10000, so 10050 means 50. A smaller one is
    // added to the ground: 20 on ground 30 also gives 50.
    const float base =
        offset > 1000 ? static_cast<float>(offset - 10000) : GroundAt(d, x, y) + static_cast<float>(offset);
    // Variants 1 to 3 count storeys.
    const float height =
        variant >= 1 && variant <= 3 ? static_cast<float>(h) * s * 32 : static_cast<float>(h);
    platform::scene::Scene& scene = d.m_scene;
    using platform::scene::kFlagOutside;
    // ---- culling circles ----
    // The block, its roof and its roof model are culled together.
    CullGroup block(d, x, -y);
    scene.PushMatrix();
    // The origin sits at the top of the walls; the box hangs down from it and the roofs start at y
    // 0. Three storeys at size 1 are 96 high, so with base 50 the origin is at 146.
    scene.Translate(0, x, base + height, -y);
    Turn(scene, angle);
    // Red is the lowest byte, then green, then blue, so 0x0000FF is pure red.
    const auto channel = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255; };
    scene.ColorRGB(0, channel(0), channel(8), channel(16));
    scene.Box(0, {0, 0, 0}, {w, -height, -depth}, kFlagOutside);
    if (variant == 1) {
        const float grey = d.m_textureSet3 ? 1.0f : 0.1f;
        scene.ColorRGB(0, grey, grey, grey);
        // The flat roof is 2 thick and overhangs the walls by 2 on each side.
        scene.Box(0, {-2, 0, 2}, {w + 2, 2, -depth - 2}, kFlagOutside);
    } else if (variant == 2) {
        const float top = 32 * s;
        scene.IndexedFaceSet(0,
                             {{0, 0, 0},
                              {0, top, -depth / 2},
                              {0, 0, -depth},
                              {w, 0, 0},
                              {w, 0, -depth},
                              {w, top, -depth / 2}},
                             {0, 1, 2, -1, 3, 4, 5, -1}, {});
        // Ten model units become w along x and 32 * s in height, the same as the gables above. The
        // negative z factor runs the roof towards -z, as the box does.
        scene.Scale(0, w * 0.1f, s * 3.2f, depth * -0.1f);
        LoadModell(d, context.options, 156);
    } else if (variant == 3) {
        scene.Scale(0, w * 0.1f, s * 3.2f, -depth * 0.1f);
        LoadModell(d, context.options, 157);
    }
    scene.PopMatrix();
}

} // namespace raumblick
