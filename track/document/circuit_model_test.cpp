#include "platform/base/message_service.h"
#include "track/document/circuit_model.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_list.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kFeeder = 1101; // two terminals 10 apart, facing the element's left side
constexpr uint16_t kBadKinds = 1102;

class CircuitModelTest : public PlanTest {
protected:
    CircuitModelTest() {
        AddDef(kFeeder, "Feeder", "F", "", "S", 1, 0, "Feeder\n",
               "X1,0,1,0,xt,Rail\\tail,L10,X2,0,0,1,ao,%0 L2,", 0);
        AddDef(kBadKinds, "Bad", "B", "", "S", 1, 0, "Bad\n", "X1,0,101,0,,a,X2,0,0,33000,,b,", 0);
        app().RebuildSymbolMaps();
    }
    CGleis* Add(uint16_t key, float x, float y) { return doc.AddElement(key, x, y, 0.0f, 0, 0, 0); }
    CTrackDoc doc;
};

TEST_F(CircuitModelTest, TerminalsComeFromTheDescriptionsOfAllElements) {
    CGleis* a = Add(kFeeder, 100, 50);
    Add(kStraight, 0, 0); // declares none
    CGleis* b = Add(kFeeder, 300, 50);
    doc.Circuits().CreateAnschlussliste();
    const auto& t = doc.Circuits().Terminals();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].element, a);
    EXPECT_EQ(t[3].element, b);
    EXPECT_FLOAT_EQ(t[1].x, 110.0f);
    EXPECT_FLOAT_EQ(t[1].y, 50.0f);
    EXPECT_NEAR(t[1].angle, 1.5708f, 1e-4f);
    EXPECT_EQ(t[0].number, 1);
    EXPECT_EQ(t[0].circuit, 1);
    EXPECT_TRUE(t[0].source);  // circuit 1 above accepted kind 0
    EXPECT_FALSE(t[1].source); // circuit 0, accepts 1
    EXPECT_EQ(t[0].colourLetter, 't' - 'a');
    EXPECT_EQ(t[0].name, "Rail");
    EXPECT_EQ(t[1].name, "DCC current L2");
    // Same element, same direction: the labels stagger; the next element starts again.
    EXPECT_FLOAT_EQ(t[0].labelOffset, 0.0f);
    EXPECT_GT(t[1].labelOffset, 0.0f);
    EXPECT_FLOAT_EQ(t[2].labelOffset, 0.0f);
}

TEST_F(CircuitModelTest, LabelsFromNameTexts) {
    struct Case {
        const char* name;
        int circuit, accepted;
        std::string label;
    };
    const Case cases[] = {
        {"%0 L1", 0, 1, "DCC current L1"},
        {"%5057", 0, 0, "LocoNet"},
        {"%0", 60, 0, "LocoNet"},
        {"%0 A", 0, 32009, "DCC current A"}, // a combined kind by its first alternative
        {"Gleis\\Rest", 0, 0, "Gleis"},
        {"a\xA1"
         "b",
         0, 0, "a,b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCircuitModel::MakeLabel(c.name, c.circuit, c.accepted), c.label) << c.name;
}

TEST_F(CircuitModelTest, TerminalsAreFoundByElementAndNumberAfterANewList) {
    CGleis* a = Add(kFeeder, 100, 50);
    CGleis* b = Add(kFeeder, 300, 50);
    CCircuitModel& m = doc.Circuits();
    m.CreateAnschlussliste();
    const TerminalRef ref = CCircuitModel::RefOf(*m.FindTerminal(b, 2));
    doc.RemoveElement(a);
    m.CreateAnschlussliste();
    const CircuitTerminal* t = m.FindTerminal(ref);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->element, b);
    EXPECT_FLOAT_EQ(t->x, 310.0f);
    EXPECT_EQ(m.FindTerminal(b, -1), &m.Terminals()[0]);
    EXPECT_EQ(m.FindTerminal(b, 3), nullptr);
    EXPECT_EQ(m.GetTerminalCircuit(b, 1), 1);
    EXPECT_EQ(m.GetTerminalCircuit(b, 7), -1);
    EXPECT_EQ(m.ElementOfId(m.ElementId(b)), b);
}

TEST_F(CircuitModelTest, NearestTerminalAndSnap) {
    CGleis* a = Add(kFeeder, 100, 50);
    doc.Circuits().CreateAnschlussliste();
    float p[2] = {108.0f, 53.0f};
    const CircuitTerminal* t = doc.Circuits().SnapToTerminal(p);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->number, 2);
    EXPECT_FLOAT_EQ(p[0], 110.0f);
    EXPECT_FLOAT_EQ(p[1], 50.0f);
    float far[2] = {150.0f, 50.0f};
    EXPECT_EQ(doc.Circuits().SnapToTerminal(far), nullptr);
    EXPECT_FLOAT_EQ(far[0], 150.0f);
    // A hidden layer hides its terminals.
    a->m_nLayer = 5;
    doc.Layers()[5].visibility = 0;
    float near[2] = {108.0f, 53.0f};
    EXPECT_EQ(doc.Circuits().SnapToTerminal(near), nullptr);
}

TEST_F(CircuitModelTest, UnknownKindsCountAsNoneAndAreReportedOncePerLibraryLoad) {
    platform::MessageRecorder messages;
    Add(kBadKinds, 0, 0);
    Add(kBadKinds, 50, 0);
    doc.Circuits().CreateAnschlussliste();
    const auto& t = doc.Circuits().Terminals();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].circuit, 0);
    EXPECT_FALSE(t[0].source);
    EXPECT_EQ(t[1].acceptedKind, 0);
    doc.Circuits().CreateAnschlussliste();
    EXPECT_EQ(messages.Count(), 1u);
    // A new load of the library reports again.
    app().GetGleisList().Unload(false);
    AddDef(kBadKinds, "Bad", "B", "", "S", 1, 0, "Bad\n", "X1,0,101,0,,a,", 0);
    app().RebuildSymbolMaps();
    doc.Circuits().CreateAnschlussliste();
    EXPECT_EQ(messages.Count(), 2u);
}

} // namespace
