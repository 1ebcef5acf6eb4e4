/*
 * Checks how model files named in placed-file records are found, built, reused, attached to each
 * other and drawn. Many tests write small model files into a temporary folder and let ModelRead
 * send 0xFB records through ReadExport; the others call ReadModelFile, ParseAttachLine or DrawMast
 * directly. Results are read from the document's scene and model file cache. Walk shows what is
 * drawn, with a shared group once per use, while a lookup by handle shows what is stored.
 */
#include "platform/base/archive.h"
#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/catenary.h"
#include "raumblick/scene/model_files.h"
#include "raumblick/scene/tr3_test_support.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

using platform::scene::Node;
using platform::scene::NodeHandle;
using platform::scene::NodeKind;

// The temporary stream closes at the end of its statement, so the text is on disk before anything
// reads it. Creating the parent folders lets a case name a nested place such as
// data/models/haus.fwk.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The 0xFB record as the planner writes it.
struct PlacedFile {
    uint16_t code = 5000;
    uint8_t placement = 1;
    std::string file = "haus.fwk";
    float turn = 0;
    uint8_t mode = 0, turnSign = 1;
    float x = 100, y = 50, angle = 0;
    int32_t offset = 10500; // above 1000: the height itself, minus 10000
    float hint = FLT_MAX;
};
// Writes the fields in the order the reader takes them, so a new field must go in at its place in
// the byte stream. The closing 0 is a field no test varies.
std::vector<uint8_t> Record(const PlacedFile& p) {
    platform::ArchiveWriter w;
    w.WriteByte(0xFB);
    w.WriteWord(p.code);
    w.WriteByte(p.placement);
    w.WriteString(p.file);
    w.WriteFloat(p.turn);
    w.WriteByte(p.mode);
    w.WriteByte(p.turnSign);
    for (float v : {p.x, p.y, p.angle})
        w.WriteFloat(v);
    w.WriteInt(p.offset);
    w.WriteFloat(p.hint);
    w.WriteFloat(0);
    return {w.Bytes().begin(), w.Bytes().end()};
}

// Model files beside the plan, read through a small export.
struct ModelRead {
    platform::TestFolder folder;
    platform::MessageRecorder messages;
    CRaumblickDoc doc;
    bool ok = false;

    void File(const std::string& name, const std::string& text) { WriteText(folder.Path() / name, text); }
    // Reads the records as one export, in the order given. The files must be written with File
    // first, since models are looked up during the read.
    void Read(const std::vector<PlacedFile>& placed, bool straight = false) {
        std::vector<uint8_t> records;
        for (const PlacedFile& p : placed) {
            const std::vector<uint8_t> r = Record(p);
            records.insert(records.end(), r.begin(), r.end());
        }
        test::Tr3TestHeader h;
        // Minima of 0 leave the records' coordinates unchanged when they are made relative to the
        // plan box, so tests can expect 100 and 50 as written.
        h.minX = 0, h.maxX = 1000, h.minY = 0, h.maxY = 500;
        h.planPath = (folder.Path() / "plan.tra").string();
        LoadOptions options;
        options.dataFolder = folder.Path() / "data";
        const std::vector<uint8_t> first = straight ? test::StraightRecords() : std::vector<uint8_t>{};
        ok = doc.ReadExport(test::MakeTr3Sections(h, {first, {}, {}, records}), "t.tr3", options);
    }
    std::vector<const Node*> Drawn(NodeKind kind) const {
        std::vector<const Node*> out;
        for (const auto& v : doc.m_scene.Walk())
            if (v.node->kind == kind)
                out.push_back(v.node);
        return out;
    }
    // Counts stored nodes by handle, so a shared box counts once however often it is drawn.
    // Starting after the root group keeps that group out of the Group count.
    int Count(NodeKind kind) const {
        int n = 0;
        for (NodeHandle h = platform::scene::kRootGroup + 1; h < 100000; ++h)
            if (const Node* node = doc.m_scene.Find(h); node && node->kind == kind)
                ++n;
        return n;
    }
};

// The first placement builds a Group with the one Box, the second adds a Use of it. So builds and
// the stored box stay at 1 while Walk meets the box twice.
TEST(ModelFiles, ASecondPlacementOfAFileUsesTheGroupOfTheFirst) {
    ModelRead r;
    r.File("haus.fwk", "FAKTOR 1,1\nCOLOR 1,0,0\nBOX 0,0,0,10,20,30\n");
    PlacedFile second;
    second.x = 300;
    r.Read({PlacedFile{}, second});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.doc.m_modelFiles.builds, 1);
    ASSERT_EQ(r.doc.m_modelFiles.cache.size(), 1u);
    EXPECT_EQ(r.Count(NodeKind::Group), 1);
    EXPECT_EQ(r.Count(NodeKind::Use), 1);
    EXPECT_EQ(r.Count(NodeKind::Box), 1);
    // Drawn twice, once at each placement (x 100 and 300 in hundredths).
    std::vector<float> xs;
    for (const auto& v : r.doc.m_scene.Walk())
        if (v.node->kind == NodeKind::Box)
            xs.push_back(v.transform[12]);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], 1.0f, 1e-4);
    EXPECT_NEAR(xs[1], 3.0f, 1e-4);
    EXPECT_TRUE(r.doc.m_somethingBuilt);
    EXPECT_EQ(r.messages.Count(), 0u);
}

// The cached group's handle is the key into positions, which holds plan x, plan y and the signed
// turn value, not scene coordinates. In the scene, offset 10500 gives height 500 and plan y 50
// becomes z -50.
TEST(ModelFiles, PlacementStandsOnItsHeightAndKeepsItsPosition) {
    ModelRead r;
    r.File("haus.fwk", "BOX 0,0,0,1,1,1\n");
    PlacedFile p;
    p.turn = 2.5f;
    p.turnSign = 0;
    r.Read({p});
    ASSERT_TRUE(r.ok);
    const NodeHandle group = r.doc.m_modelFiles.cache.at("haus.fwk").group;
    const auto& position = r.doc.m_modelFiles.positions.at(group);
    EXPECT_EQ(position[0], 100);
    EXPECT_EQ(position[1], 50);
    EXPECT_EQ(position[2], -2.5f); // the turn value without its sign byte is negated
    bool placed = false;
    for (const Node* t : r.Drawn(NodeKind::Translate))
        placed |= t->values[0] == 100 && t->values[1] == 500 && t->values[2] == -50;
    EXPECT_TRUE(placed);
}

// The cache key is the name as the record spells it, so Haus.fwk misses the entry for haus.fwk.
// The file search ignores case and both names reach the same file, hence two builds and no Use.
TEST(ModelFiles, NamesDifferingInCaseAreBuiltEachOnTheirOwn) {
    ModelRead r;
    r.File("haus.fwk", "BOX 0,0,0,1,1,1\n");
    PlacedFile upper;
    upper.file = "Haus.fwk";
    r.Read({PlacedFile{}, upper});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.doc.m_modelFiles.builds, 2);
    EXPECT_EQ(r.Count(NodeKind::Use), 0);
}

// The good BOX stands after the bad lines, so it is drawn only if they are passed over without
// ending the read. BOX 1,2 has too few numbers; the nan line has enough but is still not taken.
TEST(ModelFiles, StatementsTheViewDoesNotBuildAreSkippedWithoutAMessage) {
    ModelRead r;
    r.File("haus.fwk", "FAKTOR 1,2\n"
                       "RECHTECK2D 0,0,20,10,1\n"
                       "SNAP 0,10\n"
                       "KUGL 0,0,0,10,8\n"
                       "BOX 1,2\n"
                       "COLOR 1,0,0,0,0\n"
                       "BOX 0,0,0,nan,1,1\n"
                       "TEXTURE 1,10,0,kaputt.bmp\n"
                       "BOX 0,0,0,1,1,1\n"
                       "PLUSFWK 10,0,0,fehlt.fwk\n");
    WriteText(r.folder.Path() / "kaputt.bmp", "BM not a picture");
    r.Read({PlacedFile{}});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.messages.Count(), 0u);
    const std::vector<const Node*> boxes = r.Drawn(NodeKind::Box);
    ASSERT_EQ(boxes.size(), 1u); // untextured: the picture does not read
    EXPECT_EQ(boxes[0]->texture, 0u);
    // FAKTOR scales by its second number; the first is the editor's zoom.
    bool doubled = false;
    for (const Node* s : r.Drawn(NodeKind::Scale))
        doubled |= s->values[0] == 2 && s->values[1] == 2 && s->values[2] == 2;
    EXPECT_TRUE(doubled);
    EXPECT_EQ(r.doc.m_modelFiles.cache.at("haus.fwk").includeText, "PLUSFWK 10,0,0,fehlt.fwk\n");
}

TEST(ModelFiles, FilesAreLookedForInTheFourFoldersInOrder) {
    struct Case {
        std::string where; // relative to the test folder
        bool found;
    };
    const Case cases[] = {
        {"haus.fwk", true},
        {"models/haus.fwk", true},
        {"data/models/haus.fwk", true},
        {"data/models2/haus.fwk", true},
        {"data/andere/haus.fwk", false},
        {"data/models/HAUS.FWK", true},
    };
    for (const Case& c : cases) {
        ModelRead r;
        r.File(c.where, "BOX 0,0,0,1,1,1\n");
        // The export's second folder is "models", relative to the working folder.
        const auto previous = std::filesystem::current_path();
        // The working folder belongs to the whole process. It is put back before the first ASSERT,
        // which could leave the test early, and before the test folder goes away with r.
        std::filesystem::current_path(r.folder.Path());
        r.Read({PlacedFile{}});
        std::filesystem::current_path(previous);
        ASSERT_TRUE(r.ok) << c.where;
        EXPECT_EQ(r.doc.m_modelFiles.builds, c.found ? 1 : 0) << c.where;
        EXPECT_EQ(r.messages.Count(), 0u) << c.where;
    }
    // The loop above shows that each folder is searched; the list here shows the order, which a
    // single file cannot. Backslashes come out as forward slashes and the plan's own file name is
    // dropped.
    CRaumblickDoc doc;
    doc.m_planPath = "C:\\Plaene\\bahn.tra";
    doc.m_modelFolder = "D:\\Modelle";
    doc.m_modelFiles.dataFolder = "/opt/brambel/data";
    const std::vector<std::filesystem::path> expected = {"C:/Plaene/haus.fwk", "D:/Modelle/haus.fwk",
                                                         "/opt/brambel/data/models/haus.fwk",
                                                         "/opt/brambel/data/models2/haus.fwk"};
    EXPECT_EQ(ModelFileCandidates(doc, "haus.fwk"), expected);
}

// With the option on, yes keeps the reports coming, so two missing files give two messages; no
// clears the switch, so the second file stays silent.
TEST(ModelFiles, AMissingFileIsToldOnceUntilNoAndOnlyWithOptionTwo) {
    struct Case {
        uint8_t option2;
        int answer;
        std::size_t messages; // for two different missing files
    };
    const Case cases[] = {{0, platform::IDYES, 0}, {1, platform::IDYES, 2}, {1, platform::IDNO, 1}};
    for (const Case& c : cases) {
        MissingModelFilesReported() = true;
        platform::TestFolder folder;
        platform::MessageRecorder messages({c.answer, c.answer});
        CRaumblickDoc doc;
        doc.m_planPath = (folder.Path() / "plan.tra").string();
        doc.m_option2 = c.option2;
        EXPECT_EQ(doc.ReadModelFile("eins.fwk", 0, 0, 0, 0), 0u);
        EXPECT_EQ(doc.ReadModelFile("zwei.fwk", 0, 0, 0, 0), 0u);
        ASSERT_EQ(messages.Count(), c.messages) << int{c.option2} << " " << c.answer;
        if (c.messages > 0) {
            EXPECT_EQ(messages.Messages()[0].text, platform::FormatC(kTextModelFileMissing, "eins.fwk"));
            EXPECT_EQ(messages.Messages()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
        }
        // A failed read must leave no node behind, so the count equals that of a fresh document.
        EXPECT_EQ(doc.m_scene.NodeCount(), CRaumblickDoc().m_scene.NodeCount());
    }
    // The last case answers no and the switch outlives the document; tests run later in this
    // process would otherwise miss their messages.
    MissingModelFilesReported() = true;
}

// While a is being loaded it is on attachPath, so its own line for a and b's line for a are
// refused and one box is drawn. Both lines for b are followed, giving two cylinders from one build
// of b.
TEST(ModelFiles, AttachedModelsFollowAndAFileOnItsOwnPathIsRefused) {
    ModelRead r;
    // a attaches b twice (the second turned round) and itself; b attaches a back.
    r.File("a.fwk", "BOX 0,0,0,1,1,1\nPLUSFWK 10,0,0,b.fwk\nPLUSFWK -10,2,0,b.fwk\nPLUSFWK 5,0,0,a.fwk\n");
    r.File("b.fwk", "CYLINDER 0,0,0,5,2,2,8,0,0,0\nPLUSFWK 1,0,0,a.fwk\n");
    PlacedFile p;
    p.file = "a.fwk";
    r.Read({p});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.doc.m_modelFiles.builds, 2);
    EXPECT_EQ(r.Drawn(NodeKind::Box).size(), 1u);
    EXPECT_EQ(r.Drawn(NodeKind::Cylinder).size(), 2u);
    EXPECT_TRUE(r.doc.m_modelFiles.attachPath.empty());
    bool turned = false;
    // The second number of the -10 line is 2, the flag that turns the attached model 180 degrees
    // about the y axis.
    for (const Node* t : r.Drawn(NodeKind::Rotate))
        turned |= t->values == std::array<float, 4>{180, 0, 1, 0};
    EXPECT_TRUE(turned);
}

// The attach offset 10 is in model units: at scale 2 it lies 20 plan units from the wagon at (100,
// 100), which gives the point (120, 100). Flag 1 fits the bogie to the track, flag 3 also turns it
// round.
TEST(ModelFiles, ABogieTurnsAndShiftsOntoTheTrackAtItsOwnPoint) {
    platform::TestFolder folder;
    WriteText(folder.Path() / "wagen.fwk", "BOX 0,0,0,1,1,1\nPLUSFWK 10,1,0,dg.fwk\nPLUSFWK 10,3,0,dg.fwk\n");
    WriteText(folder.Path() / "dg.fwk", "BOX 0,0,0,1,1,1\n");
    CRaumblickDoc doc;
    doc.m_planPath = (folder.Path() / "plan.tra").string();
    doc.m_fModellMassstab = 2;
    // A track through the bogie's point (120, 100), 0.3 rad against the wagon.
    Segment3D s;
    s.x1 = 110, s.y1 = 95, s.angle = 0.3f, s.length = 50, s.width = 1, s.kind = 1;
    s.x2 = s.x1 + 50 * std::cos(s.angle), s.y2 = s.y1 + 50 * std::sin(s.angle);
    doc.m_segments.push_back(s);
    ASSERT_NE(doc.ReadModelFile("wagen.fwk", 100, 100, 0, 0), 0u);
    // Distance from the bogie's point to the track, measured across it: -10 * sin 0.3 + 5 * cos
    // 0.3 is about 1.82. The checks below halve it to 0.91 because the shift is applied inside the
    // scale of 2.
    const float lateral = (110 - 120) * std::sin(0.3f) - (95 - 100) * std::cos(0.3f);
    std::vector<std::array<float, 4>> rotations, shifts;
    for (const auto& v : doc.m_scene.Walk()) {
        if (v.node->kind == NodeKind::Rotate && v.node->values[0] != -90)
            rotations.push_back(v.node->values);
        if (v.node->kind == NodeKind::Translate && v.node->values[2] != 0)
            shifts.push_back(v.node->values);
    }
    ASSERT_EQ(rotations.size(), 3u);
    EXPECT_NEAR(rotations[0][0], 0.3f * 180 / 3.14159265f, 1e-3);
    EXPECT_EQ(rotations[1][0], 180); // turned round, then to the track
    EXPECT_NEAR(rotations[2][0], 0.3f * 180 / 3.14159265f, 1e-3);
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_NEAR(shifts[0][2], lateral / 2, 1e-4);
    // The second bogie has been turned by 180 degrees, so its sideways axis points the other way
    // and the shift changes sign.
    EXPECT_NEAR(shifts[1][2], -lateral / 2, 1e-4);
}

TEST(ModelFiles, CrossingsRetagTheTrackTheyCross) {
    struct Case {
        uint8_t placement;
        float x, y;
        bool retagged;
    };
    // The straight runs from (0, 0) to (180, 0); the model scale is 87.
    const Case cases[] = {
        {1, 90, -10, false},  // no crossing
        {125, 90, -10, true}, // from the point across the model: over the track
        {125, 90, 60, false}, // away from it (within a tenth of its length it would count)
        {121, 90, 0, true},   // standing on the track
        {121, 90, 60, false}, // beside it
        {120, 90, 500, true}, // moved back across first
    };
    for (const Case& c : cases) {
        ModelRead r;
        r.File("haus.fwk", "BOX 0,0,0,1,1,1\n");
        PlacedFile p;
        p.placement = c.placement;
        p.x = c.x, p.y = c.y;
        p.offset = 10000; // height 0, the track's
        r.Read({p}, true);
        ASSERT_TRUE(r.ok);
        // any_of on an empty list is false, so without this check the cases that expect no
        // retagging would pass with no track read.
        ASSERT_FALSE(r.doc.m_segments.empty());
        const bool retagged = std::any_of(r.doc.m_segments.begin(), r.doc.m_segments.end(),
                                          [](const Segment3D& s) { return s.kind == 2; });
        EXPECT_EQ(retagged, c.retagged) << int{c.placement} << " " << c.y;
    }
}

// The keyword may be in lower case, flags may be hex (0x3 gives 3), blanks before the file name
// are skipped and the name ends at the next blank. A missing number, a missing name, nan or a
// blank before a comma makes the line invalid.
TEST(ModelFiles, AttachLinesGiveOffsetFlagsAndFile) {
    struct Case {
        const char* line;
        bool ok;
        float offset;
        int flags;
        const char* file;
    };
    const Case cases[] = {
        {"PLUSFWK 12.5,1,0,dg.fwk", true, 12.5f, 1, "dg.fwk"},
        {"plusfwk -3,0x3,7,achse.fwk rest", true, -3, 3, "achse.fwk"},
        {"PLUSFWK 1,2,3, leer.fwk", true, 1, 2, "leer.fwk"},
        {"PLUSFWK 1,2,3,", false, 0, 0, ""},
        {"PLUSFWK 1,2,dg.fwk", false, 0, 0, ""},
        {"PLUSFWK 1 ,2,3,dg.fwk", false, 0, 0, ""},
        {"PLUSFWK nan,2,3,dg.fwk", false, 0, 0, ""},
        {",1,2,3,dg.fwk", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const std::optional<AttachLine> a = ParseAttachLine(c.line);
        ASSERT_EQ(a.has_value(), c.ok) << c.line;
        if (!a)
            continue;
        EXPECT_EQ(a->offset, c.offset) << c.line;
        EXPECT_EQ(a->flags, c.flags) << c.line;
        EXPECT_EQ(a->file, c.file) << c.line;
    }
}

// Each kind is drawn twice so that the second mast reuses the model of the first: one build, one
// Use. Kinds for which MastModelFile gives null must build no file.
TEST(ModelFiles, MastKindsTwoFiveAndSixPlaceTheShippedModels) {
    for (uint8_t kind : {1, 2, 3, 5, 6}) {
        platform::MessageRecorder messages;
        CRaumblickDoc doc;
        // With this option on, a missing file would raise a message, so the zero count below also
        // shows that the shipped file was found.
        doc.m_option2 = 1;
        doc.m_modelFiles.dataFolder = BRAMBEL_DATA_DIR;
        DrawMast(doc, 10, 20, 5, 0, kind);
        DrawMast(doc, 50, 20, 5, 0, kind);
        const char* file = MastModelFile(kind);
        EXPECT_EQ(doc.m_modelFiles.builds, file ? 1 : 0) << int{kind};
        EXPECT_EQ(messages.Count(), 0u) << int{kind};
        if (!file)
            continue;
        int bodies = 0, uses = 0;
        for (const auto& v : doc.m_scene.Walk()) {
            bodies += v.node->kind == NodeKind::Box || v.node->kind == NodeKind::Cylinder ||
                      v.node->kind == NodeKind::FaceSet;
        }
        for (NodeHandle h = 1; h < 10000; ++h)
            if (const Node* n = doc.m_scene.Find(h))
                uses += n->kind == NodeKind::Use;
        EXPECT_GE(bodies, 4) << file;
        EXPECT_EQ(uses, 1) << file;
    }
}

} // namespace
} // namespace raumblick
