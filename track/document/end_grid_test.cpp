/*
 * Checks the document's hit tests against a plain loop over the end records, on one random plan
 * that is changed stage by stage. Walk works out the reference answer for a point, and
 * ExpectSameAnswers compares it with HitTestEnd, HitCandidates and HitTestMarkedEnd at 300 random
 * points. The stages share one document, so each change meets whatever the questions of the stage
 * before left filed. They also share one seeded generator for both layout and probe points, so an
 * extra draw shifts everything after it.
 */
#include "track/document/plan_test_fixture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <set>

namespace {

// The hit tests find ends through a grid over the end records, and reference points whose element
// covers the point through cells by bounds. They must answer what a walk over every record
// answers, on random plans, after records are replaced (pieces moved, their bounds measured again
// or not) and after elements are removed.
class EndHitTest : public PlanTest {
protected:
    struct Answer {
        const CVerbindPos* result = nullptr;
        float distance = FLT_MAX;
        std::set<const CVerbindPos*> candidates;
    };

    // The walk over every record.
    Answer Walk(CTrackDoc& doc, float x, float y, bool withImages, int maxDist) {
        Answer a;
        const float capture = static_cast<float>(app().m_nCaptureRadius);
        for (const auto& [key, rec] : doc.EndPositions()) {
            CGleis* e = rec->m_pElement;
            if (e == nullptr || !doc.IsLayerShown(e->m_nLayer))
                continue;
            CGleisDef* def = nullptr;
            if (!doc.IsShownByFilter(e, &def))
                continue;
            const float d = std::hypot(x - rec->m_x, y - rec->m_y);
            // Strict comparison keeps the first of several equally near records, so the caller may
            // compare distances but not which record won.
            if (d < a.distance && d < static_cast<float>(maxDist)) {
                a.result = rec.get();
                a.distance = d;
            }
            bool touching = false;
            if (rec->m_nEnd == 0) {
                // This writes to the element: bounds cleared by a move are measured by the first
                // walk that reaches the piece, before the hit test is asked about the same point.
                if (e->BoundsAreZero())
                    e->CalcBounds(def);
                const int grow = e->HasOwnDescription() ? 5 : 0;
                const platform::Rect& b = e->m_rcBounds;
                touching = x >= float(b.left - grow) && x <= float(b.right + grow) &&
                           y >= float(b.top - grow) && y <= float(b.bottom + grow);
            }
            // Being a candidate does not depend on maxDist, so candidates can exist while result
            // stays null.
            if ((d < capture || touching) && (withImages || def == nullptr || !def->IsImage()))
                a.candidates.insert(rec.get());
        }
        return a;
    }

    void ExpectSameAnswers(CTrackDoc& doc, std::mt19937& rng, const char* stage) {
        std::uniform_real_distribution<float> coordinate(-1200.0f, 1200.0f);
        for (int i = 0; i < 300; ++i) {
            const float x = coordinate(rng), y = coordinate(rng);
            // The limits rotate through 60, 5 and 100000: 5 often leaves candidates without a
            // result, and 100000 reaches across the whole plan.
            const int maxDist = i % 3 == 0 ? 60 : (i % 3 == 1 ? 5 : 100000);
            const Answer walk = Walk(doc, x, y, false, maxDist);
            const CVerbindPos* hit = doc.HitTestEnd(x, y, false, maxDist);
            const std::set<const CVerbindPos*> found(doc.HitCandidates().begin(), doc.HitCandidates().end());
            EXPECT_EQ(found, walk.candidates) << stage << " at " << x << "," << y;
            // The set swallows duplicates, so only the size of the original list shows a record
            // reported twice.
            EXPECT_EQ(found.size(), doc.HitCandidates().size()) << stage << ": a candidate twice";
            if (walk.result != nullptr) {
                ASSERT_NE(hit, nullptr) << stage << " at " << x << "," << y;
                // Pieces on one spot give equally near ends, so the distance is compared and not
                // the record. Exact equality holds because both sides take the same hypot of the
                // same floats.
                EXPECT_EQ(std::hypot(x - hit->m_x, y - hit->m_y), walk.distance) << stage;
            } else if (walk.candidates.empty()) {
                EXPECT_EQ(hit, nullptr) << stage;
            } else {
                // With no end inside maxDist the hit must still be one of the candidates; which
                // one is left open.
                EXPECT_TRUE(walk.candidates.count(hit)) << stage;
            }

            const CVerbindPos* marked = doc.HitTestMarkedEnd(x, y);
            // Starting at the pick radius with a strict comparison means an end exactly that far
            // away does not count.
            float best = static_cast<float>(app().m_nPickRadius);
            const CVerbindPos* expected = nullptr;
            for (const auto& [key, rec] : doc.EndPositions()) {
                if (rec->m_nEnd == 0 || !rec->m_pElement->m_bMarked)
                    continue;
                const float d = std::hypot(x - rec->m_x, y - rec->m_y);
                if (d < best)
                    best = d, expected = rec.get();
            }
            EXPECT_EQ(marked == nullptr, expected == nullptr) << stage;
            if (marked != nullptr && expected != nullptr) {
                EXPECT_EQ(std::hypot(x - marked->m_x, y - marked->m_y), best) << stage;
            }
        }
    }
};

TEST_F(EndHitTest, GridAnswersAsTheWalkOverEveryRecord) {
    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> place(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> turn(-3.1f, 3.1f);
    const uint16_t keys[] = {kStraight, kTurnout, kSymbol, kPlate};
    CTrackDoc doc;
    std::vector<CGleis*> elements;
    for (int i = 0; i < 400; ++i) {
        // Some pieces on one spot, so that equally near ends occur.
        const float x = i % 25 == 0 ? -128.0f : place(rng), y = i % 25 == 0 ? 256.0f : place(rng);
        // The shared spot (-128, 256) is a corner of the grid's 128-unit cells. The indices 0, 25,
        // 50 and 75 run through all four keys, so different kinds of piece meet there.
        CGleis* e = doc.AddElement(keys[i % 4], x, y, turn(rng), 0, i % 7 == 0 ? 12 : 9, 0);
        e->m_bMarked = i % 5 == 0;
        elements.push_back(e);
    }
    doc.Layers()[12].visibility = 0; // a hidden layer
    doc.RecalcAllEnds();
    ExpectSameAnswers(doc, rng, "new plan");

    for (size_t i = 0; i < elements.size(); i += 3) {
        elements[i]->m_x = place(rng);
        elements[i]->m_y = place(rng);
        // Zero bounds count as not yet measured, which sends these reference points down the path
        // that measures on demand.
        elements[i]->m_rcBounds = platform::Rect{};
        doc.RecalcElementEnds(elements[i]);
    }
    ExpectSameAnswers(doc, rng, "moved pieces");

    // Moved with their bounds measured at once: the reference points filed by bounds must follow.
    for (size_t i = 1; i < elements.size(); i += 3) {
        elements[i]->m_x = place(rng);
        elements[i]->m_y = place(rng);
        elements[i]->CalcBounds();
        doc.RecalcElementEnds(elements[i]);
    }
    ExpectSameAnswers(doc, rng, "moved pieces, bounds measured");

    std::vector<POSITION> doomed;
    for (size_t i = 1; i < elements.size(); i += 4)
        doomed.push_back(elements[i]);
    // From here on entries 1, 5, 9 and so on of elements must not be used; elements[0], needed
    // below, is not among them.
    doc.RemoveElements(doomed);
    ExpectSameAnswers(doc, rng, "removed elements");
    doc.RemoveEndPositions(elements[0]);
    ExpectSameAnswers(doc, rng, "removed records");
}

} // namespace
