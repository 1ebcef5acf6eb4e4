// The numbering of a plan's own symbols while it is read, through the index, gives what a walk
// over the whole library for every element gives: the same keys, end counts and library.

#include "track/document/own_symbol_index.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_list.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

// The walk: the last definition with the key, the first one through the map or the library,
// the lowest free number by a pass over the library.
int AdjustByWalking(CTrackDocApp& app, uint16_t* key) {
    if (!CGleisDef::IsOwnNumber(*key))
        return -1;
    CGleisList& list = app.GetGleisList();
    CGleisDef* found = nullptr;
    for (int i = list.GetSize() - 1; i >= 0 && found == nullptr; --i)
        if (list.GetAt(i)->m_nKey == *key)
            found = list.GetAt(i);
    if (found == nullptr) {
        *key = 0;
        return -1;
    }
    CGleisDef* first = nullptr;
    if (list.FindByKey(*key, first) && first != found)
        *key = app.FindFreeOwnNumber();
    if (found->m_bSecondary != 0 && *key != 0) {
        if (auto it = app.m_mapKeyToDef.find(found->m_nKey);
            it != app.m_mapKeyToDef.end() && it->second == found)
            app.m_mapKeyToDef.erase(it);
        found->m_nKey = *key;
        found->m_bSecondary = 0;
        app.m_mapKeyToDef[*key] = found;
        return found->m_nEndCount;
    }
    if (found->m_bSecondary != 0)
        list.RemoveByKey(found->m_nKey, false);
    *key = 0;
    return -1;
}

using Library = std::vector<std::tuple<uint16_t, int, std::string, bool>>;

class OwnNumberingTest : public PlanTest {
protected:
    // Own numbers of another plan (registered), then the definitions a plan brings (appended, not
    // registered): numbers taken by the other plan, fresh ones, and fresh ones twice.
    std::vector<uint16_t> Prepare(int takenStep, int taken, int brought) {
        CGleisList& list = app().GetGleisList();
        for (int i = list.GetSize() - 1; i >= 0; --i)
            if (CGleisDef::IsOwnNumber(list.GetAt(i)->m_nKey))
                list.DeleteAt(i);
        for (int i = 0; i < taken; ++i)
            AddDef(static_cast<uint16_t>(kFirstOwnNumber + i * takenStep), "Other " + std::to_string(i), "",
                   "", "A", 1, 0, "", "T0,10,", 0);
        app().RebuildSymbolMaps();
        std::vector<uint16_t> keys;
        for (int i = 0; i < brought; ++i) {
            uint16_t key = static_cast<uint16_t>(kFirstOwnNumber + (i * 7 % taken) * takenStep);
            if (i % 3 == 1)
                key = static_cast<uint16_t>(kLastOwnNumber - i);
            else if (i % 3 == 2)
                key = static_cast<uint16_t>(kLastOwnNumber - i + 1);
            auto def = std::make_unique<CGleisDef>(key, "Brought " + std::to_string(i), "", "", "A", 1.0f,
                                                   0.0f, 0.0f, "", "T0,10,", i % 4, 0, 0, 0, -1);
            def->m_bSecondary = 1;
            list.Add(std::move(def));
            keys.push_back(key);
        }
        keys.push_back(static_cast<uint16_t>(kLastOwnNumber - 5000)); // brought by nobody
        keys.push_back(kStraight);
        return keys;
    }
    Library Snapshot() {
        Library out;
        for (const auto& def : app().GetGleisList()) {
            const auto it = app().m_mapKeyToDef.find(def->m_nKey);
            out.emplace_back(def->m_nKey, def->m_bSecondary, def->m_strDesignation,
                             it != app().m_mapKeyToDef.end() && it->second == def.get());
        }
        return out;
    }
};

TEST_F(OwnNumberingTest, IndexGivesWhatTheWalkGave) {
    struct Case {
        const char* name;
        int takenStep, taken, brought;
    } cases[] = {
        {"many own symbols, some numbers taken", 2, 150, 600},
        {"every number but a few taken", 1, 9990, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> keys = Prepare(c.takenStep, c.taken, c.brought);
        std::vector<std::pair<uint16_t, int>> walked;
        for (uint16_t key : keys) {
            const int ends = AdjustByWalking(app(), &key);
            walked.emplace_back(key, ends);
        }
        const Library afterWalk = Snapshot();

        keys = Prepare(c.takenStep, c.taken, c.brought);
        std::vector<std::pair<uint16_t, int>> indexed;
        OwnSymbolIndex index;
        for (uint16_t key : keys) {
            const int ends = app().AdjustOwnSymbolNumber(&key, &index);
            indexed.emplace_back(key, ends);
        }
        EXPECT_EQ(indexed, walked);
        EXPECT_TRUE(Snapshot() == afterWalk) << "the library differs";
        int renumbered = 0, dropped = 0;
        for (size_t i = 0; i + 2 < keys.size(); ++i) {
            renumbered += walked[i].first != 0 && walked[i].first != keys[i];
            dropped += walked[i].first == 0;
        }
        EXPECT_GT(renumbered, 0);
        if (c.taken > 9000) {
            EXPECT_GT(dropped, 0) << "no free number left for some";
        }
    }
}

} // namespace
