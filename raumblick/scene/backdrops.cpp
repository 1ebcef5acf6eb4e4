/*
 * Turns a backdrop record into scene nodes: a front that carries the picture and a plain back.
 * ReadBackdrop reads the fields, drops what cannot be drawn, asks BackdropTexture for the cut and
 * scaled picture, and hands over to CurvedBackdrop or FlatBackdrop. Both return with the back's
 * group still open, and ReadBackdrop closes it. Pictures already read and textures already made
 * are kept in the document's m_placed, so backdrops that share them do the work once.
 * GatherBackdropBacks has to run after the records, because it moves the backs that are in the
 * scene by then.
 */
#include "raumblick/scene/backdrops.h"

#include "platform/base/archive.h"
#include "platform/base/cp1252.h"
#include "platform/image/picture_kit.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/cull_circles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <system_error>
#include <utility>

namespace raumblick {

using platform::scene::Vec3;

namespace {

constexpr float kRadToDeg = 57.295776f;
constexpr int kFaceFront = 1028;
constexpr int kFaceFrontAndBack = 1032;
// A bent backdrop is built of half-degree slices; a whole circle is the most it takes.
constexpr int kSlicesPerDegree = 2;
constexpr int kMaxSlices = 720;

// The cast to char8_t makes the path constructor take the bytes as UTF-8. Plain char would be read
// in the system's narrow encoding, which on Windows need not be UTF-8.
std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(reinterpret_cast<const char8_t*>(utf8.c_str()));
}

// A path written on the planner's system: backslashes separate its folders too.
std::string Slashed(const std::string& cp1252) {
    // Converting first is harmless to the replacement: in UTF-8 the bytes of a character beyond
    // ASCII are all 0x80 or above, so a byte equal to the backslash is a real backslash.
    std::string utf8 = platform::Cp1252ToUtf8(cp1252);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return utf8;
}

bool IsFile(const std::filesystem::path& path) {
    // With an error code the query answers false for a missing or unreadable path instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Compares byte by byte; the equal sizes tested first keep std::equal from reading past b. The
// casts are needed because tolower is undefined for negative char values. In the default "C"
// locale just the ASCII letters fold, so an umlaut has to match in its own case.
bool SameNameCaseless(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The file `name` in `folder`, its name matched without regard to case; empty when none.
std::filesystem::path InFolder(const std::filesystem::path& folder, const std::filesystem::path& name) {
    if (folder.empty() || name.empty())
        return {};
    // The exact spelling is tried first: it saves listing the folder and wins over a neighbour
    // that differs in case alone.
    const std::filesystem::path exact = folder / name;
    if (IsFile(exact))
        return exact;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return {};
    const std::string wanted = name.string();
    // The order of a directory listing is unspecified, so of two files that differ from the wanted
    // name in case alone, either may be returned.
    for (const std::filesystem::directory_entry& entry : it) {
        if (SameNameCaseless(entry.path().filename().string(), wanted) && IsFile(entry.path()))
            return entry.path();
    }
    return {};
}

// The picture columns [first, second) a backdrop shows of a picture `width` wide standing for
// pictureLength plan units: backdropLength from cropStart on, kept within the picture. Nothing
// when no column is left or a length is not positive.
std::optional<std::pair<long long, long long>>
ShownColumns(long long width, long long cropStart, long long pictureLength, long long backdropLength) {
    // This test must come first, since pictureLength is the divisor below.
    if (width <= 0 || pictureLength <= 0 || backdropLength <= 0)
        return std::nullopt;
    // A picture 1000 wide standing for 500 units, cropped at 100 and shown for 200, gives x0 =
    // 1000 * 100 / 500 = 200 and x1 = 200 + 1000 * 200 / 500 = 600. Cropped at 450 it gives 900
    // and, clamped, 1000; cropped at 500 nothing is left. A crop start below 0 counts as 0. The
    // products are formed in long long because they can outgrow 32 bits.
    const long long x0 = std::clamp(width * std::max(cropStart, 0LL) / pictureLength, 0LL, width);
    const long long x1 = std::clamp(x0 + width * backdropLength / pictureLength, 0LL, width);
    if (x1 <= x0)
        return std::nullopt;
    return std::pair{x0, x1};
}

// The texture of a backdrop picture, or 0 when the picture is missing or nothing of it is left.
uint32_t BackdropTexture(RecordContext& context, const std::string& name, long long cropStart,
                         long long pictureLength, long long backdropLength) {
    const std::filesystem::path file =
        FindBackdropPicture(name, context.doc.m_planPath, Utf8Path(context.options.programFolder));
    if (file.empty())
        return 0;
    PlacedState& placed = context.doc.m_placed;
    const std::string key = file.string();
    // The picture is kept under its path even when the read gave null, so an unreadable file is
    // tried once per document and gives 0 from then on.
    auto known = placed.backdropPictures.find(key);
    if (known == placed.backdropPictures.end())
        known = placed.backdropPictures.emplace(key, platform::PictureRead(file)).first;
    const platform::Dib* picture = known->second.get();
    if (!picture)
        return 0;
    const auto columns = ShownColumns(picture->Width(), cropStart, pictureLength, backdropLength);
    if (!columns)
        return 0;
    // The key holds the resulting columns, not the lengths they came from, so backdrops whose
    // different lengths lead to the same columns share a texture.
    const auto textureKey = std::tuple{key, columns->first, columns->second};
    if (const auto made = placed.backdropTextures.find(textureKey); made != placed.backdropTextures.end())
        return made->second;
    const int limit =
        std::clamp(context.options.textureLimit, kBackdropMinTextureLimit, kBackdropMaxTextureLimit);
    const std::unique_ptr<platform::Dib> texture =
        BackdropTexturePicture(*picture, cropStart, pictureLength, backdropLength, limit);
    const uint32_t made = texture ? context.doc.m_scene.CreateTexture(*texture, false, true) : 0;
    // A 0 is stored as well, so a cut that could not be made into a texture is not tried again.
    placed.backdropTextures[textureKey] = made;
    return made;
}

// Plan to scene coordinates: the height becomes y and the plan's y becomes negative z.
Vec3 At(float x, float height, float y) {
    return {x, height, -y};
}

// A slice of a cylinder round the z axis, from angle 0 on, `slices` half degrees long, mirrored
// in x (as seen from above it runs clockwise); its faces turn towards the axis or away from it.
void CylinderPiece(platform::scene::Scene& scene, float height, float radius, int slices, bool inside,
                   uint32_t texture) {
    std::vector<Vec3> points;
    std::vector<float> uv;
    std::vector<int32_t> indices;
    // There is one more pair of points than slices. A pair is the bottom point at index 2 * i and
    // the top point at 2 * i + 1, which the faces below rely on.
    for (int i = 0; i <= slices; ++i) {
        // Half degrees to radians: i = 180 gives 90 degrees, and the point lies at (0, radius); i
        // = 0 lies at (-radius, 0).
        const double phi = std::numbers::pi * i / (180.0 * kSlicesPerDegree);
        const float x = static_cast<float>(-radius * std::cos(phi)),
                    y = static_cast<float>(radius * std::sin(phi));
        points.push_back({x, y, 0});
        points.push_back({x, y, height});
        // u runs from 0 to 1 over the piece whatever its length, because the texture was already
        // cut to the stretch shown. The division needs at least one slice, which the clamp in
        // CurvedBackdrop provides.
        const float u = static_cast<float>(i) / static_cast<float>(slices);
        uv.insert(uv.end(), {u, 0, u, 1});
    }
    for (int i = 0; i < slices; ++i) {
        const int b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Round the z axis the slice runs clockwise: b0, b1, t1 faces the axis.
        if (inside)
            indices.insert(indices.end(), {b0, b1, t1, t0, -1});
        else
            indices.insert(indices.end(), {b0, t0, t1, b1, -1});
    }
    scene.IndexedFaceSet(0, std::move(points), std::move(indices), {}, texture,
                         texture != 0 ? std::move(uv) : std::vector<float>{});
}

// radius and arcDegrees may be negative. The sign of arcDegrees chooses the side of the cylinder
// the picture is on, while the cylinder itself is built with the radius's absolute value.
struct Curved {
    float centreX = 0, centreY = 0, radius = 0, startDegrees = 0, arcDegrees = 0;
};

// Both build the front and open the group of the back, which the caller closes; they give back
// that group.
platform::scene::NodeHandle CurvedBackdrop(RecordContext& context, uint32_t texture, float base, float height,
                                           float startDistance, float length, const Curved& c) {
    platform::scene::Scene& scene = context.doc.m_scene;
    // The arc length carries the signs of radius and arc. It is a divisor twice below, and
    // ReadBackdrop has already turned away a zero or non-finite one.
    const float arcLength = c.radius * std::numbers::pi_v<float> * c.arcDegrees / 180;
    // arcDegrees / arcLength is the number of degrees to one plan unit. With a radius of 180 / pi
    // and an arc of 90 the arc length is 90, so a start distance of 10 turns the piece back by 10
    // degrees: 45 + startDegrees - 10.
    const float turn = c.arcDegrees / 2 + c.startDegrees - startDistance * c.arcDegrees / arcLength;
    const double sliceCount =
        std::fabs(static_cast<double>(c.arcDegrees) * kSlicesPerDegree / arcLength * length);
    // In the same example a length of 30 gives 90 * 2 / 90 * 30 = 60 half-degree slices. The clamp
    // comes before the cast, because converting a double outside int's range is undefined, and it
    // keeps at least one slice for a very short backdrop.
    const int slices =
        static_cast<int>(std::clamp(std::round(sliceCount), 1.0, static_cast<double>(kMaxSlices)));
    const bool positive = c.arcDegrees > 0;
    // The -90 degrees about x stand the piece's z axis upright, so its height runs up the scene's
    // y. The turn written after that goes round the piece's own axis, which is why the order of
    // the two rotations matters.
    auto place = [&] {
        scene.Translate(0, c.centreX, base, -c.centreY);
        scene.Rotate(0, -90, 1, 0, 0);
        scene.Rotate(0, turn, 0, 0, 1);
    };
    // The mirror of a bend to the left is built into the slice's points.
    // ---- culling circles ----
    CullGroup front(context.doc);
    scene.PushMatrix();
    place();
    CylinderPiece(scene, height, std::fabs(c.radius), slices, positive, texture);
    scene.PopMatrix();
    // The front must be closed before the back's group opens: GatherBackdropBacks looks for the
    // tag among the direct children of the root, and a back nested in the front would be missed.
    front.Close();
    const platform::scene::NodeHandle back = scene.Group(0, kBackdropBackTag);
    scene.PushMatrix();
    place();
    // Moves the back 1 along the piece's own turned y axis, so that the two surfaces do not
    // coincide.
    scene.Translate(0, 0, 1, 0);
    scene.FaceMode(0, kFaceFrontAndBack);
    CylinderPiece(scene, height, std::fabs(c.radius), slices, false, 0);
    scene.PopMatrix();
    return back;
}

platform::scene::NodeHandle FlatBackdrop(RecordContext& context, uint32_t texture, float base, float height,
                                         float startDistance, float length, float lower, float tilt) {
    platform::scene::Scene& scene = context.doc.m_scene;
    const ElementState& e = context.element;
    // From the line's end towards its start.
    const float dx = e.lineX1 - e.lineX2, dy = e.lineY1 - e.lineY2;
    // ReadBackdrop lets through lines longer than 0 alone, so the divisions by the length are
    // defined.
    const float line = std::hypot(dx, dy);
    const float ux = dx / line, uy = dy / line;
    // For a line from (0, 0) to (100, 0) the direction is (-1, 0). A start distance of 10 and a
    // length of 30 put p at (90, 0) and q at (60, 0); the front faces (0, 1) and the back stands
    // at y = -1.
    const float px = e.lineX2 + ux * startDistance, py = e.lineY2 + uy * startDistance;
    const float qx = e.lineX2 + ux * (startDistance + length), qy = e.lineY2 + uy * (startDistance + length);
    // The front faces (uy, -ux); the back lies 1 behind it.
    const float bx = -uy, by = ux;
    // The bend needs a lower part and a tilt of at least 1 and something left above the lower
    // part; otherwise a single upright panel takes the full height. With height 200 and lower 150
    // the split is at v = 0.75: the upright part shows the picture up to there and the tilted part
    // the rest.
    const bool tilted = lower >= 1 && tilt >= 1 && lower < height;
    const float split = tilted ? lower : height;
    const float vSplit = split / height;
    // ---- culling circles ----
    CullGroup front(context.doc);
    scene.Tetragon(0,
                   {At(px, base, py), At(qx, base, qy), At(qx, base + split, qy), At(px, base + split, py)},
                   texture, {0, 0, 1, 0, 1, vSplit, 0, vSplit});
    // The plan angle serves unchanged as the turn about y, because a positive turn about y leads
    // from x towards negative z, just as At maps the plan's y.
    const float degrees = std::atan2(uy, ux) * kRadToDeg;
    // Builds the tilted part in its own coordinates: x along the panel, y up the slope, with the
    // origin at the fold. A positive tilt leans it towards the front. The slope keeps its full
    // measure, so with height 200, lower 150 and tilt 60 the top edge rises 25 above the fold and
    // comes 43 forward.
    auto upper = [&](float x, float y, bool back) {
        scene.PushMatrix();
        scene.Translate(0, x, base + lower, -y);
        scene.Rotate(0, degrees, 0, 1, 0);
        scene.Rotate(0, tilt, 1, 0, 0);
        const float top = height - lower;
        if (back)
            scene.Tetragon(0, {Vec3{0, top, 0}, Vec3{length, top, 0}, Vec3{length, 0, 0}, Vec3{0, 0, 0}});
        else
            scene.Tetragon(0, {Vec3{0, 0, 0}, Vec3{length, 0, 0}, Vec3{length, top, 0}, Vec3{0, top, 0}},
                           texture, {0, vSplit, 1, vSplit, 1, 1, 0, 1});
        scene.PopMatrix();
    };
    if (tilted)
        upper(px, py, false);
    front.Close();
    const platform::scene::NodeHandle back = scene.Group(0, kBackdropBackTag);
    scene.FaceMode(0, kFaceFront);
    const float pbx = px + bx, pby = py + by, qbx = qx + bx, qby = qy + by;
    // The corners run the opposite way round to the front's, so that with one-sided drawing this
    // panel faces backwards. The back branch of upper reverses its corners for the same reason.
    scene.Tetragon(
        0, {At(pbx, base + split, pby), At(qbx, base + split, qby), At(qbx, base, qby), At(pbx, base, pby)});
    if (tilted)
        upper(pbx, pby, true);
    return back;
}

} // namespace

std::filesystem::path FindBackdropPicture(const std::string& cp1252Name, const std::string& cp1252PlanPath,
                                          const std::filesystem::path& programFolder) {
    if (cp1252Name.empty())
        return {};
    const std::string given = Slashed(cp1252Name);
    // A relative name is tried here against the working folder of the process.
    if (IsFile(Utf8Path(given)))
        return Utf8Path(given);
    // The slashes were turned before, so a name like C:\bilder\wald.bmp yields wald.bmp on systems
    // where a backslash does not separate folders. A name ending in a separator has no file name
    // and finds nothing.
    const std::filesystem::path fileName = Utf8Path(given).filename();
    if (fileName.empty())
        return {};
    if (!cp1252PlanPath.empty()) {
        const std::filesystem::path beside =
            InFolder(Utf8Path(Slashed(cp1252PlanPath)).parent_path(), fileName);
        if (!beside.empty())
            return beside;
    }
    // Without this test an empty program folder would make the search run in a "kulissen" folder
    // below the working folder.
    if (programFolder.empty())
        return {};
    return InFolder(programFolder / "kulissen", fileName);
}

// p doubles while it is at most half of both bounds, so it cannot pass either of them nor
// overflow. Side 300 with limit 256 ends at 256; side 1000 with limit 4096 ends at 512.
int PowerOfTwoAtMost(int side, int limit) {
    int p = 1;
    while (p <= side / 2 && p <= limit / 2)
        p *= 2;
    return p;
}

std::unique_ptr<platform::Dib> BackdropTexturePicture(const platform::Dib& picture, long long cropStart,
                                                      long long pictureLength, long long backdropLength,
                                                      int limit) {
    const auto columns = ShownColumns(picture.Width(), cropStart, pictureLength, backdropLength);
    if (picture.IsEmpty() || !columns)
        return nullptr;
    const std::unique_ptr<platform::Dib> cropped = platform::PictureCrop(
        picture, static_cast<int>(columns->first), 0, static_cast<int>(columns->second), picture.Height());
    if (!cropped)
        return nullptr;
    // The sides are rounded down separately, so a cut of 400 by 300 becomes 256 by 256. The
    // changed proportions do not show, because the texture coordinates span the panel from 0 to 1
    // whatever the pixel size.
    const int w = PowerOfTwoAtMost(cropped->Width(), limit), h = PowerOfTwoAtMost(cropped->Height(), limit);
    auto scaled = std::make_unique<platform::Dib>(w, h, 24);
    if (!platform::PictureStretch(*scaled, *cropped, 0, 0, w, h))
        return nullptr;
    return scaled;
}

// The whole record is read before the first return, so a backdrop that is left out still leaves
// the archive at the record's end. The byte after the name decides the tail: five floats for a
// bend, two ints for a flat one.
void ReadBackdrop(RecordContext& context, platform::ArchiveReader& ar) {
    const int32_t base = ar.ReadInt();
    const int32_t height = ar.ReadInt();
    const int32_t startDistance = ar.ReadInt();
    const int32_t cropStart = ar.ReadInt();
    const int32_t pictureLength = ar.ReadInt();
    const int32_t length = ar.ReadInt();
    const std::string name = ar.ReadString();
    const bool curved = ar.ReadByte() != 0;
    Curved c;
    int32_t lower = 0, tilt = 0;
    if (curved) {
        c.centreX = context.RelX(ar.ReadFloat());
        c.centreY = context.RelY(ar.ReadFloat());
        c.radius = ar.ReadFloat();
        c.startDegrees = ar.ReadFloat();
        c.arcDegrees = ar.ReadFloat();
    } else {
        lower = ar.ReadInt();
        tilt = ar.ReadInt();
    }
    // What cannot be drawn is left out before any picture is read: no picture length, no
    // length or height, a bend without length, a flat backdrop without a line (or on a line
    // without length) to stand on.
    if (pictureLength <= 0 || length <= 0 || height <= 0)
        return;
    const ElementState& e = context.element;
    if (curved) {
        const float arcLength = c.radius * std::numbers::pi_v<float> * c.arcDegrees / 180;
        // The negated comparison also catches a NaN, which would pass a plain test for zero.
        if (!(std::fabs(arcLength) > 0) || !std::isfinite(arcLength))
            return;
    } else if (!e.lineSeen || !(std::hypot(e.lineX1 - e.lineX2, e.lineY1 - e.lineY2) > 0)) {
        return;
    }
    // The texture is fetched before anything is added to the scene, so a backdrop without a
    // picture leaves no nodes behind.
    const uint32_t texture = BackdropTexture(context, name, cropStart, pictureLength, length);
    if (texture == 0)
        return;
    platform::scene::Scene& scene = context.doc.m_scene;
    // The picture shows in its own colours, not tinted by the colour the last body left.
    scene.ColorRGB(0, 1, 1, 1);
    scene.FaceMode(0, kFaceFront);
    const platform::scene::NodeHandle back =
        curved ? CurvedBackdrop(context, texture, static_cast<float>(base), static_cast<float>(height),
                                static_cast<float>(startDistance), static_cast<float>(length), c)
               : FlatBackdrop(context, texture, static_cast<float>(base), static_cast<float>(height),
                              static_cast<float>(startDistance), static_cast<float>(length),
                              static_cast<float>(lower), static_cast<float>(tilt));
    // Closes the back's group that the builder left open.
    scene.GroupEnd();
    // ---- culling circles ----
    CircleOverContents(context.doc, back);
    // Undoes the one-sided mode set for the front, so that it does not carry over to what is added
    // next.
    scene.FaceMode(0, kFaceFrontAndBack);
}

void GatherBackdropBacks(CRaumblickDoc& doc, bool translucent) {
    platform::scene::Scene& scene = doc.m_scene;
    // The colour node goes in first and the backs are then moved to the end behind it, so it
    // applies to them.
    doc.m_backdropColour = scene.ColorAlphaRGB(0, 1, 1, 1, translucent ? 0.7f : 0.0f);
    const platform::scene::Node* root = scene.Find(platform::scene::kRootGroup);
    // The handles are collected first because MoveToEnd reorders the very child list this loop
    // walks.
    std::vector<platform::scene::NodeHandle> backs;
    for (platform::scene::NodeHandle child : root->children) {
        const platform::scene::Node* node = scene.Find(child);
        if (node->tag == kBackdropBackTag)
            backs.push_back(child);
    }
    for (platform::scene::NodeHandle back : backs)
        scene.MoveToEnd(back, platform::scene::kRootGroup);
    if (backs.empty())
        doc.m_backdropColour = 0;
    // Added after the moves, so it stands behind the backs and ends their alpha for whatever
    // follows.
    scene.ColorAlphaRGB(0, 1, 1, 1, 1);
}

} // namespace raumblick
