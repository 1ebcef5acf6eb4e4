// Laying, branching, joining and re-routing cables in a plan.

#include "track/document/cable_edit.h"
#include "track/document/edit_prompts.h"
#include "track/document/element_properties.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace {

constexpr uint16_t kDevice = 1201; // terminals 1 at its reference point and 2 twenty ahead

// The terminals of each definition, placed with their element.
class KeyTerminals : public CableTerminalSource {
public:
    // Offsets and angle are in the element's own frame; Find turns and shifts them into the plan.
    struct Local {
        int number;
        float dx, dy, angle;
        int type;
    };
    // All elements with one key share a layout. A key without an entry has no terminals, which is
    // how cables stay out of the dialog's rows.
    std::map<uint16_t, std::vector<Local>> byKey;
    int rebuilds = 0;

    // Only counts, since Find works from the element's present position and has nothing stored
    // that could go stale.
    void Rebuild(CTrackDoc&) override { ++rebuilds; }
    std::optional<CableRouteEnd> Find(const CGleis* element, int number) const override {
        if (element == nullptr)
            return std::nullopt;
        const auto it = byKey.find(element->m_nKey);
        if (it == byKey.end())
            return std::nullopt;
        for (const Local& l : it->second) {
            if (l.number != number)
                continue;
            // Rotates the offset by the element's angle. For a device at (200, 60) turned by pi,
            // terminal 2 with offset (0, 20) comes out at (200, 40).
            const float c = std::cos(element->m_angle), s = std::sin(element->m_angle);
            CableRouteEnd t;
            t.x = element->m_x + c * l.dx - s * l.dy;
            t.y = element->m_y + s * l.dx + c * l.dy;
            t.angle = NormWinkel(element->m_angle + l.angle);
            t.type = l.type;
            return t;
        }
        return std::nullopt;
    }
    std::optional<TerminalRef> Nearest(const CTrackDoc& doc, float x, float y) const override {
        for (const auto& e : doc.Elements())
            if (const auto it = byKey.find(e->m_nKey); it != byKey.end())
                for (const Local& l : it->second)
                    if (const auto t = Find(e.get(), l.number); std::hypot(t->x - x, t->y - y) < 5.0f)
                        return TerminalRef{e.get(), l.number};
        return std::nullopt;
    }
    std::string Name(const TerminalRef& t) const override { return "T" + std::to_string(t.number); }
    // Rows follow the plan's element order and, within an element, the order of its layout,
    // leaving out the starting terminal. The row numbers the dialog test picks rest on this order.
    std::vector<CableTargetRow> TargetsFrom(const CTrackDoc& doc, const TerminalRef& from) const override {
        std::vector<CableTargetRow> rows;
        for (const auto& e : doc.Elements())
            if (const auto it = byKey.find(e->m_nKey); it != byKey.end())
                for (const Local& l : it->second)
                    if (!(TerminalRef{e.get(), l.number} == from))
                        rows.push_back(
                            {{e.get(), l.number}, e->GetTextTail(), "", Name({e.get(), l.number})});
        return rows;
    }
};

// Plays the user from its fields. The choice is written even when ok is false, so a cancelled
// dialog also shows that AddCable ignores a valid row. The paste and move dialogs are not scripted
// and answer with 0 and false.
class ScriptedCablePrompts : public CEditPrompts {
public:
    bool ok = true;
    int chosen = -1;
    bool useId = false;
    std::vector<size_t> rowCounts;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return 0; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunInsertCableDialog(CTrackDoc&, InsertCableValues& values) override {
        rowCounts.push_back(values.rows.size());
        values.chosen = chosen;
        values.useId = useId;
        return ok;
    }
};

// Compared whole with the laid cable's text and looked for in the saved file, so a change in the
// route or in how its numbers are written fails the test.
const char kEastToWestRoute[] =
    "NS0,NT-26.565,10.0,T90.000,0.0,T-90.000,80.0,AT90.000,50.0,T-90.000,0.0,T0.000,10.0,#";

} // namespace

class CableEditTest : public PlanTest {
protected:
    // The junction's terminal is known from the start but its definition is not: tests that branch
    // add it through AddJunctionDef, which leaves the refusal without it testable.
    CableEditTest() {
        AddDef(kDevice, "Geraet", "D", "", "S", 1, 0, "Device\n", "T0,10,", 0);
        app().RebuildSymbolMaps();
        // The type 99 of terminal 2 is above the 98 that HitSelectedCableEnd asks for; terminal 1
        // with type 1 cannot be hit.
        terminals->byKey[kDevice] = {{1, 0, 0, 0, 1}, {2, 0, 20, 0, 99}};
        terminals->byKey[kCableJunctionKey] = {{kCableJunctionTerminal, 0, 0, 0, 99}};
        doc.OnNewDocument();
        doc.SetCableTerminals(terminals);
    }
    ~CableEditTest() override {
        // The overload with an error code does not throw when the removal fails, which matters in
        // a destructor.
        std::error_code ec;
        std::filesystem::remove(Path(), ec);
    }
    void AddJunctionDef() {
        AddDef(kCableJunctionKey, "Abzweig", "K", "", "S", 1, 0, "Junction\n", "T0,1,", 0);
        app().RebuildSymbolMaps();
    }
    std::filesystem::path Path() const { return Root() / "cables.tra"; }
    // Read in binary mode, so two results are equal only when the files match byte for byte.
    std::string Saved() {
        EXPECT_TRUE(doc.DoSave(Path()));
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The element records of the plan as a reader of its file sees them.
    std::string Records() {
        // Goes through saving and loading into a second document, so states before and after an
        // Undo are compared by content and not by element pointers.
        EXPECT_TRUE(doc.DoSave(Path()));
        CTrackDoc copy;
        EXPECT_TRUE(copy.OnOpenDocument(Path()));
        return PlanState(copy);
    }
    CGleis* Device(float x, float y, float angle) { return doc.AddElement(kDevice, x, y, angle, 0, 9, 0); }
    std::vector<CGleis*> Cables() const { return LaidCables(doc); }
    static std::vector<PlanPointF> Path(const CGleis& cable) {
        CFloatPoint raw[80];
        const int n = cable.GetPolylinePoints(raw, 80);
        std::vector<PlanPointF> out;
        for (int i = 0; i < n; ++i)
            out.push_back({raw[i].x, raw[i].y});
        return out;
    }
    // Moves the element as one step, as the move commands do.
    void MoveBy(CGleis* element, float dx) {
        // The tests that use this make no call of their own to re-route: the cables follow as part
        // of Commit. The assertion leaves only this helper when it fails, and the calling test
        // runs on.
        PlanEdit edit(doc, UndoAction::MoveSymbols);
        element->m_x += dx;
        edit.Touch(element);
        ASSERT_TRUE(edit.Commit(0));
    }

    std::shared_ptr<KeyTerminals> terminals = std::make_shared<KeyTerminals>();
    CTrackDoc doc;
    ScriptedCablePrompts prompts;
    // Declared after prompts, which it refers to, so it is destroyed first.
    ScopedEditPrompts scoped{prompts};
};

// Runs on the document's own circuit terminals instead of the scripted ones, and takes one cable
// through laying, saving, recalculating, moving and Undo.
TEST_F(CableEditTest, EastToWestCableIsSavedAsItsRouteAndRecalculatingKeepsTheFile) {
    // The plan's own terminal list: one terminal at the plug's reference point, facing along it.
    constexpr uint16_t kPlug = 1202;
    AddDef(kPlug, "Stecker", "P", "", "S", 1, 0, "Plug\n", "T-90,0,X1,1,0,0,,Out,", 0);
    app().RebuildSymbolMaps();
    // Null drops the scripted list; the next GetCableTerminals makes the circuit one.
    doc.SetCableTerminals(nullptr);
    CGleis* a = doc.AddElement(kPlug, 0, 0, 0, 0, 9, 0);
    CGleis* b = doc.AddElement(kPlug, 100, 50, kPi, 0, 9, 0);
    // The plugs were added after the list was set aside, so it is brought in line before a
    // terminal is picked.
    doc.GetCableTerminals()->Rebuild(doc);
    const auto from = doc.GetCableTerminals()->Nearest(doc, 1, 1);
    const auto to = doc.GetCableTerminals()->Nearest(doc, 99, 49);
    ASSERT_TRUE(from && to);
    ASSERT_EQ(from->element, a);
    ASSERT_EQ(to->element, b);
    CGleis* cable = doc.AddCable(*from, &*to);
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->m_strText, kEastToWestRoute);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Cable);
    EXPECT_EQ(doc.GetCurrentPos(), cable);
    // The span is the straight distance between the ends, about 111.8 here, not the length of the
    // bent path.
    EXPECT_NEAR(cable->m_fTextSize, std::hypot(100.0f, 50.0f), 1e-3f);
    const std::string before = Saved();
    EXPECT_NE(before.find(kEastToWestRoute), std::string::npos);

    const size_t steps = doc.UndoCount();
    // Forced routing from the same terminals gives the same text, so the step is counted although
    // the file does not change.
    ASSERT_TRUE(doc.OnRecalculateAllCables());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(Saved(), before);

    // A move takes the cable along in its step; one Undo brings both back.
    const std::string placed = Records();
    // The far plug goes from x 100 to 140, well beyond the fit distance, and the span grows to
    // about 148.7. Cable and plug share one step, so the count rises by one.
    MoveBy(b, 40.0f);
    EXPECT_EQ(doc.UndoCount(), steps + 2);
    EXPECT_NE(cable->m_strText, kEastToWestRoute);
    EXPECT_NEAR(cable->m_fTextSize, std::hypot(140.0f, 50.0f), 1e-3f);
    doc.Undo();
    EXPECT_EQ(Records(), placed);
}

// One cable would end where it starts, the other names terminal 7, which the device lacks. Each is
// refused with a beep before an edit is opened.
TEST_F(CableEditTest, RefusedCablesChangeNothing) {
    CGleis* a = Device(0, 0, 0);
    const std::string plan = PlanState(doc);
    const TerminalRef same{a, 1}, missing{a, 7};
    EXPECT_EQ(doc.AddCable({a, 1}, &same), nullptr);
    EXPECT_EQ(doc.AddCable({a, 1}, &missing), nullptr);
    EXPECT_EQ(doc.BeepCount(), 2);
    EXPECT_EQ(PlanState(doc), plan);
}

// Runs the same move under both settings: with routing anew the drawn bends are lost, without it
// only the end point follows.
TEST_F(CableEditTest, MovingATerminalReroutesTheCableInTheSameStep) {
    for (const bool anew : {true, false}) {
        SCOPED_TRACE(anew);
        app().m_bRoutesCablesAnew = anew;
        doc.OnNewDocument();
        CGleis* a = Device(0, 0, 0);
        CGleis* b = Device(100, 50, kPi);
        const TerminalRef to{b, 1};
        CGleis* cable = doc.AddCable({a, 1}, &to);
        // The assertion guards the pointer, which is used directly from here on.
        ASSERT_NE(cable, nullptr);
        // The user's own path, with a bend the route would not take.
        const std::vector<PlanPointF> drawn{{0, 0}, {40, 0}, {40, 30}, {70, 30}, {100, 50}};
        {
            PlanEdit edit(doc, UndoAction::ChangeFreehandLine);
            // The drawn path replaces the routed one in an undo step of its own, so the later Undo
            // must come back to this path and not to the one first laid.
            cable->m_strText = KeptRouteText(cable->m_strText, drawn, cable->m_angle);
            edit.Touch(cable);
            ASSERT_TRUE(edit.Commit(0));
        }
        const std::string placed = Saved();
        const size_t steps = doc.UndoCount();
        MoveBy(b, 30.0f);
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        std::vector<PlanPointF> path = Path(*cable);
        ASSERT_GE(path.size(), 2u);
        EXPECT_NEAR(path.back().x, 130.0f, 0.6f);
        EXPECT_NEAR(path.back().y, 50.0f, 0.6f);
        if (anew) {
            // The expected route starts from an empty old text, which shows that nothing of the
            // drawn path is left in the new one.
            EXPECT_EQ(cable->m_strText,
                      RouteCable(*terminals->Find(a, 1), *terminals->Find(b, 1), "", 0, {}).text);
        } else {
            ASSERT_EQ(path.size(), drawn.size());
            // Leaves out both ends: the last point has moved from x 100 to 130 and is checked
            // above, while the three bends must still be where they were drawn.
            for (size_t i = 1; i + 1 < drawn.size(); ++i) {
                EXPECT_NEAR(path[i].x, drawn[i].x, 0.6f) << i;
                EXPECT_NEAR(path[i].y, drawn[i].y, 0.6f) << i;
            }
        }
        doc.Undo();
        EXPECT_EQ(Saved(), placed);
    }
}

TEST_F(CableEditTest, CablesThatFitAreLeftAlone) {
    CGleis* a = Device(0, 0, 0);
    CGleis* b = Device(100, 50, kPi);
    CGleis* other = Device(0, 300, 0);
    const TerminalRef to{b, 1};
    ASSERT_NE(doc.AddCable({a, 1}, &to), nullptr);
    const std::string plan = PlanState(doc);
    const size_t steps = doc.UndoCount();
    // Zero means neither routed nor removed. As RecalculateCables opens no step itself, the undo
    // count must stay as well.
    EXPECT_EQ(doc.RecalculateCables(true, false), 0);
    EXPECT_EQ(PlanState(doc), plan);
    EXPECT_EQ(doc.UndoCount(), steps);
    // An edit away from the cable's terminals leaves it as it was.
    MoveBy(other, 10.0f);
    // Put back by hand, outside an edit, so that the comparison below would show any change the
    // move had made to the cable.
    other->m_x -= 10.0f;
    EXPECT_EQ(PlanState(doc), plan);
}

TEST_F(CableEditTest, CablesWhoseTerminalVanishedGoTogether) {
    CGleis* a = Device(0, 0, 0);
    CGleis* b = Device(100, 50, kPi);
    const TerminalRef to{b, 1};
    CGleis* kept = doc.AddCable({a, 1}, &to);
    ASSERT_NE(kept, nullptr);
    // Two cables in a row whose terminal numbers the devices no longer have.
    for (int n : {7, 8}) {
        // Built by hand because AddCable refuses terminal numbers the device does not have.
        CGleis* lost = doc.AddElement(kCableKey, 0, 0, 0, 0, 9, 0);
        lost->m_pAnchor1 = a;
        lost->m_nHeight0 = n;
        lost->m_pAnchor2 = b;
        lost->m_nHeight1 = 1;
    }
    // Two removed and none routed, as the first cable still fits. Lying next to each other, the
    // two lost ones also show that removing one does not make the walk miss the next.
    EXPECT_EQ(doc.RecalculateCables(false, false), 2);
    EXPECT_EQ(Cables(), std::vector<CGleis*>{kept});
    // The two devices and the kept cable remain.
    EXPECT_EQ(doc.GetElementCount(), 3);
    // An element of a symbol the library lacks tells no terminal: its cable stays.
    CGleis* unknown = doc.AddElement(4321, 500, 0, 0, 0, 9, 0);
    // Neither the library nor the scripted terminals know key 4321, so this cable fails the lookup
    // but is spared by the missing definition.
    CGleis* held = doc.AddElement(kCableKey, 0, 0, 0, 0, 9, 0);
    held->m_pAnchor1 = a;
    held->m_nHeight0 = 1;
    held->m_pAnchor2 = unknown;
    held->m_nHeight1 = 1;
    EXPECT_EQ(doc.RecalculateCables(false, true), 1); // the kept cable routed again
    // The held cable is still there and was not counted above, being neither routed nor removed.
    EXPECT_EQ(Cables().size(), 2u);
}

// Follows a cable through being split, being joined again by deleting the junction, and two Undos
// back to the start.
TEST_F(CableEditTest, BranchingAndDeletingTheJunctionJoinTheCables) {
    AddJunctionDef();
    CGleis* a = Device(0, 0, 0);
    CGleis* b = Device(200, 0, kPi);
    CGleis* c = Device(100, -80, kHalfPi);
    const TerminalRef to{b, 1};
    CGleis* cable = doc.AddCable({a, 1}, &to);
    ASSERT_NE(cable, nullptr);
    const std::vector<PlanPointF> straight = Path(*cable);
    const std::string laid = Records();
    const size_t steps = doc.UndoCount();

    // The click lies 4 beside the straight cable, within the hit distance of 10, and the junction
    // lands on the foot point (100, 0), not on the click.
    CGleis* junction = doc.BranchCable({c, 1}, 100.0f, 4.0f);
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(junction->m_nKey, kCableJunctionKey);
    EXPECT_NEAR(junction->m_x, 100.0f, 0.01f);
    EXPECT_NEAR(junction->m_y, 0.0f, 0.01f);
    const std::vector<CGleis*> parts = Cables();
    ASSERT_EQ(parts.size(), 3u);
    // In plan order: the original, which keeps its first end, the far part, whose first end is the
    // original's old second one, and the new branch.
    const std::vector<TerminalRef> firstEnds{{a, 1}, {b, 1}, {c, 1}};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->m_pAnchor1, firstEnds[i].element) << i;
        EXPECT_EQ(parts[i]->m_pAnchor2, junction) << i;
        EXPECT_EQ(parts[i]->m_nHeight1, kCableJunctionTerminal) << i;
        EXPECT_NE(parts[i]->m_fTextSize, 0.0f) << i; // routed at once
    }
    // The branch becomes current, although BranchCable returns the junction.
    EXPECT_EQ(doc.GetCurrentPos(), parts[2]);
    EXPECT_TRUE(doc.IsTerminalWired(junction, kCableJunctionTerminal));
    const std::string branched = Records();

    doc.SetCurrentPos(junction);
    // The junction goes with all three of its cables, and one running from a to b takes the place
    // of the two halves.
    ASSERT_TRUE(doc.DeleteSelected(true));
    const std::vector<CGleis*> joined = Cables();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0]->m_pAnchor1, a);
    EXPECT_EQ(joined[0]->m_pAnchor2, b);
    EXPECT_EQ(joined[0]->m_strText.rfind("NS0,N", 0), 0u);
    const std::vector<PlanPointF> path = Path(*joined[0]);
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(path.front().x, straight.front().x, 0.6f);
    EXPECT_NEAR(path.back().x, straight.back().x, 0.6f);
    EXPECT_NEAR(path.back().y, straight.back().y, 0.6f);
    // Number 0 asks about every terminal of the device, so no end of the branch may be left at c.
    EXPECT_FALSE(doc.IsTerminalWired(c, 0));
    // Three devices and the joined cable.
    EXPECT_EQ(doc.GetElementCount(), 4);

    // A single Undo brings back the junction and all three cables, so joining belongs to the same
    // step as the deletion. The second Undo takes back the branching.
    doc.Undo();
    EXPECT_EQ(Records(), branched);
    doc.Undo();
    EXPECT_EQ(Records(), laid);
}

TEST_F(CableEditTest, BranchingWithoutTheJunctionDefinitionIsRefused) {
    CGleis* a = Device(0, 0, 0);
    CGleis* b = Device(200, 0, kPi);
    CGleis* c = Device(100, -80, kHalfPi);
    const TerminalRef to{b, 1};
    ASSERT_NE(doc.AddCable({a, 1}, &to), nullptr);
    std::string plan = PlanState(doc);
    // Cable and click are good here, so the missing junction definition alone is the reason for
    // the refusal and its beep.
    EXPECT_EQ(doc.BranchCable({c, 1}, 100.0f, 4.0f), nullptr);
    EXPECT_EQ(doc.BeepCount(), 1);
    EXPECT_EQ(PlanState(doc), plan);
    // Nor is a cable branched to a terminal of its own element, nor one too far away.
    AddJunctionDef();
    plan = PlanState(doc);
    // Device a already holds the cable's first end, so even its other terminal is refused.
    EXPECT_EQ(doc.BranchCable({a, 2}, 100.0f, 4.0f), nullptr);
    // Here the click is 40 away from the cable, four times the hit distance.
    EXPECT_EQ(doc.BranchCable({c, 1}, 100.0f, 40.0f), nullptr);
    EXPECT_EQ(PlanState(doc), plan);
}

TEST_F(CableEditTest, FlippingAnEndTurnsItsSide) {
    CGleis* a = Device(0, 0, 0);
    CGleis* b = Device(200, 60, kPi);
    const TerminalRef to{b, 2}; // a two-sided terminal
    CGleis* cable = doc.AddCable({a, 2}, &to);
    ASSERT_NE(cable, nullptr);
    ASSERT_EQ(CableSideNumber(cable->m_strText), 0);
    const auto t2 = terminals->Find(b, 2);
    // Terminal 2 of the turned device is at (200, 40), so this click is 2 away; the next is 1 away
    // from (0, 20), and the third is about 100 from both.
    EXPECT_EQ(doc.HitSelectedCableEnd(*cable, t2->x + 2, t2->y), 2);
    EXPECT_EQ(doc.HitSelectedCableEnd(*cable, 1, 20), 1);
    EXPECT_EQ(doc.HitSelectedCableEnd(*cable, 100, 30), 0);
    // Each turn keeps what the other end was set to: end 2 takes the side number from 0 to 2, then
    // end 1 takes it to 3.
    ASSERT_TRUE(doc.RerouteSelectedCable(*cable, 2));
    EXPECT_EQ(CableSideNumber(cable->m_strText), 2);
    ASSERT_TRUE(doc.RerouteSelectedCable(*cable, 1));
    EXPECT_EQ(CableSideNumber(cable->m_strText), 3);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Cable);
    doc.Undo();
    // The cable is fetched from the plan again, so the check does not depend on the old pointer
    // outliving the Undo.
    EXPECT_EQ(CableSideNumber(Cables()[0]->m_strText), 2);
}

TEST_F(CableEditTest, TheDialogsRowIsTheFarTerminal) {
    CGleis* a = Device(0, 0, 0);
    CGleis* b = Device(100, 50, kPi);
    // Only the first case lays a cable. The others are OK without a row, Cancel with a valid row,
    // and a row number beyond the three on offer.
    struct Case {
        bool ok;
        int chosen;
        bool useId;
        bool laid;
    } cases[] = {
        {true, 1, true, true}, {true, -1, false, false}, {false, 1, false, false}, {true, 9, false, false}};
    for (const Case& c : cases) {
        prompts.ok = c.ok;
        prompts.chosen = c.chosen;
        prompts.useId = c.useId;
        const size_t steps = doc.UndoCount();
        CGleis* cable = doc.AddCable({a, 1}, nullptr);
        EXPECT_EQ(cable != nullptr, c.laid) << c.chosen;
        EXPECT_EQ(doc.UndoCount(), steps + (c.laid ? 1 : 0));
        if (cable == nullptr)
            continue;
        // Rows: a's terminal 2, then b's 1 and 2.
        EXPECT_EQ(cable->m_nHeight1, 1);
        EXPECT_EQ(cable->m_pAnchor2, b);
        EXPECT_EQ((cable->m_wFlags & kFlagDeviceIds) != 0, c.useId);
        EXPECT_EQ(app().CableDialogUsesIds(), c.useId);
    }
    // Every run offered three rows: the cable laid in the first case has no terminals and adds
    // none.
    EXPECT_EQ(prompts.rowCounts, (std::vector<size_t>(4, 3)));
}

namespace {

// Stores each request before answering it, so seen holds what the sheet was opened with. On Cancel
// the request goes back unchanged.
class ConnectionSheet : public PropertySheetRunner {
public:
    bool ok = true;
    ConnectionValues answer;
    std::vector<PropertyRequest> seen;
    bool Run(CTrackDoc&, PropertyRequest& r) override {
        seen.push_back(r);
        if (ok)
            r.connection = answer;
        return ok;
    }
};

} // namespace

TEST_F(CableEditTest, AConnectionPointIsPlacedFromTheConnectionPage) {
    ConnectionSheet sheet;
    sheet.answer.output = 1;
    sheet.answer.potential = 0;
    sheet.answer.colour = 0;
    sheet.answer.name = "Feed";
    sheet.answer.direction = 2;
    const size_t steps = doc.UndoCount();
    CGleis* point = AddConnectionSymbol(doc, 50, 60, sheet);
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(sheet.seen.size(), 1u);
    EXPECT_EQ(sheet.seen[0].pages, (std::vector<int>{kPageConnection, kPageGeneral}));
    EXPECT_EQ(sheet.seen[0].general.name, "Connection");
    EXPECT_FLOAT_EQ(point->m_x, 50.0f);
    // Direction 2 of the connection page comes out as a quarter turn.
    EXPECT_NEAR(point->m_angle, kHalfPi, 1e-6f);
    // The chosen values are kept in the definition behind the point's key, as its description.
    EXPECT_EQ(TheTrackApp().FindGleisDef(point->m_nKey)->m_strDescription, sheet.answer.BuildDescription());
    EXPECT_EQ(doc.GetCurrentPos(), point);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertConnection);
    // The circuit's terminal list is built anew before the search, since the point was only just
    // placed.
    doc.Circuits().CreateAnschlussliste();
    EXPECT_NE(doc.Circuits().FindTerminal(point, 1), nullptr);

    // The next one starts from this choice but not its name; Cancel and an incomplete answer
    // place nothing.
    const std::string plan = PlanState(doc);
    sheet.ok = false;
    EXPECT_EQ(AddConnectionSymbol(doc, 0, 0, sheet), nullptr);
    EXPECT_EQ(sheet.seen[1].connection.output, 1);
    EXPECT_TRUE(sheet.seen[1].connection.name.empty());
    sheet.ok = true;
    // The sheet answers OK again, so the empty name alone is what keeps this point from being
    // placed.
    sheet.answer.name.clear();
    EXPECT_EQ(AddConnectionSymbol(doc, 0, 0, sheet), nullptr);
    EXPECT_EQ(PlanState(doc), plan);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
}
