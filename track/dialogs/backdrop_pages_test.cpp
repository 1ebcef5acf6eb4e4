// The backdrop and roof pitch pages of framework sides: what they keep of the typed values and
// what the Properties command makes of them.

#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_pages.h"
#include "track/document/gleis.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/description_builder.h"
#include "track/library/gleis_def.h"

namespace {

using platform::PageControlId;
using platform::ScriptedRunner;
using B = BackdropValues;

constexpr uint16_t kSide = 2201;

constexpr int K(int control) {
    return PageControlId(kPageBackdrop, control);
}
constexpr int R(int control) {
    return PageControlId(kPageRoofPitch, control);
}

// length, height, base, position, cut left, visible, pixel width, pixel height
BackdropRecord Record(const char* picture, std::array<int32_t, 8> values) {
    BackdropRecord r;
    r.m_strPicture = picture;
    r.m_nValues = values;
    return r;
}

const std::vector<BackdropRecord> kTwo = {
    Record("kulissen\\berge (H0=1500x400).jpg", {1500, 400, 0, 0, 100, 1300, 750, 200}),
    Record("stadt.jpg", {2000, 300, 10, 1300, 0, 2000, 1000, 150}),
};

class BackdropPagesTest : public PlanTest {
protected:
    BackdropPagesTest() : scope(script) {
        AddDef(kSide, "Platte", "P", "", "G", 1, 0, "Side\n",
               "T0,0,Dp,500,#" + FormatBackdrops(kTwo, 120, 30), 0);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
    }
    const ScriptedRunner::Record& RunPage(platform::PropertyPage& page, std::map<int, std::string> entered,
                                          int* result = nullptr) {
        CEigenschaftenDlg sheet;
        sheet.AddPage(&page);
        script.Push({kPropertiesSheetId, std::move(entered), platform::IDOK});
        const int r = sheet.DoModal();
        if (result)
            *result = r;
        return script.Records().back();
    }

    CTrackDoc doc;
    ScriptedRunner script;
    platform::ScopedModalRunner scope;
};

TEST_F(BackdropPagesTest, SelectingStoresTheTypedValuesAndKeepsTheCutsWithinTheLength) {
    CKulisseDlg page;
    page.list = kTwo;
    page.edgeLength = 999.6f;
    const auto& shown = RunPage(page, {{K(205), "1"}, {K(293), "1000"}, {K(655), "100"}, {K(661), "2000"}});
    EXPECT_EQ(shown.shown.at(K(663)), "Backdrop for framework side (Length of edge=1000mm):");
    EXPECT_EQ(shown.shown.at(K(302)), "-");
    EXPECT_EQ(page.selected, 1);
    // The right cut is cut back so that nothing of the picture stays visible, never less.
    EXPECT_EQ(page.list[1].m_nValues, (std::array<int32_t, 8>{1000, 300, 10, 1300, 100, 0, 1000, 150}));
    EXPECT_EQ(page.list[0], kTwo[0]);

    // Back to the first: its right cut is what its visible length leaves.
    page.Select(0);
    EXPECT_EQ(page.cutRight, 100);
    EXPECT_EQ(page.PixelSize(), "750 x 200");
    page.cutLeft = 5000; // more than the length: the whole picture is cut away
    page.RemoveSelected();
    ASSERT_EQ(page.list.size(), 1u);
    EXPECT_EQ(page.selected, -1);
    EXPECT_EQ(page.list[0].m_strPicture, "stadt.jpg");

    CDachschraegeDlg roof;
    int result = 0;
    RunPage(roof, {{R(691), "1"}, {R(170), "91"}}, &result);
    EXPECT_NE(result, platform::IDOK) << "an angle above 90 degrees is refused";
    RunPage(roof, {{R(691), "1"}, {R(692), "10000"}, {R(170), "90"}}, &result);
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(roof.elevation, 10000);
}

// A picture is placed behind the last backdrop, its length taken from its name and scaled.
TEST_F(BackdropPagesTest, AddedPicturesTakeTheirLengthFromTheNameAndFollowTheLastOne) {
    struct Case {
        const char* file;
        float ratio;
        bool named;
        int length, height;
    } cases[] = {
        {"k\\berge (H0=1500x400).jpg", 1.0f, true, 1500, 400},
        {"k\\berge (H0=1500x400).jpg", 0.544f, true, 816, 218},
        {"k\\wald.jpg", 1.0f, false, 2000, 533},
        {"k\\wald (H0=).jpg", 0.5f, false, 1000, 267},
    };
    for (const Case& c : cases) {
        CKulisseDlg page;
        page.list = kTwo;
        page.scaleRatio = c.ratio;
        page.Select(1);
        page.cutLeft = 50; // typed for the second before the picture is added
        EXPECT_EQ(page.AddPicture(c.file, 750, 200), c.named) << c.file;
        ASSERT_EQ(page.list.size(), 3u);
        EXPECT_EQ(page.list[1].m_nValues[B::kCutLeft], 50);
        EXPECT_EQ(page.selected, 2);
        EXPECT_EQ(page.list[2].m_strPicture, c.file);
        EXPECT_EQ(page.list[2].m_nValues,
                  (std::array<int32_t, 8>{c.length, c.height, 0, 1300 + 1950, 0, c.length, 750, 200}))
            << c.file << " " << c.ratio;
        EXPECT_EQ(page.length, c.length);
    }
    CKulisseDlg page;
    page.list = kTwo;
    page.Select(0);
    page.ExchangePicture("neu.gif", 640, 480);
    EXPECT_EQ(page.list[0].m_strPicture, "neu.gif");
    EXPECT_EQ(page.list[0].m_nValues, (std::array<int32_t, 8>{1300, 400, 0, 0, 0, 1300, 640, 480}));
    EXPECT_EQ(page.cutRight, 0);
}

// A framework side edited in Properties: both pages show what its description holds, a change
// is a new description in the saved plan, and undo gives the file back byte for byte.
TEST_F(BackdropPagesTest, AChangeThroughTheSheetRewritesTheSideAndUndoesToTheSameFile) {
    CGleis* side = doc.AddElement(kSide, 0, 0, 0, 0, 0, 0);
    doc.ClearMarks();
    doc.SetCurrentPos(side);
    SheetRunner runner;

    script.Push({kPropertiesSheetId, {}, platform::IDOK});
    ASSERT_TRUE(ApplyProperties(doc, runner).ok);
    const ScriptedRunner::Record& shown = script.Records().back();
    EXPECT_EQ(shown.shown.at(K(663)), "Backdrop for framework side (Length of edge=1000mm):");
    EXPECT_EQ(shown.shown.at(R(691)), "1");
    EXPECT_EQ(shown.shown.at(R(692)), "120");
    EXPECT_EQ(shown.shown.at(R(170)), "30");
    const std::string description = "T0,0,Dp,500,#" + FormatBackdrops(kTwo, 120, 30);
    EXPECT_TRUE(app().FindGleisDef(side->m_nKey)->m_strDescription == description)
        << "an unchanged sheet leaves the side's description alone";
    // The first OK marks the side's height absolute; the file from then on is the one to return to.
    const std::string before = SavedPlanBytes(doc);

    script.Push({kPropertiesSheetId, {{K(205), "0"}, {K(650), "-40"}, {R(691), "0"}}, platform::IDOK});
    ASSERT_TRUE(ApplyProperties(doc, runner).ok);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
    std::vector<BackdropRecord> expected = kTwo;
    expected[0].m_nValues[B::kBase] = -40;
    const CGleisDef& def = *app().FindGleisDef(side->m_nKey);
    EXPECT_TRUE(def.m_strDescription == "T0,0,Dp,500,#" + FormatBackdrops(expected, 120, -30));
    BackdropValues read;
    read.Parse(def);
    EXPECT_EQ(read.list, expected);
    EXPECT_EQ(read.roofShow, 0);
    EXPECT_EQ(read.roofAngle, 30);
    EXPECT_FALSE(SavedPlanBytes(doc) == before);

    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

} // namespace
