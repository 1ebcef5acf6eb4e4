#pragma once
// Test fixture of the plan document: an application object over temporary folders with a
// small hand-made library (a straight, a curve, a turnout, a symbol without ends and a
// generated definition), and a recorder for messages.

#include "platform/base/message_service.h"
#include "track/document/cable_edit.h"
#include "track/document/element_properties.h"
#include "track/document/flex_builder.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

// A properties sheet that answers as the test says: `answer` may change the request, `ok` is what
// the sheet returns; every request shown is kept.
class ScriptedSheet : public PropertySheetRunner {
public:
    bool ok = true;
    std::function<void(PropertyRequest&)> answer;
    std::vector<PropertyRequest> seen;
    bool Run(CTrackDoc&, PropertyRequest& r) override {
        seen.push_back(r);
        if (ok && answer)
            answer(r);
        return ok;
    }
};

// A properties sheet whose answer function sees the request and says OK or Cancel.
class FakeSheet : public PropertySheetRunner {
public:
    std::function<bool(PropertyRequest&)> answer;
    std::vector<PropertyRequest> shown;
    bool Run(CTrackDoc&, PropertyRequest& r) override {
        shown.push_back(r);
        return answer ? answer(r) : false;
    }
};

// Keys of the test library.
enum TestKey : uint16_t {
    kStraight = 1001,  // 100 long, ends at (0,0) and (100,0)
    kTurnout = 1002,   // three ends: origin, straight 100, branch 15 degrees 100
    kSymbol = 1003,    // no ends
    kBothRails = 5106, // a straight that is in the both-rails and middle-rail tables
    kFlexTurnout = 1004,
    kPlate = 1005,
    kOwn = 55000, // a generated definition
};

// A flex piece's values: its radius (a straight's length), angle and direction.
inline FlexPieceValues FlexPiece(float radiusOrLength, float angle, int direction) {
    FlexPieceValues v;
    v.radiusOrLength = radiusOrLength;
    v.angle = angle;
    v.direction = direction;
    return v;
}

class PlanTest : public ::testing::Test {
protected:
    PlanTest() {
        AddDef(999, "Header", "", "", "G", 0, 0, "", "", 0);
        AddDef(kStraight, "Gerade", "G100", "", "G", 1, 100, "Straight\n", "L50,AL50,E", 2);
        AddDef(kTurnout, "Weiche", "W15", "", "W", 1, 100, "Turnout\n", "PAL100,EZT15,100,E", 3);
        AddDef(kSymbol, "Haus", "H1", "", "S", 1, 0, "House\n", "T0,20,T90,20,T90,20,T90,20", 0);
        AddDef(kBothRails, "Gerade", "C", "", "G", 1, 100, "C straight\n", "L50,AL50,E", 2);
        AddDef(kFlexTurnout, "Flex", "FW", "", "W", 1, 100, "Flex turnout\n",
               "PNSflexweiche,NAL100,EZT15,100,E", 3);
        AddDef(kPlate, "Platte", "P", "", "G", 1, 0, "Plate\n", "T0,0,Dp,500,", 0);
        app().RebuildSymbolMaps();
    }

    CGleisDef* AddDef(uint16_t key, const std::string& designation, const std::string& second,
                      const std::string& model, const std::string& kind, float first, float length,
                      const std::string& text, const std::string& description, int ends) {
        auto def = std::make_unique<CGleisDef>(key, designation, second, model, kind, first, length, 0.0f,
                                               text, description, ends, 0, 0, 0, -1);
        CGleisDef* raw = app().GetGleisList().Add(std::move(def));
        app().m_mapKeyToDef[key] = raw;
        return raw;
    }

    // A flexible turnout bending between -1 and 2 degrees.
    void AddBendableTurnout(uint16_t key) {
        AddDef(key, "FW1", "", "", "W", 1, 200, "Flex turnout\n",
               "B16,NSflexweiche-1;2;1;200;0;0;200;20;10,#", 3);
    }
    // The track system's values the flex tests build with: its flex track ("Flex", 900 mm long,
    // model "18xs") and its parameter c.
    void UseFlexTrackSystem() {
        app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 30.0f;
        app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs";
    }
    // Joins end endA of a with end endB of b, both ways.
    static void JoinEnds(CGleis* a, int endA, CGleis* b, int endB) {
        a->m_arrEndLinks[size_t(endA)] = b;
        b->m_arrEndLinks[size_t(endB)] = a;
    }
    // The plan file of doc as bytes, saved into the test folder.
    std::string SavedPlanBytes(CTrackDoc& doc) {
        const auto path = Root() / "saved_plan.tra";
        EXPECT_TRUE(doc.OnSaveDocument(path));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    CTrackDocApp& app() { return m_app.app(); }
    const std::filesystem::path& Root() const { return m_app.Root(); }

    ScopedTrackApp<CTrackDocApp> m_app;
};

// The two-end pieces joined one after the other behind start's second end, in that order.
inline std::vector<CGleis*> JoinedRun(const CGleis* start) {
    std::vector<CGleis*> run;
    const CGleis* previous = start;
    CGleis* e = start->m_arrEndLinks[1];
    while (e != nullptr) {
        run.push_back(e);
        CGleis* next = e->m_arrEndLinks[0] == previous ? e->m_arrEndLinks[1] : e->m_arrEndLinks[0];
        previous = e;
        e = next;
    }
    return run;
}

// A cable element at (x, y) with the shape text, its ends anchored at the two terminals.
inline CGleis* AddAnchoredCable(CTrackDoc& doc, const std::string& text, TerminalRef from, TerminalRef to,
                                float x = 0.0f, float y = 0.0f, int layer = 9) {
    CGleis* c = doc.AddElement(kOwnDescriptionKey, x, y, 0.0f, 0, layer, 0);
    c->m_strText = text;
    c->m_pAnchor1 = from.element;
    c->m_nHeight0 = from.number;
    c->m_pAnchor2 = to.element;
    c->m_nHeight1 = to.number;
    return c;
}

// The plan's cables that join two terminals, in plan order.
inline std::vector<CGleis*> LaidCables(const CTrackDoc& doc) {
    std::vector<CGleis*> out;
    for (const auto& e : doc.Elements())
        if (IsLaidCable(*e))
            out.push_back(e.get());
    return out;
}

// Every field of every element (floats exactly, links and anchors as list places) and the
// number of library definitions: two states that differ anywhere give different texts.
inline std::string PlanState(const CTrackDoc& doc) {
    std::unordered_map<const CGleis*, int> place;
    for (const auto& e : doc.Elements())
        place.emplace(e.get(), static_cast<int>(place.size()));
    auto at = [&place](const CGleis* e) { return e == nullptr ? -1 : place.at(e); };
    std::ostringstream out;
    out << std::hexfloat << TheTrackApp().GetGleisList().GetSize() << ';';
    for (const auto& e : doc.Elements()) {
        out << e->m_nKey << ' ' << e->m_x << ' ' << e->m_y << ' ' << e->m_angle << ' ' << e->m_nVariant << ' '
            << e->m_nLayer << ' ' << e->m_wFlags << ' ' << e->m_colour << ' ' << e->m_nHeight0 << ' '
            << e->m_nHeight1 << ' ' << e->m_nKindValue << ' ' << e->m_fExtraFloat << ' ' << e->m_strText
            << '|' << e->m_strText2 << '|' << e->m_fTextSize << ' ' << e->m_fTextAngle << ' ' << e->m_colour2
            << ' ' << int{e->m_extraByte} << ' ' << at(e->m_pAnchor1) << ' ' << at(e->m_pAnchor2);
        for (uint8_t a : e->m_endAttr)
            out << ' ' << int{a};
        for (const CGleis* link : e->m_arrEndLinks)
            out << ' ' << at(link);
        out << ';';
    }
    return out.str();
}
