// Insert/Framework: the outline's sides by shape and origin, the sides placed as one step, and
// the refusals.

#include "platform/base/c_number.h"
#include "track/document/edit_prompts.h"
#include "track/document/framework_insert.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>

namespace {

// Answers the framework dialog with the values it holds.
class FrameworkPrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunInsertFrameworkDialog(CTrackDoc&, FrameworkInsertValues& values) override {
        ++runs;
        maxEdge = values.maxEdge;
        if (!ok)
            return false;
        values = answer;
        return true;
    }
    FrameworkInsertValues answer;
    bool ok = true;
    int runs = 0;
    int maxEdge = -1;
};

FrameworkInsertValues Outline(int shape, std::array<int, 6> edges, int origin) {
    FrameworkInsertValues v;
    v.shape = shape;
    v.edges = edges;
    v.origin = origin;
    v.maxEdge = 3000;
    return v;
}

// Every side as "x0,y0>x1,y1 label" (mm, whole numbers).
std::vector<std::string> SideTexts(const std::vector<FrameworkSideSpec>& sides) {
    std::vector<std::string> out;
    for (const FrameworkSideSpec& s : sides)
        out.push_back(platform::FormatC("%.0f,%.0f>%.0f,%.0f%s", s.x0, s.y0, s.x0 + s.dx, s.y0 + s.dy,
                                        s.lengthLabel ? " L" : ""));
    return out;
}

} // namespace

TEST(FrameworkOutline, SidesByShapeAndOrigin) {
    struct Case {
        FrameworkInsertValues values;
        std::vector<std::string> sides;
    } cases[] = {
        {Outline(0, {100, 200, 0, 0, 0, 0}, 1),
         {"2000,0>2000,-1000", "2000,-1000>0,-1000", "0,-1000>0,0 L", "0,0>2000,0 L"}},
        // A c left over from another shape does not move a rectangle.
        {Outline(0, {100, 200, 300, 0, 0, 0}, 0),
         {"1000,500>1000,-500", "1000,-500>-1000,-500", "-1000,-500>-1000,500 L", "-1000,500>1000,500 L"}},
        {Outline(1, {100, 200, 40, 50, 0, 0}, 2),
         {"2000,1000>2000,600 L", "2000,600>1500,600", "1500,600>1500,0", "1500,0>0,0 L", "0,0>0,1000 L",
          "0,1000>2000,1000 L"}},
        {Outline(2, {100, 200, 40, 50, 0, 0}, 1),
         {"2000,0>2000,-400 L", "2000,-400>500,-400", "500,-400>500,-1000", "500,-1000>0,-1000 L",
          "0,-1000>0,0 L", "0,0>2000,0 L"}},
        {Outline(3, {100, 200, 80, 50, 60, 30}, 1),
         {"2000,0>2000,-800 L", "2000,-800>1500,-800 L", "900,-300>900,-1000 L", "900,-1000>0,-1000 L",
          "1500,-800>1500,-300 L", "1500,-300>900,-300", "0,-1000>0,0 L", "0,0>2000,0 L"}},
        // An L whose c equals a has no side between the two: the outline closes without it.
        {Outline(1, {100, 200, 100, 50, 0, 0}, 1),
         {"2000,0>2000,-1000 L", "2000,-1000>1500,-1000", "1500,-1000>0,-1000 L", "0,-1000>0,0 L",
          "0,0>2000,0 L"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SideTexts(FrameworkOutlineSides(c.values)), c.sides) << c.values.shape;
}

class FrameworkInsertTest : public PlanTest {
protected:
    FrameworkInsertTest() : scoped(prompts) { doc.OnNewDocument(); }

    // The framework sides of the plan: from each plate's element and description, its two ends.
    std::vector<const CGleis*> Plates() const {
        std::vector<const CGleis*> out;
        for (const auto& e : doc.Elements())
            if (const CGleisDef* def = TheTrackApp().FindGleisDef(e->m_nKey);
                def != nullptr && def->m_strDesignation == "Platte")
                out.push_back(e.get());
        return out;
    }
    // Takes every own number but `free` of them.
    void TakeOwnNumbers(int free) {
        app().GetGleisList().RemoveByKey(kOwn, false);
        app().RebuildSymbolMaps();
        for (int key = 55000 + free; key <= 64999; ++key)
            if (app().FindGleisDef(static_cast<uint16_t>(key)) == nullptr)
                AddDef(static_cast<uint16_t>(key), "Taken", "", "", "F", 0, 0, "Taken\n", "A#", 0);
        app().RebuildSymbolMaps();
        ASSERT_EQ(app().FindFreeOwnNumber(), free > 0 ? 55000 : 0);
    }

    FrameworkPrompts prompts;
    ScopedEditPrompts scoped;
    CTrackDoc doc;
};

// A rectangle of 100 by 200 cm at "top left": four plates spanning x 0 to 2000 and y -1000 to
// 0, one step "Baseplate", undone to the saved bytes of before.
TEST_F(FrameworkInsertTest, TheRectangleAtTopLeftIsOneStep) {
    const std::string before = SavedPlanBytes(doc);
    const std::size_t steps = doc.UndoCount();
    prompts.answer = Outline(0, {100, 200, 0, 0, 0, 0}, 1);
    ASSERT_TRUE(doc.OnInsertFramework());
    EXPECT_EQ(prompts.maxEdge, doc.GetAreaLimit() / 20);
    const std::vector<const CGleis*> plates = Plates();
    ASSERT_EQ(plates.size(), 4u);
    std::vector<std::pair<float, float>> middles;
    for (const CGleis* p : plates)
        middles.emplace_back(p->m_x, p->m_y);
    EXPECT_EQ(middles,
              (std::vector<std::pair<float, float>>{{2000, -500}, {1000, -1000}, {0, -500}, {1000, 0}}));
    // The sides run from corner to corner: the first one down the right edge without a label, the
    // third up the left edge with its length.
    EXPECT_EQ(app().FindGleisDef(plates[0]->m_nKey)->m_strDescription,
              "T-90.0000,0,Dp,500.00,APNTp+,9,Tp-,0,NS,ZL500.00,#");
    EXPECT_EQ(app().FindGleisDef(plates[2]->m_nKey)->m_strDescription,
              "T90.0000,0,Dp,500.00,APNTp+,9,Tp-,0,NS100 cm,ZL500.00,#");
    // The span of the sides' ends, from each element's middle and its description.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const CGleis* p : plates) {
        float a = 0, h = 0;
        ASSERT_EQ(platform::ScanC(app().FindGleisDef(p->m_nKey)->m_strDescription, "T%f,0,Dp,%f,", &a, &h),
                  2);
        for (float sign : {-1.0f, 1.0f}) {
            const float x = p->m_x + sign * h * std::cos(a * kPi / 180.0f);
            const float y = p->m_y + sign * h * std::sin(a * kPi / 180.0f);
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
    }
    EXPECT_NEAR(left, 0.0f, 0.01f);
    EXPECT_NEAR(right, 2000.0f, 0.01f);
    EXPECT_NEAR(bottom, -1000.0f, 0.01f);
    EXPECT_NEAR(top, 0.0f, 0.01f);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Baseplate);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_TRUE(Plates().empty());
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

TEST_F(FrameworkInsertTest, AnLShapePlacesSixSides) {
    prompts.answer = Outline(1, {100, 200, 40, 50, 0, 0}, 0);
    ASSERT_TRUE(doc.OnInsertFramework());
    const std::vector<const CGleis*> plates = Plates();
    ASSERT_EQ(plates.size(), 6u);
    // Middle origin: x from -1000 to 1000, y from 500 down to -500; the notch's inner corner at
    // (500, 100).
    EXPECT_EQ(plates[1]->m_x, 750.0f);
    EXPECT_EQ(plates[1]->m_y, 100.0f);
    EXPECT_EQ(plates[2]->m_x, 500.0f);
    EXPECT_EQ(plates[2]->m_y, -200.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Baseplate);
}

// Cancel, values the dialog would refuse, or no own number for any side: no step.
TEST_F(FrameworkInsertTest, RefusedInsertsTakeNoStep) {
    struct Case {
        const char* what;
        bool ok;
        FrameworkInsertValues values;
        int freeNumbers;
        unsigned message;
    } cases[] = {
        {"cancel", false, Outline(0, {100, 200, 0, 0, 0, 0}, 1), 10, 0},
        {"edge 0", true, Outline(0, {0, 200, 0, 0, 0, 0}, 1), 10, 0},
        {"too long", true, Outline(0, {100, 3001, 0, 0, 0, 0}, 1), 10, 0},
        {"d not below b", true, Outline(1, {100, 200, 40, 200, 0, 0}, 1), 10, IDS_FRAMEWORK_D_NOT_BELOW_B},
        {"no number", true, Outline(0, {100, 200, 0, 0, 0, 0}, 1), 0, IDS_PLATE_MEMORY_FULL},
    };
    for (const Case& c : cases) {
        TakeOwnNumbers(c.freeNumbers);
        platform::MessageRecorder messages;
        prompts.ok = c.ok;
        prompts.answer = c.values;
        const std::size_t steps = doc.UndoCount();
        EXPECT_FALSE(doc.OnInsertFramework()) << c.what;
        EXPECT_EQ(doc.GetElementCount(), 0) << c.what;
        EXPECT_EQ(doc.UndoCount(), steps) << c.what;
        if (c.message == 0) {
            EXPECT_EQ(messages.Count(), 0u) << c.what;
        } else {
            ASSERT_EQ(messages.Count(), 1u) << c.what;
            EXPECT_EQ(messages.Last().text, platform::LoadString(c.message)) << c.what;
        }
    }
}

// With two own numbers left the first two sides are placed and the others skipped silently.
TEST_F(FrameworkInsertTest, SidesWithoutANumberAreSkipped) {
    TakeOwnNumbers(2);
    platform::MessageRecorder messages;
    prompts.answer = Outline(0, {100, 200, 0, 0, 0, 0}, 1);
    ASSERT_TRUE(doc.OnInsertFramework());
    const std::vector<const CGleis*> plates = Plates();
    ASSERT_EQ(plates.size(), 2u);
    EXPECT_EQ(plates[1]->m_x, 1000.0f);
    EXPECT_EQ(plates[1]->m_y, -1000.0f);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Baseplate);
}
