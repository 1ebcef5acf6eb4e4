// Converting a plan between related track systems by the article table.
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

namespace {

// Runs the conversion on a small plan with one article that has a table row and one that has none.
// The fixture registers the definitions before it opens the document, and a message recorder
// supplies the user's answer, so each case goes through the question, the change and the undo step
// without a dialog.
class PlanConvertTest : public PlanTest {
protected:
    PlanConvertTest() {
        for (uint16_t key : {24188, 23188, 24977, 24978, 23977})
            AddDef(key, "C" + std::to_string(key), "", "", "G", 1, 100, "C\n", "L50,AL50,E", 2);
        // 24999 has a definition but no table row, so it is reported; without the definition it
        // would be skipped silently.
        AddDef(24999, "Odd", "", "", "G", 1, 100, "Odd\n", "L50,AL50,E", 2);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
    }
    CGleis* Add(uint16_t key, uint16_t flags = 0) { return doc.AddElement(key, 0, 0, 0, 0, 9, flags); }
    CTrackDoc doc;
};

TEST_F(PlanConvertTest, ArticlesFollowTheTableAndTheUnmatchedAreListedOnce) {
    const struct {
        const char* name;
        int answer;
        bool changed;
        int elements;
    } cases[] = {
        {"cancel", platform::IDCANCEL, false, 3},
        {"keep the unmatched", platform::IDNO, true, 3},
        {"delete the unmatched", platform::IDYES, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.OnNewDocument();
        CGleis* converted = Add(24188, 0x0100 | 0x0200 | 0x0001);
        CGleis* odd1 = Add(24999);
        CGleis* odd2 = Add(24999);
        doc.CheckPoint(UndoAction::AddTrack);
        const std::string state = PlanState(doc);
        const uint16_t flags = converted->m_wFlags;
        // The two bits must be present before the conversion, or the later check that only 0x0001
        // is left would prove nothing.
        ASSERT_NE(flags & 0x0300, 0);
        platform::MessageRecorder messages({c.answer});
        EXPECT_EQ(doc.ConvertTrackSystem(1, 0), c.changed);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(
            messages.Last().text,
            "The following symbols can't be converted, because they're part of the track system which has to "
            "be converted or there is not matching symbol in the target track system:\nOdd\n\nWould you like "
            "to delete these symbols?");
        EXPECT_EQ(doc.GetElementCount(), c.elements);
        if (!c.changed) {
            EXPECT_EQ(PlanState(doc), state);
            continue;
        }
        EXPECT_EQ(converted->m_nKey, 23188);
        EXPECT_EQ(converted->m_wFlags, 0x0001);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::ConvertTrackPlan);
        if (c.answer == platform::IDNO) {
            // Both pieces stay marked although their shared name is listed once.
            EXPECT_TRUE(odd1->m_bMarked && odd2->m_bMarked);
            EXPECT_EQ(doc.MarkedCount(), 2);
            // A single undo has to bring back the number and the cleared flag bits together.
            doc.Undo();
            ASSERT_EQ(doc.GetElementCount(), 3);
            EXPECT_EQ(doc.Elements().front()->m_nKey, 24188);
            EXPECT_EQ(doc.Elements().front()->m_wFlags, flags);
        }
    }
}

TEST_F(PlanConvertTest, BackwardsTheFirstRowWins) {
    CGleis* e = Add(23977);
    std::string list;
    // 23977 stands in the rows of 24977 and 24978. The piece is matched, so the count is 0 and the
    // list stays empty.
    EXPECT_EQ(doc.ConvertElements(true, 1, 1, list), 0);
    EXPECT_EQ(e->m_nKey, 24977);
    EXPECT_TRUE(list.empty());
}

} // namespace
