/*
 * Feeds short model texts to BuildModel and checks what comes back: the scene nodes, the map from
 * lines to nodes, the notices or the first error, the face estimate and the generated 2D line.
 * Most tests go through a small helper that builds into a scene of its own, so node counts and
 * transforms hold nothing from the preview's light, grid or scales. Many are tables of model text
 * and expected value, looped over with the text attached to a failure. Texture tests write their
 * bitmaps into a temporary folder and pass it as the model folder. The last tests read the shipped
 * models and textures from the data directory.
 */
#include "formwerk/language/model_interpreter.h"
#include "formwerk/language/model_scan.h"
#include "formwerk/language/model_strings.h"
#include "formwerk/language/text_outline.h"
#include "platform/base/c_number.h"
#include "platform/base/test_folder.h"
#include "platform/image/dib_file.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace formwerk::language {
namespace {

using platform::scene::Node;
using platform::scene::NodeKind;
using platform::scene::Scene;

// Keeps the scene next to the result because the handles in lineNodes mean something only in the
// scene they were built into. NodeOf dereferences what Find returns, so ask it only for lines that
// made a node; a line number beyond the text makes at() throw.
struct Built {
    Scene scene;
    BuildResult result;
    const Node& NodeOf(int line) const { return *scene.Find(result.lineNodes.at(line)); }
    // Adds one per visited node of that kind, the comparison counting as 0 or 1. Nodes are counted
    // as the walk meets them, whichever text line they came from.
    int Count(NodeKind kind) const {
        int n = 0;
        for (const auto& v : scene.Walk())
            n += v.node->kind == kind;
        return n;
    }
};

// Builds into a fresh scene without SetUpPreviewScene. The default options are those of the
// editor, with no model folder, no loaded textures and no text outlines, so a test that needs one
// of these must set it.
std::unique_ptr<Built> Build(std::string_view text, BuildOptions options = {}) {
    auto b = std::make_unique<Built>();
    b->result = BuildModel(text, b->scene, options);
    return b;
}

// Cuts off the prefix so that the tables hold just the 2D pieces. The expectation comes first
// because a stopped build has an empty line: its error text is logged before substr throws for a
// start beyond the end.
std::string Symbol(const BuildResult& r) {
    EXPECT_FALSE(r.stopped) << r.errorText;
    return r.generatedLine.substr(std::string_view(kGeneratedLinePrefix).size());
}

// Compares the whole line, prefix included, while the table below looks at the part behind it. The
// closing I255 is the fill colour with red in the lowest byte: 255 + 0 * 256 + 0 * 65536.
TEST(ModelInterpreter, FilledRectangleGivesItsGeneratedLine) {
    auto b = Build("COLOR 1,0,0\nRECHTECK2D 0,0,20,10,1\n");
    EXPECT_EQ(b->result.generatedLine,
              "//Formwerk_generiert:C0.00,0.0,-0.00,IL20,ITp+,10,ITp+,20,ITp+,10,I255,");
    EXPECT_TRUE(b->result.notices.empty());
}

TEST(ModelInterpreter, PiecesOfTheGeneratedLine) {
    struct Case {
        const char* text;
        const char* symbol;
    };
    // A piece opens with its start point in polar form and the same angle negated. For 20,26 that
    // is atan2(26, 20) = 52.43 degrees and sqrt(400 + 676) = 32.8, then a side of 100 - 20 = 80. A
    // circle starts at its lowest point: centre 0,10 with radius 5 gives 0,5, so 90 degrees and
    // 5.0. The triangle's last side points to -135 degrees, and less the previous 90 that is -225.
    // With shift 10 and factor 0.5 the start is (0 + 10) * 0.5 = 5, so the shift comes before the
    // factor.
    const Case cases[] = {
        {"LINIE2D 20,26,100,26", "C52.43,32.8,-52.43,IT0.0,80.0,"},
        // The angle of a start point in true degrees: atan2(-8, -10) is -141.3402.
        {"RECHTECK2D -10,-8,130,38,0", "C-141.34,12.8,141.34,IL140,ITp+,46,ITp+,140,ITp+,46,"},
        {"ANFASSER2D 0,0", "C0.00,0.0,-0.00,A"},
        {"KREIS2D 0,10,5,0", "C90.00,5.0,-90.00,R24,IK15,5.0,R"},
        {"COLOR 0,0,1\nKREIS2D 0,0,5,1", "C-90.00,5.0,90.00,R24,IK15,5.0,RI16711680,"},
        // Closed automatically; each turn is the new side's direction less the previous one's.
        {"POLYGON2D 0,0,10,0,10,10", "C0.00,0.0,-0.00,IT0.0,10.0,IT90.0,10.0,IT-225.0,14.1,I16777215,"},
        {"LOCH 0,0,10,0,10,10,0,0", "C0.00,0.0,-0.00,IT0.0,10.0,IT90.0,10.0,IT-225.0,14.1,I-67,"},
        // Five numbers are two points.
        {"LINIE2D 0,0,0,10,7", "C0.00,0.0,-0.00,IT90.0,10.0,"},
        // Shift and factor.
        {"FAKTOR 2,0.5\nVERSCHIEBEN 10,0,0\nRECHTECK2D 0,0,20,10,0",
         "C0.00,5.0,-0.00,IL10,ITp+,5,ITp+,10,ITp+,5,"},
        // Channels beyond 0..1 are clamped, so no channel spills into the next.
        {"COLOR 2,-1,1.5\nRECHTECK2D 0,0,1,1,1", "C0.00,0.0,-0.00,IL1,ITp+,1,ITp+,1,ITp+,1,I16711935,"},
        // Only the first SNAP counts, b before a.
        {"SNAP 10,20\nSNAP 30,40\nANFASSER2D 0,0", "NSlok,S20.0,S10.0,NC0.00,0.0,-0.00,A"},
        {"", ""},
        {"// only a comment\n   \n", ""},
    };
    for (const Case& c : cases) {
        auto b = Build(c.text);
        EXPECT_EQ(Symbol(b->result), c.symbol) << c.text;
    }
}

TEST(ModelInterpreter, SymbolTextLimitKeepsExactly1700) {
    // Each "ANFASSER2D 0,0" adds "C0.00,0.0,-0.00,A" (17 characters); 100 of them make 1700.
    std::string text;
    // Separate statements are used because the limit is applied to whole pieces; the hundredth one
    // fits exactly and must not raise the notice yet.
    for (int i = 0; i < 100; ++i)
        text += "ANFASSER2D 0,0\n";
    auto exact = Build(text);
    EXPECT_EQ(Symbol(exact->result).size(), 1700u);
    EXPECT_TRUE(exact->result.notices.empty());
    // Two more pieces are dropped but leave a single notice. The SNAP after them still gets
    // through, as its text goes in front of the pieces and does not count towards the 1700.
    auto over = Build(text + "ANFASSER2D 0,0\nANFASSER2D 0,0\nSNAP 1,2\n");
    EXPECT_EQ(Symbol(over->result).size(), std::string("NSlok,S2.0,S1.0,N").size() + 1700u);
    ASSERT_EQ(over->result.notices.size(), 1u); // once per build
    EXPECT_EQ(over->result.notices[0].id, kIdsTooManyElements2d);
}

TEST(ModelInterpreter, TwoDimensionalPiecesRefusedWhileTurned) {
    // The first DREHEN opens a rotation, so both 2D statements after it are dropped with one
    // notice between them, and the build goes on. DREHEN -1 closes the rotation, and the last
    // ANFASSER2D is drawn again.
    auto b = Build("DREHEN 0,0,0,0,0,45\nANFASSER2D 0,0\nRECHTECK2D 0,0,1,1,0\nDREHEN -1\nANFASSER2D 0,0");
    EXPECT_EQ(Symbol(b->result), "C0.00,0.0,-0.00,A");
    ASSERT_EQ(b->result.notices.size(), 1u);
    EXPECT_EQ(b->result.notices[0].text, kTextDrehenBefore2d);
}

TEST(ModelInterpreter, ErrorsStopAtTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // A named string, since the table keeps a bare pointer into it through c_str(); it has to live
    // as long as the cases do.
    const std::string kugel =
        "Unexisting command!\n\nDid you perhaps suppose:\nKUGEL  Mittelpunkt x,y,z, Radius,";
    const Case cases[] = {
        {"COLOR 1,1,1\nBOX 0,0,0,1,1,1\n\n// c\nCOLOR 1,0,0\nKUGL 0,0,0,10,8\nBOX 0,0,0,1,1,1", 5,
         kugel.c_str()},
        {"QQQ 1,2", 0, "Unexisting command!"},
        {",1,2", 0, "Unexisting command!"},
        // No fixed keyword buffer: a long keyword is simply unknown.
        {"KUGELKUGELKUGELKUGELKUGEL 1,2,3", 0, kugel.c_str()},
        {"box 0,0,0,1,1", 0,
         "Number of parameters or parameter is incorrect !\n\nCorrect syntax:\nBOX  Eckpunkt"},
        {"BOX 0,0,0,1 ,1,1", 0, "Number of parameters or parameter is incorrect !"},
        {"BOX 0,0,0,1,1,nan", 0, "Number of parameters or parameter is incorrect !"},
        {"COLOR inf,0,0", 0, "Number of parameters or parameter is incorrect !"},
        {"COLOR 1e60,0,0", 0, "Number of parameters or parameter is incorrect !"},
        // A hollow cylinder without any face.
        {"HOHLCYLINDER 0,0,0,10,5,5,0,12,12,0,0,0,24", 0, "Number of parameters or parameter is incorrect !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto b = Build(c.text);
        EXPECT_TRUE(b->result.stopped);
        EXPECT_EQ(b->result.errorLine, c.line);
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // message may go on, for example with the rest of the syntax line.
        EXPECT_EQ(b->result.errorText.rfind(c.message, 0), 0u) << b->result.errorText;
        EXPECT_TRUE(b->result.generatedLine.empty());
    }
    // The lines before the faulty one are built.
    auto b = Build(cases[0].text);
    EXPECT_NE(b->result.lineNodes[1], 0u);
    EXPECT_EQ(b->result.lineNodes[6], 0u);
}

TEST(ModelInterpreter, ThreeDViewSkipsWhatTheEditorRefuses) {
    BuildOptions view;
    view.editor = false;
    // A BOX one number short, an unknown keyword and a 2D statement leave no node and do not end
    // the build; the correct BOX behind them keeps its own line number, 3.
    auto b = Build("BOX 0,0,0,1,1\nKUGL 1,2\nRECHTECK2D 0,0,1,1,1\nBOX 0,0,0,1,1,1", view);
    EXPECT_FALSE(b->result.stopped);
    EXPECT_EQ(b->result.lineNodes[0], 0u);
    EXPECT_EQ(b->result.lineNodes[2], 0u);
    EXPECT_EQ(b->NodeOf(3).kind, NodeKind::Box);
    EXPECT_EQ(b->Count(NodeKind::Line), 0);
}

TEST(ModelInterpreter, PolygonsShareCornersInOneBatch) {
    // The corner 10,10.004,0 is 0.004 away from 10,10,0 in y, below kVertexMergeDistance, so it
    // reuses index 2. The second polygon adds just 0,10,0 as point 3. A -1 closes each polygon in
    // the index list.
    const char* text = "POLYGON 0,0,0, 10,0,0, 10,10,0\npolygon 0,0,0, 10,10.004,0, 0,10,0\n";
    auto b = Build(text);
    const Node& node = b->NodeOf(0);
    // Both lines point to the one batch node, so a node in a batch does not lead back to a single
    // line.
    EXPECT_EQ(b->result.lineNodes[1], b->result.lineNodes[0]);
    EXPECT_EQ(node.kind, NodeKind::FaceSet);
    EXPECT_EQ(node.points.size(), 4u);
    EXPECT_EQ(node.indices, (std::vector<int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
    EXPECT_EQ(PreviewTitle(b->result, true), "Formwerk: 3D-view (faces: approx. 2)");

    // With normalView off the same text gives a node per polygon, and the title names the mode
    // instead of the face count.
    BuildOptions split;
    split.normalView = false;
    auto apart = Build(text, split);
    EXPECT_NE(apart->result.lineNodes[0], apart->result.lineNodes[1]);
    EXPECT_EQ(apart->Count(NodeKind::FaceSet), 2);
    EXPECT_EQ(PreviewTitle(apart->result, false), "Formwerk: 3D-view (Polygone teilen)");

    // A colour between them ends the batch, so the second polygon takes the new colour.
    auto coloured = Build("POLYGON 0,0,0, 10,0,0, 10,10,0\nCOLOR 1,0,0\nPOLYGON 0,0,0, 10,10,0, 0,10,0");
    ASSERT_NE(coloured->result.lineNodes[0], coloured->result.lineNodes[2]);
    for (const auto& v : coloured->scene.Walk())
        if (v.node->handle == coloured->result.lineNodes[2]) {
            EXPECT_EQ(v.colour, (std::array<float, 4>{1, 0, 0, 1}));
        }
    // Ten numbers are three points.
    auto ten = Build("POLYGON 0,0,0, 1,0,0, 1,1,0, 5");
    // Three corners and the closing -1 make four indices; the tenth number is left over and is no
    // error.
    EXPECT_EQ(ten->NodeOf(0).indices.size(), 4u);
}

TEST(ModelInterpreter, LargeBatchesSplitBeforeOverflow) {
    std::string text;
    // No corner repeats, so 1500 triangles need 4500 points, more than kBatchVertexLimit. Their
    // 6000 indices stay below kBatchIndexLimit, so it is the point count that forces the second
    // node.
    for (int i = 0; i < 1500; ++i)
        text += platform::FormatC("POLYGON %d,0,0, %d,1,0, %d,2,0\n", 3 * i, 3 * i + 1, 3 * i + 2);
    auto b = Build(text);
    // The last entry is left out: the text ends in a line break, and a 0 for the empty line behind
    // it would count as one more handle.
    std::set<platform::scene::NodeHandle> nodes(b->result.lineNodes.begin(), b->result.lineNodes.end() - 1);
    EXPECT_EQ(nodes.size(), 2u);
    for (auto handle : nodes)
        EXPECT_LE(b->scene.Find(handle)->points.size(), 4000u);
    EXPECT_EQ(b->result.faces, 1500);
}

TEST(ModelInterpreter, FaceEstimateAndOpenRotations) {
    struct Case {
        const char* text;
        int faces;
        int open;
    };
    // The seventh BOX number picks faces by bits: 5 = 4 + 1 gives two, 64 gives one. A full sphere
    // of 8 counts 8 * 8 = 64, a part of it 4 * 2 = 8. The torus with 6 segments and 4 strips
    // around the pipe has 6 * 4 = 24 faces and two caps, 26. DREHEN with a negative number closes
    // that many rotations, so three less two leaves one; a positive 3 closes just one, and closing
    // with none open does nothing.
    const Case cases[] = {
        {"BOX 0,0,0,1,1,1", 6, 0},
        {"BOX 0,0,0,1,1,1,5", 2, 0},
        {"BOX 0,0,0,1,1,1,64", 1, 0},
        {"CYLINDER 0,0,0,10,2,2,12,0,0,0", 36, 0},
        {"CYLINDER 0,0,0,10,2,2,12,0,0,0,1", 24, 0},
        {"KUGEL 0,0,0,5,8", 64, 0},
        {"KUGEL 0,0,0,5,8,4,2", 8, 0},
        {"KUGEL 0,0,0,0.0005,8", 0, 0},
        {"TORUS 0,0,0,10,2,12,6,8", 48, 0},
        {"TORUS 0,0,0,10,2,12,6,8,4,0,0,0,0,0,3", 26, 0},
        {"TORUS 0,0,0,10,2,12,12,8,8,0,0,0,0,0,3", 96, 0}, // a full ring has no caps
        {"DREHEN 0,0,0,0,0,10\nDREHEN 0,0,0,0,0,10\nDREHEN 0,0,0,0,0,10\nDREHEN -2", 0, 1},
        {"DREHEN 0,0,0,0,0,10\nDREHEN 3", 0, 0},
        {"DREHEN 0,0,0,0,0,10\nDREHEN 0,0,0,0,0,10\nDREHEN 3", 0, 1},
        {"DREHEN -5", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto b = Build(c.text);
        EXPECT_EQ(b->result.faces, c.faces);
        EXPECT_EQ(b->result.openDrehen, c.open);
        // Every push is matched.
        EXPECT_EQ(b->Count(NodeKind::PushMatrix), b->Count(NodeKind::PopMatrix));
    }
    // The rotation is left open on purpose: the build closes its matrix itself, but the title
    // still reports it so that the user learns of the forgotten DREHEN.
    auto open = Build("DREHEN 0,0,0,0,0,10\nBOX 0,0,0,1,1,1");
    EXPECT_EQ(PreviewTitle(open->result, true), "Formwerk: 3D-view (faces: approx. 6; 'drehen' open: 1)");
}

TEST(ModelInterpreter, ColourFourthValue) {
    struct Case {
        const char* text;
        bool snow;
        std::array<float, 4> colour;
    };
    // A fraction is the opacity. A 1 swaps the given colour for the terrain colour, here the
    // default from BuildOptions, and for white in snow. A 2 keeps the given colour but turns white
    // in snow. With 3 the given colour stays, opaque.
    const Case cases[] = {
        {"COLOR 1,0,0,0.5", false, {1, 0, 0, 0.5f}}, {"COLOR 1,0,0,1", false, {0.66f, 0.77f, 0, 1}},
        {"COLOR 1,0,0,1", true, {1, 1, 1, 1}},       {"COLOR 1,0,0,2", false, {1, 0, 0, 1}},
        {"COLOR 1,0,0,2", true, {1, 1, 1, 1}},       {"COLOR 1,0,0,3", false, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        BuildOptions options;
        options.snow = c.snow;
        auto b = Build(std::string(c.text) + "\nBOX 0,0,0,1,1,1", options);
        for (const auto& v : b->scene.Walk())
            if (v.node->kind == NodeKind::Box) {
                EXPECT_EQ(v.colour, c.colour) << c.text << " snow " << c.snow;
            }
    }
    // Transparency ends with the build.
    auto b = Build("COLOR 1,0,0,0.5\nBOX 0,0,0,1,1,1");
    const auto walk = b->scene.Walk();
    EXPECT_EQ(walk.back().node->kind, NodeKind::Color);
    EXPECT_EQ(walk.back().node->values[3], 1.0f);
}

TEST(ModelInterpreter, ZoomScalesTheEditorAndFactorTheThreeDView) {
    auto editor = Build("FAKTOR 2,0.5\nBOX 0,0,0,10,10,10");
    BuildOptions view;
    view.editor = false;
    auto threeD = Build("FAKTOR 2,0.5\nBOX 0,0,0,10,10,10", view);
    // The first FAKTOR number is the editor's zoom, the second the model's factor. Neither scene
    // has the preview's 0.1 scales and nothing is rotated, so transform[0] is the plain x scale: 2
    // in the editor, 0.5 in the 3D view.
    for (auto* b : {editor.get(), threeD.get()})
        for (const auto& v : b->scene.Walk())
            if (v.node->kind == NodeKind::Box) {
                EXPECT_FLOAT_EQ(v.transform[0], b == editor.get() ? 2.0f : 0.5f);
            }
}

TEST(ModelInterpreter, RotationsTurnAboutXFirst) {
    // z by 90, then x by 90: the point (0, 1, 0) goes to (0, 0, 1) about x and stays there.
    auto b = Build("CYLINDER 5,0,0,10,1,1,8,90,0,90");
    for (const auto& v : b->scene.Walk()) {
        if (v.node->kind != NodeKind::Cylinder)
            continue;
        // The order shows in the result: turning about z first would take 0,1,0 to -1,0,0, which
        // the turn about x leaves alone, and the point would end at 4,0,0 instead of 5,0,1.
        const auto p = platform::scene::TransformPoint(v.transform, {0, 1, 0});
        EXPECT_NEAR(p.x, 5, 1e-5);
        EXPECT_NEAR(p.y, 0, 1e-5);
        EXPECT_NEAR(p.z, 1, 1e-5);
    }
}

TEST(ModelInterpreter, TorusContinuesThePipe) {
    // A quarter bend ending at its position (0, 0, 0) starts at (10, 10, 0), where the pipe goes on.
    auto b = Build("TORUS 0,0,0,10,1,4,1,8\nCYLINDER -0,-0,-0,10,1,1,8,0,0,0\nTORUS -0,-0,-0,10,1,4,1,8");
    // The coordinates written -0 take over the point where the last bend ended, while a plain 0 is
    // the origin. The third line lands on the same point as the second, so a CYLINDER in between
    // does not move it.
    platform::scene::Vec3 cylinderAt{}, secondAt{};
    for (const auto& v : b->scene.Walk()) {
        if (v.node->handle == b->result.lineNodes[1])
            cylinderAt = platform::scene::TransformPoint(v.transform, {0, 0, 0});
        if (v.node->handle == b->result.lineNodes[2])
            secondAt = platform::scene::TransformPoint(v.transform, {0, 0, 0});
    }
    EXPECT_NEAR(cylinderAt.x, 10, 1e-4);
    EXPECT_NEAR(cylinderAt.y, 10, 1e-4);
    EXPECT_NEAR(secondAt.x, cylinderAt.x, 1e-4);
    EXPECT_NEAR(secondAt.y, cylinderAt.y, 1e-4);
    // The torus node's points: its arc runs from angle 90 to 180 around (R, 0).
    const Node& torus = b->NodeOf(0);
    // One segment of a ring of four lies between two rings of 8 points. Its 8 faces have four
    // corners and a closing -1 each, hence 5 indices per face.
    EXPECT_EQ(torus.points.size(), 2u * 8u);
    EXPECT_EQ(torus.indices.size(), 8u * 5u);
}

TEST(ModelInterpreter, TextLinesKeepDigitsAfterTheEighthComma) {
    // Stands in for the real outline source: whatever the text, it returns one rectangle of the
    // requested width and height, and it notes the text it was asked for. The note is mutable
    // because Outlines is const.
    struct Square : TextOutlineSource {
        mutable std::string seen;
        std::vector<Contour> Outlines(std::string_view text, float w, float h) const override {
            seen = std::string(text);
            return {{{0, 0}, {w, 0}, {w, h}, {0, h}}};
        }
    } source;
    BuildOptions options;
    // The options hold a plain pointer, so the source has to outlive the build.
    options.textOutlines = &source;
    auto b = Build("TEXT 0,0,0,0,0,0,20,10,3 Gleise // comment", options);
    ASSERT_FALSE(b->result.stopped) << b->result.errorText;
    // Everything behind the eighth comma is text, so the leading 3 is not taken for a ninth
    // number. The comment is cut off at the slashes, but the blank before them stays.
    EXPECT_EQ(source.seen, "3 Gleise ");
    const Node& node = b->NodeOf(0);
    EXPECT_EQ(node.kind, NodeKind::FaceSet);
    EXPECT_EQ(node.points.size(), 6u);
    // Stood up and centred: the square spans x -10..10 and z 0..10.
    for (const auto& v : b->scene.Walk())
        if (v.node == &node)
            for (const auto& p : node.points) {
                // The outline is handed over flat, with its height in y. Only the node's transform
                // stands it up, so the points have to be transformed before their height can be
                // looked for in z.
                const auto q = platform::scene::TransformPoint(v.transform, p);
                EXPECT_GE(q.x, -10.001f);
                EXPECT_LE(q.x, 10.001f);
                EXPECT_NEAR(q.y, 0, 1e-4);
                EXPECT_GE(q.z, -0.001f);
            }
}

// DibWriteBmp reports success with an empty string. A failed ASSERT leaves just this helper, not
// the calling test, which is also why it returns void.
void WriteBmp(const std::filesystem::path& path, int w, int h, int bits) {
    platform::Dib dib(w, h, bits);
    ASSERT_EQ(platform::DibWriteBmp(path, dib), "");
}

TEST(ModelInterpreter, OwnTexturesFromTheModelFolder) {
    platform::TestFolder folder;
    WriteBmp(folder.Path() / "brett.bmp", 128, 64, 24);
    WriteBmp(folder.Path() / "breit.bmp", 100, 64, 24);
    WriteBmp(folder.Path() / "grau.bmp", 64, 64, 8);
    // The file exists but holds no bitmap, which separates a wrong format from a missing file. The
    // temporary stream closes at the end of the statement, so the text is written before any build
    // reads it.
    std::ofstream(folder.Path() / "kein.bmp") << "no picture";
    struct Case {
        const char* line;
        bool saved;
        unsigned failure;
    };
    // A failure of 0 means that the build must go through. breit.bmp fails on its width, 100 not
    // being a power of two; grau.bmp has a fitting size but just 8 bits per pixel, and is refused
    // under the same id.
    const Case cases[] = {
        {"TEXTURE 0,1,0,0,brett.bmp", true, 0},
        {"TEXTURE 0,1,0,0, BRETT.BMP ", true, 0}, // names resolve as the case-blind file system did
        {"TEXTURE 0,1,0,0,brett.bmp", false, kIdsModelNotSaved},
        {"TEXTURE 0,1,0,0,fehlt.bmp", true, kIdsTextureMissing},
        {"TEXTURE 0,1,0,0,kein.bmp", true, kIdsTextureFormat},
        {"TEXTURE 0,1,0,0,breit.bmp", true, kIdsTextureSize},
        {"TEXTURE 0,1,0,0,grau.bmp", true, kIdsTextureSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BuildOptions options;
        if (c.saved)
            options.modelFolder = folder.Path();
        auto b = Build(std::string(c.line) + "\nBOX 0,0,0,10,10,10", options);
        EXPECT_EQ(b->result.stopped, c.failure != 0);
        if (c.failure) {
            EXPECT_EQ(b->result.errorLine, 0);
            continue;
        }
        const Node& box = b->NodeOf(1);
        // A textured box is built as a face set because it needs texture coordinates at its
        // corners; without a texture it would be a plain Box node.
        ASSERT_EQ(box.kind, NodeKind::FaceSet);
        EXPECT_NE(box.texture, 0u);
        // Width / height 2 stretches u: side 1 runs 10 in x, so u spans 10 * 2 * 0.1 / 1.00001.
        EXPECT_NEAR(box.texCoords[2] - box.texCoords[0], 2.0f, 1e-3);
    }
    const char* texts[] = {kTextModelNotSaved, kTextTextureMissing};
    BuildOptions unsaved;
    EXPECT_EQ(Build("TEXTURE 0,1,0,0,brett.bmp", unsaved)->result.errorText, texts[0]);
    // The sixteenth own texture is one too many; a name used again is no new one.
    std::string text;
    for (int i = 0; i < 16; ++i) {
        WriteBmp(folder.Path() / platform::FormatC("t%d.bmp", i), 32, 32, 24);
        text += platform::FormatC("TEXTURE 0,1,0,0,t%d.bmp\nTEXTURE 0,1,0,0,t0.bmp\n", i);
    }
    BuildOptions saved;
    saved.modelFolder = folder.Path();
    auto many = Build(text, saved);
    EXPECT_EQ(many->result.errorLine, 30);
    EXPECT_EQ(many->result.errorText, kTextTooManyOwnTextures);
    // The 3D view builds on without the texture.
    BuildOptions view;
    view.editor = false;
    auto quiet = Build("TEXTURE 0,1,0,0,fehlt.bmp\nBOX 0,0,0,1,1,1", view);
    EXPECT_FALSE(quiet->result.stopped);
    EXPECT_EQ(quiet->NodeOf(1).kind, NodeKind::Box);
}

TEST(ModelInterpreter, TextureNumbersAndTurns) {
    BuildOptions options;
    // Texture numbers in a model start at 1, the array at 0: TEXTURE 1 must give handle 100 and
    // TEXTURE 23 handle 122. Index 8, cleared below, is therefore TEXTURE 9.
    for (int i = 0; i < kBuiltInTextureCount; ++i)
        options.builtInTextures[i] = 100 + i;
    options.builtInTextures[8] = 0; // not loaded
    struct Case {
        const char* texture;
        uint32_t handle;
    };
    // Numbers outside the set, 0 and negative ones included, leave the body without a texture and
    // do not stop the build.
    const Case cases[] = {{"TEXTURE 1", 100}, {"TEXTURE 23", 122}, {"TEXTURE 24", 0},
                          {"TEXTURE -3", 0},  {"TEXTURE 0", 0},    {"TEXTURE 1e9", 0}};
    for (const Case& c : cases) {
        auto b = Build(std::string(c.texture) + "\nPYRAMIDE 0,0,0,5,4,2", options);
        EXPECT_EQ(b->NodeOf(1).texture, c.handle) << c.texture;
    }
    // In snow a texture that is not loaded paints white.
    options.snow = true;
    auto snow = Build("COLOR 1,0,0\nTEXTURE 9\nPYRAMIDE 0,0,0,5,4,2", options);
    for (const auto& v : snow->scene.Walk())
        if (v.node->handle == snow->result.lineNodes[2]) {
            EXPECT_EQ(v.colour, (std::array<float, 4>{1, 1, 1, 1}));
        }
    // -90 degrees is three quarter turns, 270 as well.
    options.snow = false;
    auto minus = Build("TEXTURE 1,1,1,-90\nBOX 0,0,0,10,10,10,63", options);
    auto plus = Build("TEXTURE 1,1,1,270\nBOX 0,0,0,10,10,10,63", options);
    EXPECT_EQ(minus->NodeOf(1).texCoords, plus->NodeOf(1).texCoords);
    // The counter-check: without a turn the coordinates must differ, or the equality above would
    // also hold if the angle were ignored.
    auto none = Build("TEXTURE 1,1,1,0\nBOX 0,0,0,10,10,10,63", options);
    EXPECT_NE(minus->NodeOf(1).texCoords, none->NodeOf(1).texCoords);
}

TEST(ModelInterpreter, PreviewSceneHoldsGridAndRoot) {
    Scene scene;
    const auto root = SetUpPreviewScene(scene);
    const Node* node = scene.Find(root);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, NodeKind::Scale);
    // BuildModel adds at the scene's insertion point, so SetUpPreviewScene has to run first; only
    // then does the model lie below the two scales and the turned axes.
    BuildModel("BOX 0,0,0,100,0,0", scene, {});
    int lines = 0;
    for (const auto& v : scene.Walk()) {
        lines += v.node->kind == NodeKind::Line;
        if (v.node->kind == NodeKind::Box) {
            // Model x 100 lies at 1 in the scene; the model's z is the scene's y.
            const auto p = platform::scene::TransformPoint(v.transform, {100, 0, 50});
            EXPECT_NEAR(p.x, 1, 1e-5);
            EXPECT_NEAR(p.y, 0.5, 1e-5);
        }
    }
    // Three lines for the axis cross and 42 for the grid; the BOX adds no Line node.
    EXPECT_EQ(lines, 3 + 42);
}

} // namespace
} // namespace formwerk::language

namespace formwerk::language {
namespace {

TEST(ModelInterpreterBodies, NodesOfTheBodies) {
    struct Case {
        const char* text;
        platform::scene::NodeKind kind;
        std::size_t points;
    };
    // The point counts follow from the numbers. The partial sphere has (4 + 1) * (8 + 1) points.
    // Half the hollow cylinder has 6 of 12 segments, so 7 rows of 4 points, 28. The textured
    // cylinder has (8 + 1) * 2 = 18, the first edge being repeated where the texture closes. In
    // the editor, PLUSFWK shows a cylinder in place of the attached model.
    const Case cases[] = {
        {"BOX 10,0,0,0,5,5", NodeKind::Box, 2},
        {"BOX 0,0,0,1,1,1,5", NodeKind::FaceSet, 8},
        {"KUGEL 0,0,0,5,8,8,8,0,0,0,5,5", NodeKind::Sphere, 0},
        {"KUGEL 0,0,0,5,8,4", NodeKind::FaceSet, 5 * 9},
        {"STREIFEN 0,0,0,1,0,0,0,1,0,1,1,0", NodeKind::Primitive, 4},
        {"HEXAEDER 0,0,0,1,0,0,1,1,0,0,1,0,0,0,1,1,0,1,1,1,1,0,1,1", NodeKind::FaceSet, 8},
        {"HOHLCYLINDER 0,0,0,10,5,5,1,12,6,0,0,0", NodeKind::FaceSet, 28},
        {"PLUSFWK 30,0,0,anbau.fwk", NodeKind::Cylinder, 0},
        {"CYLINDER 0,0,0,10,2,2,8,0,0,0", NodeKind::Cylinder, 0},
        {"TEXTURE 0,1,0,0,brett.bmp\nCYLINDER 0,0,0,10,2,2,8,0,0,0,0", NodeKind::FaceSet, 18},
    };
    platform::TestFolder folder;
    WriteBmp(folder.Path() / "brett.bmp", 32, 32, 24);
    BuildOptions options;
    options.modelFolder = folder.Path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto b = Build(c.text, options);
        ASSERT_FALSE(b->result.stopped) << b->result.errorText;
        // The body is on the last line in each case, also where a TEXTURE line precedes it. The
        // texts must not end in a line break, or the last entry would belong to an empty line.
        const Node& node = b->NodeOf(static_cast<int>(b->result.lineNodes.size()) - 1);
        EXPECT_EQ(node.kind, c.kind);
        EXPECT_EQ(node.points.size(), c.points);
        EXPECT_TRUE(node.selectable);
    }
    // The untextured box keeps its corners as given; the plain sphere needs no scale.
    EXPECT_EQ(Build("BOX 10,0,0,0,5,5")->NodeOf(0).points[0].x, 10.0f);
    EXPECT_EQ(Build("KUGEL 0,0,0,5,8,8,8,0,0,0,5,5")->Count(NodeKind::Scale), 0);
    EXPECT_EQ(Build("KUGEL 0,0,0,5,8,8,8,0,0,0,5,10")->Count(NodeKind::Scale), 1);
    // A solid hollow cylinder has no inner wall.
    auto solid = Build("HOHLCYLINDER 0,0,0,10,5,5,5,12,12,0,0,0,3");
    // One four-cornered face for each of the 12 segments, at five indices with its closing -1.
    EXPECT_EQ(solid->NodeOf(0).indices.size(), 12u * 5u);
}

TEST(ModelInterpreterBodies, ThreeDViewCollectsAttachedModels) {
    BuildOptions view;
    view.editor = false;
    view.texturesOn = false;
    // Gives TEXTURE 3 a loaded handle, so that the plain box further down is owed to texturesOn
    // alone.
    view.builtInTextures[2] = 7;
    auto b = Build(
        "PLUSFWK 30,2,0, anbau.fwk \r\nTEXTURE 3\r\nBOX 0,0,0,1,1,1\r\nplusfwk -5.5,1,7,tender.fwk", view);
    // The lines are passed on as written, with their own case and blanks, but the carriage return
    // is gone and each ends in a single line feed.
    EXPECT_EQ(b->result.includeText, "PLUSFWK 30,2,0, anbau.fwk \nplusfwk -5.5,1,7,tender.fwk\n");
    EXPECT_EQ(b->Count(NodeKind::Cylinder), 0);
    // Textures off: the box stays the plain box, and nothing is selectable.
    EXPECT_EQ(b->NodeOf(2).kind, NodeKind::Box);
    EXPECT_FALSE(b->NodeOf(2).selectable);
    // The same statement in the editor collects nothing; there it becomes a node of the model.
    EXPECT_TRUE(Build("PLUSFWK 30,2,0,anbau.fwk")->result.includeText.empty());
}

TEST(ModelInterpreterBodies, ShippedModelsCarryTheirGeneratedLine) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BRAMBEL_DATA_DIR) / "models")) {
        if (entry.path().extension() != ".fwk")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode keeps the bytes as they are in the file, line ends included, and leaves the
        // splitting to SplitModelLines.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string generated, text;
        for (std::string_view line : SplitModelLines(content)) {
            // Keeps the first generated line for the comparison and takes such lines out of the
            // text, so that the build has to produce it anew. A shipped model without one fails,
            // because a finished build returns at least the prefix.
            if (line.find("//Formwerk_") != std::string_view::npos) {
                if (generated.empty())
                    generated = std::string(line);
            } else {
                text += std::string(line) + "\n";
            }
        }
        // Built with default options, so without a model folder: a shipped model that used a
        // texture of its own would stop here.
        auto b = Build(text);
        EXPECT_FALSE(b->result.stopped) << b->result.errorText;
        EXPECT_EQ(b->result.generatedLine, generated);
    }
}

TEST(ModelInterpreterBodies, BuiltInTexturesAndTheirSnow) {
    Scene scene;
    const TextureSet plain = LoadTextureSet(scene, BRAMBEL_DATA_DIR, false);
    const TextureSet snow = LoadTextureSet(scene, BRAMBEL_DATA_DIR, true);
    for (int i = 0; i < kBuiltInTextureCount; ++i) {
        SCOPED_TRACE(kBuiltInTextures[i].file);
        EXPECT_NE(plain[i], 0u);
        // A snow handle has to be there exactly where the table names a snow file; the other
        // entries stay 0, which the interpreter paints white in snow.
        EXPECT_EQ(snow[i] != 0, kBuiltInTextures[i].snowFile != nullptr);
    }
    // Numbers 9 and 18 to 23 have no snow texture; 8 and 10 have their own.
    EXPECT_EQ(snow[8], 0u);
    EXPECT_EQ(snow[17], 0u);
    EXPECT_STREQ(kBuiltInTextures[7].snowFile, "models\\kohles.bmp");
    EXPECT_STREQ(kBuiltInTextures[9].snowFile, "models\\fels0s.bmp");
    platform::TestFolder empty;
    // Files that cannot be found give handles of 0 and no failure, so a build without its texture
    // files still runs.
    EXPECT_EQ(LoadTextureSet(scene, empty.Path(), false), TextureSet{});
}

} // namespace
} // namespace formwerk::language
