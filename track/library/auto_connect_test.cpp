#include "platform/base/message_service.h"
#include "track/library/auto_connect.h"
#include "track/library/geometry.h"
#include "track/library/scoped_track_app.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kDistTol = 2.0f;
constexpr float kAngleTol = 0.0175f;

CGleisVerbindRecord Record(int key, int variant, float radius, float degrees) {
    CGleisVerbindRecord r;
    r.nKey = key;
    r.nVariant = variant;
    r.fRadius = radius;
    r.fHalfAngle = degrees / 2 * kDegToRad;
    r.fChord = degrees == 0 ? radius : 2 * std::sin(r.fHalfAngle) * radius;
    return r;
}

// The end reached by laying the records one after the other from (0, 0) in direction 0, as the
// far end B of a plan (its direction points back, away from its element).
AutoConnectEnd EndAfter(const std::vector<CGleisVerbindRecord>& records) {
    float x = 0, y = 0, a = 0;
    for (const auto& r : records)
        CAutoConnectSearch::StepForward(r, x, y, a);
    return AutoConnectEnd{x, y, NormWinkel(a + kPi)};
}

class AutoConnectTest : public ::testing::Test {
protected:
    AutoConnectTest() {
        for (const char* name : {"mae_h024.trl", "general.trl", "basispl.trl"})
            fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / name, m_app.ProgramDir() / name);
        m_app->AddInstalledSystem(48, "mae_h024.trl", "H0", 0);
        m_app->m_nSystem = 0;
        m_app->LoadTrackLibrary();
    }
    std::vector<CGleisVerbindRecord>& Records() { return m_app->GetGleisList().m_arrGleisVerbind; }
    int IndexOf(int key, int variant) {
        for (size_t i = 0; i < Records().size(); ++i)
            if (Records()[i].nKey == key && Records()[i].nVariant == variant)
                return static_cast<int>(i);
        return -1;
    }
    AutoConnectParams Params(int sMode = 0) {
        AutoConnectParams p;
        p.settings.nSCurveMode = sMode;
        p.distanceTolerance = kDistTol;
        p.angleTolerance = kAngleTol;
        p.minSystemRadius = m_app->GetLibParam('r');
        return p;
    }
    // Where the chain ends when laid from A.
    static AutoConnectEnd ChainEnd(const std::vector<CGleisVerbindRecord>& records,
                                   const std::vector<int>& chain) {
        float x = 0, y = 0, a = 0;
        for (int i : chain)
            CAutoConnectSearch::StepForward(records[static_cast<size_t>(i)], x, y, a);
        return AutoConnectEnd{x, y, a};
    }
    int Groups(const std::vector<int>& chain) {
        int count = 0, last = -1;
        for (int i : chain) {
            const auto& r = Records()[static_cast<size_t>(i)];
            if (r.fHalfAngle != 0 && r.nVariant != last)
                ++count;
            if (r.fHalfAngle != 0)
                last = r.nVariant;
        }
        return count;
    }
    ScopedTrackApp<> m_app;
};

TEST_F(AutoConnectTest, StraightGapOfOnePieceTakesThatPiece) {
    ASSERT_GT(Records().size(), 20u);
    const int straight = IndexOf(24188, 0);
    ASSERT_GE(straight, 0);
    for (bool onlyThat : {false, true}) {
        for (auto& r : Records())
            r.bEnabled = !onlyThat || r.nKey == 24188;
        CAutoConnectSearch search(Records(), Params(), AutoConnectEnd{0, 0, 0},
                                  AutoConnectEnd{188.3f, 0, kPi});
        ASSERT_EQ(search.Run(), CAutoConnectSearch::Result::Found);
        EXPECT_EQ(search.Chain(), std::vector<int>{straight});
        EXPECT_LT(search.FoundDistance(), 0.01f);
    }
}

// Gaps made of real pieces are closed, every found chain meets B within the tolerances, and in
// "no S-curve" mode no chain turns both ways.
TEST_F(AutoConnectTest, FoundChainsMeetTheTargetWithinTolerance) {
    const CGleisVerbindRecord left30 = Records()[static_cast<size_t>(IndexOf(24130, 1))];
    const CGleisVerbindRecord right30 = Records()[static_cast<size_t>(IndexOf(24130, 0))];
    const CGleisVerbindRecord straight = Records()[static_cast<size_t>(IndexOf(24188, 0))];
    struct Case {
        const char* name;
        std::vector<CGleisVerbindRecord> gap;
        int sMode;
    } cases[] = {
        {"quarter circle", {left30, left30, left30}, 0},
        {"curve and straight", {straight, left30, straight}, 1},
        {"offset, S allowed", {left30, straight, right30}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AutoConnectEnd b = EndAfter(c.gap);
        CAutoConnectSearch search(Records(), Params(c.sMode), AutoConnectEnd{0, 0, 0}, b);
        int found = 0;
        for (; found < 3 && search.Run() == CAutoConnectSearch::Result::Found; ++found) {
            const AutoConnectEnd end = ChainEnd(Records(), search.Chain());
            const float n = static_cast<float>(search.Chain().size());
            EXPECT_LE(std::hypot(end.x - b.x, end.y - b.y), kDistTol * 0.5f * std::sqrt(n) + 0.01f);
            EXPECT_LE(std::fabs(NormWinkel(b.angle + kPi - end.angle)), kAngleTol + 1e-4f);
            EXPECT_LE(Groups(search.Chain()), 2 - c.sMode);
            EXPECT_LE(search.Chain().size(), 20u);
        }
        EXPECT_GE(found, 1);
    }
}

TEST_F(AutoConnectTest, NoSCurveModeRefusesLeftThenRight) {
    std::vector<CGleisVerbindRecord> records = {Record(1, 1, 360, 30), Record(2, 0, 360, -30)};
    const AutoConnectEnd b = EndAfter(records);
    CAutoConnectSearch allowS(records, Params(0), AutoConnectEnd{0, 0, 0}, b);
    ASSERT_EQ(allowS.Run(), CAutoConnectSearch::Result::Found);
    EXPECT_EQ(allowS.Chain(), (std::vector<int>{0, 1}));
    CAutoConnectSearch noS(records, Params(1), AutoConnectEnd{0, 0, 0}, b);
    EXPECT_EQ(noS.Run(), CAutoConnectSearch::Result::Exhausted);
}

TEST_F(AutoConnectTest, MinimumRadiusRoundsHalfUp) {
    std::vector<CGleisVerbindRecord> records = {Record(1, 1, 359.6f, 30), Record(2, 1, 359.4f, 30),
                                                Record(3, 0, 100, 0)};
    for (auto& r : records)
        r.bEnabled = 0;
    AutoConnectParams p = Params();
    p.settings.nTrackMode = 1;
    p.settings.nMinRadius = 360;
    CAutoConnectSearch search(records, p, AutoConnectEnd{}, AutoConnectEnd{1, 1, 0});
    EXPECT_TRUE(search.IsUsable(0));
    EXPECT_FALSE(search.IsUsable(1));
    EXPECT_TRUE(search.IsUsable(2)); // straights always
    p.settings.nTrackMode = 0;
    records[1].bEnabled = 1;
    CAutoConnectSearch chosen(records, p, AutoConnectEnd{}, AutoConnectEnd{1, 1, 0});
    EXPECT_FALSE(chosen.IsUsable(0));
    EXPECT_TRUE(chosen.IsUsable(1));
}

TEST_F(AutoConnectTest, ContinueAfterTwoPiecesKeepsChainsOfTwo) {
    std::vector<CGleisVerbindRecord> records = {Record(1, 0, 100, 0), Record(2, 0, 50, 0)};
    CAutoConnectSearch search(records, Params(), AutoConnectEnd{0, 0, 0}, AutoConnectEnd{200, 0, kPi});
    ASSERT_EQ(search.Run(), CAutoConnectSearch::Result::Found);
    EXPECT_EQ(search.Chain(), (std::vector<int>{0, 0}));
    search.ContinueAfterFound();
    EXPECT_EQ(search.ChainLimit(), 2);
    // four 50s would also close the gap but are longer than two pieces
    EXPECT_EQ(search.Run(), CAutoConnectSearch::Result::Exhausted);
    ASSERT_EQ(search.History().size(), 1u);
    EXPECT_EQ(search.History()[0], 20);
    // the last chain found is searched for again
    EXPECT_TRUE(search.RestartFromLastFound());
    ASSERT_EQ(search.Run(), CAutoConnectSearch::Result::Found);
    EXPECT_EQ(search.Chain(), (std::vector<int>{0, 0}));
}

TEST_F(AutoConnectTest, CancelEndsTheSearchAtTheNextLook) {
    int looks = 0, cursors = 0;
    AutoConnectParams p = Params();
    p.cancelRequested = [&looks] { return ++looks >= 3; };
    p.showWaitCursor = [&cursors] { ++cursors; };
    // an unreachable target far behind A keeps the search busy
    CAutoConnectSearch search(Records(), p, AutoConnectEnd{0, 0, 0}, AutoConnectEnd{-5000, 3000, 0});
    EXPECT_EQ(search.Run(), CAutoConnectSearch::Result::Cancelled);
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(search.Steps(), 3 * CAutoConnectSearch::kLookInterval);
    EXPECT_EQ(cursors, 3); // at the start and every 20 steps
}

TEST_F(AutoConnectTest, PlacedPiecesShareTheGapAndStepHeightsEvenly) {
    std::vector<CGleisVerbindRecord> records = {Record(1, 0, 100, 0)};
    const std::vector<int> chain = {0, 0, 0};
    auto pieces = PlaceChain(records, chain, AutoConnectEnd{0, 0, 0}, AutoConnectEnd{304, 0, kPi},
                             {100, 100, 100}, 30, 0);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].x, 100);
    EXPECT_FLOAT_EQ(pieces[2].dx, 3.0f); // 3/4 of the 4 mm gap
    EXPECT_FLOAT_EQ(pieces[0].dx, 1.0f);
    EXPECT_EQ(pieces[2].heightAtBSide, 0);
    EXPECT_EQ(pieces[2].heightAtASide, 10);
    EXPECT_EQ(pieces[1].heightAtASide, 20);
    EXPECT_EQ(pieces[0].heightAtASide, 30);
    // pieces without length get B's height instead of a division by zero
    pieces = PlaceChain(records, {0}, AutoConnectEnd{}, AutoConnectEnd{100, 0, kPi}, {0}, 30, 5);
    EXPECT_EQ(pieces[0].heightAtASide, 5);
}

// The run through the dialog, with a scripted host.
class ScriptedHost : public IAutoConnectHost {
public:
    int ShowDialog(AutoConnectSettings&, bool first, bool previous, const std::string& status) override {
        shows.push_back(first ? "first" : status);
        previousEnabled.push_back(previous);
        int b = buttons.empty() ? 2 : buttons.front();
        if (!buttons.empty())
            buttons.erase(buttons.begin());
        return b;
    }
    void CollectFrameworkEdges(float) override {}
    bool IsOverFramework(float, float, float, float, float) override { return overFramework; }
    void AddPieces(const std::vector<ChainPiece>& p) override { added += static_cast<int>(p.size()); }
    void RemovePieces(int n) override { removed += n; }
    void LinkPieces(const std::vector<ChainPiece>& p) override { linked = static_cast<int>(p.size()); }
    bool CancelRequested() override { return cancel; }
    void SetStatusText(const std::string& t) override { status = t; }
    void Beep() override { ++beeps; }
    float EndHeightA() override { return 0; }
    float EndHeightB() override { return 0; }
    float PieceLength(uint16_t) override { return 100; }

    std::vector<int> buttons;
    std::vector<std::string> shows;
    std::vector<bool> previousEnabled;
    int added = 0, removed = 0, linked = 0, beeps = 0;
    bool cancel = false, overFramework = true;
    std::string status;
};

TEST_F(AutoConnectTest, DialogRunResumeCancelAndNoConnection) {
    AutoConnectSettings settings;
    const AutoConnectEnd a{0, 0, 0}, b{188.3f, 0, kPi};
    {
        ScriptedHost host;
        host.buttons = {193, 1};
        EXPECT_TRUE(AutoConnect(m_app->GetGleisList(), host, settings, a, b, kDistTol, kAngleTol, 360));
        EXPECT_EQ(host.linked, 1);
        EXPECT_EQ(host.beeps, 1);
        ASSERT_EQ(host.shows.size(), 2u);
        EXPECT_EQ(host.shows[1], "   (<- 0.0mm/0.0\xB0 [0.0mm/0.0\xB0] ->)");
    }
    {
        ScriptedHost host;
        host.buttons = {193, 2};
        EXPECT_FALSE(AutoConnect(m_app->GetGleisList(), host, settings, a, b, kDistTol, kAngleTol, 360));
        EXPECT_EQ(host.added, host.removed);
        EXPECT_EQ(host.linked, 0);
    }
    {
        // a click during the search ends it and asks message 42; Cancel gives up
        ScriptedHost host;
        host.buttons = {193};
        host.cancel = true;
        platform::MessageRecorder messages({platform::IDCANCEL});
        EXPECT_FALSE(AutoConnect(m_app->GetGleisList(), host, settings, a, AutoConnectEnd{-5000, 3000, 0},
                                 kDistTol, kAngleTol, 360));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text.rfind("Search was canceled", 0), 0u);
    }
    {
        // following the edge from an end that is too close to it
        ScriptedHost host;
        host.buttons = {193};
        host.overFramework = false;
        AutoConnectSettings edge;
        edge.bFollowEdge = 1;
        platform::MessageRecorder messages;
        EXPECT_FALSE(AutoConnect(m_app->GetGleisList(), host, edge, a, b, kDistTol, kAngleTol, 360));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text.rfind("Impossible connection!", 0), 0u);
    }
}

TEST_F(AutoConnectTest, SettingsKeepTheirProfileKeysAndDefaults) {
    AutoConnectSettings s;
    LoadAutoConnectSettings(m_app->Profile(), s);
    EXPECT_EQ(s.nTrackMode, 0);
    EXPECT_EQ(s.nMinRadius, 0);
    EXPECT_EQ(s.bFollowEdge, 0);
    EXPECT_EQ(s.nMinDistance, 40);
    s = AutoConnectSettings{1, 1, 360, 1, 55};
    SaveAutoConnectSettings(m_app->Profile(), s);
    EXPECT_EQ(m_app->Profile().GetInt("AutoVerbind", "MinRadius", 0), 360);
    EXPECT_EQ(m_app->Profile().GetInt("AutoVerbind", "AutoVerbindGleise", 0), 1);
    m_app->Profile().WriteInt("AutoVerbind", "MinAbstand", 99999); // out of range in the file
    AutoConnectSettings read;
    LoadAutoConnectSettings(m_app->Profile(), read);
    EXPECT_EQ(read.nSCurveMode, 0); // kept for the run of the program only
    EXPECT_EQ(read.nMinRadius, 360);
    EXPECT_EQ(read.bFollowEdge, 1);
    EXPECT_EQ(read.nMinDistance, 10000);
}

TEST_F(AutoConnectTest, ListLinesAndParallelLookups) {
    std::vector<AutoConnectLine> lines = FillAutoConnectList(m_app->GetGleisList());
    ASSERT_FALSE(lines.empty());
    size_t records = 0;
    for (const auto& line : lines) {
        EXPECT_NE(line.text.find('\t'), std::string::npos);
        records += line.records.size();
    }
    EXPECT_LE(records, Records().size());
    lines[0].selected = false;
    ReadAutoConnectList(m_app->GetGleisList(), lines);
    for (int i : lines[0].records)
        EXPECT_EQ(Records()[static_cast<size_t>(i)].bEnabled, 0);

    CGleisDef* straight = nullptr;
    ASSERT_TRUE(m_app->GetGleisList().FindByKey(24188, straight));
    EXPECT_EQ(FindStraightOfLength(m_app->GetGleisList(), *straight), 24188);
    CGleisDef curve(1, "c", "", "", "B", 0, 0, 0, "", "BK30,360,BE#K30,360,>#", 2, 1, 0, 0, -1);
    CGleisVerbindRecord wanted;
    // 437.5 is the next curve radius outside 360, 77.5 mm away
    EXPECT_EQ(FindParallelCurve(m_app->GetGleisList(), curve, 797.5f, wanted), 24230);
    EXPECT_FLOAT_EQ(wanted.fRadius, 437.5f);
    CGleisDef broken(1, "c", "", "", "B", 0, 0, 0, "", "BK30,360,", 2, 1, 0, 0, -1);
    EXPECT_EQ(FindParallelCurve(m_app->GetGleisList(), broken, 797.5f, wanted), 0);
}

} // namespace
