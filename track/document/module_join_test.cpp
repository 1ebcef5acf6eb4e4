// Joining modules from their files, and refreshing a module at the joint it hangs at.

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_macro.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <deque>
#include <filesystem>

namespace {

constexpr uint16_t kTransition = 9950; // the module transition piece of gauge class 0

// Stands in for the dialogs: files are handed out from the front of the queue, an empty queue
// gives an empty name like a cancelled choice, and the counters let a test see which dialogs were
// opened.
class JoinPrompts : public CEditPrompts {
public:
    std::deque<std::string> files;
    int asked = 0;
    int pastes = 0;
    int RunPasteDialog(CTrackDoc&, const std::string&) override {
        ++pastes;
        return kPasteContinue;
    }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    std::string AskMacroFile(CTrackDoc*, bool, const std::string&, const std::string&) override {
        ++asked;
        if (files.empty())
            return {};
        std::string f = files.front();
        files.pop_front();
        return f;
    }
};

} // namespace

// Each test gets a fresh plan and a module file of two pieces, written by the constructor. The
// pieces of a module are found by their extra byte, which holds the module number.
class ModuleJoinTest : public PlanTest {
protected:
    ModuleJoinTest() : scoped(prompts) {
        AddDef(kTransition, "Modul", "MT", "", "G", 1, 100, "Module transition\n", "L50,AL50,E", 2);
        app().RebuildSymbolMaps();
        path = Root() / "yard.tra";
        WriteModuleFile(kStraight);
        plan.OnNewDocument();
    }
    ~ModuleJoinTest() override { std::filesystem::remove(path); }
    // The module file: a transition piece with a piece of `key` joined at its second end.
    void WriteModuleFile(uint16_t key) {
        CTrackDoc module;
        module.OnNewDocument();
        CGleis* t = module.AddElement(kTransition, 0, 0, 0, 0, 9, 0);
        CGleis* s = module.AddElement(key, 100, 0, 0, 0, 9, 0);
        // JoinEnds counts ends from 0, so the transition keeps its end 0 free to hang the module
        // by.
        JoinEnds(t, 1, s, 0);
        // The copy works on marked elements, hence the marks and the recount before OnEditCopy.
        for (const auto& e : module.Elements())
            e->m_bMarked = true;
        module.CountMarked();
        ASSERT_TRUE(module.OnEditCopy());
        ASSERT_TRUE(WriteMacroFile(module, path));
        // The clipboard belongs to the application, not to this plan; left filled, it would carry
        // over into the test that follows the write.
        app().ClearClipboardList();
    }
    std::vector<const CGleis*> OfModule(int m) const {
        std::vector<const CGleis*> found;
        for (const auto& e : plan.Elements())
            if (e->m_extraByte == m)
                found.push_back(e.get());
        return found;
    }
    CGleis* TransitionOf(int m) {
        for (const auto& e : plan.Elements())
            if (e->m_extraByte == m && e->m_nKey == kTransition)
                return e.get();
        return nullptr;
    }
    // Joins the first module, then makes its transition's free end the current end.
    void JoinFirst() {
        prompts.files = {path.string()};
        ASSERT_TRUE(plan.OnJoinModule(true));
        CGleis* t = TransitionOf(1);
        ASSERT_NE(t, nullptr);
        // LookupEndPosition counts from 1, so this is the end at index 0 of m_arrEndLinks, the one
        // WriteModuleFile left unjoined.
        plan.SetCurrentEnd(plan.LookupEndPosition(t, 1));
        ASSERT_TRUE(plan.CanJoinModule());
    }
    std::string Name() const { return "yard\n" + path.string(); }

    // Members are built in this order and destroyed in reverse: scoped is made from prompts, and
    // plan goes while the prompts are still in place.
    JoinPrompts prompts;
    ScopedEditPrompts scoped;
    std::filesystem::path path;
    CTrackDoc plan;
};

TEST_F(ModuleJoinTest, FirstModuleTakesTheFirstSlotAsOneStep) {
    // Taken before the join so that the check below can show exactly one step more for paste,
    // placing and slot entry together.
    const std::size_t steps = plan.UndoCount();
    JoinFirst();
    EXPECT_EQ(plan.Modules()[0].name, Name());
    EXPECT_NE(plan.Modules()[0].time, 0u);
    EXPECT_EQ(OfModule(1).size(), 2u);
    EXPECT_EQ(plan.Elements().size(), 2u);
    EXPECT_EQ(plan.MarkedCount(), 2) << "the joined module is selected";
    EXPECT_EQ(plan.UndoCount(), steps + 1);
    EXPECT_EQ(plan.GetUndoAction(), UndoAction::InsertModule);
    EXPECT_TRUE(app().m_listClipboard.empty());
}

TEST_F(ModuleJoinTest, SameModuleAgainAsksAndYesAddsASecondEntry) {
    JoinFirst();
    {
        // A No must leave no trace: the plan state is the same as before and slot 1 stays unnamed,
        // though the file had already been chosen.
        const std::string before = PlanState(plan);
        prompts.files = {path.string()};
        platform::MessageRecorder messages{platform::IDNO};
        EXPECT_FALSE(plan.OnJoinModule(false));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MODULE_JOIN_AGAIN));
        EXPECT_EQ(PlanState(plan), before);
        EXPECT_TRUE(plan.Modules()[1].name.empty());
    }
    // The refused attempt took the path off the queue, so it is queued again.
    prompts.files = {path.string()};
    platform::MessageRecorder messages{platform::IDYES};
    ASSERT_TRUE(plan.OnJoinModule(false));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(plan.Modules()[1].name, Name());
    EXPECT_EQ(plan.ModulesByName().size(), 2u) << "two entries in Select module";
    EXPECT_EQ(OfModule(2).size(), 2u);
    CGleis* first = TransitionOf(1);
    CGleis* second = TransitionOf(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->m_arrEndLinks[0], second) << "joined at the current end";
    EXPECT_EQ(second->m_arrEndLinks[0], first);
    EXPECT_EQ(plan.GetUndoAction(), UndoAction::InsertModule);
}

TEST_F(ModuleJoinTest, NoFreeSlotGivesTheLimitMessageBeforeAnyDialog) {
    for (int i = 0; i < CTrackDoc::kModules; ++i) {
        // Every slot gets an element as well as a name, because OnJoinModule runs CheckModules
        // before it looks for a free slot.
        plan.AddElement(kSymbol, float(i), 500, 0, 0, 9, 0)->m_extraByte = uint8_t(i + 1);
        plan.Modules()[std::size_t(i)].name = "m" + std::to_string(i) + "\nx.tra";
    }
    prompts.files = {path.string()};
    platform::MessageRecorder messages;
    EXPECT_FALSE(plan.OnJoinModule(true));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MODULES_FULL));
    // A file was queued and ready, so a count of 0 shows that the full table stopped the command
    // before the file question.
    EXPECT_EQ(prompts.asked, 0);
    EXPECT_EQ(plan.Elements().size(), std::size_t(CTrackDoc::kModules));
}

TEST_F(ModuleJoinTest, RefreshJoinsTheModuleBackAtItsJoint) {
    JoinFirst();
    prompts.files = {path.string()};
    {
        platform::MessageRecorder messages{platform::IDYES};
        ASSERT_TRUE(plan.OnJoinModule(false));
    }
    CGleis* first = TransitionOf(1);
    // The joint of module 2 is named by module 1's piece, with end 1 standing for link index 0. No
    // element carries module 3, so it has no joint.
    const CVerbindPos* joint = plan.FindModuleJoint(2);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->m_pElement, first);
    EXPECT_EQ(joint->m_nEnd, 1);
    EXPECT_EQ(plan.FindModuleJoint(3), nullptr);

    // The module's file changed: a turnout now follows its transition.
    WriteModuleFile(kTurnout);
    plan.SelectModule(2);
    const int pastes = prompts.pastes;
    platform::MessageRecorder messages{platform::IDYES};
    ASSERT_TRUE(plan.OnRefreshModule());
    EXPECT_EQ(prompts.pastes, pastes + 1) << "the joint is offered";
    EXPECT_EQ(plan.GetUndoAction(), UndoAction::UpdateModule);
    const std::vector<const CGleis*> fresh = OfModule(2);
    ASSERT_EQ(fresh.size(), 2u);
    // The transition comes first and the piece behind it second, as WriteModuleFile added them;
    // the turnout shows that the changed file was read.
    EXPECT_EQ(fresh[1]->m_nKey, kTurnout);
    CGleis* second = TransitionOf(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->m_arrEndLinks[0], second) << "joined back where the old module hung";
    EXPECT_EQ(second->m_arrEndLinks[0], first);
    EXPECT_EQ(OfModule(1).size(), 2u);
}
