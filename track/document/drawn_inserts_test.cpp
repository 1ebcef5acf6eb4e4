// Dimension lines, pictures and camera positions as the document builds them, and the whole
// plan moved.

#include "platform/base/cp1252.h"
#include "platform/image/dib_file.h"
#include "track/document/drawn_inserts.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Scripted dialogs. The paste and move dialogs are pure virtual in CEditPrompts, so they need a
// body here and answer Cancel; the picture and move-plan dialogs answer with what the test stored
// in `file`, `move` and `moveOk`.
class InsertPrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    std::string AskPictureFile(CTrackDoc&, const std::string& t, const std::string& f) override {
        title = t, filter = f;
        ++asked;
        return file;
    }
    // Runs `preview` on the document first and does not take its change back. `values` is filled
    // in even when `moveOk` is false, so the caller has to go by the return value.
    bool RunMovePlanDialog(CTrackDoc& doc, MoveValues& values) override {
        if (preview)
            preview(doc);
        values = move;
        return moveOk;
    }
    std::string file;
    std::string title, filter;
    int asked = 0;
    std::function<void(CTrackDoc&)> preview;
    MoveValues move;
    bool moveOk = false;
};

// The sheet: records what it was shown, then lets `answer` change it; Cancel when ok is false.
struct Sheet : PropertySheetRunner {
    bool Run(CTrackDoc&, PropertyRequest& r) override {
        ++runs;
        // Copied before `answer` runs, so `shown` keeps the presets the document offered and not
        // the values typed over them.
        shown = r;
        if (answer)
            answer(r);
        return ok;
    }
    bool ok = true;
    int runs = 0;
    PropertyRequest shown;
    std::function<void(PropertyRequest&)> answer;
};

// Gives each test a new plan with the scripted prompts installed. `scope` is declared after
// `prompts`, so it is destroyed first and takes the prompts out of use while they still exist.
class DrawnInsertTest : public PlanTest {
protected:
    DrawnInsertTest() : scope(prompts) {
        doc.OnNewDocument();
        // These values outlive a document, so a camera confirmed in an earlier test would change
        // the presets seen in the next one.
        LastCameraValues().angle = 20;
        LastCameraValues().zoom = 45;
    }
    ~DrawnInsertTest() override {
        // The error_code overload reports failures without throwing. A folder can be listed more
        // than once, since Picture adds it on each call; removing a path already gone is no error.
        std::error_code ec;
        for (const auto& p : made)
            std::filesystem::remove_all(p, ec);
    }
    // A picture file of w x h pixels stating ppm pixels a metre, in a folder of its own.
    std::filesystem::path Picture(const std::string& folder, const std::string& name, int w, int h, int ppm) {
        const auto dir = Root() / folder;
        std::filesystem::create_directories(dir);
        made.push_back(dir);
        platform::Dib dib(w, h, 8);
        dib.SetResolution(ppm, ppm);
        EXPECT_EQ(platform::DibWriteBmp(dir / name, dib), "");
        return dir / name;
    }
    const CGleisDef* DefOf(const CGleis* e) { return app().FindGleisDef(e->m_nKey); }

    CTrackDoc doc;
    InsertPrompts prompts;
    ScopedEditPrompts scope;
    platform::MessageRecorder messages;
    std::vector<std::filesystem::path> made;
};

} // namespace

TEST_F(DrawnInsertTest, DimensionShapes) {
    struct Case {
        float dx, dy, bend;
        std::string expected;
    };
    // Straight lines run half their length to each side: 50 gives 25.00 twice and the label 50.
    // The arc over a chord of 100 bent by 60 degrees has the radius 100 / (2 * sin 30) = 100,
    // hence r=100 in the label and 30.00, half the bend, in the arc.
    const Case cases[] = {
        {50, 0, 0, "T0.0000,0,PTp,25.00,D135,10,D-135,10,ZAPNTp+,5,Tp-,0,NS50,ZL25.00,D135,10,D-135,10,#\n"},
        {0, 80, 0, "T90.0000,0,PTp,40.00,D135,15,D-135,15,ZAPNTp+,5,Tp-,0,NS80,ZL40.00,D135,15,D-135,15,#\n"},
        {-100, 0, 60,
         "NT180.0000,50.00,T-30.0000,0,NTp,0,PR2,PK30.00,100.00,RZNTp-,9,Tp-,0,NSr=100,ZATp-,0,D135,14,"
         "D-135,14,Tp,70,#\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DimensionDescription(c.dx, c.dy, c.bend), c.expected) << c.dx << "," << c.dy;
    // Bent the other way, the arc is the one measured from the other end.
    EXPECT_EQ(DimensionDescription(100, 0, -60), DimensionDescription(-100, 0, 60));
}

TEST_F(DrawnInsertTest, ADimensionIsOneStepThatUndoes) {
    const std::string before = SavedPlanBytes(doc);
    const auto steps = doc.CheckPointCount();
    ASSERT_TRUE(AddDimensioning(doc, 100, 0, 0, 0, 0));
    const CGleis* e = doc.Elements().back().get();
    // The element sits at the middle of the line, not at its start: 0 + 100 / 2 = 50, matching the
    // 50.00 to each side in the description below.
    EXPECT_FLOAT_EQ(e->m_x, 50.0f);
    EXPECT_FLOAT_EQ(e->m_y, 0.0f);
    EXPECT_EQ(e->m_wFlags, kFlagItemNumber);
    EXPECT_EQ(e->m_nLayer, doc.GetCurrentLayer());
    ASSERT_NE(DefOf(e), nullptr);
    // 0xDF is the cp1252 sharp s. The escape ends there because 'u' is no hex digit; a letter from
    // a to f in its place would be read as part of the number.
    EXPECT_EQ(DefOf(e)->m_strDesignation, "Bema\xDFung");
    EXPECT_EQ(DefOf(e)->m_strDescription,
              "T0.0000,0,PTp,50.00,D135,15,D-135,15,ZAPNTp+,5,Tp-,0,NS100,ZL50.00,D135,15,D-135,15,#\n");
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertDimension);
    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

TEST_F(DrawnInsertTest, APictureTakesItsSizeFromItsHeaderAndKeepsItsPath) {
    // Commas and a Western letter in the path; the file states no resolution.
    prompts.file = Picture("pics,\xC3\xA4", "a,b.bmp", 600, 300, 0).string();
    Sheet sheet;
    sheet.answer = [](PropertyRequest& r) { r.image.width = 1200; }; // the user widens it
    CGleis* e = AddImage(doc, 30, -40, sheet);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(prompts.title, "Insert picture");
    EXPECT_EQ(prompts.filter, "BMP file (*.bmp)|*.bmp|GIF file (*.gif)|*.gif|JPG file (*.jpg)|*.jpg||");
    EXPECT_EQ(sheet.shown.pages, (std::vector<int>{kPageImage, kPageGeneral}));
    EXPECT_EQ(sheet.shown.general.mask, 0x4002E1u);
    EXPECT_EQ(sheet.shown.general.name, "a,b.bmp");
    EXPECT_EQ(sheet.shown.image.width, 600);
    EXPECT_EQ(sheet.shown.image.height, 300);
    std::string path = platform::Utf8ToCp1252(prompts.file);
    ASSERT_NE(path.find("pics,\xE4/a,b.bmp"), std::string::npos);
    // Commas separate the fields of a description, so one inside the path would split it; the
    // folder's and the file name's are both replaced.
    std::replace(path.begin(), path.end(), ',', '\xA1');
    // Widening the picture leaves the aspect alone: it stays at 600 / 300 = 2.0000 from the pixels
    // and does not become 1200 / 300.
    const std::string expected = "AG1200,300,2.0000,1," + path + ",#";
    EXPECT_EQ(DefOf(e)->m_strDescription, expected);
    EXPECT_EQ(DefOf(e)->m_strDesignation, "Bild");
    EXPECT_EQ(e->m_x, 30.0f);
    EXPECT_EQ(e->m_y, -40.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertImage);
    // The plan gives the path back byte for byte.
    const auto saved = Root() / "pictures.tra";
    ASSERT_TRUE(doc.OnSaveDocument(saved));
    made.push_back(saved);
    CTrackDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(saved));
    ASSERT_EQ(reread.GetElementCount(), 1);
    const CGleisDef* again = DefOf(reread.Elements().front().get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_strDescription, expected);
    EXPECT_EQ(again->m_strText, "a,b.bmp\n");
}

TEST_F(DrawnInsertTest, PictureSizesFollowTheStatedResolution) {
    struct Case {
        int ppm;
        int width, height;
    };
    // A resolution of zero or less counts as not stated and falls back to 1000 pixels a metre.
    // Otherwise the size is pixels * 1000 / ppm: 600 at 2000 gives 300 mm, 300 at 3000 gives 100
    // mm.
    const Case cases[] = {{0, 600, 300}, {-5, 600, 300}, {2000, 300, 150}, {3000, 200, 100}};
    for (const Case& c : cases) {
        PictureMeasure m;
        std::string error;
        ASSERT_TRUE(MeasurePicture(Picture("sizes", "p.bmp", 600, 300, c.ppm), m, &error)) << error;
        EXPECT_EQ(m.width, c.width) << c.ppm;
        EXPECT_EQ(m.height, c.height) << c.ppm;
        EXPECT_FLOAT_EQ(m.ratio, 2.0f);
    }
}

TEST_F(DrawnInsertTest, APictureThatCannotBeUsedIsToldAndNothingIsPlaced) {
    const auto dir = Root() / "bad";
    std::filesystem::create_directories(dir);
    made.push_back(dir);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before AddImage opens it.
    std::ofstream(dir / "broken.bmp") << "not a picture";
    struct Case {
        std::string file;
        std::string told; // what the message says, empty: no message
    };
    // The third file is a readable picture, refused for the '#' in its folder name, the character
    // that ends a description. The last case is the user's own choice and not a failure, so it
    // stays silent.
    const Case cases[] = {
        {(dir / "broken.bmp").string(), "could not be read"},
        {(dir / "missing.bmp").string(), "could not be read"},
        {Picture("bad#1", "p.bmp", 4, 2, 0).string(), "cannot store its path"},
        {"", ""}, // the file dialog was cancelled
    };
    const auto steps = doc.CheckPointCount();
    for (const Case& c : cases) {
        prompts.file = c.file;
        messages.Clear();
        Sheet sheet;
        EXPECT_EQ(AddImage(doc, 0, 0, sheet), nullptr) << c.file;
        // The file is checked before the sheet opens, so nobody sets a size for a picture that is
        // then refused.
        EXPECT_EQ(sheet.runs, 0) << c.file;
        ASSERT_EQ(messages.Count(), c.told.empty() ? 0u : 1u) << c.file;
        if (!c.told.empty()) {
            EXPECT_NE(messages.Last().text.find(c.told), std::string::npos) << messages.Last().text;
        }
    }
    EXPECT_EQ(doc.GetElementCount(), 0);
    EXPECT_EQ(doc.CheckPointCount(), steps);
}

TEST_F(DrawnInsertTest, ACameraStandsAtTheFirstPointAndLooksAtTheSecond) {
    Sheet sheet;
    sheet.answer = [](PropertyRequest& r) { r.camera.angle = 30; };
    // From (100, 200) to (400, 600) is 300 in x and 400 in y, so the distance is 500 mm and the
    // direction atan2(400, 300), about 0.927 radians.
    CGleis* e = AddCameraPosition(doc, 100, 200, 400, 600, sheet);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(sheet.shown.pages, (std::vector<int>{kPageCamera, kPageGeneral}));
    EXPECT_EQ(sheet.shown.general.mask, 0x2C02E1u);
    EXPECT_EQ(sheet.shown.general.name, "Cameraposition");
    EXPECT_EQ(sheet.shown.camera.angle, 20);
    EXPECT_EQ(sheet.shown.camera.zoom, 45);
    EXPECT_EQ(sheet.shown.camera.distance, 50); // 500 mm
    EXPECT_EQ(DefOf(e)->m_strDesignation, "Kamera");
    // 30;45;50 are the confirmed angle, the preset zoom and the distance in cm, while NL500 holds
    // the same distance in mm.
    EXPECT_EQ(DefOf(e)->m_strDescription,
              "NSkamera;30;45;50,NL500,ITp+,20,ITp-,12,ITp-,20,AL20,ITp-,12,ITp-,20,"
              "I56540,L6,Dp-,12,L-12,Tp-,12,#");
    EXPECT_EQ(e->m_x, 100.0f);
    EXPECT_EQ(e->m_y, 200.0f);
    EXPECT_FLOAT_EQ(e->m_angle, std::atan2(400.0f, 300.0f));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertCameraPosition);
    EXPECT_EQ(doc.GetCurrentPos(), e);
    // The next camera starts from the angle confirmed here.
    Sheet next;
    next.ok = false;
    EXPECT_EQ(AddCameraPosition(doc, 0, 0, 10, 0, next), nullptr);
    EXPECT_EQ(next.shown.camera.angle, 30);
    EXPECT_EQ(doc.GetElementCount(), 1);
}

TEST_F(DrawnInsertTest, ACameraLookingAtItsOwnPointIsRefused) {
    Sheet sheet;
    const int beeps = doc.BeepCount();
    // The points are 0.2 mm apart, so the refusal covers points that nearly meet, not only equal
    // ones. It comes before the sheet opens and is told by a beep.
    EXPECT_EQ(AddCameraPosition(doc, 10, 10, 10.2f, 10, sheet), nullptr);
    EXPECT_EQ(sheet.runs, 0);
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_EQ(doc.GetElementCount(), 0);
}

TEST_F(DrawnInsertTest, MovingThePlanTurnsAboutTheMiddleOfItsExtents) {
    CGleis* left = doc.AddElement(kStraight, -100, 0, 0, 0, 0, 0);
    CGleis* right = doc.AddElement(kStraight, 200, 50, 0.5f, 0, 0, 0);
    CGleis* plate = doc.AddElement(kPlate, 300, 300, 0, 0, 0, 0);
    doc.RecalcAllEnds();
    // Holds both x limits, then both y limits, as whole numbers; dividing their sums as float
    // below keeps the half when a sum is odd.
    const std::array<int, 4> ext = doc.PlanExtents();
    const float cx = static_cast<float>(ext[0] + ext[1]) / 2.0f,
                cy = static_cast<float>(ext[2] + ext[3]) / 2.0f;
    // Taken before the move, which overwrites the element's position. A quarter turn maps the
    // offset (u, v) to (-v, u), so the new place is (cx - v, cy + u).
    const float u = right->m_x - cx, v = right->m_y - cy;
    doc.MoveTrackPlan(0, 0, 90);
    // A quarter turn takes the x axis through the middle onto the y axis.
    EXPECT_NEAR(right->m_x, cx - v, 0.01f);
    EXPECT_NEAR(right->m_y, cy + u, 0.01f);
    EXPECT_NEAR(right->m_angle, 0.5f + kHalfPi, 1e-5f);
    EXPECT_EQ(plate->m_x, 300.0f);
    EXPECT_EQ(plate->m_y, 300.0f);
    // Whole turns leave every element exactly where it was.
    const float x = left->m_x, y = left->m_y, angle = left->m_angle;
    // Compared for exact equality: the sine of a full turn does not come out as exactly zero in
    // floating point, so a turn that was really computed could change the last digits.
    for (float turn : {360.0f, -720.0f}) {
        doc.MoveTrackPlan(0, 0, turn);
        EXPECT_EQ(left->m_x, x) << turn;
        EXPECT_EQ(left->m_y, y) << turn;
        EXPECT_EQ(left->m_angle, angle) << turn;
    }
}

TEST_F(DrawnInsertTest, MoveTrackPlanCancelledLeavesThePlanAsItWas) {
    doc.AddElement(kStraight, -100, 20, 0.3f, 0, 0, 0);
    doc.AddElement(kTurnout, 150, -30, 1.0f, 0, 0, 0);
    doc.RecalcAllEnds();
    doc.CheckPoint(UndoAction::AddTrack);
    const std::string before = SavedPlanBytes(doc); // saved: not modified
    const auto steps = doc.CheckPointCount();
    // The dialog showed its values live, then was cancelled.
    prompts.preview = [](CTrackDoc& d) { d.MoveTrackPlan(30, -40, 90); };
    EXPECT_FALSE(doc.OnMoveTrackPlan());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.CheckPointCount(), steps);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    // OK moves once by the values and is one step.
    prompts.moveOk = true;
    // `preview` is still set and moves the plan by (30, -40) and 90 degrees again before OK. The
    // expected -100 + 10 = -90 needs that move taken back before the confirmed one is applied.
    prompts.move.dx = 10;
    EXPECT_TRUE(doc.OnMoveTrackPlan());
    EXPECT_FLOAT_EQ(doc.Elements().front()->m_x, -90.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ScrollTrackPlan);
    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}
