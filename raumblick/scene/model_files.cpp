/*
 * Places model-language files in the document's scene at a height, turn and tilt worked out from
 * the plan. ReadPlacedModelFile reads the record, sets the matrix and calls ReadModelFile, which
 * reuses a cached group or finds the file and builds it with BuildModelGroup. The attach lines
 * stored with the group then lead through AttachModels back into ReadModelFile, one level deeper
 * for each attached file. These steps share doc.m_modelFiles, and track lookups leave their result
 * in doc.m_segmentHit. TakeModelFileOptions has to run before the first placement, since search
 * and build read its values.
 */
#include "raumblick/scene/model_files.h"

#include "formwerk/language/model_interpreter.h"
#include "platform/base/archive.h"
#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/segment_search.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace raumblick {

namespace {

using platform::scene::NodeHandle;
using platform::scene::Scene;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadToDeg = 180 / kPi;
constexpr int kShadeSmooth = 0x1D01; // GL_SMOOTH

// The names of the export are written on the planner's system, where backslashes separate
// folders too.
std::filesystem::path PlanPath(const std::string& cp1252) {
    std::string utf8 = platform::Cp1252ToUtf8(cp1252);
    // Done after the conversion: in UTF-8 a backslash byte is never part of a longer character, so
    // only real separators change.
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return std::filesystem::path(reinterpret_cast<const char8_t*>(utf8.c_str()));
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code form returns false instead of throwing when the path cannot be examined.
    return std::filesystem::is_regular_file(path, ec);
}

// The file itself, or one in its folder whose name differs only in case (the plans come from a
// system whose file names ignore case).
std::optional<std::filesystem::path> Existing(const std::filesystem::path& file) {
    if (IsFile(file))
        return file;
    const std::string wanted = file.filename().string();
    std::error_code ec;
    // Only the file name is compared without case; the folder must exist as spelled. A folder that
    // cannot be opened sets ec, which skips the loop and yields nothing. A bare name has an empty
    // parent path, so the current folder is listed instead.
    std::filesystem::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == wanted.size() &&
            std::equal(name.begin(), name.end(), wanted.begin(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }) &&
            IsFile(it->path()))
            return it->path();
    }
    return std::nullopt;
}

void ReportMissing(const CRaumblickDoc& doc, const std::string& cp1252Name) {
    // True means that missing files are still to be told. The flag is one for the whole program,
    // so a "No" given for one document silences the others too.
    bool& reported = MissingModelFilesReported();
    if (doc.m_option2 == 0 || !reported)
        return;
    const int answer = platform::ShowMessage(platform::FormatC(kTextModelFileMissing, cp1252Name),
                                             platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer == platform::IDNO)
        reported = false;
}

// The models a placed model attaches, each at its offset; bogies and wheel sets (flag bit 1)
// turn and shift onto the track under their own point.
void AttachModels(CRaumblickDoc& doc, const std::string& includeText, float x, float y, float z, float angle,
                  float referenceHeight) {
    Scene& scene = doc.m_scene;
    std::string_view rest = includeText;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::optional<AttachLine> attach = ParseAttachLine(line);
        if (!attach)
            continue;
        const auto& path = doc.m_modelFiles.attachPath;
        // The path holds the models now being attached, so if A attaches B and B names A, the
        // second A is skipped. The same file may still appear twice side by side, because each
        // name leaves the path when its placement ends.
        if (std::find(path.begin(), path.end(), attach->file) != path.end())
            continue; // it would attach itself again and again
        scene.PushMatrix();
        scene.Translate(0, attach->offset, 0, 0);
        if (attach->flags & 2)
            scene.Rotate(0, 180, 0, 1, 0);
        const float scale = doc.m_fModellMassstab;
        if ((attach->flags & 1) && scale != 0) {
            // The offset is in model units and the track search works in plan units. With offset
            // 50, scale 2 and angle 0, the point lies 100 further along x.
            const float d = attach->offset * scale;
            const float px = x + d * std::cos(angle), py = y + d * std::sin(angle);
            if (FindSegmentAt(doc, px, py, angle, referenceHeight, true)) {
                const Segment3D& s = doc.m_segments[static_cast<std::size_t>(doc.m_segmentHit.index)];
                float turn = WrapAngle(s.angle - angle);
                // Signed distance of the point from the track's line. For a track along x at y 0
                // and a point at y 3 it is 3, and since plan y runs along the scene's negative z,
                // a shift of +3 in z brings the model onto the track.
                float lateral = (s.x1 - px) * std::sin(s.angle) - (s.y1 - py) * std::cos(s.angle);
                // A segment may be stored against the model's direction. Half a turn is then added
                // so the model keeps its front: 170 degrees becomes 350, which is -10. The
                // sideways distance was measured from the reversed direction, so its sign flips as
                // well.
                if (std::fabs(turn) > kPi / 2) {
                    turn += kPi;
                    lateral = -lateral;
                }
                // Back to model units, as the shift is applied inside the model's matrix.
                float shift = lateral / scale;
                if (attach->flags & 2)
                    shift = -shift;
                scene.Rotate(0, turn * kRadToDeg, 0, 1, 0);
                // Has to follow the rotation, so that the shift runs across the track and not
                // across the parent model.
                scene.Translate(0, 0, 0, shift);
            }
        }
        // x and y stay those of the parent, as the offset lives only in the matrix. The sign of z
        // passes down with it and decides whether the attached model takes part in rides.
        doc.ReadModelFile(attach->file, x, y, z, 0, FLT_MAX);
        scene.PopMatrix();
    }
}

} // namespace

bool& MissingModelFilesReported() {
    static bool reported = true;
    return reported;
}

void TakeModelFileOptions(CRaumblickDoc& doc, const LoadOptions& options) {
    ModelFileState& m = doc.m_modelFiles;
    // With no folder given, the "data" folder beside the program is used.
    m.dataFolder = options.dataFolder.empty() ? platform::ProgramFolder() / "data" : options.dataFolder;
    m.texturesOn = options.modelTexturesOn;
    m.textOutlines = options.textOutlines;
}

std::vector<std::filesystem::path> ModelFileCandidates(const CRaumblickDoc& doc,
                                                       const std::string& cp1252Name) {
    std::vector<std::filesystem::path> found;
    if (cp1252Name.empty())
        return found;
    const std::filesystem::path name = PlanPath(cp1252Name);
    // Up to the plan's last folder separator; a plan path without one gives the bare name.
    const std::string plan = doc.m_planPath;
    // The cut keeps the separator: "a\b\plan" gives "a\b\". Both kinds of separator are accepted
    // because PlanPath converts them only afterwards.
    const std::size_t cut = plan.find_last_of("\\/");
    found.push_back(cut == std::string::npos ? name : PlanPath(plan.substr(0, cut + 1)) / name);
    if (!doc.m_modelFolder.empty())
        found.push_back(PlanPath(doc.m_modelFolder) / name);
    const std::filesystem::path& data = doc.m_modelFiles.dataFolder;
    if (!data.empty()) {
        found.push_back(data / "models" / name);
        found.push_back(data / "models2" / name);
    }
    return found;
}

std::optional<AttachLine> ParseAttachLine(std::string_view line) {
    // The keyword: everything up to a comma or a blank, at least one character.
    std::size_t i = 0;
    while (i < line.size() && line[i] != ',' && line[i] != ' ')
        ++i;
    if (i == 0)
        return std::nullopt;
    std::string_view rest = line.substr(i);
    // Runs one reader on the remaining text and moves past what it consumed. A reader that
    // consumed nothing means the number is missing, which rejects the whole line.
    auto number = [&rest](auto read) -> bool {
        std::size_t used = 0;
        read(rest, &used);
        if (used == 0)
            return false;
        rest.remove_prefix(used);
        return true;
    };
    auto comma = [&rest] {
        if (rest.empty() || rest.front() != ',')
            return false;
        rest.remove_prefix(1);
        return true;
    };
    // As an example, "PLUSFWK 12.5,3,0,bogie.fwk" gives offset 12.5, flags 3 (both bits set) and
    // the file bogie.fwk.
    AttachLine a;
    double offset = 0;
    if (!number([&](std::string_view t, std::size_t* u) { offset = platform::StrToDouble(t, u); }) ||
        !comma())
        return std::nullopt;
    if (!number([&](std::string_view t, std::size_t* u) { a.flags = platform::StrToLong(t, 0, u); }) ||
        !comma())
        return std::nullopt;
    // The third number is not kept, but it must be there for the line to count.
    if (!number([&](std::string_view t, std::size_t* u) { (void)platform::StrToDouble(t, u); }) || !comma())
        return std::nullopt;
    a.offset = static_cast<float>(offset);
    // Checked after the narrowing, so a number that fits a double but not a float is rejected too.
    if (!std::isfinite(a.offset))
        return std::nullopt;
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::size_t start = 0;
    while (start < rest.size() && blank(rest[start]))
        ++start;
    std::size_t stop = start;
    while (stop < rest.size() && !blank(rest[stop]))
        ++stop;
    if (stop == start)
        return std::nullopt;
    // The name ends at the first blank, and anything after it on the line is ignored.
    a.file = std::string(rest.substr(start, stop - start));
    return a;
}

NodeHandle BuildModelGroup(CRaumblickDoc& doc, const std::string& name, std::string_view text,
                           const std::filesystem::path& folder) {
    Scene& scene = doc.m_scene;
    ModelFileState& m = doc.m_modelFiles;
    formwerk::language::BuildOptions options;
    options.editor = false;
    options.snow = doc.m_textureSet3;
    options.terrainColour = {doc.m_groundColour[0], doc.m_groundColour[1], doc.m_groundColour[2]};
    options.modelFolder = folder;
    options.texturesOn = m.texturesOn;
    options.drawTexts = doc.m_option3 != 0;
    options.textOutlines = m.textOutlines;
    if (m.texturesOn) {
        // Loaded at most once per document, so the set chosen by m_textureSet3 at the first
        // textured build serves all later models.
        if (!m.builtInTexturesLoaded) {
            m.builtInTextures = formwerk::language::LoadTextureSet(scene, m.dataFolder, doc.m_textureSet3);
            m.builtInTexturesLoaded = true;
        }
        options.builtInTextures = m.builtInTextures;
    }
    const NodeHandle group = scene.Group(0);
    scene.PushMatrix();
    // Turns the model's (x, y, z) into the scene's (x, z, -y), the same layout the placement uses
    // for plan points. It is recorded inside the group, so each later use of the group has it as
    // well.
    scene.Rotate(0, -90, 1, 0, 0); // the model's z up
    const formwerk::language::BuildResult result = formwerk::language::BuildModel(text, scene, options);
    scene.ShadeMode(0, kShadeSmooth);
    scene.PopMatrix();
    scene.GroupEnd();
    ++m.builds;
    // ReadModelFile reads the attach lines back from this entry right after the build, so it must
    // be stored under the very name that was passed in.
    m.cache[name] = ModelCacheEntry{group, result.includeText};
    return group;
}

const char* MastModelFile(uint8_t kind) {
    switch (kind) {
    case 2:
        return "OLVi4177.fwk";
    case 5:
        return "OLSo371Aufh.fwk";
    case 6:
        return "OLSo387Aufh.fwk";
    default:
        return nullptr;
    }
}

// ---- the document's side ----

NodeHandle CRaumblickDoc::ReadModelFile(const std::string& name, float x, float y, float z, float angle,
                                        float referenceHeight) {
    ModelFileState& m = m_modelFiles;
    NodeHandle node = 0;
    std::string includeText;
    if (const auto cached = m.cache.find(name); cached != m.cache.end()) {
        node = m_scene.Use(0, cached->second.group);
        // Copied, and needed on each placement: attached models are not part of the cached group,
        // because each placement may find a different track under them.
        includeText = cached->second.includeText;
    } else {
        std::optional<std::string> text;
        std::filesystem::path opened;
        const bool lookedFor = m.missing.contains(name);
        // A name already known as missing gets an empty list. The disk is left alone, text stays
        // empty, and the branch below still reports the file.
        for (const std::filesystem::path& candidate :
             lookedFor ? std::vector<std::filesystem::path>{} : ModelFileCandidates(*this, name)) {
            if (const std::optional<std::filesystem::path> file = Existing(candidate)) {
                // A file that exists but cannot be read is passed over like a missing one.
                if ((text = platform::ReadFile(*file))) {
                    opened = *file;
                    break;
                }
            }
        }
        if (!text) {
            m.missing.insert(name);
            ReportMissing(*this, name);
            return 0;
        }
        node = BuildModelGroup(*this, name, *text, opened.parent_path());
        includeText = m.cache[name].includeText;
    }
    // The first placement is keyed by the group itself, later ones by their own use node.
    m.positions[node] = {x, y, z};
    // ---- culling circles ----
    // A placed model carries its reach signed: negative where its layer takes no part in rides,
    // which holds for the models it attaches as well.
    CircleAround(*this, node, 0, 0);
    // signbit rather than z < 0, because a reach of 0 passed as -0 must count as negative too. NaN
    // can carry a sign bit without meaning it, so it is excluded.
    if (std::signbit(z) && !std::isnan(z))
        MarkOutOfRailRides(*this, node);
    if (!includeText.empty()) {
        m.attachPath.push_back(name);
        AttachModels(*this, includeText, x, y, z, angle, referenceHeight);
        m.attachPath.pop_back();
    }
    return node;
}

void ReadPlacedModelFile(RecordContext& context, platform::ArchiveReader& ar) {
    CRaumblickDoc& doc = context.doc;
    // The fields are stored without tags, so each must be read in this order and size, even the
    // unused one, or the next record starts at the wrong byte.
    const uint16_t code = ar.ReadWord();
    const int placement = ar.ReadByte();
    const std::string name = ar.ReadString();
    const float turn = ar.ReadFloat();
    const uint8_t mode = ar.ReadByte();
    const uint8_t turnSign = ar.ReadByte();
    const float x = context.RelX(ar.ReadFloat());
    const float y = context.RelY(ar.ReadFloat());
    const float angle = ar.ReadFloat();
    const int32_t offset = ar.ReadInt();
    const float hint = ar.ReadFloat();
    (void)ar.ReadFloat(); // not used

    const float M = doc.m_fModellMassstab;
    const float S = doc.m_fGroesse;
    // Integer division, so this holds for codes 30000 to 30999.
    const bool frameRange = code / 1000 == 30;
    // The ground is looked up where the model's body stands, which for a few kinds lies off
    // its reference point.
    float gx = x, gy = y;
    // Moves only the ground lookup; the track search below still uses x and y. For codes 49 to 51
    // the step of 42.4 at 135 degrees comes to about 30 back and 30 to the left, in model units.
    if (code >= 978 && code <= 987)
        PolarStep(&gx, &gy, angle + kPi / 2, M * 20);
    else if (code >= 49 && code <= 51)
        PolarStep(&gx, &gy, angle + 2.3561945f, M * 42.4f);
    else if (code == 41517)
        PolarStep(&gx, &gy, angle + kPi / 2, M * 80);
    else if (code == 41518)
        PolarStep(&gx, &gy, angle + kPi / 2, M * 60);
    float height = doc.GetHoehe(gx, gy);
    float tilt = 0;
    bool found = false;
    // Mode 254 searches one plan unit ahead of the reference point, along the model's direction.
    if (mode != 254)
        found = FindSegmentAt(doc, x, y, angle, hint, false);
    else
        found = FindSegmentAt(doc, x + std::cos(angle), y + std::sin(angle), angle, hint, false);
    // A track or road found here wins over the ground. Area heights are tried only for placement 0
    // with no segment found, and the frame height further down replaces any of these.
    if (found) {
        height = doc.m_segmentHit.height;
        if (mode == 254 || mode == 255)
            tilt = doc.m_segmentHit.slope;
    } else if (placement == 0) {
        int index = 0;
        float areaHeight = FLT_MAX;
        if (FindAreaHeight(doc.m_areaPolygons, x, -y, index, areaHeight, FLT_MAX))
            height = areaHeight;
    }
    if (mode == 253 || frameRange)
        height = doc.m_frameHeight;
    // Above 1000 the offset is an absolute height stored with 10000 added: 10050 gives 50.
    // Otherwise it is relative, so 20 raises the model by 20.
    height = offset > 1000 ? static_cast<float>(offset - 10000) : height + static_cast<float>(offset);

    // A record without a name places nothing, but its height and the retagging of tracks below
    // still take effect.
    if (!name.empty()) {
        Scene& scene = doc.m_scene;
        scene.PushMatrix();
        // The last call acts on the model first: it is tilted, turned, scaled and only then moved,
        // so turn and tilt pivot on its own origin.
        scene.Translate(0, x, height, -y);
        if ((code < 1000 || (code >= 40000 && code <= 44999)) && !doc.m_sizeIsOne)
            scene.Scale(0, M, M, M);
        scene.Rotate(0, angle * kRadToDeg, 0, 1, 0);
        if (tilt != 0)
            scene.Rotate(0, tilt * kRadToDeg, 0, 0, 1);
        const NodeHandle node = doc.ReadModelFile(name, x, y, turnSign ? turn : -turn, angle, height);
        // ---- culling circles ----
        // The turn value carries the element's reach in plan units around its point, and the
        // sign byte its layer's part in rides.
        const bool scaled = (code < 1000 || (code >= 40000 && code <= 44999)) && !doc.m_sizeIsOne;
        // Lengths under the scale are multiplied by M again, so the reach is divided by it first:
        // 80 plan units with M 2 become 40. A scaled model with M of 0 or less is skipped, which
        // also avoids dividing by zero.
        if (node != 0 && (!scaled || M > 0))
            WidenCircle(doc, node, std::fabs(turn) / (scaled ? M : 1.0f));
        scene.PopMatrix();
        doc.m_somethingBuilt = true;
    }

    if (context.options.embedded || placement < 2)
        return;
    context.element.lastModelHeight = height;
    // Placement 120 gives a line of 24 model units centred on the point, starting 12 to one side.
    // Values from 123 on start at the point itself and use the rest as width, so 140 gives 20.
    const int k = placement - 120;
    float px = x, py = y;
    float width = static_cast<float>(k);
    if (k == 0) {
        PolarStep(&px, &py, angle - kPi / 2, M * 12);
        width = 24;
    } else if (k == 1 || k == 2) {
        if (found)
            RetagSegments(doc, angle, 2, M * (k == 1 ? 50.0f : 70.0f));
        return;
    }
    // A level crossing: every track crossed by the line from P across the model is retagged.
    float qx = px, qy = py;
    PolarStep(&qx, &qy, angle + kPi / 2, width * M);
    const float dx = qx - px, dy = qy - py;
    // Counts the segments present now, so the loop ends even though retagging can lengthen the
    // list.
    std::size_t end = doc.m_segments.size();
    for (std::size_t i = 0; i < end && i < doc.m_segments.size(); ++i) {
        const Segment3D s = doc.m_segments[i];
        if (s.kind == 2 || std::fabs(s.z1 - height) > S * 30) // roads are not crossed
            continue;
        const float sx = s.x2 - s.x1, sy = s.y2 - s.y1;
        // Cross product of the two directions, near 0 when they are parallel. The negated test
        // below also drops NaN.
        const float denominator = sx * dy - sy * dx;
        if (!(std::fabs(denominator) > 0.00001f))
            continue;
        const float t = ((px - s.x1) * dy - (py - s.y1) * dx) / denominator; // along the segment
        const float u = ((px - s.x1) * sy - (py - s.y1) * sx) / denominator; // along P-Q
        // Allows 1 % of the segment's length beyond its ends, so a crossing at a joint is not
        // lost, and 10 % beyond the crossing line.
        if (t < -0.01f || t > 1.01f || u < -0.1f || u > 1.1f)
            continue;
        // RetagSegments takes its place from the hit, so the hit is filled by hand here as a track
        // search would leave it.
        doc.m_segmentHit.index = static_cast<int>(i);
        doc.m_segmentHit.position = t * s.length;
        doc.m_segmentHit.height = s.z1;
        doc.m_segmentHit.slope = 0;
        const std::size_t before = doc.m_segments.size();
        RetagSegments(doc, angle, 2, 1000);
        if (doc.m_segments.size() > before) {
            ++i; // the split put the rest of this segment behind it
            // The last segment has moved up by one as well, and without this it would not be
            // tested.
            ++end;
        }
    }
}

} // namespace raumblick
