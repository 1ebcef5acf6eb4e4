// Macro files: the internal clipboard written and read back, and the files that are refused.

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_macro.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"

#include <deque>
#include <filesystem>
#include <fstream>

namespace {

// Answers the macro file dialogs with the paths queued, in order; every title asked is kept.
class MacroPrompts : public CEditPrompts {
public:
    // Taken from the front, one path per dialog. With nothing queued the answer is an empty
    // string, which the macro functions treat as a cancelled dialog.
    std::deque<std::string> files;
    std::vector<std::string> titles;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return kPasteContinue; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    std::string AskMacroFile(CTrackDoc*, bool, const std::string& title, const std::string&) override {
        titles.push_back(title);
        if (files.empty())
            return {};
        std::string f = files.front();
        files.pop_front();
        return f;
    }
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The second, empty iterator marks the end of the stream, so the whole file is taken. Binary
    // mode keeps the bytes as written, which the half-length cut further down relies on.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // a test reads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// Holds a source plan of two joined pieces, one from the stock definitions and one with a
// definition added here, so a macro has to carry a joint, a height, a text, two layers and an own
// symbol. The tests share the application's clipboard and library through app().
class PlanMacroTest : public PlanTest {
protected:
    PlanMacroTest() : scoped(prompts) {
        AddDef(kOwn, "Flex", "", "", "F", 1, 120, "Own piece\n", "L60,AL60,E", 2);
        app().RebuildSymbolMaps();
        source.OnNewDocument();
        a = source.AddElement(kStraight, 100, 200, 0, 0, 4, 0);
        b = source.AddElement(kOwn, 200, 200, 0, 0, 5, 0);
        JoinEnds(a, 1, b, 0);
        a->m_nHeight0 = 30;
        b->m_strText = "yard";
    }
    // Puts both pieces of the source plan on the internal clipboard.
    void CopyBoth() {
        // Old marks go first, so that exactly these two pieces are copied.
        source.ClearMarks();
        a->m_bMarked = b->m_bMarked = true;
        source.CountMarked();
        ASSERT_TRUE(source.OnEditCopy());
        ASSERT_EQ(app().m_listClipboard.size(), 2u);
    }
    std::filesystem::path Macro(const char* name) const { return Root() / name; }

    // Declared before scoped, which is constructed with it: members are built in this order and
    // destroyed in reverse, so the prompts outlive their registration.
    MacroPrompts prompts;
    ScopedEditPrompts scoped;
    CTrackDoc source;
    CGleis* a = nullptr;
    CGleis* b = nullptr;
};

TEST_F(PlanMacroTest, SavedMacroLoadsAndPastesAsTheSamePieces) {
    CopyBoth();
    const auto path = Macro("two pieces.tra");
    prompts.files = {path.string()};
    // Taken before saving, because WriteMacroFile passes the plan itself to the settings writer
    // and has to put its version tag back afterwards.
    const std::string planBefore = PlanState(source);
    ASSERT_TRUE(SaveMacro(source));
    EXPECT_EQ(prompts.titles.back(), "Save macro");
    EXPECT_EQ(PlanState(source), planBefore) << "saving a macro leaves the plan";
    // The own piece's definition goes with its plan: only the file still has it.
    app().ClearClipboardList();
    source.DeleteContents();
    // Makes sure the definition really has left the library. Otherwise the lookup after the paste
    // could succeed without the file having supplied anything.
    for (int i = 0; i < app().GetGleisList().GetSize(); ++i)
        ASSERT_NE(app().GetGleisList().GetAt(i)->m_strDescription, "L60,AL60,E");

    CTrackDoc target;
    target.OnNewDocument();
    prompts.files = {path.string()};
    platform::MessageRecorder messages;
    EXPECT_EQ(ChooseAndLoadMacro(&target), "two pieces\n" + path.string());
    EXPECT_EQ(prompts.titles.back(), "Load section/macro");
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(app().m_listClipboard.size(), 2u);

    ASSERT_TRUE(target.Paste(true, 0));
    const PlanPointF at{500, 600};
    ASSERT_TRUE(target.PutDownPastedItems(&at));
    ASSERT_EQ(target.Elements().size(), 2u);
    const CGleis* pa = target.Elements().front().get();
    const CGleis* pb = target.Elements().back().get();
    EXPECT_EQ(pa->m_nKey, kStraight);
    const CGleisDef* own = app().FindGleisDef(pb->m_nKey);
    ASSERT_NE(own, nullptr);
    // The number is not compared with kOwn; the test asks for an own number and then identifies
    // the piece by its description.
    EXPECT_TRUE(CGleisDef::IsOwnNumber(pb->m_nKey));
    EXPECT_EQ(own->m_strDescription, "L60,AL60,E") << "read from the macro's own-symbol block";
    EXPECT_EQ(pa->m_nLayer, 4);
    EXPECT_EQ(pb->m_nLayer, 5);
    EXPECT_EQ(pa->m_nHeight0, 30);
    EXPECT_EQ(pb->m_strText, "yard");
    // Distances are compared instead of positions, since the paste moves both pieces together: 200
    // - 100 = 100 across and 200 - 200 = 0 down, as in the source plan.
    EXPECT_FLOAT_EQ(pb->m_x - pa->m_x, 100.0f);
    EXPECT_FLOAT_EQ(pb->m_y - pa->m_y, 0.0f);
    EXPECT_EQ(pa->m_arrEndLinks[1], pb) << "the joint between them is kept";
    EXPECT_EQ(pb->m_arrEndLinks[0], pa);
    std::filesystem::remove(path);
}

TEST_F(PlanMacroTest, MacroOfAnotherGaugeClassLeavesTheClipboard) {
    CopyBoth();
    const auto path = Macro("other.tra");
    source.m_nGleisSystem = 1; // a plan of another gauge class saves its macros as that class
    ASSERT_TRUE(WriteMacroFile(source, path));
    // Back to the application's class, which is the one LoadMacroFile compares with the class in
    // the file.
    source.m_nGleisSystem = app().GetGaugeClass();

    // The clipboard holds one piece when the macro is asked for.
    source.ClearMarks();
    // With no marks set, the copy takes the current element, which leaves one piece on the
    // clipboard instead of two.
    source.SetCurrentPos(a);
    ASSERT_TRUE(source.OnEditCopy());
    // The address is kept as well as the count: a clipboard emptied and refilled with an equal
    // piece would still fail the comparison.
    const CGleis* held = app().m_listClipboard.front().get();
    const int librarySize = app().GetGleisList().GetSize();
    platform::MessageRecorder messages;
    EXPECT_FALSE(LoadMacroFile(path));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MACRO_OTHER_SYSTEM));
    ASSERT_EQ(app().m_listClipboard.size(), 1u);
    EXPECT_EQ(app().m_listClipboard.front().get(), held);
    EXPECT_EQ(app().GetGleisList().GetSize(), librarySize);
    std::filesystem::remove(path);
}

TEST_F(PlanMacroTest, BadFilesGiveTheOpenErrorAndLeaveTheClipboard) {
    const auto none = Macro("none.tra");
    // WriteMacroFile accepts an empty clipboard; the check for that is in SaveMacro. This is how a
    // readable plan without elements can be made here.
    ASSERT_TRUE(WriteMacroFile(source, none)); // the clipboard is empty: a plan without elements
    const std::string noElements = ReadAll(none);
    CopyBoth();
    const auto good = Macro("good.tra");
    ASSERT_TRUE(WriteMacroFile(source, good));
    const std::string bytes = ReadAll(good);
    // A file cut short has lost its own-symbol block: it needs the companion file, which is
    // missing, and the reader says so.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        // Applies to the cases that give no message of their own; the cut file overrides it.
        unsigned message = IDS_MACRO_OPEN_ERROR;
    } cases[] = {
        {"missing", [](const std::filesystem::path&) {}},
        {"empty", [](const std::filesystem::path& p) { WriteAll(p, ""); }},
        {"cut short", [&](const std::filesystem::path& p) { WriteAll(p, bytes.substr(0, bytes.size() / 2)); },
         IDS_COMPANION_MISSING},
        {"only its gauge class", [&](const std::filesystem::path& p) { WriteAll(p, bytes.substr(0, 1)); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"no elements", [&](const std::filesystem::path& p) { WriteAll(p, noElements); }},
    };
    // The clipboard now holds the own piece alone, so a load that replaced it by the two pieces of
    // the file would show in the count.
    source.ClearMarks();
    source.SetCurrentPos(b);
    ASSERT_TRUE(source.OnEditCopy());
    const CGleis* held = app().m_listClipboard.front().get();
    const int librarySize = app().GetGleisList().GetSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same name, so each must clear it away before the next one makes its
        // file or folder.
        const auto path = Macro("bad.tra");
        c.make(path);
        // A new recorder for each case makes the count mean one message per failure. The cut file
        // tests this: its reader has already reported the missing companion, and LoadMacroFile
        // must not add the open error to it.
        platform::MessageRecorder messages;
        EXPECT_FALSE(LoadMacroFile(path));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(c.message));
        ASSERT_EQ(app().m_listClipboard.size(), 1u);
        EXPECT_EQ(app().m_listClipboard.front().get(), held);
        EXPECT_EQ(app().GetGleisList().GetSize(), librarySize);
        // Copes with a file, a folder and a path that was never made, which covers all the cases.
        std::filesystem::remove_all(path);
    }
    std::filesystem::remove(good);
    std::filesystem::remove(none);
}

TEST_F(PlanMacroTest, FailedWriteKeepsTheOldFile) {
    CopyBoth();
    const auto path = Macro("kept.tra");
    WriteAll(path, "the old macro");
    // A file with a second name is never replaced (the new file would lose that name).
    const auto second = Macro("second name.tra");
    // Both names lie in the same folder, as a hard link needs one file system for both.
    std::filesystem::create_hard_link(path, second);
    platform::MessageRecorder messages;
    EXPECT_FALSE(WriteMacroFile(source, path));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MACRO_SAVE_ERROR));
    // The failed write must leave the old contents whole, neither emptied nor partly overwritten.
    EXPECT_EQ(ReadAll(path), "the old macro");
    std::filesystem::remove(second);
    std::filesystem::remove(path);
}

TEST_F(PlanMacroTest, NamesWithoutThePlanExtensionAreRefused) {
    CopyBoth();
    const auto path = Macro("notes.txt");
    prompts.files = {path.string()};
    platform::MessageRecorder messages;
    EXPECT_FALSE(SaveMacro(source));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The file exists for the load, so the refusal comes from its name and not from a missing
    // file.
    WriteAll(path, "some notes");
    prompts.files = {path.string()};
    EXPECT_EQ(ChooseAndLoadMacro(&source), "");
    ASSERT_EQ(messages.Count(), 2u);
    for (const auto& m : messages.Messages())
        EXPECT_EQ(m.text, platform::LoadString(IDS_NEED_TRA_EXTENSION));
    EXPECT_EQ(app().m_listClipboard.size(), 2u);
    std::filesystem::remove(path);
    // Cancel in the dialog: nothing.
    prompts.files.clear();
    // The queue is empty, so the dialog answers with an empty string and both commands stop before
    // the extension check.
    EXPECT_EQ(ChooseAndLoadMacro(&source), "");
    EXPECT_FALSE(SaveMacro(source));
    // Still the two messages from the refused names: cancelling is silent.
    EXPECT_EQ(messages.Count(), 2u);
}
