/*
 * Pins down the text the statement builders write, mostly by comparing exact strings, so a changed
 * blank, digit count or line end fails here. Settings are written and parsed back, and values that
 * make no sensible shape must be refused. For a window in a wall and a flight with cheeks, the
 * text also goes through BuildModel, which shows that the interpreter accepts what the generators
 * write. The OBJ import is tested first on strings in memory, then through ObjFiles with real
 * files in a temporary folder.
 */
#include "formwerk/language/model_interpreter.h"
#include "formwerk/language/statement_generators.h"
#include "platform/base/message_service.h"
#include "platform/scene/scene_graph.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace formwerk::language {
namespace {

// The lowest byte is red, so 0xFF8000 reads as red 0x00, green 0x80 and blue 0xFF. Green is 128 /
// 255 = 0.502, written as 0.50.
TEST(ColourStatement, DividesEachByteBy255) {
    EXPECT_EQ(FormatColorStatement(0x0000FF), "color 1.00,0.00,0.00\r\n");
    EXPECT_EQ(FormatColorStatement(0xFF8000), "color 0.00,0.50,1.00\r\n");
}

// The index is one less than the number written. The third value follows the tint column of
// kBuiltInTextures: 1 for texture 1, 0 for texture 9, 1 for texture 23. Index 99 is held to 22,
// the last entry.
TEST(TextureStatement, NumberAndTintOfTheIndex) {
    EXPECT_EQ(TextureStatement(0), "texture 1,1,1,0\r\ntexture 0\r\n");
    EXPECT_EQ(TextureStatement(8), "texture 9,1,0,0\r\ntexture 0\r\n");
    EXPECT_EQ(TextureStatement(22), "texture 23,1,1,0\r\ntexture 0\r\n");
    EXPECT_EQ(TextureStatement(99), TextureStatement(22));
}

// A post reaches half the thickness to either side of its point: with 0.2 the second one, at x =
// 10, runs from 9.9 to 10.1. The single rail lies at the full height 1.0, is as long as the
// distance 10 and has the radius 0.1.
TEST(Railing, AlongXWritesHeaderPostsAndOneRail) {
    RailingValues v;
    v.ex = 10;
    v.height = 1;
    v.posts = 2;
    v.spindles = 1;
    v.thickness = 0.2f;
    EXPECT_EQ(RailingText(v), "// Gel\xe4nder: 0,0,0, 10,0,0,  1,2,1,0.2\r\n"
                              "box -0.1,-0.1,0.0, 0.1,0.1,1.0\r\n"
                              "box 9.9,-0.1,0.0, 10.1,0.1,1.0\r\n"
                              "cylinder 0,0,1.0, 10.0,0.1,0.1,4, 0,90.0,0.0\r\n");
}

// Six line ends are the header and five posts, and with no spindles there is no cylinder. Two
// spindles divide the height 2 evenly, which puts the rails at 1.0 and 2.0. The rail length is the
// slanted distance, sqrt(4 x 4 + 3 x 3) = 5.
TEST(Railing, CountsOfPostsAndRails) {
    RailingValues v;
    v.ey = 4;
    v.ez = 3;
    v.height = 2;
    v.posts = 5;
    v.spindles = 0;
    const std::string text = *RailingText(v);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    EXPECT_EQ(text.find("cylinder"), std::string::npos);
    v.spindles = 2;
    const std::string two = *RailingText(v);
    // Rising 3 in 5: 90 - asin(0.6) x 57.3 and atan2(4, 0) x 57.3.
    EXPECT_NE(two.find("cylinder 0,0,1.0, 5.0,0.5,0.5,4, 0,53.1,90.0\r\n"), std::string::npos) << two;
    EXPECT_NE(two.find("cylinder 0,0,2.0, "), std::string::npos);
}

TEST(Railing, StartEqualToEndIsRefused) {
    RailingValues v;
    v.sx = v.ex = 3;
    v.height = 1;
    EXPECT_FALSE(RailingText(v));
    // Start and end now differ, so the next refusal can come from the post count alone.
    v.ex = 4;
    v.posts = 1;
    EXPECT_FALSE(RailingText(v));
}

// The ten values differ from one another, so two fields swapped between writing and parsing would
// show up. In the second text the third field does not parse, and the fields that are absent keep
// their defaults too.
TEST(Railing, SettingRoundTripsAndKeepsDefaults) {
    RailingValues v{1, 2, 3, 4, 5, 6, 7, 8, 9, 0.5f};
    EXPECT_EQ(ParseRailingSetting(FormatRailingSetting(v)), v);
    const RailingValues halfRead = ParseRailingSetting("1,2,x");
    EXPECT_EQ(halfRead.sx, 1);
    EXPECT_EQ(halfRead.sy, 2);
    EXPECT_EQ(halfRead.posts, 3);
    EXPECT_EQ(halfRead.thickness, 1.0f);
}

const char* kTriangle = "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0.25\r\n";

// Texture and normal numbers after a slash do not change the polygon. Negative numbers count back
// from the last vertex read: with three vertices, -3 is the first and -1 the third. The one
// message is the closing summary.
TEST(ObjImport, FaceFormsGiveTheSamePolygon) {
    const std::string polygon = "polygon 0.0,0.0,0.0, 1.0,0.0,0.0, 0.0,1.0,0.2\r\n";
    for (const char* face : {"f 1 2 3", "f 1/1/1 2/2/2 3/3/3", "f 1//4 2//4 3//4", "f -3 -2 -1"}) {
        const ObjImport r = ImportObjText(std::string(kTriangle) + face + "\r\n", nullptr, "a.obj");
        EXPECT_EQ(r.text, "// Import: a.obj (1 faces)\r\n" + polygon + "// Import: Ende a.obj\r\n") << face;
        ASSERT_EQ(r.messages.size(), 1u) << face;
    }
}

TEST(ObjImport, BadFacesStopWithAMessageAndKeepWhatWasRead) {
    struct Case {
        const char* face;
        const char* message;
    };
    // The literals are split after \xe4 because a hex escape takes in as many hex digits as
    // follow, and the "c" of the next part would count as one. With three vertices, 99, 0 and -4
    // fall outside the list, while "010x" is no number at all.
    for (const Case& c : {Case{"f 1 2 99", "Ung\xfcltige Vertexnummer in Zeile 5! Abbruch!"},
                          Case{"f 0 1 2", "Ung\xfcltige Vertexnummer in Zeile 5! Abbruch!"},
                          Case{"f -4 1 2", "Ung\xfcltige Vertexnummer in Zeile 5! Abbruch!"},
                          Case{"f 010x 1 2", "Ung\xfcltige Vertexnummer in Zeile 5! Abbruch!"},
                          Case{"f 1 2 3 1", "Nur Dreiecksfl\xe4"
                                            "chen erlaubt! Abbruch!"},
                          Case{"f 1 2", "Nur Dreiecksfl\xe4"
                                        "chen erlaubt! Abbruch!"}}) {
        const ObjImport r =
            ImportObjText(std::string(kTriangle) + "f 1 2 3\n" + c.face + "\nf 1 2 3\n", nullptr, "b.obj");
        EXPECT_EQ(r.faces, 1) << c.face;
        ASSERT_EQ(r.messages.size(), 2u) << c.face;
        EXPECT_EQ(r.messages[0].text, c.message);
        EXPECT_EQ(r.messages[0].flags, platform::MB_ICONERROR);
        EXPECT_EQ(r.messages[1].text, "Import von 1 faces erfolgreich abgeschlossen.\n(0 von 0 Farben aus "
                                      "mtl-Datei \xfc"
                                      "bernommen)");
    }
}

// Read as octal, 08 and 09 would be invalid and 010 would mean 8. As decimal numbers they are
// vertices 8, 9 and 10, whose x values are 7, 8 and 9 because the loop starts at 0.
TEST(ObjImport, DecimalIndicesNotOctal) {
    std::string obj;
    for (int i = 0; i < 10; ++i)
        obj += "v " + std::to_string(i) + " 0 0\n";
    const ObjImport r = ImportObjText(obj + "f 08 09 010\n", nullptr, "c.obj");
    EXPECT_NE(r.text.find("polygon 7.0,0.0,0.0, 8.0,0.0,0.0, 9.0,0.0,0.0\r\n"), std::string::npos) << r.text;
}

// Covers the lines that are neither vertex nor face. "#nospace" and "vt" leave no trace, and
// "house~x" is cut at the tilde. "Rot" is found although its name in the MTL text has trailing
// blanks. "Leer" has a "Kd" that does not parse, so it counts neither as a colour read nor as a
// material.
TEST(ObjImport, CommentsGroupsAndMaterials) {
    const std::string mtl = "newmtl Rot  \r\nKd 1 0 0\r\nnewmtl Leer\r\nKd x\r\n";
    const ObjImport r = ImportObjText("# made here\n#nospace\ng wall\no house~x\nusemtl Rot\nusemtl Blau\n"
                                      "usemtl Blau\nvt 0 0\n",
                                      &mtl, "d.obj");
    // Drops the opening comment line, so the comparison starts with the first converted line.
    const std::string body = r.text.substr(r.text.find('\n') + 1);
    // The 16 is the length of "// usemtl:Blau" with its CR LF, so `blue` points at the colour line
    // behind it. "Blau" is not in the MTL text and gets a made-up colour. The test therefore cuts
    // that line out of the result and checks that the second use of the name repeats it.
    const std::size_t blue = body.find("// usemtl:Blau\r\n") + 16;
    const std::string madeUp = body.substr(blue, body.find('\n', blue) + 1 - blue);
    EXPECT_EQ(madeUp.rfind("color ", 0), 0u);
    EXPECT_EQ(body, "// #:made here\r\n// g:wall\r\n// o:house\r\n// usemtl:Rot\r\ncolor 1.00,0.00,0.00\r\n"
                    "// usemtl:Blau\r\n" +
                        madeUp + "// usemtl:Blau\r\n" + madeUp + "// Import: Ende d.obj\r\n");
    EXPECT_EQ(r.coloursRead, 1);
    EXPECT_EQ(r.materialCount, 2);
}

// Exactly kMaxObjVertices vertices are accepted, and -1 still reaches the last of them. One more
// vertex stops the import before the face is reached, which leaves zero faces and two messages:
// the error and the summary.
TEST(ObjImport, VertexLimit) {
    std::string obj;
    for (int i = 0; i < kMaxObjVertices; ++i)
        obj += "v 1 2 3\n";
    EXPECT_EQ(ImportObjText(obj + "f 1 2 -1\n", nullptr, "e.obj").messages.size(), 1u);
    const ObjImport r = ImportObjText(obj + "v 1 1 1\nf 1 2 3\n", nullptr, "e.obj");
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].text, "Zu viele Vertices! Abbruch!");
    EXPECT_EQ(r.faces, 0);
}

// Gives a test its own folder with a "Models" subfolder. The folder carries the name of the
// running test, so the tests do not find each other's files, and it is removed again afterwards.
class ObjFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("objfiles_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir / "Models");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The path is relative to m_dir. The stream is a temporary that closes at the end of the
    // statement, so the file is completely written before the importer opens it.
    void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(m_dir / p) << text; }
    std::filesystem::path m_dir;
};

// The OBJ has no "mtllib" line, so the MTL file has to be found by base name. The opening comment
// shows the file name without its folder.
TEST_F(ObjFiles, BaseNameKeepsItsCase) {
    Write("Models/House.obj", "usemtl Dach\n");
    Write("Models/House.mtl", "newmtl Dach\nKd 0 0 1\n");
    const ObjImport r = ImportObjFile(m_dir / "Models/House.obj");
    EXPECT_EQ(r.coloursRead, 1);
    EXPECT_NE(r.text.find("// Import: House.obj (0 faces)\r\n// usemtl:Dach\r\ncolor 0.00,0.00,1.00\r\n"),
              std::string::npos);
}

// The "mtllib" name leads to a file whose base name has nothing to do with the OBJ's. In the
// second half there is no such line, and "Shed" has to find "shed.MTL"; the path returned carries
// the spelling on disk.
TEST_F(ObjFiles, MaterialLibraryLineAndUpperCaseExtension) {
    Write("Models/HUT.OBJ", "mtllib farben.mtl\nusemtl A\n");
    Write("Models/farben.mtl", "newmtl A\nKd 0 1 0\n");
    EXPECT_EQ(FindMtlFile(m_dir / "Models/HUT.OBJ", "mtllib farben.mtl\n"), m_dir / "Models/farben.mtl");
    EXPECT_EQ(ImportObjFile(m_dir / "Models/HUT.OBJ").coloursRead, 1);
    Write("Models/Shed.obj", "");
    Write("Models/shed.MTL", "");
    EXPECT_EQ(FindMtlFile(m_dir / "Models/Shed.obj", ""), m_dir / "Models/shed.MTL");
}

// Unlike a stopped import, a file that cannot be opened gives its error alone, without the
// summary. The literal is split because the "ff" would otherwise be read as part of the hex
// escape.
TEST_F(ObjFiles, MissingObjGivesItsMessageAndNoText) {
    const ObjImport r = ImportObjFile(m_dir / "none.obj");
    EXPECT_TRUE(r.text.empty());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Fehler beim \xd6"
                                  "ffnen der obj-Datei.");
}

// The window is 20 wide around y = 50 and stands at z = 10, so the hole runs from y 40 to 60 and
// up to z 30. The four boxes are the wall below, above and on both sides. The lower one ends at
// 9.5 to leave room for the sill height of 0.5.
TEST(Window, CutsTheWallIntoFourBoxesThatBuild) {
    const auto wall = ParseWallBox("box 0,0,0,1,100,50");
    ASSERT_TRUE(wall);
    WindowValues v;
    v.dir = 1;
    v.y = 50;
    v.z = 10;
    PlaceOnWall(v, *wall);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.wallT, 1);
    ASSERT_TRUE(WindowPositionValid(v, *wall));
    const std::string text = WindowText(v, wall, 0, 0xFFFFFF);
    EXPECT_EQ(
        text.rfind("box 1,40,0,0,60,9.5, 2\r\nbox 1,40,30,0,60,50, 2\r\nbox 0,0,0,1,40,50, 2\r\n"
                   "box 0,60,0,1,100,50, 2\r\n\r\n// Fenster: 0,50,10, 1, 20,20, 2,2, 0,0,1,1, 2,0.5, 1\r\n"
                   "drehen 0,0,0,0,0,0\r\nverschieben 0,50,10\r\n// Rahmen\r\ncolor 0.00,0.00,0.00\r\n",
                   0),
        0u)
        << text;
    // Here the coordinates are relative to the window's own origin. The frame is 2 wide, so the
    // glass spans y -8 to 8 and z 2 to 18 of the 20 x 20 window.
    EXPECT_NE(text.find("// Sims\r\nbox 0,-12,0, 4,12,-0.5\r\n// Glas\r\ncolor 1.00,1.00,1.00\r\n"
                        "box 0,-8,2, 0.1,8,18, 2\r\ndrehen 0\r\n// Fenster: Ende\r\n"),
              std::string::npos)
        << text;
    platform::scene::Scene scene;
    const BuildResult built = BuildModel(text, scene, {});
    EXPECT_FALSE(built.stopped) << built.errorText;
    EXPECT_TRUE(built.notices.empty());
    // The closing "drehen 0" must leave no rotation open, or whatever follows in the model would
    // be turned along with the window.
    EXPECT_EQ(built.openDrehen, 0);
}

// Refused are capitals, a leading blank, a blank before a comma, a seventh value, a trailing
// comment and a missing number. The last text shows that trailing blanks are allowed and that
// corners given in reverse are put in order.
TEST(Window, OnlyAPlainBoxLineIsAWall) {
    for (const char* line : {"BOX 0,0,0,1,100,50", " box 0,0,0,1,100,50", "box 0 ,0,0,1,100,50",
                             "box 0,0,0,1,100,50, 2", "box 0,0,0,1,100,50 // wall", "box 0,0,0,1,100"})
        EXPECT_FALSE(ParseWallBox(line)) << line;
    const auto box = ParseWallBox("box 5,100,50,0,0,0  ");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x1, 0);
    EXPECT_EQ(box->y2, 100);
}

// The default direction 1 makes y the coordinate along the wall. At y = 11 a 20 wide window starts
// at 1, inside the margin; at 10.5 it starts at 0.5 and is refused. Upwards, 30.4 + 19.6 just
// reaches the wall's 50, while 30.5 + 19.6 goes past it.
TEST(Window, PositionAndSizeChecks) {
    const WallBox wall{0, 0, 0, 1, 100, 50};
    struct Case {
        float y, z, w, h;
        bool valid;
    };
    // Margins of 0.99 at both ends; the top may meet the wall's top; not below the foot.
    for (const Case& c :
         {Case{50, 10, 20, 20, true}, Case{11, 0, 20, 50, true}, Case{10.5f, 0, 20, 20, false},
          Case{89, 0, 20, 20, true}, Case{89.5f, 0, 20, 20, false}, Case{50, -0.5f, 20, 20, false},
          Case{50, 30.4f, 20, 19.6f, true}, Case{50, 30.5f, 20, 19.6f, false}}) {
        WindowValues v;
        v.y = c.y;
        v.z = c.z;
        v.w = c.w;
        v.h = c.h;
        EXPECT_EQ(WindowPositionValid(v, wall), c.valid) << c.y << " " << c.z << " " << c.h;
    }
    WindowValues v;
    EXPECT_TRUE(WindowSizesValid(v));
    // The plus turns each lambda into a plain function pointer, which gives the list one common
    // type for `auto`. A width of 4 fails because the frame width of 2 is not less than half of
    // it.
    for (auto bad : {+[](WindowValues& x) { x.w = 4; }, +[](WindowValues& x) { x.h = -20; },
                     +[](WindowValues& x) { x.sillD = -1; }, +[](WindowValues& x) { x.rw = -1; },
                     +[](WindowValues& x) { x.ft = -2; }}) {
        WindowValues b;
        bad(b);
        EXPECT_FALSE(WindowSizesValid(b));
    }
}

// Without a wall the text starts at the header. One vertical rung of width 1 stands in the middle,
// from y -0.5 to 0.5, and fills the height inside the frame. A sill depth of 0 drops the sill.
TEST(Window, WithoutWallRungsAndSettings) {
    WindowValues v;
    v.nv = 1;
    v.sillD = 0;
    const std::string text = WindowText(v, std::nullopt, 0, 0);
    EXPECT_EQ(text.rfind("// Fenster: ", 0), 0u);
    EXPECT_NE(text.find("// Sprossen\r\nbox 0.00,-0.50,2.00, 1.00,0.50,18.00, 15\r\n// Glas"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("// Sims"), std::string::npos);
    // The default thickness 0 would come back as 1 and spoil the comparison, so the round trip
    // needs a value of at least 0.11. The short text below shows that replacement for an absent
    // field.
    v.wallT = 3;
    EXPECT_EQ(ParseWindowSetting(FormatWindowSetting(v)), v);
    EXPECT_EQ(ParseWindowSetting("1,2,3,0").wallT, 1.0f);
    EXPECT_EQ(ParseWindowSetting("1,2,3,0").dir, 0);
}

} // namespace
} // namespace formwerk::language

namespace formwerk::language {
namespace {

// A flight along + Y that widens from 1 to 3 and rises 3 over a length of 4, with treads 0.5 thick
// and 1 deep. With three steps the numbers stay round: pitch 1, run 2, width growing by 1 a step.
StairsValues Flight(int n, float cheek) {
    StairsValues v;
    v.length = 4;
    v.height = 3;
    v.steps = n;
    v.tread = 0.5f;
    v.widthBelow = 1;
    v.widthTop = 3;
    v.depth = 1;
    v.cheek = cheek;
    v.dir = 3;
    return v;
}

// The tops lie at multiples of the pitch 3 / 3 = 1 and the treads are 4 / (3 - 1) = 2 apart, since
// the first one ends at x = 0 and the last at L. The widths 1, 2 and 3 are centred on y = 0. With
// two steps the pitch becomes 1.5 and the second tread ends at 4 directly.
TEST(Stairs, TreadsWithoutCheeks) {
    EXPECT_EQ(StairsText(Flight(3, 0)), "// Treppe: 0,0,0, 4,3,3,  3,0.5,1,1,3, 0\r\n"
                                        "drehen 0,0,0,0,0,0\r\nverschieben 0,0,0\r\ndrehen 0,0,0,0,0,90\r\n"
                                        "box 0.0,-0.5,1.0, -1.0,0.5,0.5\r\n"
                                        "box 2.0,-1.0,2.0, 1.0,1.0,1.5\r\n"
                                        "box 4.0,-1.5,3.0, 3.0,1.5,2.5\r\n"
                                        "drehen -2\r\n// Treppe: Ende\r\n");
    StairsValues two = Flight(2, 0);
    two.dir = 0;
    const std::string text = StairsText(two);
    EXPECT_NE(text.find("drehen 0,0,0,0,0,180\r\nbox 0.0,-0.5,1.5, -1.0,0.5,1.0\r\nbox 4.0,-1.5,3.0, "),
              std::string::npos)
        << text;
}

TEST(Stairs, CheeksAsHexahedraThatBuild) {
    // The foot of a cheek lies one step before the first tread, at x = -2 give or take A. The
    // width there is 1 - 1 = 0, so both cheeks start around y = 0, from -0.1 to 0.1. At the top
    // the half width is 1.5, which gives 1.4 to 1.6 on one side and the mirrored values on the
    // other.
    const std::string text = StairsText(Flight(3, 0.2f));
    EXPECT_NE(text.find("box 0.0,-0.5,1.0, -1.0,0.5,0.5, 58\r\n"), std::string::npos);
    // A = 0.5 / (3 - 1) x 4 = 1; run 2; dw 1.
    EXPECT_NE(text.find("// Wange\r\nhexaeder -3.0,0.1,0.0, -3.0,-0.1,0.0, -1.0,-0.1,0.0, -1.0,0.1,0.0, "
                        "3.0,1.6,3.0, 3.0,1.4,3.0, 5.0,1.4,3.0, 5.0,1.6,3.0\r\n"
                        "hexaeder -3.0,0.1,0.0, -3.0,-0.1,0.0, -1.0,-0.1,0.0, -1.0,0.1,0.0, "
                        "3.0,-1.4,3.0, 3.0,-1.6,3.0, 5.0,-1.6,3.0, 5.0,-1.4,3.0\r\n"
                        "drehen -2\r\n"),
              std::string::npos)
        << text;
    platform::scene::Scene scene;
    const BuildResult built = BuildModel(text, scene, {});
    EXPECT_FALSE(built.stopped) << built.errorText;
    EXPECT_TRUE(built.notices.empty());
    EXPECT_EQ(built.openDrehen, 0);
}

// The pitch is 3 / 3 = 1: a tread exactly as thick is still accepted, 1.01 is not. The negative
// tread must be reported as a negative size, although it is also smaller than the pitch.
TEST(Stairs, RefusalsAndSettings) {
    struct Case {
        void (*change)(StairsValues&);
        const char* refusal;
    };
    for (const Case& c : {Case{[](StairsValues&) {}, ""}, Case{[](StairsValues& v) { v.tread = 1; }, ""},
                          Case{[](StairsValues& v) { v.tread = 1.01f; }, kStairsPitchTooSmall},
                          Case{[](StairsValues& v) { v.depth = -1; }, kStairsNegativeSize},
                          Case{[](StairsValues& v) { v.widthTop = -3; }, kStairsNegativeSize},
                          Case{[](StairsValues& v) { v.cheek = -0.1f; }, kStairsNegativeSize},
                          Case{[](StairsValues& v) { v.tread = -0.5f; }, kStairsNegativeSize}}) {
        StairsValues v = Flight(3, 0);
        c.change(v);
        EXPECT_EQ(StairsRefusal(v), c.refusal);
    }
    const StairsValues v = Flight(5, 0.3f);
    EXPECT_EQ(ParseStairsSetting(FormatStairsSetting(v)), v);
    EXPECT_EQ(ParseStairsSetting("1,2"), (StairsValues{1, 2}));
}

} // namespace
} // namespace formwerk::language
