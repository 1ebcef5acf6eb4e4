#include "platform/base/archive.h"
#include "track/document/element_record.h"
#include "track/document/gleis.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace {

using GleisTest = PlanTest;

TEST_F(GleisTest, EndsOfPiecesComeFromTheirDescriptions) {
    CTrackDoc doc;
    CGleis* straight = doc.AddElement(kStraight, 10, 20, 0, 0, 0, 0);
    CGleis* turnout = doc.AddElement(kTurnout, 0, 0, kPi / 2, 0, 0, 0);
    doc.RecalcAllEnds();
    const CVerbindPos* e1 = doc.FindEndPosition(straight, 1);
    const CVerbindPos* e2 = doc.FindEndPosition(straight, 2);
    const CVerbindPos* ref = doc.FindEndPosition(straight, 0);
    ASSERT_TRUE(e1 && e2 && ref);
    EXPECT_NEAR(e1->m_x, 10, 1e-3);
    EXPECT_NEAR(std::fabs(e1->m_angle), kPi, 1e-3);
    EXPECT_NEAR(e2->m_x, 110, 1e-3);
    EXPECT_NEAR(e2->m_y, 20, 1e-3);
    EXPECT_NEAR(e2->m_angle, 0, 1e-3);
    EXPECT_NEAR(ref->m_x, 60, 1e-3);
    const CVerbindPos* branch = doc.FindEndPosition(turnout, 3);
    ASSERT_TRUE(branch);
    EXPECT_NEAR(branch->m_x, -100 * std::sin(15 * kDegToRad), 1e-2);
    EXPECT_NEAR(branch->m_y, 100 * std::cos(15 * kDegToRad), 1e-2);
}

TEST_F(GleisTest, CircuitSlotsFollowTheDefinition) {
    AddDef(2000, "Kreuzung", "K", "", "W", 1, 100, "Crossing\n", "NSkreuz,NL50,AL50,E", 2);
    AddDef(2001, "Doppel", "D", "", "G", 1, 100, "Double\n", "NSkato2,NL50,AL50,E", 2);
    app().RebuildSymbolMaps();
    struct Case {
        uint16_t key;
        size_t slots;
        size_t links;
    } cases[] = {{2000, 6, 2},     {2001, 6, 2},    {kStraight, 3, 2},
                 {kTurnout, 3, 3}, {kSymbol, 0, 0}, {4711, 0, 0}};
    for (const Case& c : cases) {
        CGleis e(c.key, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(e.m_arrCircuits.size(), c.slots) << c.key;
        EXPECT_EQ(e.m_arrEndLinks.size(), c.links) << c.key;
    }
}

TEST_F(GleisTest, GeneratedDefinitionGoesWithItsElementUnlessVariantIsNegative) {
    AddDef(kOwn, "Flex", "F1", "", "F", 1, 100, "Flex\n", "L50,AL50,E", 2);
    AddDef(kOwn + 1, "Flex", "F2", "", "F", 1, 100, "Flex\n", "L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    const int before = app().GetGleisList().GetSize();
    { CGleis keep(kOwn + 1, 0, 0, 0, -1, 0, 0); }
    EXPECT_EQ(app().GetGleisList().GetSize(), before);
    { CGleis drop(kOwn, 0, 0, 0, 0, 0, 0); }
    EXPECT_EQ(app().GetGleisList().GetSize(), before - 1);
    EXPECT_EQ(app().FindGleisDef(kOwn), nullptr);
}

// Up to four links live inside the element, more on the heap: growing across that boundary and
// copying must keep every link.
TEST(EndLinksTest, GrowingAndCopyingKeepTheLinks) {
    CGleis pieces[12];
    for (const auto& [from, to] :
         std::vector<std::pair<size_t, size_t>>{{0, 3}, {2, 4}, {3, 5}, {4, 9}, {6, 11}, {9, 2}}) {
        EndLinks links;
        links.assign(from, nullptr);
        for (size_t i = 0; i < from; ++i)
            links[i] = &pieces[i];
        links.resize(to);
        ASSERT_EQ(links.size(), to);
        for (size_t i = 0; i < to; ++i)
            EXPECT_EQ(links[i], i < from ? &pieces[i] : nullptr) << from << " -> " << to << " at " << i;
        EndLinks copy;
        copy.assign(7, &pieces[11]);
        copy = links;
        EXPECT_TRUE(std::equal(copy.begin(), copy.end(), links.begin(), links.end())) << from << " -> " << to;
        EXPECT_THROW(copy.at(to), std::out_of_range);
    }
}

// Elements are cut from blocks and freed ones used again: no two live elements may share memory,
// across block boundaries and after frees, and the pool counts what lives.
TEST(ElementPoolTest, LiveElementsNeverShareMemory) {
    const size_t liveBefore = CGleis::GetPoolUse().inUse;
    std::vector<std::unique_ptr<CGleis>> elements;
    for (int i = 0; i < 20000; ++i) {
        elements.push_back(std::make_unique<CGleis>());
        elements.back()->m_x = static_cast<float>(i);
        elements.back()->m_strText = "element " + std::to_string(i);
    }
    for (size_t i = 0; i < elements.size(); i += 2)
        elements[i].reset();
    for (size_t i = 0; i < elements.size(); i += 2) {
        elements[i] = std::make_unique<CGleis>();
        elements[i]->m_x = -static_cast<float>(i);
        elements[i]->m_strText = "again " + std::to_string(i);
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        const bool again = i % 2 == 0;
        EXPECT_EQ(elements[i]->m_x, again ? -static_cast<float>(i) : static_cast<float>(i));
        EXPECT_EQ(elements[i]->m_strText, (again ? "again " : "element ") + std::to_string(i));
    }
    const size_t live = CGleis::GetPoolUse().inUse - liveBefore;
    EXPECT_GE(live, elements.size() * sizeof(CGleis));
    EXPECT_LT(live, elements.size() * (sizeof(CGleis) + alignof(CGleis)));
    elements.clear();
    EXPECT_EQ(CGleis::GetPoolUse().inUse, liveBefore);
}

// The element lists take their nodes from the pool as well: through insertion at either end,
// removal, moves in the drawing order, undo and a document destroyed on another thread, every
// live element holds exactly one element and one node, the list walks the same both ways, and
// nothing is kept once the document is gone.
TEST_F(GleisTest, ElementListNodesLiveAndDieWithTheirElements) {
    const size_t base = CGleis::GetPoolUse().inUse;
    const size_t perElement = sizeof(CGleis) + detail::kListNodeBytes;
    auto doc = std::make_unique<CTrackDoc>();
    auto check = [&](const char* step) {
        EXPECT_EQ(CGleis::GetPoolUse().inUse - base, static_cast<size_t>(doc->GetElementCount()) * perElement)
            << step;
        std::vector<CGleis*> walked;
        for (POSITION pos = doc->GetFirstElementPosition(); pos != nullptr;)
            walked.push_back(doc->GetNextElement(pos));
        std::vector<CGleis*> listed;
        for (const auto& e : doc->Elements())
            listed.push_back(e.get());
        EXPECT_EQ(walked, listed) << step;
    };
    doc->CheckPoint(UndoAction::NewPlan);
    for (int i = 0; i < 50; ++i)
        doc->AddElement(i % 3 == 0 ? kTurnout : kStraight, static_cast<float>(i) * 100.0f, 0, 0, 0, 1, 0);
    doc->m_bInsertAtHead = true;
    CGleis* head = doc->AddElement(kSymbol, -100, 0, 0, 0, 1, 0);
    doc->m_bInsertAtHead = false;
    EXPECT_EQ(doc->Elements().front().get(), head);
    check("added");
    doc->CheckPoint(UndoAction::AddTrack);
    doc->MoveElementInZOrder(head, true);
    EXPECT_EQ(doc->Elements().back().get(), head);
    check("moved to the front");
    doc->RemoveElement(doc->Elements().front().get());
    std::vector<POSITION> firstThird;
    for (const auto& e : doc->Elements())
        if (firstThird.size() * 3 < static_cast<size_t>(doc->GetElementCount()))
            firstThird.push_back(e.get());
    doc->RemoveElements(firstThird);
    check("removed");
    doc->CheckPoint(UndoAction::AddTrack);
    doc->Undo();
    EXPECT_EQ(doc->GetElementCount(), 51);
    check("undone");
    std::thread([gone = std::move(doc)] {}).join();
    EXPECT_EQ(CGleis::GetPoolUse().inUse, base) << "destroyed on another thread";
}

// Lists on several threads at once share the node pool.
TEST(ElementPoolTest, NodesOfListsOnSeveralThreads) {
    const size_t base = CGleis::GetPoolUse().inUse;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            ElementList list;
            for (int round = 0; round < 20000; ++round) {
                list.emplace_back();
                list.emplace_back();
                list.pop_front();
            }
            ElementList other;
            other.splice(other.end(), list);
            EXPECT_EQ(other.size(), 20000u);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(CGleis::GetPoolUse().inUse, base);
}

// Threads that set slots aside for reads of different sizes (using all, some or none of them)
// while others take and free elements one by one: no slot is held twice, and once all is freed
// the pools count nothing more than before.
TEST(ElementPoolTest, SlotsSetAsideOnSeveralThreads) {
    const size_t base = CGleis::GetPoolUse().inUse;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            std::vector<std::unique_ptr<CGleis>> kept;
            ElementList keptNodes;
            for (int round = 0; round < 300; ++round) {
                const size_t asked = static_cast<size_t>(50 + (round * 37 + t * 11) % 400);
                const size_t made = t == 3 ? asked : asked * static_cast<size_t>(round % 3) / 2;
                std::vector<std::unique_ptr<CGleis>> elements;
                ElementList nodes;
                {
                    std::unique_ptr<ReadSlots> slots;
                    if (t != 3)
                        slots = std::make_unique<ReadSlots>(asked);
                    for (size_t i = 0; i < made; ++i) {
                        elements.push_back(std::make_unique<CGleis>());
                        elements.back()->m_x =
                            static_cast<float>(t * 1000000 + round * 1000) + static_cast<float>(i);
                        nodes.emplace_back();
                    }
                }
                for (size_t i = 0; i < made; ++i)
                    ASSERT_EQ(elements[i]->m_x,
                              static_cast<float>(t * 1000000 + round * 1000) + static_cast<float>(i))
                        << "thread " << t << " round " << round;
                // Some elements and nodes live on into later rounds and are freed there.
                if (!elements.empty()) {
                    kept.push_back(std::move(elements.back()));
                    keptNodes.splice(keptNodes.end(), nodes, nodes.begin());
                }
                if (kept.size() > 20) {
                    kept.erase(kept.begin(), kept.begin() + 10);
                    for (int i = 0; i < 10; ++i)
                        keptNodes.pop_front();
                }
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(CGleis::GetPoolUse().inUse, base);
}

// Elements (or list nodes) made until the pools cut a new block: then no free slot is left,
// and the block being cut is a fresh one with one slot taken.
struct PoolFiller {
    std::vector<std::unique_ptr<CGleis>> elements;
    ElementList nodes;
    size_t Fill(bool ofNodes) {
        const size_t reserved = CGleis::GetPoolUse().reserved;
        size_t made = 0;
        for (; CGleis::GetPoolUse().reserved == reserved; ++made) {
            if (ofNodes)
                nodes.emplace_back();
            else
                elements.push_back(std::make_unique<CGleis>());
        }
        return made;
    }
};

// How many more elements (or list nodes) fit before the pools cut a new block: their free slots
// and the rest of the block being cut. Counting moves the pool on to a new block, so that
// counting again at once gives one block's slots more.
size_t RoomBeforeNewBlock(bool nodes) {
    return PoolFiller().Fill(nodes) - 1;
}

// A list read takes its slots from the pools in one go and gives back what it did not use, also
// when it fails halfway, when the plan already holds elements and when no slot is free (it cuts
// fresh ones): afterwards the pools count exactly the elements and nodes alive, and every free
// slot is there to be used again.
TEST_F(GleisTest, ListReadGivesBackEverySlotItDidNotUse) {
    const size_t perElement = sizeof(CGleis) + detail::kListNodeBytes;
    struct Case {
        const char* name;
        int held;   // elements in the plan before the read
        bool cut;   // the file ends in the middle of the element list
        bool fresh; // no slot is free when the read starts
    } cases[] = {{"whole file", 0, false, false}, {"into a plan that holds elements", 3, false, false},
                 {"cut", 0, true, false},         {"cut, into a plan that holds elements", 3, true, false},
                 {"fresh slots", 0, false, true}, {"fresh slots, cut", 3, true, true}};
    for (const Case& c : cases) {
        CTrackDoc doc;
        for (int i = 0; i < c.held; ++i)
            doc.AddElement(kSymbol, -100.0f * static_cast<float>(i), 0, 0, 0, 1, 0);
        std::string bytes;
        {
            CTrackDoc source;
            for (int i = 0; i < 300; ++i)
                source.AddElement(i % 3 == 0 ? kTurnout : kStraight, static_cast<float>(i) * 100.0f, 0, 0, 0,
                                  1, 0);
            bytes = SavedPlanBytes(source);
        }
        if (c.cut)
            bytes.resize(bytes.size() / 2);
        const size_t elementRoom = RoomBeforeNewBlock(false);
        const size_t elementBlock = RoomBeforeNewBlock(false) - elementRoom;
        const size_t nodeRoom = RoomBeforeNewBlock(true);
        const size_t nodeBlock = RoomBeforeNewBlock(true) - nodeRoom;
        // Room left before the read: what the counting left, or the fresh block's.
        size_t elementsFit = elementRoom + 2 * elementBlock;
        size_t nodesFit = nodeRoom + 2 * nodeBlock;
        PoolFiller filler;
        if (c.fresh) {
            filler.Fill(false);
            filler.Fill(true);
            elementsFit = elementBlock - 1;
            nodesFit = nodeBlock - 1;
        }
        const size_t inUse = CGleis::GetPoolUse().inUse;
        platform::MessageRecorder quiet;
        bool read = true;
        try {
            platform::ArchiveReader ar(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                &PlanClassRegistry());
            doc.Serialize(ar);
        } catch (const platform::ArchiveError&) {
            read = false;
        }
        EXPECT_EQ(read, !c.cut) << c.name;
        const size_t added = static_cast<size_t>(doc.GetElementCount() - c.held);
        if (c.cut)
            EXPECT_GT(added, 10u) << c.name << ": the cut lies in the element list";
        else
            EXPECT_EQ(added, 300u) << c.name;
        EXPECT_EQ(CGleis::GetPoolUse().inUse, inUse + added * perElement) << c.name;
        EXPECT_EQ(RoomBeforeNewBlock(false), elementsFit - added) << c.name;
        EXPECT_EQ(RoomBeforeNewBlock(true), nodesFit - added) << c.name;
    }
}

// A list read on one thread while another makes and frees elements and list nodes: neither
// gets a slot the other holds, and the pools count what lives.
TEST_F(GleisTest, ListReadWhileAnotherThreadMakesElements) {
    const size_t base = CGleis::GetPoolUse().inUse;
    std::string bytes;
    {
        CTrackDoc source;
        for (int i = 0; i < 2000; ++i)
            source.AddElement(i % 3 == 0 ? kTurnout : kStraight, static_cast<float>(i) * 100.0f, 0, 0, 0, 1,
                              0);
        bytes = SavedPlanBytes(source);
    }
    platform::MessageRecorder quiet;
    auto read = [&bytes](CTrackDoc& doc) {
        platform::ArchiveReader ar(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            &PlanClassRegistry());
        doc.Serialize(ar);
        return PlanState(doc);
    };
    std::string expected;
    {
        CTrackDoc alone;
        expected = read(alone);
    }
    std::atomic<bool> done{false};
    std::thread other([&done] {
        std::vector<std::unique_ptr<CGleis>> mine;
        ElementList list;
        for (int round = 0; !done.load() || round < 2000; ++round) {
            mine.push_back(std::make_unique<CGleis>());
            mine.back()->m_x = static_cast<float>(round);
            list.emplace_back();
            if (mine.size() > 50) {
                for (size_t i = 0; i < mine.size(); ++i)
                    ASSERT_EQ(mine[i]->m_x,
                              static_cast<float>(round - static_cast<int>(mine.size() - 1 - i)));
                mine.erase(mine.begin(), mine.begin() + 25);
                for (int i = 0; i < 25; ++i)
                    list.pop_front();
            }
        }
    });
    for (int round = 0; round < 20; ++round) {
        CTrackDoc doc;
        EXPECT_TRUE(read(doc) == expected) << "read " << round;
    }
    done = true;
    other.join();
    EXPECT_EQ(CGleis::GetPoolUse().inUse, base);
}

TEST_F(GleisTest, AlongAxisBothWays) {
    CGleis e(kStraight, 0, 0, 1.0f, 0, 0, 0);
    EXPECT_TRUE(e.IsAlongAxis(1.05f));
    EXPECT_TRUE(e.IsAlongAxis(1.0f + kPi));
    EXPECT_TRUE(e.IsAlongAxis(1.0f - kPi + 0.05f));
    EXPECT_FALSE(e.IsAlongAxis(1.2f));
    EXPECT_FALSE(e.IsAlongAxis(1.0f + kPi / 2));
}

TEST_F(GleisTest, EndHeightOfAThreeEndPieceFollowsItsGrade) {
    CTrackDoc doc;
    CGleis* t = doc.AddElement(kTurnout, 0, 0, 0, 0, 0, 0);
    t->m_nHeight0 = 100;
    t->m_nHeight1 = 20; // 2.0 %
    doc.SetEndPosition(0, 0, kPi, 1, t, false);
    doc.SetEndPosition(300, 40, 0, 3, t, false);
    EXPECT_EQ(t->EndHeight(doc, 2), 106);
    EXPECT_EQ(t->EndHeight(doc, 2, 0, 1.0f), 3);
    EXPECT_EQ(t->EndHeight(doc, 3), 0) << "no record of end 4";
    CGleis* s = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    s->m_nHeight0 = 7;
    s->m_nHeight1 = 9;
    EXPECT_EQ(s->EndHeight(doc, 0), 7);
    EXPECT_EQ(s->EndHeight(doc, 1), 9);
}

TEST_F(GleisTest, TextTail) {
    CTrackDoc doc;
    CGleis* turnout = doc.AddElement(kTurnout, 0, 0, 0, 0, 0, 0);
    CGleis* accessory = doc.AddElement(kSymbol, 0, 0, 0, 250, 0, 0);
    accessory->m_pAnchor1 = turnout;
    accessory->m_strText = "own";
    EXPECT_EQ(accessory->GetTextTail(), "own");
    turnout->m_strText = "W1\\Left turnout\\x";
    EXPECT_EQ(turnout->GetTextTail(), "Left turnout\\x");
    EXPECT_EQ(accessory->GetTextTail(), "Left turnout\\x");
    turnout->m_strText = "plain";
    EXPECT_EQ(turnout->GetTextTail(), "plain");
}

TEST_F(GleisTest, FirstTextSetsSizeAndAngle) {
    app().m_fTextBase = 12.0f;
    CGleis e(kSymbol, 0, 0, 0, 0, 0, 0);
    e.SetText("a");
    EXPECT_FLOAT_EQ(e.m_fTextSize, 24.0f);
    EXPECT_FLOAT_EQ(e.m_fTextAngle, 2.0071285f);
    e.m_fTextSize = 5;
    e.SetText("b");
    EXPECT_FLOAT_EQ(e.m_fTextSize, 5.0f);
}

TEST_F(GleisTest, ExtendBoundsTruncatesAndGrowsByOne) {
    CGleis e;
    e.ResetBounds();
    e.ExtendBounds(10.7f, -3.2f);
    e.ExtendBounds(-5.5f, 8.9f);
    EXPECT_EQ(e.m_rcBounds, (platform::Rect{-5, -3, 11, 9}));
}

TEST_F(GleisTest, PolylinePointsAndDistance) {
    CGleis cable(999, 0, 0, 0, 0, 0, 0);
    cable.m_strText = "NS1,NT0,100,T90,50,T0,0,T90,100,";
    CFloatPoint pts[80];
    ASSERT_EQ(cable.GetPolylinePoints(pts), 4);
    EXPECT_NEAR(pts[2].x, 100, 1e-3);
    EXPECT_NEAR(pts[2].y, 50, 1e-3);
    EXPECT_NEAR(pts[3].x, 0, 1e-3);
    EXPECT_NEAR(cable.DistanceToPolyline(50, 60), 10.0f, 1e-3);
    EXPECT_EQ(TheNearestPolylineSegment().index, 2);
    // Flag 0x0400 measures the first and the last segment only: the middle one is skipped.
    EXPECT_NEAR(cable.DistanceToPolyline(110, 25), 10.0f, 1e-3);
    cable.m_wFlags = kFlagDeviceIds;
    EXPECT_NEAR(cable.DistanceToPolyline(110, 25), std::sqrt(725.0f), 1e-3);
}

} // namespace
